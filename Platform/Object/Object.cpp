/*
 * Gives each object its identity during construction and answers later queries from it. The
 * constructors copy class, outer, name and flags from the active initializer, then claim an object
 * table slot. That slot's index links the object to the table, so flag changes and renames update
 * both sides. Path, trace name, typed outer and world are found by walking the outer chain, while
 * type checks and function lookup go through the class. ProcessEvent runs a function's script or
 * native body.
 */
#include "Platform/Object/Object.h"

#include "Platform/Object/Dispatch.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Registration.h"

UClass* UObject::StaticClass()
{
    static UClass* Class = nullptr;
    if (!Class)
    {
        // Class is set before BuildClass runs, so a nested StaticClass call during the build gets
        // this pointer instead of allocating a second class.
        Class = FClassRegistry::Get().AllocateClass(TEXT("UObject"), TEXT("/Script/CoreUObject"), nullptr, sizeof(UObject), alignof(UObject),
                                                    &Registration::ConstructObject<UObject>, EClassFlags::None, TEXT("Engine"));
        FClassRegistry::Get().BuildClass(Class, &UObject::RegisterReflection);
    }
    return Class;
}
static FDeferredRegistration DeferredClassRegistration_UObject([] { UObject::StaticClass(); });

void UObject::RegisterReflection(FClassRegistrar& R) {}

UObject::UObject()
{
    FObjectInitializer* Initializer = FObjectInitializer::Get();
    checkf(Initializer && Initializer->GetObjectMemory() == this, "A UObject was constructed outside NewObject.");
    InitFromInitializer(*Initializer);
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
    checkf(ObjectInitializer.GetObjectMemory() == this, "A UObject was constructed with another object's initializer.");
    InitFromInitializer(ObjectInitializer);
}

UObject::~UObject() = default;

void UObject::InitFromInitializer(const FObjectInitializer& Initializer)
{
    ClassPrivate = Initializer.GetClass();
    OuterPrivate = Initializer.GetOuter();
    NamePrivate = Initializer.GetName();
    ObjectFlags = Initializer.GetFlags();
    // SetFlags and ClearFlags index the table with this value, so neither may run on the object
    // before this point.
    InternalIndex = FObjectTable::Get().Allocate(this);
}

void UObject::SetFlags(EObjectFlags Flags)
{
    ObjectFlags = ObjectFlags | Flags;
    FObjectTable::Get().Slots[InternalIndex].Flags = ObjectFlags;
}

void UObject::ClearFlags(EObjectFlags Flags)
{
    ObjectFlags = ObjectFlags & ~Flags;
    FObjectTable::Get().Slots[InternalIndex].Flags = ObjectFlags;
}

FString UObject::GetTraceName() const
{
    if (!IsTraceOwner())
    {
        for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
        {
            // Outers between the object and its owner are left out: Mesh inside Arm inside the
            // trace owner Pawn_2 gives "Pawn_2.Mesh".
            if (Outer->IsTraceOwner()) return Outer->GetName() + "." + GetName();
        }
    }
    return GetName();
}

FString UObject::GetPathName() const
{
    if (!OuterPrivate) return GetName();
    return OuterPrivate->GetPathName() + "." + GetName();
}

UObject* UObject::GetTypedOuter(const UClass* Class) const
{
    for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
    {
        if (Outer->IsA(Class)) return Outer;
    }
    return nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const { return ClassPrivate->IsChildOf(SomeBase); }

UWorld* UObject::GetWorld() const
{
    // A class default object reports no world even when its outer chain would lead to one.
    if (HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
    return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

UFunction* UObject::FindFunction(FName Name) const { return ClassPrivate->FindFunctionByName(Name); }

UFunction* UObject::FindFunctionChecked(FName Name) const
{
    UFunction* Function = FindFunction(Name);
    checkf(Function, "Failed to find function %s in %s", *Name.ToString(), *GetPathName());
    return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    // Traced before the body runs, so the parameters are recorded as the caller passed them.
    if (FTrace::IsEnabled() && Function->IsEvent()) [[unlikely]]
    {
        Dispatch::TraceCall(this, Function->GetFName(), Function, Parms);
    }
    // A script body replaces the native one; Invoker is not called as well.
    if (Function->ScriptBody) [[unlikely]]
    {
        FScriptFrame Frame{this, Function, Parms};
        Function->ScriptBody(Frame);
    }
    else if (Function->Invoker)
    {
        Function->Invoker(Function, this, Parms);
    }
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, bool bTransient)
{
    FObjectInitializer* Initializer = FObjectInitializer::Get();
    checkf(Initializer && Initializer->GetObj() == this, "CreateDefaultSubobject(%s) called on %s outside its construction",
           *SubobjectName.ToString(), *GetName());
    // Template and transient flags pass down, so a class default object's sub-objects are marked
    // as templates too. Other flags, such as RF_RootSet, are not inherited.
    EObjectFlags Flags = RF_DefaultSubObject | (ObjectFlags & (RF_ClassDefaultObject | RF_ArchetypeObject | RF_Transient));
    if (bTransient) Flags = Flags | RF_Transient;
    return StaticConstructObject(ReturnType, this, SubobjectName, Flags);
}

bool UObject::Rename(FName NewName)
{
    FObjectTable& Table = FObjectTable::Get();
    if (NewName.IsNone() || Table.FindObject(OuterPrivate, NewName)) return false;
    // Needs the old name, so it comes before NamePrivate is overwritten.
    Table.Rename(this, NamePrivate, NewName);
    NamePrivate = NewName;
    return true;
}
