/*
 * Makes script classes at run time and hands them out by name. A builder allocates and registers
 * its class at once, then adds overrides of parent events and new functions to it. The registry
 * stores a parent getter and a define function per name and runs them at the first lookup, so a
 * script parent is built before its child, whatever order they were added in.
 */
#include "Platform/Object/ScriptClass.h"

FScriptClassBuilder::FScriptClassBuilder(FName Name, UClass* Parent) : Class(FClassRegistry::Get().AllocateScriptClass(Name, Parent)) {}

UFunction* FScriptClassBuilder::FindOverridable(FName EventName) const
{
    // The search starts at the parent, so functions already added to this class are not
    // considered.
    UFunction* Overridden = Class->GetSuperClass()->FindFunctionByName(EventName);
    checkf(Overridden, "Script class %s implements %s, but %s has no function of that name", *Class->GetName(), *EventName.ToString(),
           *Class->GetSuperClass()->GetName());
    checkf(Overridden->IsEvent(), "Script class %s cannot override %s: it is not an event (only events may be overridden)", *Class->GetName(),
           *Overridden->GetQualifiedName());
    return Overridden;
}

UFunction* FScriptClassBuilder::NewOverride(const UFunction* Overridden)
{
    checkf(!Class->GetOwnFunctions().ContainsByPredicate([Overridden](const UFunction* F) { return F->GetFName() == Overridden->GetFName(); }),
           "Script class %s implements %s twice", *Class->GetName(), *Overridden->GetName());
    UFunction* F = new UFunction();
    F->Name = Overridden->GetFName();
    F->Package = Class->Package;
    // FinishFunction can set these two flags but not clear them, so they are not carried over from
    // the event.
    F->FunctionFlags = Overridden->FunctionFlags & ~(EFunctionFlags::HasOutParms | EFunctionFlags::HasDefaults);
    F->Kind = Overridden->Kind;
    F->Access = Overridden->Access;
    F->SuperFunction = const_cast<UFunction*>(Overridden);
    Class->AddFunction(F);
    return F;
}

UFunction* FScriptClassBuilder::NewScriptFunction(FName Name, EFunctionFlags Specifiers)
{
    UFunction* F = new UFunction();
    F->Name = Name;
    F->Package = Class->Package;
    F->FunctionFlags = Specifiers | EFunctionFlags::Public;
    F->Kind = EFunctionKind::Script;
    // A name that a parent already has is refused, events included; those are overridden through
    // Implement.
    if (UFunction* Inherited = Class->GetSuperClass()->FindFunctionByName(Name))
    {
        checkf(false, "Script class %s cannot add %s: %s already has a function of that name", *Class->GetName(), *Name.ToString(),
               *Inherited->GetQualifiedName());
    }
    Class->AddFunction(F);
    return F;
}

TArray<FParamName> FScriptClassBuilder::ParamNamesOf(const UFunction* F)
{
    TArray<FParamName> Names;
    for (FProperty* P : F->GetParams())
    {
        // The return value is left out because the names go with the body's parameters alone.
        if (!P->HasAnyPropertyFlags(EPropertyFlags::ReturnParm)) Names.Add(FParamName(P->GetFName().ToStdString().c_str()));
    }
    return Names;
}

// Parameters are matched by position and their flags replaced outright, so both functions need the
// same list; Implement checks the signature first.
void FScriptClassBuilder::CopyParamFlags(const UFunction* From, UFunction* To)
{
    for (int32 i = 0; i < To->GetParams().Num(); ++i) To->GetParams()[i]->PropertyFlags = From->GetParams()[i]->PropertyFlags;
}

FScriptClassRegistry& FScriptClassRegistry::Get()
{
    static FScriptClassRegistry Registry;
    return Registry;
}

void FScriptClassRegistry::Add(FName Name, FParentGetter Parent, FDefine Define)
{
    checkf(!Entries.Contains(Name), "Two script classes are named %s", *Name.ToString());
    Order.Add(Name);
    Entries.Add(Name, FEntry{Parent, Define});
}

UClass* FScriptClassRegistry::Find(FName Name)
{
    FEntry* Entry = Entries.Find(Name);
    if (!Entry) return nullptr;
    if (!Entry->Built)
    {
        checkf(!Entry->bBuilding, "Script class %s is its own ancestor", *Name.ToString());
        // Set before the parent getter runs, so a loop is caught: if A's parent is B and B's is A,
        // finding A asks for B, which asks for A again and stops at the check above.
        Entry->bBuilding = true;
        UClass* Parent = Entry->Parent();
        FScriptClassBuilder Builder(Name, Parent);
        Entry = Entries.Find(Name); // the map may have grown while the parent was built
        Entry->Define(Builder);
        Entry->Built = Builder.Build();
        Entry->bBuilding = false;
    }
    return Entry->Built;
}

void FScriptClassRegistry::BuildAll()
{
    // A class already built as the parent of an earlier one is returned at once.
    for (int32 i = 0; i < Order.Num(); ++i) Find(Order[i]);
}

UClass* GetScriptClass(FName Name)
{
    // Unlike Find, this treats an unknown name as fatal, so a misspelt parent stops here.
    UClass* Class = FScriptClassRegistry::Get().Find(Name);
    checkf(Class, "No script class is named %s", *Name.ToString());
    return Class;
}
