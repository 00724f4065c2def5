/*
 * Builds objects at run time and finds them again in the object table. Construction runs in a
 * fixed order: settle the outer and name, take zeroed memory, run the native constructor, run the
 * script classes' variables and steps, mark event properties with their owner, then call
 * PostInitProperties. The native constructor learns the object's identity from a stack of
 * initializers, linked through Previous and headed by one global pointer, so one construction can
 * start another inside it. Lookups read the same table that new names are checked against.
 */
#include "Platform/Object/ObjectGlobals.h"

#include "Platform/Object/Delegate.h"
#include "Platform/Object/ObjectAllocator.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"

#include <cstring>

namespace
{
FObjectInitializer* GCurrentInitializer = nullptr;

// Every class from the nearest native class's child down to Class that was made by a script.
void CollectScriptChain(UClass* Class, TArray<UClass*>& OutChain)
{
    // Inserting at the front while walking up puts the farthest script ancestor first: for script
    // A under a native class and script B under A, starting at B gives A, B. A native Class gives
    // an empty chain.
    for (UClass* C = Class; C && !C->IsNative(); C = C->GetSuperClass()) OutChain.Insert(C, 0);
}
} // namespace

FObjectInitializer::FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags)
    : Memory(InMemory), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Previous(GCurrentInitializer)
{
    GCurrentInitializer = this;
}

// Popping restores the enclosing construction, so initializers must end in the reverse order of
// their creation, as scoped locals do.
FObjectInitializer::~FObjectInitializer() { GCurrentInitializer = Previous; }

FObjectInitializer* FObjectInitializer::Get() { return GCurrentInitializer; }

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    checkf(Class, "NewObject called with no class");
    checkf(!Class->HasAnyClassFlags(EClassFlags::Abstract | EClassFlags::Interface), "Class %s is abstract and cannot be constructed",
           *Class->GetName());
    // Only packages may stay without an outer. The class test also keeps the making of the
    // transient package from asking for that package again.
    if (!Outer && !Class->IsChildOf(UPackage::StaticClass())) Outer = GetTransientPackage();
    FObjectTable& Table = FObjectTable::Get();
    if (Name.IsNone())
    {
        Name = Table.MakeUniqueObjectName(Outer, Class);
    }
    else
    {
        // The table's name map holds one object per outer and name, and a second entry would
        // replace the first, so a clash stops here.
        UObject* Existing = Table.FindObject(Outer, Name);
        checkf(!Existing, "Cannot create %s: an object named %s already exists in %s", *Class->GetName(), *Name.ToString(),
               Outer ? *Outer->GetPathName() : "(no outer)");
    }

    // Zero-filled memory: members a constructor leaves unset read as zero.
    const size_t Size = static_cast<size_t>(Class->GetPropertiesSize());
    void* Memory = ObjectAllocator::Allocate(Size);
    std::memset(Memory, 0, Size);

    UObject* Object = static_cast<UObject*>(Memory);
    {
        FObjectInitializer Initializer(Memory, Class, Outer, Name, Flags);
        Class->GetNativeClass()->ClassConstructor(Initializer);

        // Script classes, farthest ancestor first: variables, then defaults and added components.
        TArray<UClass*> ScriptChain;
        CollectScriptChain(Class, ScriptChain);
        for (UClass* ScriptClass : ScriptChain)
        {
            for (FProperty* Property : ScriptClass->GetOwnProperties()) Property->InitializeValue(Property->ContainerPtrToValuePtr(Memory));
            // A class's variables are all set up before its steps run, and a child's steps follow
            // its parent's, so the child's defaults win.
            for (const auto& Step : ScriptClass->ScriptConstructionSteps) Step(Object);
        }
    }

    // Event properties know their owner, so broadcasts can be traced by object and name.
    for (FProperty* Property : Class->GetEventProperties())
    {
        auto* Delegate = Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Memory);
        Delegate->OwnerObject = Object;
        Delegate->OwnerPropertyName = Property->GetFName();
    }
    Object->PostInitProperties();
    return Object;
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, FName Name)
{
    UObject* Found = FObjectTable::Get().FindObject(Outer, Name);
    return Found && (!Class || Found->IsA(Class)) ? Found : nullptr;
}

bool RenameObject(UObject* Object, FName NewName) { return Object->Rename(NewName); }

TArray<UObject*> GetObjectsOfClass(const UClass* Class)
{
    TArray<UObject*> Result;
    FObjectTable& Table = FObjectTable::Get();
    for (int32 i = 0; i < Table.GetMaxIndex(); ++i)
    {
        UObject* Object = Table.GetObjectAt(i);
        if (Object && !Object->IsPendingKill() && Object->IsA(Class)) Result.Add(Object);
    }
    return Result;
}
