#pragma once
// UBlackboardData: the content asset that lists a blackboard's keys, each a name and a kind of
// value. A behaviour tree names the asset its blackboard is made from; content builds it with
// AddKey (level files can also list Keys as [{"EntryName": "Target", "KeyType": "Object"}]).

#include "Platform/Object/CoreUObject.h"

// What a key holds.
enum class EBlackboardKeyType : uint8
{
    Object, // an object, held weakly: reads null once the object is destroyed
    Bool,
    Vector,
    Float,
    Int,
    Name,
};
DECLARE_REFLECTED_ENUM(EBlackboardKeyType)

struct FBlackboardEntry
{
    FName EntryName;
    EBlackboardKeyType KeyType = EBlackboardKeyType::Object;
};
DECLARE_REFLECTED_STRUCT(FBlackboardEntry)

DECLARE_LOG_CATEGORY_EXTERN(LogBlackboard, Log, All)

class UBlackboardData : public UObject
{
    DECLARE_CLASS(UBlackboardData, UObject)

public:
    UBlackboardData() = default;

    // Adds a key; false (with an error naming the asset and key) when the name is None or taken.
    bool AddKey(FName KeyName, EBlackboardKeyType KeyType);
    // Index of the key of that name (names are case-insensitive), or INDEX_NONE.
    int32 GetKeyIndex(FName KeyName) const
    {
        if (KeyName.IsNone()) return INDEX_NONE;
        return Keys.IndexOfByPredicate([KeyName](const FBlackboardEntry& Key) { return Key.EntryName == KeyName; });
    }
    // The key at Index, or null outside the list.
    const FBlackboardEntry* GetKey(int32 Index) const { return Keys.IsValidIndex(Index) ? &Keys[Index] : nullptr; }
    int32 GetNumKeys() const { return Keys.Num(); }

    TArray<FBlackboardEntry> Keys;
};
