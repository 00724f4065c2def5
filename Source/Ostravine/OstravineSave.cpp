/*
 * Builds a new save record with starting values and publishes the fields under the names the save
 * format uses. A fresh record describes a game begun in the hub, with no checkpoint and no stored
 * party data.
 */
#include "Source/Ostravine/OstravineSave.h"

IMPLEMENT_CLASS(UOstravineSave, TEXT("/Script/Ostravine"))

UOstravineSave::UOstravineSave()
{
    levelToLoad = TEXT("HUB");
    // The four slots hold each party index from 0 to 3 exactly once; a swap must exchange two
    // values to keep it so.
    leaderIndex = 0;
    backLeftIndex = 1;
    backRightIndex = 2;
    dontSwapIndex = 3;
    BGMVolume = 1.0f;
    EffectsVolume = 1.0f;
    TotalPlayTime = 0.0f;
    // Fills both lists in step, giving valid indices 0 to 4; index 5 would be out of range.
    for (int32 i = 0; i < 5; ++i)
    {
        bossFlags.Add(false);
        HasVisitedFlags.Add(false);
    }
    // Identity has a zero translation, which readers take as no checkpoint.
    checkpoint = FTransform::Identity;
    playerSaveData.Empty();
    isStrafing = false;
}

void UOstravineSave::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    const EPropertyFlags Flags = EditAnywhere | BlueprintReadWrite;
    R.Property("slotIndex", &UOstravineSave::slotIndex, Flags);
    R.Property("levelToLoad", &UOstravineSave::levelToLoad, Flags);
    R.Property("checkpointLevelName", &UOstravineSave::checkpointLevelName, Flags);
    R.Property("checkpoint", &UOstravineSave::checkpoint, Flags);
    R.Property("playerSaveData", &UOstravineSave::playerSaveData, Flags);
    R.Property("leaderIndex", &UOstravineSave::leaderIndex, Flags);
    R.Property("backLeftIndex", &UOstravineSave::backLeftIndex, Flags);
    R.Property("backRightIndex", &UOstravineSave::backRightIndex, Flags);
    R.Property("dontSwapIndex", &UOstravineSave::dontSwapIndex, Flags);
    R.Property("bossFlags", &UOstravineSave::bossFlags, Flags);
    R.Property("HasVisitedFlags", &UOstravineSave::HasVisitedFlags, Flags);
    R.Property("BGMVolume", &UOstravineSave::BGMVolume, Flags);
    R.Property("EffectsVolume", &UOstravineSave::EffectsVolume, Flags);
    R.Property("TotalPlayTime", &UOstravineSave::TotalPlayTime, Flags);
    R.Property("isStrafing", &UOstravineSave::isStrafing, Flags);
}
