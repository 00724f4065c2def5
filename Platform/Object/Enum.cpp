/*
 * Looks up an enumeration's entries by linear search in registration order, so when several
 * entries share a value, the first one gives the name.
 */
#include "Platform/Object/Enum.h"

FString UEnum::GetNameStringByValue(int64 Value) const
{
    for (const FEntry& Entry : Entries)
    {
        if (Entry.Value == Value) return Entry.ShortName;
    }
    return FString();
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
    for (const FEntry& Entry : Entries)
    {
        if (Entry.ShortName.Equals(InName, ESearchCase::CaseSensitive) || Entry.FullName.ToString().Equals(InName, ESearchCase::CaseSensitive))
        {
            return Entry.Value;
        }
    }
    return INDEX_NONE;
}

bool UEnum::IsValidEnumValue(int64 Value) const
{
    return Entries.ContainsByPredicate([Value](const FEntry& E) { return E.Value == Value; });
}

// Takes the last entry's value without comparing, so the result depends on registration order.
int64 UEnum::GetMaxEnumValue() const { return Entries.IsEmpty() ? 0 : Entries.Last().Value; }
