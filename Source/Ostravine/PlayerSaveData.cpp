/*
 * Gives an entry its zero start and registers each of its fields by name for reflection, so a new
 * field needs a line in both places.
 */
#include "Source/Ostravine/PlayerSaveData.h"

// An int32 or float left out of this list would start with an indeterminate value, which the save
// code could then write to the slot.
FPlayerSaveData::FPlayerSaveData()
    : creatureLevel(0), creaturesKilled(0), creaturesKilledTotal(0), leftSkillLevel(0), leftSkillXPToAdd(0.f), rightSkillLevel(0),
      rightSkillXPToAdd(0.f)
{}

IMPLEMENT_STRUCT(FPlayerSaveData, TEXT("/Script/Ostravine"))
{
    using namespace PropSpec;
    R.Field("creatureLevel", &FPlayerSaveData::creatureLevel, EditAnywhere | BlueprintReadWrite);
    R.Field("creaturesKilled", &FPlayerSaveData::creaturesKilled, EditAnywhere | BlueprintReadWrite);
    R.Field("creaturesKilledTotal", &FPlayerSaveData::creaturesKilledTotal, EditAnywhere | BlueprintReadWrite);
    R.Field("leftSkillLevel", &FPlayerSaveData::leftSkillLevel, EditAnywhere | BlueprintReadWrite);
    R.Field("leftSkillXPToAdd", &FPlayerSaveData::leftSkillXPToAdd, EditAnywhere | BlueprintReadWrite);
    R.Field("rightSkillLevel", &FPlayerSaveData::rightSkillLevel, EditAnywhere | BlueprintReadWrite);
    R.Field("rightSkillXPToAdd", &FPlayerSaveData::rightSkillXPToAdd, EditAnywhere | BlueprintReadWrite);
}
