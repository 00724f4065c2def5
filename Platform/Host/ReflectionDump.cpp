/*
 * Turns the reflection's type objects into a JSON tree. The two entry points that start from the
 * registry finish pending type registration, pick their packages and hand them to
 * DumpPackageReflection, which walks the four lists of types in a package. Classes and structures
 * share the property dumper, functions and delegate signatures share the parameter dumper, and
 * flag words become text through constant tables. DumpPackageReflection does not finish
 * registration itself, so a caller with a package in hand must have done that first.
 */
#include "Platform/Host/ReflectionDump.h"

#include "Platform/Object/CoreUObject.h"

#include <nlohmann/json.hpp>

namespace
{
// One row of a flag table: a flag and the word the dump prints for it. Row order is output order,
// so moving a row changes the dump's text.
template <typename EnumType>
struct TFlagSpelling
{
    EnumType Flag;
    const char* Spelling;
};

// Class flags in bit order, spelled without the engine's CLASS_ prefix.
constexpr TFlagSpelling<EClassFlags> ClassFlagSpellings[] = {
    {EClassFlags::Abstract, "Abstract"},
    {EClassFlags::Config, "Config"},
    {EClassFlags::Transient, "Transient"},
    {EClassFlags::Native, "Native"},
    {EClassFlags::NotPlaceable, "NotPlaceable"},
    {EClassFlags::EditInlineNew, "EditInlineNew"},
    {EClassFlags::DefaultToInstanced, "DefaultToInstanced"},
    {EClassFlags::Const, "Const"},
    {EClassFlags::Interface, "Interface"},
    {EClassFlags::Constructed, "Constructed"},
    {EClassFlags::Script, "Script"},
    {EClassFlags::Blueprintable, "Blueprintable"},
    {EClassFlags::MinimalAPI, "MinimalAPI"},
    {EClassFlags::RequiredAPI, "RequiredAPI"},
};

// Function flags in the order readers of the dump expect them: what the function is, how it is
// called, what its parameters imply, then its access and the delegate marks.
constexpr TFlagSpelling<EFunctionFlags> FunctionFlagSpellings[] = {
    {EFunctionFlags::Native, "Native"},
    {EFunctionFlags::Final, "Final"},
    {EFunctionFlags::Event, "Event"},
    {EFunctionFlags::BlueprintEvent, "BlueprintEvent"},
    {EFunctionFlags::BlueprintCallable, "BlueprintCallable"},
    {EFunctionFlags::BlueprintPure, "BlueprintPure"},
    {EFunctionFlags::Static, "Static"},
    {EFunctionFlags::HasOutParms, "HasOutParms"},
    {EFunctionFlags::HasDefaults, "HasDefaults"},
    {EFunctionFlags::Public, "Public"},
    {EFunctionFlags::Protected, "Protected"},
    {EFunctionFlags::Private, "Private"},
    {EFunctionFlags::Delegate, "Delegate"},
    {EFunctionFlags::MulticastDelegate, "MulticastDelegate"},
    {EFunctionFlags::Const, "Const"},
};

// How a parameter is passed, in the order a declaration reads.
constexpr TFlagSpelling<EPropertyFlags> ParamFlagSpellings[] = {
    {EPropertyFlags::Parm, "Parm"},
    {EPropertyFlags::ConstParm, "ConstParm"},
    {EPropertyFlags::OutParm, "OutParm"},
    {EPropertyFlags::ReferenceParm, "ReferenceParm"},
    {EPropertyFlags::ReturnParm, "ReturnParm"},
};

// What the layer adds to a property that holds instanced objects (components, skills).
constexpr TFlagSpelling<EPropertyFlags> ReferenceFlagSpellings[] = {
    {EPropertyFlags::ExportObject, "ExportObject"},
    {EPropertyFlags::InstancedReference, "InstancedReference"},
};

// Walks the table rather than the bits, so words come out in row order and a set flag without a
// row is silently left out. Const | Native | Final against the function table gives ["Native",
// "Final", "Const"]. N is deduced, so a new row needs no other change.
template <typename EnumType, size_t N>
FJson SpellFlags(EnumType Flags, const TFlagSpelling<EnumType> (&Spellings)[N])
{
    // Made an array at once: a default FJson is null, and no matching flag must print as []
    // instead.
    FJson Out = FJson::array();
    for (const TFlagSpelling<EnumType>& S : Spellings)
    {
        if (EnumHasAnyFlags(Flags, S.Flag)) Out.push_back(S.Spelling);
    }
    return Out;
}

// The specifiers a declaration writes, recovered from the property's flags. Flags the layer adds
// by itself (instanced and exported references, the parameter flags) are not specifiers.
FJson SpellSpecifiers(EPropertyFlags Flags)
{
    FJson Out = FJson::array();
    if (EnumHasAnyFlags(Flags, EPropertyFlags::Edit))
    {
        // EditConst has a say only together with Edit: Edit alone gives EditAnywhere, both give
        // VisibleAnywhere, and EditConst alone gives no word.
        Out.push_back(EnumHasAnyFlags(Flags, EPropertyFlags::EditConst) ? "VisibleAnywhere" : "EditAnywhere");
    }
    // Either bit opens this branch, and the read-only bit wins when both are set, so
    // BlueprintVisible | BlueprintReadOnly prints BlueprintReadOnly and BlueprintVisible alone
    // prints BlueprintReadWrite.
    if (EnumHasAnyFlags(Flags, EPropertyFlags::BlueprintVisible | EPropertyFlags::BlueprintReadOnly))
    {
        Out.push_back(EnumHasAnyFlags(Flags, EPropertyFlags::BlueprintReadOnly) ? "BlueprintReadOnly" : "BlueprintReadWrite");
    }
    if (EnumHasAnyFlags(Flags, EPropertyFlags::BlueprintAssignable)) Out.push_back("BlueprintAssignable");
    if (EnumHasAnyFlags(Flags, EPropertyFlags::BlueprintCallable)) Out.push_back("BlueprintCallable");
    if (EnumHasAnyFlags(Flags, EPropertyFlags::Transient)) Out.push_back("Transient");
    if (EnumHasAnyFlags(Flags, EPropertyFlags::Config)) Out.push_back("Config");
    if (EnumHasAnyFlags(Flags, EPropertyFlags::SaveGame)) Out.push_back("SaveGame");
    return Out;
}

// The switch has no default label, so a compiler that checks enum switches can point out an
// enumerator without a case. The last return covers a value outside the listed ones.
const char* SpellAccess(EMemberAccess Access)
{
    switch (Access)
    {
    case EMemberAccess::Public: return "public";
    case EMemberAccess::Protected: return "protected";
    case EMemberAccess::Private: return "private";
    }
    return "public";
}

const char* SpellKind(EFunctionKind Kind)
{
    switch (Kind)
    {
    case EFunctionKind::Native: return "Native";
    case EFunctionKind::Static: return "Static";
    case EFunctionKind::NativeEvent: return "NativeEvent";
    case EFunctionKind::ScriptEvent: return "ScriptEvent";
    case EFunctionKind::Signature: return "Signature";
    case EFunctionKind::Script: return "Script";
    }
    return "Native";
}

// Splits one flag word over two keys: what the declaration wrote goes to specifiers, what the
// layer added goes to flags. A flag in neither list, such as Parm, does not show here.
FJson DumpProperty(const FProperty& P)
{
    FJson Out = FJson::object();
    Out["name"] = P.GetName().ToStdString();
    Out["type"] = P.GetCPPType().ToStdString();
    Out["specifiers"] = SpellSpecifiers(P.PropertyFlags);
    Out["access"] = SpellAccess(P.Access);
    // Only a property that holds instanced objects carries flags of its own.
    FJson Flags = SpellFlags(P.PropertyFlags, ReferenceFlagSpellings);
    // The key is left out when empty, unlike the flags of a function or parameter, which are
    // written even as [].
    if (!Flags.empty()) Out["flags"] = std::move(Flags);
    return Out;
}

// Serves both a class's properties and a structure's fields, keeping the order of the list.
// Entries are dereferenced unchecked, so the list must hold no null.
FJson DumpProperties(const TArray<FProperty*>& Properties)
{
    FJson Out = FJson::array();
    for (const FProperty* P : Properties) Out.push_back(DumpProperty(*P));
    return Out;
}

FJson DumpParams(const UFunction& F)
{
    FJson Out = FJson::array();
    for (const FProperty* P : F.GetParams())
    {
        FJson Param = FJson::object();
        Param["name"] = P->GetName().ToStdString();
        Param["type"] = P->GetCPPType().ToStdString();
        Param["flags"] = SpellFlags(P->PropertyFlags, ParamFlagSpellings);
        Out.push_back(std::move(Param));
    }
    return Out;
}

FJson DumpFunction(const UFunction& F)
{
    FJson Out = FJson::object();
    Out["name"] = F.GetName().ToStdString();
    Out["kind"] = SpellKind(F.Kind);
    Out["flags"] = SpellFlags(F.FunctionFlags, FunctionFlagSpellings);
    Out["access"] = SpellAccess(F.Access);
    Out["params"] = DumpParams(F);
    return Out;
}

// Inherited members are not repeated, so a reader follows parent from class to class to get the
// full set. Interfaces, too, are the ones recorded on this class itself.
FJson DumpClass(const UClass& Class)
{
    FJson Out = FJson::object();
    Out["name"] = Class.GetName().ToStdString();
    // A class without a parent gets an explicit null, so the key is present for every class.
    if (const UClass* Parent = Class.GetSuperClass()) Out["parent"] = Parent->GetName().ToStdString();
    else Out["parent"] = nullptr;
    Out["flags"] = SpellFlags(Class.ClassFlags, ClassFlagSpellings);
    Out["config"] = Class.ClassConfigName.ToStdString();
    FJson Interfaces = FJson::array();
    for (const UClass* Interface : Class.Interfaces) Interfaces.push_back(Interface->GetName().ToStdString());
    Out["interfaces"] = std::move(Interfaces);
    Out["properties"] = DumpProperties(Class.GetOwnProperties());
    FJson Functions = FJson::array();
    for (const UFunction* F : Class.GetOwnFunctions()) Functions.push_back(DumpFunction(*F));
    Out["functions"] = std::move(Functions);
    return Out;
}

FJson DumpStruct(const UScriptStruct& Struct)
{
    FJson Out = FJson::object();
    Out["name"] = Struct.GetName().ToStdString();
    Out["fields"] = DumpProperties(Struct.GetOwnProperties());
    return Out;
}

FJson DumpEnum(const UEnum& Enum)
{
    FJson Out = FJson::object();
    Out["name"] = Enum.GetName().ToStdString();
    FJson Entries = FJson::array();
    for (const UEnum::FEntry& Entry : Enum.GetEntries())
    {
        FJson E = FJson::object();
        E["name"] = Entry.FullName.ToStdString();
        E["value"] = Entry.Value;
        Entries.push_back(std::move(E));
    }
    Out["entries"] = std::move(Entries);
    return Out;
}

// A function entry without kind and access; the flags tell a Delegate from a MulticastDelegate.
FJson DumpSignature(const UFunction& Signature)
{
    FJson Out = FJson::object();
    Out["name"] = Signature.GetName().ToStdString();
    Out["flags"] = SpellFlags(Signature.FunctionFlags, FunctionFlagSpellings);
    Out["params"] = DumpParams(Signature);
    return Out;
}

// Tests the same four lists that DumpPackageReflection writes. A list added there must be added
// here too, or a package holding nothing else would be missing from DumpAllReflection.
bool RegistersAnyType(const UPackage& Package)
{
    return !Package.Classes.IsEmpty() || !Package.Structs.IsEmpty() || !Package.Enums.IsEmpty() || !Package.Signatures.IsEmpty();
}
} // namespace

// An empty list still gives its key with [], so readers can rely on all five keys being present.
FJson DumpPackageReflection(const UPackage& Package)
{
    FJson Out = FJson::object();
    Out["package"] = Package.GetName().ToStdString();
    FJson Classes = FJson::array();
    for (const UClass* Class : Package.Classes) Classes.push_back(DumpClass(*Class));
    Out["classes"] = std::move(Classes);
    FJson Structs = FJson::array();
    for (const UScriptStruct* Struct : Package.Structs) Structs.push_back(DumpStruct(*Struct));
    Out["structs"] = std::move(Structs);
    FJson Enums = FJson::array();
    for (const UEnum* Enum : Package.Enums) Enums.push_back(DumpEnum(*Enum));
    Out["enums"] = std::move(Enums);
    FJson Signatures = FJson::array();
    for (const UFunction* Signature : Package.Signatures) Signatures.push_back(DumpSignature(*Signature));
    Out["signatures"] = std::move(Signatures);
    return Out;
}

FJson DumpReflection(const FString& PackageName)
{
    // Has to run before the lookup: types still waiting to be built would otherwise be absent from
    // the package.
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    const UPackage* Package = FindPackage(PackageName);
    // A default FJson is null, which a caller can tell from the object an existing but empty
    // package gives.
    if (!Package) return FJson();
    return DumpPackageReflection(*Package);
}

FJson DumpAllReflection()
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    FJson Out = FJson::array();
    for (const UPackage* Package : GetAllPackages())
    {
        if (RegistersAnyType(*Package)) Out.push_back(DumpPackageReflection(*Package));
    }
    return Out;
}
