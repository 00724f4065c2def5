/*
 * Keeps objects in numbered slots and in a map keyed by outer and name, and updates both as
 * objects enter and leave. A freed slot goes on a heap for reuse and its serial goes up, so an
 * index and serial pair taken earlier stops matching. Unique names come from counters held per
 * outer and class name, checked against the map.
 */
#include "Platform/Object/ObjectTable.h"

#include "Platform/Object/Class.h"
#include "Platform/Object/Object.h"

#include <algorithm>
#include <functional>
#include <string>

FObjectTable& FObjectTable::Get()
{
    static FObjectTable Table;
    return Table;
}

int32 FObjectTable::Allocate(UObject* Object)
{
    int32 Index;
    if (!FreeSlots.empty())
    {
        // Lowest free slot first, so that the same sequence of creations and frees gives the same
        // indices. FreeSlots is a min-heap.
        std::pop_heap(FreeSlots.begin(), FreeSlots.end(), std::greater<int32>());
        Index = FreeSlots.back();
        FreeSlots.pop_back();
    }
    else
    {
        Index = static_cast<int32>(Slots.size());
        Slots.emplace_back();
    }
    Slots[Index].Object = Object;
    Slots[Index].Flags = Object->GetFlags();
    ++Count;
    // Outer, name and flags are read from the object, so they must be set before this call.
    ByName[FNameKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()}] = Object;
    return Index;
}

void FObjectTable::Rename(UObject* Object, FName OldName, FName NewName)
{
    // Both keys use the object's present outer, so this only works while the outer is the one it
    // was entered under.
    ByName.erase(FNameKey{Object->GetOuter(), OldName.GetComparisonIndex()});
    ByName[FNameKey{Object->GetOuter(), NewName.GetComparisonIndex()}] = Object;
}

void FObjectTable::Free(UObject* Object)
{
    const int32 Index = Object->GetUniqueID();
    check(Index >= 0 && Index < static_cast<int32>(Slots.size()) && Slots[Index].Object == Object);
    auto Named = ByName.find(FNameKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()});
    // The entry is removed only if it still points to this object, so one that now belongs to
    // another object stays.
    if (Named != ByName.end() && Named->second == Object) ByName.erase(Named);
    // Forget the counters of names made inside this object: it can no longer be an outer.
    NameCounters.erase(Object);
    Slots[Index].Object = nullptr;
    Slots[Index].Flags = 0;
    ++Slots[Index].Serial;
    FreeSlots.push_back(Index);
    std::push_heap(FreeSlots.begin(), FreeSlots.end(), std::greater<int32>());
    --Count;
}

UObject* FObjectTable::FindObject(const UObject* Outer, FName Name) const
{
    auto It = ByName.find(FNameKey{Outer, Name.GetComparisonIndex()});
    return It == ByName.end() ? nullptr : It->second;
}

FName FObjectTable::MakeUniqueObjectName(UObject* Outer, const UClass* Class)
{
    // "<class name>_<number>", written into one buffer.
    std::string Text = Class->GetFName().ToStdString();
    Text += '_';
    const size_t BaseLength = Text.size();
    int32& Next = NameCounters[Outer][Class->GetFName().GetComparisonIndex()];
    while (true)
    {
        Text.resize(BaseLength);
        // The counter moves on even when the name is taken: if Door_0 already exists and the
        // counter is at 0, Door_1 is returned and the counter is left at 2.
        Text += std::to_string(Next++);
        const FName Candidate{std::string_view(Text)};
        if (!FindObject(Outer, Candidate)) return Candidate;
    }
}
