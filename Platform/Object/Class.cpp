/*
 * Builds the per-class tables that map a name to a function, and makes the class default object on
 * demand. AddFunction appends a function and marks the class unlinked; the next lookup calls
 * LinkFunctions, which copies the parent's functions and lays the class's own over them. Both drop
 * the cached event functions, which may point at replaced entries.
 */
#include "Platform/Object/Class.h"

#include "Platform/Object/Dispatch.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"

// ---------------------------------------------------------------------------------------------
// FFunctionLookup

void FFunctionLookup::Add(FName Name, UFunction* Function)
{
    // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 16
    // slots and eight names stored, the next Add doubles the table to 32. Sizes stay powers of
    // two, which Mask relies on.
    if ((Count + 1) * 2 > Slots.size()) Rehash(Slots.empty() ? 16 : Slots.size() * 2);
    const uint32 Key = Name.GetComparisonIndex();
    for (size_t i = (Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
    {
        FSlot& S = Slots[i];
        if (S.Function == nullptr)
        {
            S.Key = Key;
            S.Function = Function;
            ++Count;
            return;
        }
        if (S.Key == Key)
        {
            S.Function = Function; // an override replaces what it overrides
            return;
        }
    }
}

void FFunctionLookup::Rehash(size_t NewSize)
{
    std::vector<FSlot> Old = std::move(Slots);
    Slots.assign(NewSize, FSlot{});
    Mask = NewSize - 1;
    Count = 0;
    for (const FSlot& S : Old)
    {
        if (!S.Function) continue;
        // Keys in the old table are distinct, so finding a free slot is enough.
        for (size_t i = (S.Key * 2654435761u) & Mask;; i = (i + 1) & Mask)
        {
            if (!Slots[i].Function)
            {
                Slots[i] = S;
                ++Count;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// UClass

UClass* UClass::GetNativeClass() const
{
    const UClass* C = this;
    while (C && !C->IsNative()) C = C->GetSuperClass();
    return const_cast<UClass*>(C);
}

bool UClass::ImplementsInterface(const UClass* Interface) const
{
    for (const UClass* C = this; C; C = C->GetSuperClass())
    {
        for (const UClass* I : C->Interfaces)
        {
            // IsChildOf also accepts an interface derived from the one asked for.
            if (I->IsChildOf(Interface)) return true;
        }
    }
    return false;
}

void UClass::AddFunction(UFunction* Function)
{
    Function->OwnerClass = this;
    OwnFunctions.Add(Function);
    bFunctionsLinked = false;
    Dispatch::FEventFunctionCache::Invalidate();
}

void UClass::LinkFunctions()
{
    bFunctionsLinked = true;
    Dispatch::FEventFunctionCache::Invalidate();
    Functions = FFunctionLookup();
    AllFunctions.Empty();
    if (UClass* Parent = GetSuperClass())
    {
        // GetAllFunctions links the parent first if needed, so linking runs from the root down.
        for (UFunction* F : Parent->GetAllFunctions())
        {
            AllFunctions.Add(F);
            Functions.Add(F->GetFName(), F);
        }
    }
    for (UFunction* F : OwnFunctions)
    {
        // An override takes the inherited entry's place: parent [A, B] with own [B, C] gives [A,
        // own B, C].
        const int32 Existing = AllFunctions.IndexOfByPredicate([F](const UFunction* G) { return G->GetFName() == F->GetFName(); });
        if (Existing != INDEX_NONE) AllFunctions[Existing] = F;
        else AllFunctions.Add(F);
        Functions.Add(F->GetFName(), F);
    }
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
    if (!ClassDefaultObject && bCreateIfNeeded)
    {
        ClassDefaultObject = StaticConstructObject(this, Package, FName(FString("Default__") + GetName()), RF_ClassDefaultObject | RF_Public);
        ClassDefaultObject->AddToRoot();
    }
    return ClassDefaultObject;
}
