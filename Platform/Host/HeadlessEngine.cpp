#include "Platform/Host/HeadlessEngine.h"

#include "Platform/Core/ModuleManager.h"
#include "Platform/Core/QuotedText.h"
#include "Platform/Core/Trace.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/GameMode.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Host/ProjectPaths.h"
#include "Platform/Host/StateDump.h"
#include "Platform/Object/GarbageCollection.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Registration.h"

#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY(LogHost)

bool FHeadlessEngine::Initialize(FHostError& OutError)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    GameModuleName = FModuleManager::Get().GetPrimaryGameModuleName();
    if (GameModuleName.IsNone() || !FModuleManager::Get().LoadModule(GameModuleName))
    {
        OutError = FHostError::Internal("no primary game module is part of this program");
        return false;
    }
    bModuleLoaded = true;
    return true;
}

bool FHeadlessEngine::StartPlay(const FPlaySetup& InSetup, FHostError& OutError)
{
    checkf(bModuleLoaded, "FHeadlessEngine::StartPlay called before Initialize");
    checkf(!bPlaying, "FHeadlessEngine::StartPlay called twice");
    checkf(InSetup.Fps > 0, "FHeadlessEngine::StartPlay: the frame rate must be positive, got %d", InSetup.Fps);
    Setup = InSetup;
    bPlaying = true;
    DeltaSeconds = 1.f / static_cast<float>(Setup.Fps);
    FramesPlayed = 0;
    InputPlayer = FInputScriptPlayer(Setup.Input);

    // The run's settings, seed and outputs.
    SeedRunRandomStream(Setup.Seed);
    ApplyGameConfig(Setup.Config, Setup.SaveDirOverride);
    FTrace::SetEnabled(Setup.bTrace);
    FLog::SetLinePrefixProvider([this] { return FString::Printf("[%lld] ", static_cast<long long>(FramesPlayed)); });

    // One game instance for the whole run; it outlives every level.
    GameInstance = NewObject<UGameInstance>(GetTransientPackage(), Setup.Config.GameInstanceClass);
    GameInstance->AddToRoot();
    GameInstance->Init();

    return LoadLevel(Setup.FirstLevel, OutError);
}

bool FHeadlessEngine::LoadLevel(const FLevelFile& Level, FHostError& OutError)
{
    // The world is an object of the transient package named after the map.
    if (FObjectTable::Get().FindObject(GetTransientPackage(), FName(Level.MapName)))
    {
        return FailInput(OutError, Level.FilePath + ": name",
                         FString::Printf("%s is already the name of another object of the run", *QuoteText(Level.MapName.ToStdString())));
    }
    World = UWorld::CreateWorld(Level.MapName, GameInstance);
    CurrentLevel = &Level;
    GameInstance->SetCurrentWorld(World);

    // The level's own actors, constructed and post-initialised.
    if (!SpawnLevelActors(World, Level, OutError)) return false;

    // The rules of the level, with the configured pawn and controller classes.
    AGameMode* GameMode = Cast<AGameMode>(World->SpawnActorDeferred(Setup.Config.GameModeClass, FTransform::Identity));
    if (!GameMode)
    {
        OutError = FHostError::Internal(FString::Printf("the game mode %s could not be spawned", *Setup.Config.GameModeClass->GetName()));
        return false;
    }
    if (Setup.Config.DefaultPawnClass) GameMode->DefaultPawnClass = Setup.Config.DefaultPawnClass;
    if (Setup.Config.PlayerControllerClass) GameMode->PlayerControllerClass = Setup.Config.PlayerControllerClass;
    if (!World->FinishSpawningActor(GameMode, FTransform::Identity))
    {
        OutError = FHostError::Internal(FString::Printf("the game mode %s destroyed itself while spawning", *Setup.Config.GameModeClass->GetName()));
        return false;
    }
    World->SetGameMode(GameMode);

    // The player: controller, default pawn at the first PlayerStart, possession.
    GameMode->StartNewPlayer();

    World->BeginPlay();
    UE_LOG(LogHost, Log, "Playing %s (%s): %d actors placed", *Level.MapName, *Level.FilePath, Level.Actors.Num());
    return true;
}

bool FHeadlessEngine::RunFrame(FHostError& OutError)
{
    checkf(bPlaying && World, "FHeadlessEngine::RunFrame called outside play");
    ++FramesPlayed;
    // Input falls at the start of its frame: frame n of the run (from 1) has index n - 1.
    InputPlayer.DeliverFrame(FramesPlayed - 1, World->GetFirstPlayerController());
    World->Tick(DeltaSeconds);

    // A level asked for during the frame replaces the current one at its end.
    if (GameInstance && !GameInstance->PendingTravelLevel.IsNone())
    {
        const FName Target = GameInstance->PendingTravelLevel;
        const UObject* Requester = GameInstance->PendingTravelRequester.Get();
        GameInstance->PendingTravelLevel = NAME_None;
        GameInstance->PendingTravelRequester.Reset();
        return TravelTo(Target, Requester, OutError);
    }
    return true;
}

bool FHeadlessEngine::RunFrames(int64 Count, FHostError& OutError)
{
    for (int64 i = 0; i < Count; ++i)
    {
        if (!RunFrame(OutError)) return false;
    }
    return true;
}

namespace
{
// Who asked for a level change, for the line that says it cannot be made: the level file, the
// actor and the name property that holds the level ("<file>: actor 4 (Portal): property
// 'levelToLoad'"), as much of it as is known, ending in "OpenLevel".
FString DescribeTravelRequest(const FLevelFile* Level, const UObject* Requester, FName LevelName)
{
    const AActor* Actor = Cast<AActor>(Requester);
    if (!Actor && Requester) Actor = Requester->GetTypedOuter<AActor>();
    if (!Level || !Actor) return "OpenLevel";
    FString Where = FString::Printf("%s: actor %s (spawned during play)", *Level->FilePath, *QuoteText(Actor->GetName().ToStdString()));
    for (const FLevelActorEntry& Placed : Level->Actors)
    {
        if (!Actor->bPlacedInLevel || Placed.Name != Actor->GetFName()) continue;
        Where = DescribeLevelActor(*Level, Placed);
        break;
    }
    // The field: a name property of the asker holding the level, one that names levels first.
    const FProperty* Field = nullptr;
    for (const FProperty* Property : Requester->GetClass()->GetProperties())
    {
        const auto* NameProperty = dynamic_cast<const FNameProperty*>(Property);
        if (!NameProperty || NameProperty->GetValue(Property->ContainerPtrToValuePtr(Requester)) != LevelName) continue;
        if (!Field || (Property->bNamesLevelToOpen && !Field->bNamesLevelToOpen)) Field = Property;
    }
    if (Field) Where += ": property " + QuoteName(Field->GetName().ToStdString());
    return Where + ": OpenLevel";
}
} // namespace

bool FHeadlessEngine::TravelTo(FName LevelName, const UObject* Requester, FHostError& OutError)
{
    const FString Name = LevelName.ToString();
    // The name comes from game content: it may only pick a file inside the levels folder. Level
    // files are checked for it when read; a name set during play is caught here.
    FString Problem;
    if (!CheckLevelToOpen(Setup.ContentDir, Name, Problem))
        return FailInput(OutError, DescribeTravelRequest(CurrentLevel, Requester, LevelName), Problem);
    FLevelFile Level;
    if (!ReadLevelFile(GetLevelPathForName(Setup.ContentDir, Name), Setup.ContentDir, Level, OutError)) return false;
    UE_LOG(LogHost, Log, "Opening level %s", *Name);
    TearDownWorld(EEndPlayReason::LevelTransition);
    TravelledLevel = std::move(Level);
    return LoadLevel(TravelledLevel, OutError);
}

void FHeadlessEngine::TearDownWorld(EEndPlayReason::Type Reason)
{
    if (!World) return;
    if (GameInstance) GameInstance->SetCurrentWorld(nullptr);
    World->DestroyWorld(Reason);
    World = nullptr;
    CurrentLevel = nullptr;
    // Free the old world now, so the next one can take its name.
    CollectGarbage();
}

void FHeadlessEngine::Shutdown()
{
    if (bPlaying)
    {
        // The game instance hears of the end first, while the last world still stands.
        if (GameInstance) GameInstance->Shutdown();
        TearDownWorld(EEndPlayReason::Quit);
        if (GameInstance)
        {
            GameInstance->RemoveFromRoot();
            GameInstance = nullptr;
        }
        CollectGarbage();
        FTrace::SetEnabled(false);
        FLog::SetLinePrefixProvider(nullptr);
        bPlaying = false;
    }
    if (bModuleLoaded)
    {
        FModuleManager::Get().UnloadModule(GameModuleName);
        bModuleLoaded = false;
    }
}

FJson FHeadlessEngine::BuildStateDump() const { return ::BuildStateDump(World, GameInstance, FramesPlayed); }
