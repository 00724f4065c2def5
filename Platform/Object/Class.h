#pragma once
// Type objects of the reflection: structures (field lists), script structs, enums, functions and
// classes. They live for the whole process and are not garbage collected.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/JsonFwd.h"
#include "Platform/Object/ObjectMacros.h"

#include <functional>
#include <memory>
#include <vector>

class FProperty;
class UObject;
class UPackage;
class UClass;
class UFunction;
class FObjectInitializer;
struct FScriptFrame;

// A named member of a package or of a structure.
class UField
{
public:
    virtual ~UField() = default;
    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    UPackage* GetPackage() const { return Package; }
    // "/Script/Engine.Character"
    FString GetPathName() const;

    FName Name;
    UPackage* Package = nullptr;
};

// A type with an ordered list of properties: the base of script structs, functions and classes.
class UStruct : public UField
{
public:
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* Other) const;

    // Own properties in declaration order.
    const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
    // Every property, inherited first, in the order scripts see them.
    const TArray<FProperty*>& GetProperties() const { EnsureLinked(); return PropertyLink; }
    // The properties that can hold object references (for the garbage collector).
    const TArray<FProperty*>& GetReferenceProperties() const { EnsureLinked(); return RefLink; }
    // Own or inherited property of that name, or null.
    FProperty* FindPropertyByName(FName PropertyName) const;

    // Appends an own property (owned by this struct from then on). Offsets are set by the caller
    // for native members and laid out by linking for functions and script variables.
    void AddProperty(FProperty* Property);
    // Property chains are computed on first use, once the whole type (and its parent) is built.
    void EnsureLinked() const
    {
        if (!bLinked) [[unlikely]] const_cast<UStruct*>(this)->Link();
    }

    int32 GetPropertiesSize() const { EnsureLinked(); return PropertiesSize; }
    int32 GetMinAlignment() const { EnsureLinked(); return MinAlignment; }

    UStruct* SuperStruct = nullptr;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;
    // Set for functions and script classes: offsets of own properties are laid out by linking.
    bool bLayoutOwnProperties = false;

protected:
    void Link();
    bool bLinked = false;
    TArray<FProperty*> OwnProperties;
    TArray<FProperty*> PropertyLink;
    TArray<FProperty*> RefLink;
};

// How a native structure is constructed, copied, compared and destroyed.
struct ICppStructOps
{
    virtual ~ICppStructOps() = default;
    virtual void Construct(void* Dest) const = 0;
    virtual void Destruct(void* Dest) const = 0;
    virtual void Copy(void* Dest, const void* Src) const = 0;
    virtual bool Identical(const void* A, const void* B) const = 0;
    int32 Size = 0;
    int32 Alignment = 1;
};

template <typename T>
struct TCppStructOps final : ICppStructOps
{
    TCppStructOps() { Size = sizeof(T); Alignment = alignof(T); }
    void Construct(void* Dest) const override { new (Dest) T(); }
    void Destruct(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
    void Copy(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
    bool Identical(const void* A, const void* B) const override
    {
        if constexpr (requires(const T& X) { X == X; }) return *static_cast<const T*>(A) == *static_cast<const T*>(B);
        else return false;
    }
};

// A reflected structure ("BlackboardEntry" for FBlackboardEntry).
class UScriptStruct : public UStruct
{
public:
    // The C++ spelling ("FBlackboardEntry").
    FString GetCPPName() const { return CppName; }

    std::unique_ptr<ICppStructOps> Ops;
    FString CppName;
    // Engine structures with a compact form in files (vectors as arrays) set these.
    std::function<void(const void* Value, FJson& Out)> CustomExport;
    std::function<bool(const FJson& In, void* Value, FString& OutError)> CustomImport;
};

// A reflected enumeration. Entries are registered as "Type::Entry"; the last is "<Type>_MAX".
class UEnum : public UField
{
public:
    struct FEntry
    {
        FName FullName;  // "ECollisionEnabled::NoCollision"
        FString ShortName; // "NONE"
        int64 Value;
    };

    int32 NumEnums() const { return Entries.Num(); }
    const TArray<FEntry>& GetEntries() const { return Entries; }
    // The entry's short name ("FIRE_TYPE"), or empty for a value with no entry.
    FString GetNameStringByValue(int64 Value) const;
    // Accepts the short or full name; INDEX_NONE when unknown.
    int64 GetValueByNameString(const FString& Name) const;
    bool IsValidEnumValue(int64 Value) const;
    int64 GetMaxEnumValue() const;

    TArray<FEntry> Entries;
};

// How a native function is called: reads the arguments from the block, calls, writes the result.
using FNativeInvoker = void (*)(const UFunction* Function, UObject* Object, void* Parms);
using FScriptBody = std::function<void(FScriptFrame& Frame)>;

enum class EFunctionKind : uint8
{
    Native,      // a plain native function
    Static,      // a static native function
    NativeEvent, // an event with a native body a script may override
    ScriptEvent, // an event only scripts implement
    Signature,   // a delegate signature
    Script,      // a function a script class adds
};

// A reflected function: its parameters are its properties, in order, return value last.
class UFunction : public UStruct
{
public:
    EFunctionFlags FunctionFlags = EFunctionFlags::None;
    EFunctionKind Kind = EFunctionKind::Native;
    EMemberAccess Access = EMemberAccess::Public;
    // The class that declares it (null for a delegate signature, whose outer is its package).
    UClass* OwnerClass = nullptr;
    // For a script override: the function it overrides (script or native), else null.
    UFunction* SuperFunction = nullptr;

    // Offsets into the parameter block, one per parameter, return value last.
    TArray<int32> ParamOffsets;
    int32 NumParms = 0;
    int32 ReturnValueOffset = -1;
    FProperty* ReturnProperty = nullptr;

    FNativeInvoker Invoker = nullptr;
    alignas(16) uint8 NativeStorage[32] = {};
    FScriptBody ScriptBody;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return EnumHasAnyFlags(FunctionFlags, Flags); }
    int32 GetParmsSize() const { return PropertiesSize; }
    // The block-visible parameter of that name ("ReturnValue" for the result), or null.
    FProperty* FindParam(FName ParamName) const;
    bool IsEvent() const { return HasAnyFunctionFlags(EFunctionFlags::Event); }
    // The parameters (and the return value last) in order.
    const TArray<FProperty*>& GetParams() const { return OwnProperties; }
    // Same number of parameters, each of the same type and passing form, and the same result.
    bool IsSignatureCompatibleWith(const UFunction* Other) const;
    // "Actor.ReceiveBeginPlay" or "Package.Signature".
    FString GetQualifiedName() const;
};

// A fast map from a name to a function: open addressing on the name's comparison index.
class FFunctionLookup
{
public:
    void Add(FName Name, UFunction* Function);
    UFunction* Find(FName Name) const
    {
        if (Slots.empty()) return nullptr;
        const uint32 Key = Name.GetComparisonIndex();
        for (size_t i = (Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
        {
            const FSlot& S = Slots[i];
            if (S.Function == nullptr) return nullptr;
            if (S.Key == Key) return S.Function;
        }
    }

private:
    struct FSlot
    {
        uint32 Key = 0;
        UFunction* Function = nullptr;
    };
    void Rehash(size_t NewSize);
    std::vector<FSlot> Slots;
    size_t Mask = 0;
    size_t Count = 0;
};

using FClassConstructor = void (*)(const FObjectInitializer& Initializer);

// A reflected class. Native classes are made by their registration; script classes by
// FScriptClassBuilder at run time.
class UClass : public UStruct
{
public:
    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool IsChildOf(const UClass* Base) const
    {
        return Base && Base->Depth <= Depth && Ancestors[Base->Depth] == Base;
    }
    template <typename T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
    bool HasAnyClassFlags(EClassFlags Flags) const { return EnumHasAnyFlags(ClassFlags, Flags); }
    bool IsNative() const { return !HasAnyClassFlags(EClassFlags::Script); }
    // The nearest native class at or above this one.
    UClass* GetNativeClass() const;
    bool ImplementsInterface(const UClass* Interface) const;

    // Own functions in declaration order (script classes: the functions and overrides they add).
    const TArray<UFunction*>& GetOwnFunctions() const { return OwnFunctions; }
    // The function of that name visible on this class (own, an override, or inherited), or null.
    UFunction* FindFunctionByName(FName FunctionName) const
    {
        if (!bFunctionsLinked) [[unlikely]] const_cast<UClass*>(this)->LinkFunctions();
        return Functions.Find(FunctionName);
    }
    // Every function visible on this class, inherited first.
    const TArray<UFunction*>& GetAllFunctions() const
    {
        if (!bFunctionsLinked) [[unlikely]] const_cast<UClass*>(this)->LinkFunctions();
        return AllFunctions;
    }
    void AddFunction(UFunction* Function);

    // The class default object, made on first request; rooted for the whole process.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true);
    template <typename T> T* GetDefaultObject() { return static_cast<T*>(GetDefaultObject()); }

    // The C++ spelling ("ACharacter"); for script classes, their name.
    FString CppName;
    EClassFlags ClassFlags = EClassFlags::None;
    FName ClassConfigName;
    UClass* ClassWithin = nullptr;
    TArray<UClass*> Interfaces;
    FClassConstructor ClassConstructor = nullptr;
    // The native size and alignment (script classes add their variables after it).
    int32 NativeSize = 0;

    // Script classes: what runs after the native constructor, in order, for this class only.
    // Each step gets the object under construction.
    TArray<std::function<void(UObject*)>> ScriptConstructionSteps;

private:
    friend class FClassRegistry;
    void LinkFunctions();
    TArray<UFunction*> OwnFunctions;
    TArray<UFunction*> AllFunctions;
    FFunctionLookup Functions;
    bool bFunctionsLinked = false;
    TArray<const UClass*> Ancestors; // root first, this last
    int32 Depth = 0;
    UObject* ClassDefaultObject = nullptr;
};
