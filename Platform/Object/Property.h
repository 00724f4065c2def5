#pragma once
// Properties: the reflected description of one member, structure field or parameter. A property
// knows its name, offset, type and specifiers, and how to construct, copy, compare, destroy,
// trace (object references) and read or write its value as JSON.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/JsonFwd.h"
#include "Platform/Object/ObjectMacros.h"

class UObject;
class UClass;
class UStruct;
class UScriptStruct;
class UEnum;
class UFunction;

// Resolves references while reading values from a file; errors are reported by the caller.
class FPropertyImportContext
{
public:
    virtual ~FPropertyImportContext() = default;
    // {"actor": "<name>"}: an actor of the level being read; null with OutError set when unknown.
    virtual UObject* ResolveActorReference(const FString& ActorName, FString& OutError)
    {
        OutError = "actor references are not allowed here";
        return nullptr;
    }
    // "<asset name>" (or a path): a named asset or other object; null with OutError set.
    virtual UObject* ResolveObject(const FString& Name, const UClass* ExpectedClass, FString& OutError);
    // The outer for objects made while reading (instanced sub-objects); may be null.
    virtual UObject* GetOuterForNewObjects() { return nullptr; }
};

// How object references are written.
enum class EObjectExport : uint8
{
    Name,      // the object's name, or null (dumps)
    PathName,  // the asset's name or the object's path (save records)
    TraceName, // the object's trace name (UObject::GetTraceName), or null (the trace)
};

// Visits every object reference inside a value (for the garbage collector).
class FReferenceVisitor
{
public:
    virtual ~FReferenceVisitor() = default;
    virtual void Visit(UObject*& Reference) = 0;
};

class FProperty
{
public:
    FProperty(FName InName, int32 InSize, int32 InAlignment, const void* InTypeId)
        : Name(InName), ElementSize(InSize), Alignment(InAlignment), TypeId(InTypeId)
    {}
    virtual ~FProperty() = default;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    // The C++ spelling of the type: "float", "ACharacter*", "TArray<FBlackboardEntry>".
    virtual FString GetCPPType() const = 0;
    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return EnumHasAnyFlags(PropertyFlags, Flags); }
    // True when both describe the same C++ type.
    virtual bool SameType(const FProperty* Other) const { return Other && TypeId == Other->TypeId; }

    template <typename T>
    T* ContainerPtrToValuePtr(void* Container) const
    {
        return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset);
    }
    template <typename T>
    const T* ContainerPtrToValuePtr(const void* Container) const
    {
        return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset);
    }
    void* ContainerPtrToValuePtr(void* Container) const { return static_cast<uint8*>(Container) + Offset; }
    const void* ContainerPtrToValuePtr(const void* Container) const { return static_cast<const uint8*>(Container) + Offset; }

    // --- value operations; Value points at the value itself, not its container ---
    // Constructs a zero value in uninitialised memory.
    virtual void InitializeValue(void* Value) const;
    virtual void DestroyValue(void* Value) const {}
    virtual void CopyValue(void* Dest, const void* Src) const;
    virtual bool Identical(const void* A, const void* B) const;
    virtual bool ContainsObjectReference() const { return false; }
    virtual void VisitReferences(void* Value, FReferenceVisitor& Visitor) const {}

    // Writes the value as the files write it.
    virtual void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const = 0;
    // Reads a value; false with OutError ("expects a bool, got \"yes\"") when it does not fit.
    virtual bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const = 0;
    // Whether files may set this property at all (delegates cannot).
    virtual bool CanImport() const { return true; }

    FName Name;
    int32 Offset = 0;
    int32 ElementSize;
    int32 Alignment;
    EPropertyFlags PropertyFlags = EPropertyFlags::None;
    EMemberAccess Access = EMemberAccess::Public;
    // A name property whose value is a level to open (OpenLevel), None for none: level files that
    // set it are refused unless the level exists. Not a specifier; reflection output leaves it out.
    bool bNamesLevelToOpen = false;
    UStruct* Owner = nullptr;
    // Identifies the C++ type (one address per type); signatures are compared with it.
    const void* TypeId;
};

// Trivially copyable scalar of a fixed C++ type.
template <typename T>
class TScalarProperty : public FProperty
{
public:
    using FProperty::FProperty;
    T GetValue(const void* Value) const { return *static_cast<const T*>(Value); }
    void SetValue(void* Value, T V) const { *static_cast<T*>(Value) = V; }
};

class FIntProperty : public TScalarProperty<int32>
{
public:
    explicit FIntProperty(FName InName);
    FString GetCPPType() const override { return "int32"; }
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

class FFloatProperty : public TScalarProperty<float>
{
public:
    explicit FFloatProperty(FName InName);
    FString GetCPPType() const override { return "float"; }
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

// A plain one-byte bool.
class FBoolProperty : public TScalarProperty<bool>
{
public:
    explicit FBoolProperty(FName InName);
    FString GetCPPType() const override { return "bool"; }
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

class FNameProperty : public TScalarProperty<FName>
{
public:
    explicit FNameProperty(FName InName);
    FString GetCPPType() const override { return "FName"; }
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

// Base of properties whose C++ type needs construction (strings, arrays, structs).
template <typename T>
class TNonTrivialProperty : public FProperty
{
public:
    using FProperty::FProperty;
    void InitializeValue(void* Value) const override { new (Value) T(); }
    void DestroyValue(void* Value) const override { static_cast<T*>(Value)->~T(); }
    void CopyValue(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
};

class FStrProperty : public TNonTrivialProperty<FString>
{
public:
    explicit FStrProperty(FName InName);
    FString GetCPPType() const override { return "FString"; }
    bool Identical(const void* A, const void* B) const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

class FTextProperty : public TNonTrivialProperty<FText>
{
public:
    explicit FTextProperty(FName InName);
    FString GetCPPType() const override { return "FText"; }
    bool Identical(const void* A, const void* B) const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
};

// An enumeration stored in one byte.
class FEnumProperty : public TScalarProperty<uint8>
{
public:
    FEnumProperty(FName InName, UEnum* InEnum, const void* InTypeId);
    FString GetCPPType() const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    UEnum* Enum;
};

class FStructProperty : public FProperty
{
public:
    FStructProperty(FName InName, UScriptStruct* InStruct, const void* InTypeId);
    FString GetCPPType() const override;
    void InitializeValue(void* Value) const override;
    void DestroyValue(void* Value) const override;
    void CopyValue(void* Dest, const void* Src) const override;
    bool Identical(const void* A, const void* B) const override;
    bool ContainsObjectReference() const override;
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    UScriptStruct* Struct;
};

// A strong object reference (T*), traced by the garbage collector and nulled when its target is freed.
class FObjectProperty : public TScalarProperty<UObject*>
{
public:
    FObjectProperty(FName InName, UClass* InClass, const void* InTypeId);
    FString GetCPPType() const override;
    bool ContainsObjectReference() const override { return true; }
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    UClass* PropertyClass;
};

// A class reference restricted to MetaClass and its children (TSubclassOf<T>).
class FClassProperty : public TScalarProperty<UClass*>
{
public:
    FClassProperty(FName InName, UClass* InMetaClass, const void* InTypeId);
    FString GetCPPType() const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    UClass* MetaClass;
};

// A weak object reference (TWeakObjectPtr<T>): not traced; reads as null once its target is gone.
class FWeakObjectProperty : public FProperty
{
public:
    FWeakObjectProperty(FName InName, UClass* InClass, const void* InTypeId);
    FString GetCPPType() const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    UClass* PropertyClass;
};

// TArray<Inner>. The array's own operations are those of the concrete TArray type.
class FArrayProperty : public FProperty
{
public:
    struct FArrayOps
    {
        int32 (*Num)(const void* Array);
        void (*Resize)(void* Array, int32 NewNum);
        void* (*GetElement)(void* Array, int32 Index);
        void (*Construct)(void* Array);
        void (*Destruct)(void* Array);
        void (*Copy)(void* Dest, const void* Src);
    };
    FArrayProperty(FName InName, FProperty* InInner, const FArrayOps& InOps, int32 InSize, int32 InAlignment, const void* InTypeId);
    ~FArrayProperty() override;
    FString GetCPPType() const override;
    void InitializeValue(void* Value) const override { Ops.Construct(Value); }
    void DestroyValue(void* Value) const override { Ops.Destruct(Value); }
    void CopyValue(void* Dest, const void* Src) const override { Ops.Copy(Dest, Src); }
    bool Identical(const void* A, const void* B) const override;
    bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;

    int32 Num(const void* Array) const { return Ops.Num(Array); }
    void* GetElement(void* Array, int32 Index) const { return Ops.GetElement(Array, Index); }
    const void* GetElement(const void* Array, int32 Index) const { return Ops.GetElement(const_cast<void*>(Array), Index); }

    FProperty* Inner;
    FArrayOps Ops;
};

// An event property: a dynamic multicast delegate of a signature.
class FMulticastDelegateProperty : public FProperty
{
public:
    FMulticastDelegateProperty(FName InName, UFunction* InSignature, const TCHAR* InCppName, int32 InSize, int32 InAlignment, const void* InTypeId,
                               void (*InConstruct)(void*), void (*InDestruct)(void*));
    FString GetCPPType() const override { return CppName; }
    void InitializeValue(void* Value) const override { ConstructFn(Value); }
    void DestroyValue(void* Value) const override { DestructFn(Value); }
    void CopyValue(void* Dest, const void* Src) const override;
    bool Identical(const void* A, const void* B) const override;
    // Bindings are listed as "Object.Function".
    void ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const override;
    bool ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const override;
    bool CanImport() const override { return false; }

    UFunction* SignatureFunction;
    FString CppName;
    void (*ConstructFn)(void*);
    void (*DestructFn)(void*);
};

// A short description of a JSON value for error messages: "\"yes\"", "a number", "an object".
FString DescribeJson(const FJson& Value);
// A JSON number as a float: false for anything else, and for a number that is not finite or lies
// beyond the largest float (it would read as infinity).
bool JsonNumberToFloat(const FJson& In, float& Out);
// Shortest decimal form of a float that reads back as the same float, as a JSON number.
double FloatToJsonNumber(float Value);
