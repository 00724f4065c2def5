/*
 * Adds keys to a blackboard asset under unique names and describes the key types to reflection.
 */
#include "Platform/Framework/AI/BlackboardData.h"

DEFINE_LOG_CATEGORY(LogBlackboard)

IMPLEMENT_ENUM(EBlackboardKeyType, TEXT("/Script/AIModule"), {{"Object", 0}, {"Bool", 1}, {"Vector", 2}, {"Float", 3}, {"Int", 4}, {"Name", 5}})

IMPLEMENT_STRUCT(FBlackboardEntry, TEXT("/Script/AIModule"))
{
    R.Field("EntryName", &FBlackboardEntry::EntryName);
    R.Field("KeyType", &FBlackboardEntry::KeyType);
}

IMPLEMENT_CLASS(UBlackboardData, TEXT("/Script/AIModule"))

bool UBlackboardData::AddKey(FName KeyName, EBlackboardKeyType KeyType)
{
    // The None test is needed by itself, since GetKeyIndex answers INDEX_NONE for None, as it does
    // for a free name. Duplicates are refused because lookup returns the first match and would
    // never reach the second.
    if (KeyName.IsNone() || GetKeyIndex(KeyName) != INDEX_NONE)
    {
        UE_LOG(LogBlackboard, Error, "Blackboard %s: cannot add key '%s': %s", *GetName(), *KeyName.ToString(),
               KeyName.IsNone() ? "a key needs a name" : "a key of that name exists");
        return false;
    }
    // Appending keeps earlier indices unchanged, which existing blackboards rely on to find their
    // values.
    Keys.Add(FBlackboardEntry{KeyName, KeyType});
    return true;
}

void UBlackboardData::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Keys", &UBlackboardData::Keys, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
