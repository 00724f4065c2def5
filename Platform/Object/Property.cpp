/*
 * Implements how reflected values are compared, copied, walked for object references and turned to
 * and from JSON, one property class per kind of C++ type. Scalars share the plain byte operations
 * of the base class, while structs and arrays hand each field or element to the property that
 * describes it, so one call on an outer value recurses to its leaves. Import checks the JSON
 * before it stores a leaf, and reports failure as a phrase with no subject, such as "expects a
 * bool, got 3". Each enclosing level puts its field name or element index in front, and the
 * finished message reads as a path to the bad value. References and classes are looked up by name
 * through the import context or the class registry.
 */
#include "Platform/Object/Property.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Object/Assets.h"
#include "Platform/Object/Class.h"
#include "Platform/Object/Delegate.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/Registration.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

// Scalars are shown by their content and containers only by their kind, so a message stays short
// even when a whole object stands where a number was expected. The result follows "got" in the
// import errors, as in "got 3.5" or "got an array".
FString DescribeJson(const FJson& Value)
{
    // The default case takes the kinds that parsed JSON text does not produce, such as binary
    // values.
    switch (Value.type())
    {
    case FJson::value_t::null: return "null";
    case FJson::value_t::boolean: return Value.get<bool>() ? "true" : "false";
    case FJson::value_t::string: return QuoteText(Value.get_ref<const std::string&>());
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
    case FJson::value_t::number_float: return FString(Value.dump());
    case FJson::value_t::array: return "an array";
    case FJson::value_t::object: return "an object";
    default: return "a value";
    }
}

bool JsonNumberToFloat(const FJson& In, float& Out)
{
    // Refuses a string such as "1.5" as well; nothing is converted from text. Out keeps its old
    // value on every false return.
    if (!In.is_number()) return false;
    const double Value = In.get<double>();
    // Below the midpoint between the largest float and the next power of two, the value rounds to
    // a finite float; from there on it would round to infinity.
    if (!std::isfinite(Value) || std::fabs(Value) >= 0x1.ffffffp+127) return false;
    // The range check must come first, because narrowing a double outside the range of float is
    // undefined in C++. Precision may still be lost here: 0.1 becomes the nearest float.
    Out = static_cast<float>(Value);
    return true;
}

// Widening 0.1f directly would give 0.10000000149011612 and put those digits in the file. Going
// through the shortest text "0.1" and parsing that as a double gives 0.1, which narrows back to
// the same float.
double FloatToJsonNumber(float Value)
{
    // JSON has no infinity or NaN, so both are written as 0 and do not survive a round trip.
    if (!std::isfinite(Value)) return 0.0;
    // The shortest form of a float takes well under 20 characters, so to_chars cannot run out of
    // room and one byte is left for the terminator. to_chars writes none itself, and strtod needs
    // it.
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    *Result.ptr = '\0';
    return std::strtod(Buffer, nullptr);
}

// The default lookup knows only what the asset registry finds under that name; a context that must
// reach other objects overrides it. The two failures get different messages, so a wrong type is
// not reported as a missing asset.
UObject* FPropertyImportContext::ResolveObject(const FString& ObjectName, const UClass* ExpectedClass, FString& OutError)
{
    UObject* Found = FAssetRegistry::Get().Find(FName(ObjectName));
    if (!Found)
    {
        OutError = FString::Printf("no asset named %s", *QuoteText(ObjectName.ToStdString()));
        return nullptr;
    }
    // A null ExpectedClass accepts an object of any class.
    if (ExpectedClass && !Found->IsA(ExpectedClass))
    {
        OutError = FString::Printf("asset %s is a %s, not a %s", *QuoteText(ObjectName.ToStdString()), *Found->GetClass()->GetName(),
                                   *ExpectedClass->GetName());
        return nullptr;
    }
    return Found;
}

// ---------------------------------------------------------------------------------------------
// FProperty defaults: plain bytes

void FProperty::InitializeValue(void* Value) const { std::memset(Value, 0, static_cast<size_t>(ElementSize)); }
// A raw byte copy is right only for trivially copyable types. Types that own memory or need
// construction, such as strings, arrays and structs, override this together with InitializeValue
// and DestroyValue.
void FProperty::CopyValue(void* Dest, const void* Src) const { std::memcpy(Dest, Src, static_cast<size_t>(ElementSize)); }
// Compares bits, not numbers. For a float property 0.0 and -0.0 therefore differ, while two NaNs
// with the same bits are identical.
bool FProperty::Identical(const void* A, const void* B) const { return std::memcmp(A, B, static_cast<size_t>(ElementSize)) == 0; }

// ---------------------------------------------------------------------------------------------
// Scalars

FIntProperty::FIntProperty(FName InName) : TScalarProperty(InName, sizeof(int32), alignof(int32), GetTypeId<int32>()) {}
void FIntProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const { Out = GetValue(Value); }
// Accepts whole JSON numbers from -2147483648 to 2147483647. A number written with a fraction,
// even 3.0, is parsed as a float and refused rather than rounded.
bool FIntProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    // An unsigned number above INT64_MAX must not wrap into a negative one.
    const bool bFits = In.is_number_unsigned() ? In.get<uint64>() <= static_cast<uint64>(INT32_MAX)
                                               : In.is_number_integer() && In.get<int64>() >= INT32_MIN && In.get<int64>() <= INT32_MAX;
    if (bFits)
    {
        // Reading as int64 is exact for both signed and unsigned input here, since bFits has
        // already limited the value to the int32 range.
        SetValue(Value, static_cast<int32>(In.get<int64>()));
        return true;
    }
    OutError = FString::Printf("expects an int32, got %s", *DescribeJson(In));
    return false;
}

FFloatProperty::FFloatProperty(FName InName) : TScalarProperty(InName, sizeof(float), alignof(float), GetTypeId<float>()) {}
void FFloatProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const { Out = FloatToJsonNumber(GetValue(Value)); }
// Whole numbers are accepted too, so 3 reads as 3.0.
bool FFloatProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    float Read = 0.f;
    if (!JsonNumberToFloat(In, Read))
    {
        // 1e39 is a number but too large, so it gets the longer message; telling its writer only
        // that a float was expected would be puzzling.
        OutError = In.is_number() ? FString::Printf("expects a float, got %s, which does not fit a float", *DescribeJson(In))
                                  : FString::Printf("expects a float, got %s", *DescribeJson(In));
        return false;
    }
    SetValue(Value, Read);
    return true;
}

FBoolProperty::FBoolProperty(FName InName) : TScalarProperty(InName, sizeof(bool), alignof(bool), GetTypeId<bool>()) {}
void FBoolProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const { Out = GetValue(Value); }
bool FBoolProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    // 0, 1 and "true" are all refused; only JSON true and false count.
    if (!In.is_boolean())
    {
        OutError = FString::Printf("expects a bool, got %s", *DescribeJson(In));
        return false;
    }
    SetValue(Value, In.get<bool>());
    return true;
}

FNameProperty::FNameProperty(FName InName) : TScalarProperty(InName, sizeof(FName), alignof(FName), GetTypeId<FName>()) {}
void FNameProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const { Out = GetValue(Value).ToStdString(); }
bool FNameProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    if (!In.is_string())
    {
        OutError = FString::Printf("expects a name (a string), got %s", *DescribeJson(In));
        return false;
    }
    const std::string& Text = In.get_ref<const std::string&>();
    // The limit counts bytes, not characters, so a letter that takes two bytes in UTF-8 uses up
    // two. It is checked before an FName is made from the text, and a name of exactly NameMaxBytes
    // passes.
    if (Text.size() > static_cast<size_t>(NameMaxBytes))
    {
        OutError = FString::Printf("expects a name of at most %d bytes, got %s (%zu bytes)", NameMaxBytes, *DescribeJson(In), Text.size());
        return false;
    }
    SetValue(Value, FName(Text));
    return true;
}

FStrProperty::FStrProperty(FName InName) : TNonTrivialProperty(InName, sizeof(FString), alignof(FString), GetTypeId<FString>()) {}
// Case counts here, so "Door" and "door" are different values and a change of case alone is seen
// as a change.
bool FStrProperty::Identical(const void* A, const void* B) const
{
    return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}
void FStrProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const { Out = static_cast<const FString*>(Value)->ToStdString(); }
bool FStrProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    if (!In.is_string())
    {
        OutError = FString::Printf("expects a string, got %s", *DescribeJson(In));
        return false;
    }
    *static_cast<FString*>(Value) = FString(In.get<std::string>());
    return true;
}

FTextProperty::FTextProperty(FName InName) : TNonTrivialProperty(InName, sizeof(FText), alignof(FText), GetTypeId<FText>()) {}
bool FTextProperty::Identical(const void* A, const void* B) const { return static_cast<const FText*>(A)->EqualTo(*static_cast<const FText*>(B)); }
void FTextProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const
{
    // Only the displayed string is written, and ImportJson builds a new text from such a string
    // with FromString.
    Out = static_cast<const FText*>(Value)->ToString().ToStdString();
}
bool FTextProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    if (!In.is_string())
    {
        OutError = FString::Printf("expects a text (a string), got %s", *DescribeJson(In));
        return false;
    }
    *static_cast<FText*>(Value) = FText::FromString(FString(In.get<std::string>()));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Enumerations

FEnumProperty::FEnumProperty(FName InName, UEnum* InEnum, const void* InTypeId) : TScalarProperty(InName, 1, 1, InTypeId), Enum(InEnum) {}
// Reads Enum without a null check, as do export and import, so the property must be given an
// enumeration when it is made.
FString FEnumProperty::GetCPPType() const { return Enum->GetName(); }
void FEnumProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const
{
    const FString Entry = Enum->GetNameStringByValue(GetValue(Value));
    if (Entry.IsEmpty()) Out = GetValue(Value); // a value with no entry is written as its number
    else Out = Entry.ToStdString();
}
// Reads entry names only. A number and an unknown name both fall through to the same error, which
// lists the names that may be used.
bool FEnumProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    if (In.is_string())
    {
        const int64 V = Enum->GetValueByNameString(FString(In.get<std::string>()));
        // INDEX_NONE means the name was not found. The enumeration's maximum value is refused as
        // well, even though its name can be looked up, so a file cannot store it.
        if (V != INDEX_NONE && V != Enum->GetMaxEnumValue())
        {
            SetValue(Value, static_cast<uint8>(V));
            return true;
        }
    }
    FString Names;
    // Stops one short of the last entry: with entries A, B and C the message lists "A, B".
    for (int32 i = 0; i + 1 < Enum->GetEntries().Num(); ++i) Names += (i ? ", " : "") + Enum->GetEntries()[i].ShortName;
    OutError = FString::Printf("expects an entry of %s (%s), got %s", *Enum->GetName(), *Names, *DescribeJson(In));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Structures

FStructProperty::FStructProperty(FName InName, UScriptStruct* InStruct, const void* InTypeId)
    : FProperty(InName, InStruct->Ops->Size, InStruct->Ops->Alignment, InTypeId), Struct(InStruct)
{}
// The struct's Ops table gives the size and alignment in the constructor and does the
// construction, destruction and copying below. Both the struct and its Ops must therefore exist
// before the property is made.
FString FStructProperty::GetCPPType() const { return Struct->GetCPPName(); }
void FStructProperty::InitializeValue(void* Value) const { Struct->Ops->Construct(Value); }
void FStructProperty::DestroyValue(void* Value) const { Struct->Ops->Destruct(Value); }
void FStructProperty::CopyValue(void* Dest, const void* Src) const { Struct->Ops->Copy(Dest, Src); }
// Compares field by field, so each field uses its own rule, such as case-sensitive strings.
// Padding bytes and members that are not reflected do not affect the result when the struct has
// reflected fields.
bool FStructProperty::Identical(const void* A, const void* B) const
{
    for (FProperty* Field : Struct->GetProperties())
    {
        if (!Field->Identical(Field->ContainerPtrToValuePtr(A), Field->ContainerPtrToValuePtr(B))) return false;
    }
    // With no reflected fields the loop has compared nothing and would call any two values equal,
    // so the struct's own comparison decides. With at least one field, reaching this line means
    // that all of them matched.
    return !Struct->GetProperties().IsEmpty() || Struct->Ops->Identical(A, B);
}
bool FStructProperty::ContainsObjectReference() const { return !Struct->GetReferenceProperties().IsEmpty(); }
void FStructProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    // Walks only the fields that the struct lists as holding references, and a nested struct or
    // array among them continues the walk. A field missing from that list is not seen by the
    // collector through this property.
    for (FProperty* Field : Struct->GetReferenceProperties()) Field->VisitReferences(Field->ContainerPtrToValuePtr(Value), Visitor);
}
void FStructProperty::ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const
{
    // A custom exporter replaces the field-by-field form entirely. It is not given Mode, so its
    // output cannot depend on how references are to be written.
    if (Struct->CustomExport)
    {
        Struct->CustomExport(Value, Out);
        return;
    }
    Out = FJson::object();
    for (FProperty* Field : Struct->GetProperties())
    {
        // Indexing Out creates the entry, and the field writes straight into it.
        Field->ExportJson(Field->ContainerPtrToValuePtr(Value), Out[Field->GetName().ToStdString()], Mode);
    }
}
// Reads over the value already there: a field the file leaves out keeps its current value. On
// failure, fields read before the bad one stay changed, so a caller that needs all or nothing must
// import into a copy.
bool FStructProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const
{
    // A custom importer takes any JSON form it likes, so it runs before the check for an object.
    // It gets no Context and so cannot resolve references through it.
    if (Struct->CustomImport) return Struct->CustomImport(In, Value, OutError);
    if (!In.is_object())
    {
        OutError = FString::Printf("expects a %s (an object keyed by field name), got %s", *Struct->GetCPPName(), *DescribeJson(In));
        return false;
    }
    for (auto It = In.begin(); It != In.end(); ++It)
    {
        FProperty* Field = Struct->FindPropertyByName(FName(It.key()));
        // An unknown key is an error instead of being skipped, so a misspelt field name does not
        // pass unnoticed.
        if (!Field)
        {
            OutError = FString::Printf("%s has no field %s", *Struct->GetCPPName(), *QuoteName(It.key()));
            return false;
        }
        FString FieldError;
        if (!Field->ImportJson(It.value(), Field->ContainerPtrToValuePtr(Value), Context, FieldError))
        {
            // The inner message lacks a subject and this supplies it. A bad third element in a
            // field Counts gives: field "Counts" element 2 expects an int32, got "x".
            OutError = FString::Printf("field %s %s", *QuoteName(It.key()), *FieldError);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Object and class references

FObjectProperty::FObjectProperty(FName InName, UClass* InClass, const void* InTypeId)
    : TScalarProperty(InName, sizeof(UObject*), alignof(UObject*), InTypeId), PropertyClass(InClass)
{}
FString FObjectProperty::GetCPPType() const { return PropertyClass->CppName + "*"; }
// Hands the visitor the pointer slot itself rather than a copy, so the visitor can overwrite it,
// for example with null.
void FObjectProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const { Visitor.Visit(*static_cast<UObject**>(Value)); }

// Shared by strong and weak references so both look the same in a file. A null reference is
// written as JSON null in every mode; Mode only chooses which name stands for a live object.
static void ExportObjectReference(const UObject* Object, FJson& Out, EObjectExport Mode)
{
    if (!Object) Out = nullptr;
    else if (Mode == EObjectExport::PathName) Out = Object->GetPathName().ToStdString();
    else if (Mode == EObjectExport::TraceName) Out = Object->GetTraceName().ToStdString();
    else Out = Object->GetName().ToStdString();
}

// Accepts null, {"actor": name} or a plain string, and is shared by strong and weak references.
// Out is written only on success, so a failed import leaves the old reference in place.
static bool ImportObjectReference(const FJson& In, UObject*& Out, const UClass* Class, FPropertyImportContext& Context, FString& OutError)
{
    FString Error;
    UObject* Found = nullptr;
    if (In.is_null())
    {
        Out = nullptr;
        return true;
    }
    // The object must hold the single key "actor"; with a second key it falls through to the
    // general error. The contains test has to come before the indexing, because indexing a const
    // JSON object with a missing key is undefined.
    if (In.is_object() && In.size() == 1 && In.contains("actor") && In["actor"].is_string())
    {
        const std::string& ActorName = In["actor"].get_ref<const std::string&>();
        Found = Context.ResolveActorReference(FString(ActorName), Error);
        // The class is checked here because ResolveActorReference is not told which class is
        // wanted, whereas ResolveObject below receives it. Clearing Found sends the mismatch down
        // the common failure path.
        if (Found && Class && !Found->IsA(Class))
        {
            Error = FString::Printf("actor %s is a %s, not a %s", *QuoteText(ActorName), *Found->GetClass()->GetName(), *Class->GetName());
            Found = nullptr;
        }
    }
    else if (In.is_string())
    {
        Found = Context.ResolveObject(FString(In.get<std::string>()), Class, Error);
    }
    else
    {
        Error = FString::Printf("expects a reference to a %s (an asset name, {\"actor\": name} or null), got %s",
                                Class ? *Class->GetName() : "object", *DescribeJson(In));
    }
    if (!Found)
    {
        OutError = Error;
        return false;
    }
    Out = Found;
    return true;
}

void FObjectProperty::ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const
{
    ExportObjectReference(*static_cast<UObject* const*>(Value), Out, Mode);
}
bool FObjectProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const
{
    return ImportObjectReference(In, *static_cast<UObject**>(Value), PropertyClass, Context, OutError);
}

FClassProperty::FClassProperty(FName InName, UClass* InMetaClass, const void* InTypeId)
    : TScalarProperty(InName, sizeof(UClass*), alignof(UClass*), InTypeId), MetaClass(InMetaClass)
{}
// The collector does not visit class references: this property keeps the base class's empty
// VisitReferences and its false ContainsObjectReference.
FString FClassProperty::GetCPPType() const { return FString::Printf("TSubclassOf<%s>", *MetaClass->CppName); }
void FClassProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const
{
    const UClass* Class = GetValue(Value);
    if (Class) Out = Class->GetName().ToStdString();
    else Out = nullptr;
}
// Null clears the reference. Otherwise the name must belong to a registered class that is
// MetaClass or derives from it; both checks come before the store, so a refused name leaves the
// old class in place.
bool FClassProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext&, FString& OutError) const
{
    if (In.is_null())
    {
        SetValue(Value, nullptr);
        return true;
    }
    if (!In.is_string())
    {
        OutError = FString::Printf("expects a class name, got %s", *DescribeJson(In));
        return false;
    }
    UClass* Class = FClassRegistry::Get().FindClass(FName(In.get<std::string>()));
    if (!Class)
    {
        OutError = FString::Printf("names no class: %s", *DescribeJson(In));
        return false;
    }
    if (!Class->IsChildOf(MetaClass))
    {
        OutError = FString::Printf("expects a class derived from %s, got %s", *MetaClass->GetName(), *Class->GetName());
        return false;
    }
    SetValue(Value, Class);
    return true;
}

FWeakObjectProperty::FWeakObjectProperty(FName InName, UClass* InClass, const void* InTypeId)
    : FProperty(InName, sizeof(FWeakObjectPtr), alignof(FWeakObjectPtr), InTypeId), PropertyClass(InClass)
{}
FString FWeakObjectProperty::GetCPPType() const { return FString::Printf("TWeakObjectPtr<%s>", *PropertyClass->CppName); }
void FWeakObjectProperty::ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const
{
    // Get returns null once the target is gone, so a stale weak reference is written as null, just
    // like one that was never set.
    ExportObjectReference(static_cast<const FWeakObjectPtr*>(Value)->Get(), Out, Mode);
}
bool FWeakObjectProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const
{
    // The shared importer fills a raw pointer, so the result lands in this local first and is
    // turned into a weak reference only after success.
    UObject* Object = nullptr;
    if (!ImportObjectReference(In, Object, PropertyClass, Context, OutError)) return false;
    *static_cast<FWeakObjectPtr*>(Value) = Object;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Arrays

FArrayProperty::FArrayProperty(FName InName, FProperty* InInner, const FArrayOps& InOps, int32 InSize, int32 InAlignment, const void* InTypeId)
    : FProperty(InName, InSize, InAlignment, InTypeId), Inner(InInner), Ops(InOps)
{}
// The array property owns its element property, so Inner must be allocated with new and must not
// be shared with another property.
FArrayProperty::~FArrayProperty() { delete Inner; }
FString FArrayProperty::GetCPPType() const { return FString::Printf("TArray<%s>", *Inner->GetCPPType()); }
bool FArrayProperty::Identical(const void* A, const void* B) const
{
    const int32 N = Num(A);
    // Comparing the lengths first also keeps the loop from reading past the end of the shorter
    // array.
    if (N != Num(B)) return false;
    for (int32 i = 0; i < N; ++i)
    {
        if (!Inner->Identical(GetElement(A, i), GetElement(B, i))) return false;
    }
    return true;
}
void FArrayProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    const int32 N = Num(Value);
    for (int32 i = 0; i < N; ++i) Inner->VisitReferences(GetElement(Value, i), Visitor);
}
void FArrayProperty::ExportJson(const void* Value, FJson& Out, EObjectExport Mode) const
{
    Out = FJson::array();
    const int32 N = Num(Value);
    for (int32 i = 0; i < N; ++i)
    {
        // A fresh value for each element, since the previous one was moved into Out.
        FJson Element;
        Inner->ExportJson(GetElement(Value, i), Element, Mode);
        Out.push_back(std::move(Element));
    }
}
// The array takes exactly the length of the JSON array, and an empty one empties it. If an element
// fails, the array stays at its new length with the earlier elements already read, so the old
// content is not restored.
bool FArrayProperty::ImportJson(const FJson& In, void* Value, FPropertyImportContext& Context, FString& OutError) const
{
    if (!In.is_array())
    {
        OutError = FString::Printf("expects an array of %s, got %s", *Inner->GetCPPType(), *DescribeJson(In));
        return false;
    }
    // Num, Resize and the element index are all int32, so a larger count must be refused before
    // the cast below cuts it down.
    if (In.size() > static_cast<size_t>(INT32_MAX))
    {
        OutError = FString::Printf("expects an array of %s of at most %d elements, got %zu", *Inner->GetCPPType(), INT32_MAX, In.size());
        return false;
    }
    // Resizing comes before any GetElement call, because it may move the elements and would leave
    // earlier element pointers dangling.
    Ops.Resize(Value, static_cast<int32>(In.size()));
    for (int32 i = 0; i < static_cast<int32>(In.size()); ++i)
    {
        FString ElementError;
        if (!Inner->ImportJson(In[static_cast<size_t>(i)], GetElement(Value, i), Context, ElementError))
        {
            OutError = FString::Printf("element %d %s", i, *ElementError);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Event properties

FMulticastDelegateProperty::FMulticastDelegateProperty(FName InName, UFunction* InSignature, const TCHAR* InCppName, int32 InSize, int32 InAlignment,
                                                       const void* InTypeId, void (*InConstruct)(void*), void (*InDestruct)(void*))
    : FProperty(InName, InSize, InAlignment, InTypeId), SignatureFunction(InSignature), CppName(InCppName), ConstructFn(InConstruct),
      DestructFn(InDestruct)
{}

void FMulticastDelegateProperty::CopyValue(void* Dest, const void* Src) const
{
    // Bindings are copied; the owner (for the trace) stays that of the destination.
    auto* D = static_cast<FMulticastScriptDelegate*>(Dest);
    const auto* S = static_cast<const FMulticastScriptDelegate*>(Src);
    // Both owner fields are saved first because the assignment below overwrites the whole
    // delegate, owner included. Without putting them back, the copy would be traced under the
    // source's object and property.
    const UObject* Owner = D->OwnerObject;
    const FName OwnerName = D->OwnerPropertyName;
    *D = *S;
    D->OwnerObject = Owner;
    D->OwnerPropertyName = OwnerName;
}
// Compares bindings only; two events with different owners but equal bindings are identical, which
// agrees with CopyValue leaving the owner alone.
bool FMulticastDelegateProperty::Identical(const void* A, const void* B) const
{
    return static_cast<const FMulticastScriptDelegate*>(A)->GetBindings() == static_cast<const FMulticastScriptDelegate*>(B)->GetBindings();
}
void FMulticastDelegateProperty::ExportJson(const void* Value, FJson& Out, EObjectExport) const
{
    Out = FJson::array();
    for (const FScriptDelegate& Binding : static_cast<const FMulticastScriptDelegate*>(Value)->GetBindings())
    {
        // A binding whose object is gone is skipped, so the list can be shorter than the bindings
        // held. A live one reads like "Door1.OnOpened", with the object's plain name whatever the
        // export mode.
        if (const UObject* Object = Binding.GetUObject()) Out.push_back((Object->GetName() + "." + Binding.FunctionName.ToString()).ToStdString());
    }
}
// Refuses every input and leaves the value untouched. CanImport already answers false for events,
// and this gives the message when an import is tried anyway, for instance through a struct field.
bool FMulticastDelegateProperty::ImportJson(const FJson& In, void*, FPropertyImportContext&, FString& OutError) const
{
    OutError = "is an event and cannot be set from a file";
    return false;
}
