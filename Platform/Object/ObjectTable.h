#pragma once
// The object table: every live object by index, with a serial number per slot so that weak
// references can tell a freed object from a newer one in the same slot; and objects by
// (outer, name), for unique names and lookups.

#include "Platform/Core/CoreMinimal.h"

#include <unordered_map>
#include <vector>

class UObject;
class UClass;

class FObjectTable
{
public:
    static FObjectTable& Get();

    // Slot of a live object; the serial number changes each time the slot is freed.
    int32 GetSerialNumber(int32 Index) const { return Slots[Index].Serial; }
    // The object in that slot if it still has that serial number, else null.
    UObject* GetObject(int32 Index, int32 Serial) const
    {
        if (Index < 0 || Index >= static_cast<int32>(Slots.size())) return nullptr;
        const FSlot& S = Slots[Index];
        return S.Serial == Serial ? S.Object : nullptr;
    }
    UObject* GetObjectAt(int32 Index) const { return Index >= 0 && Index < static_cast<int32>(Slots.size()) ? Slots[Index].Object : nullptr; }
    // The flags of the object in a slot (0 for a free slot), kept equal to the object's own by
    // UObject::SetFlags and ClearFlags, so that a pass over every object can read them here
    // instead of from every object. Index must be below GetMaxIndex().
    uint32 GetFlagsAt(int32 Index) const { return Slots[Index].Flags; }
    int32 GetMaxIndex() const { return static_cast<int32>(Slots.size()); }
    // Number of objects now in the table (including destroyed ones not yet freed).
    int32 GetObjectCount() const { return Count; }

    // The object named Name directly inside Outer (Outer null: a package of that name), or null.
    UObject* FindObject(const UObject* Outer, FName Name) const;
    // "<Class>_<n>" with the lowest n not used before within Outer. Deterministic: the same
    // sequence of creations inside an outer gives the same names.
    FName MakeUniqueObjectName(UObject* Outer, const UClass* Class);

    int32 Allocate(UObject* Object);
    void Rename(UObject* Object, FName OldName, FName NewName);
    void Free(UObject* Object);

private:
    struct FSlot
    {
        UObject* Object = nullptr;
        int32 Serial = 1;
        uint32 Flags = 0;
    };
    struct FNameKey
    {
        const UObject* Outer;
        uint32 Name;
        bool operator==(const FNameKey& O) const { return Outer == O.Outer && Name == O.Name; }
    };
    struct FNameKeyHash
    {
        size_t operator()(const FNameKey& K) const
        {
            return std::hash<const void*>{}(K.Outer) ^ (static_cast<size_t>(K.Name) * 0x9E3779B97F4A7C15ull);
        }
    };

    std::vector<FSlot> Slots;
    // A min-heap: the lowest free index on top.
    std::vector<int32> FreeSlots;
    int32 Count = 0;
    std::unordered_map<FNameKey, UObject*, FNameKeyHash> ByName;
    // Next suffix per (outer, class name), so names are unique and deterministic within an outer.
    std::unordered_map<const UObject*, std::unordered_map<uint32, int32>> NameCounters;

    friend class UObject;
};
