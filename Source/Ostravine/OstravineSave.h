#pragma once
// UOstravineSave: the game's whole persistent state, one record per run, held by the game
// instance as LoadedGame. The class name and the property names and types are the save file's
// format, so they stay exactly as they are (mixed capitalisation included).
//
// Defaults (all reflected properties are EditAnywhere and BlueprintReadWrite):
//   slotIndex 0 (for scripts; the slot's user index is the game instance's), levelToLoad "HUB"
//   (the level to continue in), checkpointLevelName "" and checkpoint identity (a translation of
//   exactly (0, 0, 0) means no checkpoint), playerSaveData empty (one entry per party index),
//   the formation leaderIndex 0, backLeftIndex 1, backRightIndex 2, dontSwapIndex 3 (the reserve),
//   bossFlags and HasVisitedFlags five false entries each (scripts' progress flags), BGMVolume 1.0,
//   EffectsVolume 1.0, TotalPlayTime 0.0 (seconds), isStrafing false.

#include "Platform/Framework/Save/SaveGame.h"
#include "Source/Ostravine/PlayerSaveData.h"

class UOstravineSave : public USaveGame
{
    DECLARE_CLASS(UOstravineSave, USaveGame)

public:
    // Sets the defaults above.
    UOstravineSave();

    int32 slotIndex = 0;
    FString levelToLoad;
    FString checkpointLevelName;
    FTransform checkpoint;
    TArray<FPlayerSaveData> playerSaveData;
    int32 leaderIndex;
    int32 backLeftIndex;
    int32 backRightIndex;
    int32 dontSwapIndex;
    TArray<bool> bossFlags;
    TArray<bool> HasVisitedFlags;
    float BGMVolume;
    float EffectsVolume;
    float TotalPlayTime;
    bool isStrafing = false;
};
