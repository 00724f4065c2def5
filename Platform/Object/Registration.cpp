/*
 * Builds the type objects behind reflection and keeps them in a registry that finds classes,
 * structures and enumerations by name. A native class is made in two steps: AllocateClass creates
 * the bare object from its parent's data, then BuildClass gives it a package, registers it and
 * runs its reflection table, which can add functions through FClassRegistrar. Delegate signatures
 * get their parameters first and are then finished by FinishFunction, which lays out the parameter
 * block. At start-up ProcessNewlyLoadedObjects runs the queued getters, builds the script classes,
 * links the registered classes and then builds the assets.
 */
#include "Platform/Object/Registration.h"

#include "Platform/Object/Assets.h"
#include "Platform/Object/ScriptClass.h"

DEFINE_LOG_CATEGORY(LogObject)

const TCHAR* Registration::StripPrefix(const TCHAR* CppName)
{
    // "ACharacter" -> "Character": the engine's prefixes are one capital letter.
    const char First = CppName[0];
    // The second letter must also be a capital, so a name such as "Actor" is kept whole although
    // it starts with 'A'. An empty name fails the first test, and a one-letter name fails on its
    // terminator. The result points into the argument, so it lives only as long as that string.
    const bool bHasPrefix = (First == 'U' || First == 'A' || First == 'F' || First == 'E' || First == 'I' || First == 'S' || First == 'T') &&
                            CppName[1] >= 'A' && CppName[1] <= 'Z';
    return bHasPrefix ? CppName + 1 : CppName;
}

void Registration::MarkInstancedReference(FProperty* P)
{
    // The flags go to an object property whose class has DefaultToInstanced, or to an array of
    // such objects. An object property with no class set is left alone.
    constexpr EPropertyFlags Instanced = EPropertyFlags::ExportObject | EPropertyFlags::InstancedReference;
    const auto IsInstancedObject = [](const FProperty* Property) {
        const auto* Object = dynamic_cast<const FObjectProperty*>(Property);
        return Object && Object->PropertyClass && Object->PropertyClass->HasAnyClassFlags(EClassFlags::DefaultToInstanced);
    };
    if (IsInstancedObject(P))
    {
        P->PropertyFlags |= Instanced;
        return;
    }
    if (auto* Array = dynamic_cast<FArrayProperty*>(P); Array && IsInstancedObject(Array->Inner))
    {
        // Both the element property and the array are flagged, so code that looks at either one
        // sees the references as instanced.
        Array->Inner->PropertyFlags |= Instanced;
        P->PropertyFlags |= Instanced;
    }
}

// Run this once, after the last parameter was added: NumParms counts up from its present value,
// and the offsets read here come from linking.
void Registration::FinishFunction(UFunction* F)
{
    // Link reads this flag to decide whether to assign offsets, so it has to be set first.
    F->bLayoutOwnProperties = true;
    F->EnsureLinked();
    F->ParamOffsets.Empty();
    bool bHasOut = false, bHasStruct = false;
    for (FProperty* P : F->GetParams())
    {
        // The return value's offset is listed too, while NumParms leaves it out: two parameters
        // and a return value give three offsets but raise NumParms by 2.
        F->ParamOffsets.Add(P->Offset);
        if (P->HasAnyPropertyFlags(EPropertyFlags::ReturnParm))
        {
            F->ReturnValueOffset = P->Offset;
            F->ReturnProperty = P;
        }
        else
        {
            ++F->NumParms;
            if (P->HasAnyPropertyFlags(EPropertyFlags::OutParm)) bHasOut = true;
        }
        if (dynamic_cast<FStructProperty*>(P)) bHasStruct = true;
    }
    if (bHasOut) F->FunctionFlags |= EFunctionFlags::HasOutParms;
    if (bHasStruct) F->FunctionFlags |= EFunctionFlags::HasDefaults;
}

UFunction* FClassRegistrar::NewFunction(FName Name, EFunctionFlags Flags, EMemberAccess Access, EFunctionKind Kind)
{
    // The search covers the class's own functions, so a name that a parent class uses is accepted
    // here.
    checkf(!Class->GetOwnFunctions().ContainsByPredicate([Name](const UFunction* F) { return F->GetFName() == Name; }),
           "%s registers two functions named %s", *Class->GetName(), *Name.ToString());
    UFunction* F = new UFunction();
    F->Name = Name;
    F->Package = Class->Package;
    F->Kind = Kind;
    F->Access = Access;
    F->FunctionFlags = Flags | (Access == EMemberAccess::Public      ? EFunctionFlags::Public
                                : Access == EMemberAccess::Protected ? EFunctionFlags::Protected
                                                                     : EFunctionFlags::Private);
    Class->AddFunction(F);
    return F;
}

void FClassRegistrar::Interface(UClass* InterfaceClass) { Class->Interfaces.AddUnique(InterfaceClass); }

FClassRegistry& FClassRegistry::Get()
{
    static FClassRegistry Registry;
    return Registry;
}

UClass* FClassRegistry::FindClass(FName Name) const
{
    UClass* const* Found = ClassesByName.Find(Name);
    return Found ? *Found : nullptr;
}

UScriptStruct* FClassRegistry::FindStruct(FName Name) const
{
    UScriptStruct* const* Found = StructsByName.Find(Name);
    return Found ? *Found : nullptr;
}

UEnum* FClassRegistry::FindEnum(FName Name) const
{
    UEnum* const* Found = EnumsByName.Find(Name);
    return Found ? *Found : nullptr;
}

void FClassRegistry::AddDeferredRegistration(void (*Getter)()) { Deferred.Add(Getter); }

// NumProcessed moves on before each getter runs, so a later call of this method picks up only the
// getters queued since.
void FClassRegistry::ProcessNewlyLoadedObjects()
{
    // Getters may queue more (a script class whose parent is another script class).
    while (NumProcessed < Deferred.Num()) Deferred[NumProcessed++]();
    // Script classes come before the loop below so that it links them as well; by now the queued
    // native classes they may derive from are built.
    FScriptClassRegistry::Get().BuildAll();
    for (UClass* Class : AllClasses)
    {
        Class->EnsureLinked();
        Class->GetAllFunctions();
    }
    FAssetRegistry::Get().BuildAll();
}

UClass* FClassRegistry::AllocateClass(const TCHAR* CppName, const TCHAR* PackageName, UClass* SuperClass, int32 Size, int32 Alignment,
                                      FClassConstructor Constructor, EClassFlags Flags, const TCHAR* ConfigName)
{
    UClass* Class = new UClass();
    Class->Name = FName(Registration::StripPrefix(CppName));
    Class->CppName = CppName;
    Class->SuperStruct = SuperClass;
    Class->NativeSize = Size;
    Class->PropertiesSize = Size;
    Class->MinAlignment = Alignment;
    Class->ClassConstructor = Constructor;
    Class->ClassFlags = Flags | EClassFlags::Native | (SuperClass ? (SuperClass->ClassFlags & CLASS_Inherit) : EClassFlags::None);
    // A config name given here wins, then the parent's, then "Engine" for a root class without
    // one.
    Class->ClassConfigName = ConfigName ? FName(ConfigName) : (SuperClass ? SuperClass->ClassConfigName : FName("Engine"));
    Class->ClassWithin = SuperClass ? SuperClass->ClassWithin : nullptr;
    if (SuperClass)
    {
        // The list runs from the root down to the class itself, so a child of a root has two
        // entries: the root and itself.
        Class->Ancestors = SuperClass->Ancestors;
        Class->Depth = SuperClass->Depth + 1;
    }
    Class->Ancestors.Add(Class);
    // The package object is made once the class exists, so making it can ask for classes.
    Class->Package = nullptr;
    (void)PackageName;
    // BuildClass takes the name from here and removes it, so it must run once for each class
    // allocated this way.
    PendingPackageNames.Add(Class, PackageName);
    return Class;
}

void FClassRegistry::BuildClass(UClass* Class, void (*RegisterReflection)(FClassRegistrar&))
{
    Class->Package = FindOrCreatePackage(PendingPackageNames.FindChecked(Class));
    PendingPackageNames.Remove(Class);
    Class->Package->Classes.Add(Class);
    // Descendants copy ClassWithin from their parent in AllocateClass, so Object must be built
    // before a child is allocated, or the child would copy null.
    if (!Class->ClassWithin && Class->GetFName() == FName("Object")) Class->ClassWithin = Class;
    // Registering before the table runs lets the table's code find this class by name. Constructed
    // is set last, once the table is complete.
    RegisterClass(Class);
    FClassRegistrar Registrar(Class);
    RegisterReflection(Registrar);
    Class->ClassFlags |= EClassFlags::Constructed;
}

void FClassRegistry::RegisterClass(UClass* Class)
{
    // Native names arrive without their prefix, so UDoor and ADoor would both be "Door" and the
    // second is fatal. Script classes share the same map.
    checkf(!ClassesByName.Contains(Class->GetFName()), "Two classes are registered as %s", *Class->GetName());
    AllClasses.Add(Class);
    ClassesByName.Add(Class->GetFName(), Class);
}

UScriptStruct* FClassRegistry::AllocateStruct(const TCHAR* CppName, const TCHAR* PackageName, ICppStructOps* Ops)
{
    UScriptStruct* Struct = new UScriptStruct();
    Struct->Name = FName(Registration::StripPrefix(CppName));
    Struct->CppName = CppName;
    // The structure takes ownership of Ops here; the raw pointer stays valid for the two reads
    // below.
    Struct->Ops.reset(Ops);
    Struct->PropertiesSize = Ops->Size;
    Struct->MinAlignment = Ops->Alignment;
    Struct->Package = FindOrCreatePackage(PackageName);
    Struct->Package->Structs.Add(Struct);
    StructsByName.Add(Struct->GetFName(), Struct);
    return Struct;
}

UEnum* FClassRegistry::BuildEnum(const TCHAR* CppName, const TCHAR* PackageName, std::initializer_list<std::pair<const char*, int64>> Entries)
{
    UEnum* Enum = new UEnum();
    // Unlike classes and structures, an enumeration keeps its prefix: "EColor" is registered as
    // "EColor".
    Enum->Name = FName(CppName);
    Enum->Package = FindOrCreatePackage(PackageName);
    // Max ends one above the largest value and never below 0: entries 0, 1 and 5 give 6. It
    // becomes the value of the added _MAX entry.
    int64 Max = 0;
    for (const auto& [EntryName, Value] : Entries)
    {
        Enum->Entries.Add(UEnum::FEntry{FName(FString::Printf("%s::%s", CppName, EntryName)), FString(EntryName), Value});
        Max = FMath::Max(Max, Value + 1);
    }
    const FString MaxName = FString::Printf("%s_MAX", CppName);
    Enum->Entries.Add(UEnum::FEntry{FName(FString::Printf("%s::%s", CppName, *MaxName)), MaxName, Max});
    Enum->Package->Enums.Add(Enum);
    EnumsByName.Add(Enum->GetFName(), Enum);
    return Enum;
}

UFunction* AllocateDelegateSignature(const TCHAR* PackageName, const TCHAR* TypeName)
{
    UFunction* F = new UFunction();
    // "FOnHit" becomes "OnHit__DelegateSignature".
    F->Name = FName(FString::Printf("%s__DelegateSignature", Registration::StripPrefix(TypeName)));
    F->Package = FindOrCreatePackage(PackageName);
    F->Kind = EFunctionKind::Signature;
    F->FunctionFlags = EFunctionFlags::Delegate | EFunctionFlags::MulticastDelegate | EFunctionFlags::Public;
    F->Package->Signatures.Add(F);
    return F;
}

void FinishDelegateSignature(UFunction* Signature, std::initializer_list<FProperty*> Params)
{
    // AddProperty refuses a repeated name. Layout has to wait until the last parameter is in, as
    // the offsets follow from the whole list.
    for (FProperty* P : Params) Signature->AddProperty(P);
    Registration::FinishFunction(Signature);
}

UClass* FClassRegistry::AllocateScriptClass(FName Name, UClass* Parent)
{
    checkf(Parent, "Script class %s has no parent class", *Name.ToString());
    checkf(!FindClass(Name), "Script class %s: a class of that name is already registered", *Name.ToString());
    UClass* Class = new UClass();
    Class->Name = Name;
    Class->CppName = Name.ToString();
    Class->SuperStruct = Parent;
    // A script class counts as constructed from the start, although its builder goes on adding
    // variables and functions.
    Class->ClassFlags = EClassFlags::Script | EClassFlags::Constructed | (Parent->ClassFlags & CLASS_Inherit);
    Class->ClassConfigName = Parent->ClassConfigName;
    Class->ClassWithin = Parent->ClassWithin;
    Class->Ancestors = Parent->Ancestors;
    Class->Ancestors.Add(Class);
    Class->Depth = Parent->Depth + 1;
    // The parent's native size is kept, since a script class has no C++ members of its own; Link
    // places its variables behind the parent's properties because bLayoutOwnProperties is set.
    Class->NativeSize = Parent->NativeSize;
    Class->bLayoutOwnProperties = true;
    Class->Package = FindOrCreatePackage("/Game");
    Class->Package->Classes.Add(Class);
    RegisterClass(Class);
    return Class;
}
