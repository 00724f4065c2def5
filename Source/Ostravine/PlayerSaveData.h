#pragma once
// FPlayerSaveData: one party member's saved progress, one entry per party index in the save
// record's playerSaveData. Registered as "PlayerSaveData"; the field names are part of the save
// format, so they (and their order) stay as they are. Every field is EditAnywhere and
// BlueprintReadWrite. A default entry is all zero.

#include "Platform/Object/CoreUObject.h"

struct FPlayerSaveData
{
    // Zeroes every field (entries appended to playerSaveData start from nothing).
    FPlayerSaveData();

    int32 creatureLevel;        // the member's Level
    int32 creaturesKilled;      // the member's CurrentCreaturesDefeated
    int32 creaturesKilledTotal; // the member's TotalCreaturesDefeated
    int32 leftSkillLevel;       // SkillLevel of the member's Skills[0]
    float leftSkillXPToAdd;     // XPToNextLvel of Skills[0]
    int32 rightSkillLevel;      // SkillLevel of the member's Skills[1]
    float rightSkillXPToAdd;    // XPToNextLvel of Skills[1]
};
DECLARE_REFLECTED_STRUCT(FPlayerSaveData)
