#pragma once
// The project config (Content/Config/Game.json, or --config FILE):
//
//   {"gameInstanceClass": "GameInstance", "gameModeClass": "GameMode", "defaultPawnClass": "Pawn",
//    "playerControllerClass": "PlayerController", "startMap": "EngineDemo", "saveDir": "Saved/SaveGames",
//    "viewport": [1280, 720],
//    "actionMappings": [{"action": "Pause", "key": "P"}],
//    "axisMappings": [{"axis": "Forward", "key": "W", "scale": 1.0}]}
//
// Every field is optional. Classes are registered class names (native or script) of the right
// kind; the pawn and controller classes, when given, replace the game mode's own defaults.
// startMap is a level name under Content/Levels; saveDir a relative path inside the working
// directory. Keys are the engine's key names; an axis mapping's scale defaults to 1.

#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Host/HostError.h"

class UClass;

struct FGameConfig
{
    // The file it was read from (for messages).
    FString FilePath;
    UClass* GameInstanceClass = nullptr;
    UClass* GameModeClass = nullptr;
    // Null: keep the game mode's own default.
    UClass* DefaultPawnClass = nullptr;
    UClass* PlayerControllerClass = nullptr;
    // Empty when the config names no start map.
    FString StartMap;
    FString SaveDir = "Saved/SaveGames";
    // Pixels.
    FIntPoint ViewportSize{1280, 720};
    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;
};

// Reads and checks a config file. Needs the registered classes built (ProcessNewlyLoadedObjects).
// False with a bad-input error naming the file and the field at the first fault.
bool LoadGameConfig(const FString& Path, FGameConfig& OutConfig, FHostError& OutError);

// Puts the config into the project settings (mappings, save folder, viewport size, which the
// engine's viewport reports). SaveDirOverride (--save-dir), when not empty, replaces the config's folder.
void ApplyGameConfig(const FGameConfig& Config, const FString& SaveDirOverride);

// True when Dir is a relative path that stays inside the working directory (no "..", no absolute
// path, no control characters).
bool IsSafeRelativeDir(const FString& Dir);
