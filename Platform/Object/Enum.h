#pragma once
// UEnum: a reflected enumeration.

#include "Platform/Object/Field.h"

// A reflected enumeration. Entries are registered as "Type::Entry"; the last is "<Type>_MAX".
class UEnum : public UField
{
public:
    struct FEntry
    {
        FName FullName;    // "ECollisionEnabled::NoCollision"
        FString ShortName; // "NONE"
        int64 Value;
    };

    int32 NumEnums() const { return Entries.Num(); }
    const TArray<FEntry>& GetEntries() const { return Entries; }
    // The entry's short name ("FIRE_TYPE"), or empty for a value with no entry.
    FString GetNameStringByValue(int64 Value) const;
    // Accepts the short or full name; INDEX_NONE when unknown.
    int64 GetValueByNameString(const FString& Name) const;
    bool IsValidEnumValue(int64 Value) const;
    int64 GetMaxEnumValue() const;

    TArray<FEntry> Entries;
};
