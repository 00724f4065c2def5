#pragma once
// The headless engine loop. One run:
//
//   Initialize   every registered type is built and the primary game module is loaded
//   StartPlay    the config goes into the project settings; one game instance of the configured
//                class is made (it lives for the whole run); the first level is loaded: its
//                actors are spawned (constructed, given their level values, post-initialised),
//                the game mode of the configured class is spawned, the player controller and the
//                default pawn at the first PlayerStart are spawned and the one possesses the
//                other, then the begin-play pass runs
//   RunFrame     input-script events of the frame -> the world's frame at the fixed step -> a
//                level asked for by OpenLevel is loaded in place of the current one
//   Shutdown     the game instance is told the run ends (Shutdown, its world still standing),
//                then in reverse: the world is torn down, the game instance released, the game
//                module unloaded
//
// Frames are counted from 1 for the run as a whole (they keep counting across level changes);
// log lines on stdout carry "[<frame>] ", with 0 for lines before the first frame.

#include "Platform/Framework/Game/EngineTypes.h"
#include "Platform/Host/GameConfig.h"
#include "Platform/Host/HostError.h"
#include "Platform/Host/InputScript.h"
#include "Platform/Host/LevelFile.h"
#include "Platform/Object/JsonFwd.h"

class UObject;
class UWorld;
class UGameInstance;

DECLARE_LOG_CATEGORY_EXTERN(LogHost, Log, All)

// What a run plays and how; every file in it has been read and checked.
struct FPlaySetup
{
    FGameConfig Config;
    FLevelFile FirstLevel;
    FInputScript Input;
    // Where levels asked for by name (OpenLevel) are found: <ContentDir>/Levels/<name>.json.
    FString ContentDir;
    // Frames per second of game time; the fixed step is 1 / Fps seconds.
    int32 Fps = 60;
    uint64 Seed = 0;
    // --save-dir; empty to keep the config's folder.
    FString SaveDirOverride;
    bool bTrace = false;
};

class FHeadlessEngine
{
public:
    FHeadlessEngine() = default;
    ~FHeadlessEngine() { Shutdown(); }
    FHeadlessEngine(const FHeadlessEngine&) = delete;
    FHeadlessEngine& operator=(const FHeadlessEngine&) = delete;

    // Builds every registered type (classes, structures, enumerations, signatures, script classes,
    // assets) and loads the game module. False with an internal failure when the module is not
    // part of the program.
    bool Initialize(FHostError& OutError);

    // Starts play of Setup's first level (see above). False with the error of the first fault;
    // call Shutdown afterwards either way.
    bool StartPlay(const FPlaySetup& Setup, FHostError& OutError);

    // Plays one frame of 1 / Fps seconds. False when a level change asked for a level that cannot
    // be loaded (a bad-input error naming it).
    bool RunFrame(FHostError& OutError);
    // Plays Count frames; stops at the first failure.
    bool RunFrames(int64 Count, FHostError& OutError);

    // Ends the run in reverse order of start-up. Safe to call more than once.
    void Shutdown();

    UWorld* GetWorld() const { return World; }
    UGameInstance* GetGameInstance() const { return GameInstance; }
    // Frames played so far in the run.
    int64 GetFramesPlayed() const { return FramesPlayed; }
    // Seconds.
    float GetFixedDeltaSeconds() const { return DeltaSeconds; }
    // The state dump of the run as it stands now.
    FJson BuildStateDump() const;

private:
    bool LoadLevel(const FLevelFile& Level, FHostError& OutError);
    // Loads the level LevelName in place of the current one; Requester is who asked (may be null).
    bool TravelTo(FName LevelName, const UObject* Requester, FHostError& OutError);
    // Ends play in the current world (a level change or Quit) and frees it.
    void TearDownWorld(EEndPlayReason::Type Reason);

    FPlaySetup Setup;
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    // The level file the world was made from (the setup's first level or TravelledLevel); null
    // without a world.
    const FLevelFile* CurrentLevel = nullptr;
    // The last level reached by a level change.
    FLevelFile TravelledLevel;
    FInputScriptPlayer InputPlayer;
    float DeltaSeconds = 1.f / 60.f;
    int64 FramesPlayed = 0;
    bool bModuleLoaded = false;
    // The primary game module, loaded by Initialize and unloaded by Shutdown.
    FName GameModuleName;
    bool bPlaying = false;
};
