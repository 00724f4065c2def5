#pragma once
// UWorld and ULevel. A world holds one level (the outer of its actors), game time, pause, the
// timer manager, the overlap system and the game instance it belongs to.
//
// Frame order (UWorld::Tick): input (player controllers) -> actor ticks in spawn order, each
// followed by its components' ticks -> timers in the order they fall due -> camera managers
// follow their view targets -> end of frame: destroyed actors leave the level, garbage is
// collected. Pause stops actor ticks and timers; what is marked to tick while paused still ticks.

#include "Platform/Framework/Collision/OverlapSystem.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/TimerManager.h"

#include <functional>

class AGameMode;
class APlayerController;
class UGameInstance;

class ULevel : public UObject
{
    DECLARE_CLASS(ULevel, UObject)

public:
    ULevel() = default;
    UWorld* GetWorld() const override;

    // Every actor of the level in spawn order (destroyed ones until the end of the frame).
    TArray<AActor*> Actors;
};

class UWorld : public UObject
{
    DECLARE_CLASS(UWorld, UObject)

public:
    UWorld() = default;

    // Makes a world with an empty level named MapName, rooted until DestroyWorld.
    static UWorld* CreateWorld(const FString& MapName, UGameInstance* GameInstance = nullptr);
    // Ends play for every actor (with Reason: a level change, or Quit at the end of the run) and
    // releases the world; it is freed by the next collection.
    void DestroyWorld(EEndPlayReason::Type Reason = EEndPlayReason::LevelTransition);

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
    ULevel* GetCurrentLevel() const { return PersistentLevel; }
    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
    // The level's name ("EngineDemo"), without the streaming prefix.
    FString GetMapName() const { return MapName; }
    AGameMode* GetAuthGameMode() const { return AuthorityGameMode; }
    void SetGameMode(AGameMode* GameMode) { AuthorityGameMode = GameMode; }
    FTimerManager& GetTimerManager() { return TimerManager; }
    FOverlapSystem& GetOverlapSystem() { return Overlaps; }

    // --- spawning ---
    // Spawns an actor of Class (an AActor class) at Transform. Null for a null or non-actor class,
    // a refused placement, or an actor that destroyed itself while spawning.
    AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& Params = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& Params = FActorSpawnParameters());
    template <typename T>
    T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Transform, Params));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Location, &Rotation, Params));
    }
    template <typename T>
    T* SpawnActor(const FActorSpawnParameters& Params = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), Params));
    }
    // Constructs only (with script defaults); set values, then FinishSpawningActor.
    AActor* SpawnActorDeferred(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params = FActorSpawnParameters());
    // Registers components, runs PostInitializeComponents, updates overlaps and — unless play has
    // not begun or the begin-play pass is running — BeginPlay. Null when the actor destroyed itself.
    AActor* FinishSpawningActor(AActor* Actor, const FTransform& Transform);

    // Moves a new actor out of the blocking shapes it was spawned into (Blocking::PlaceSpawnedActor
    // unless replaced). Returns false when no free place was found.
    std::function<bool(AActor* Actor, bool bAdjust)> SpawnPlacementHook;

    // --- play ---
    // The begin-play pass: every actor in order; actors spawned during it begin after their
    // spawner's BeginPlay returns, in spawn order.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    // One frame of DeltaSeconds seconds.
    void Tick(float DeltaSeconds);
    // Game time in seconds (stops while paused).
    double GetTimeSeconds() const { return TimeSeconds; }
    float GetDeltaSeconds() const { return LastDeltaSeconds; }
    int64 GetFrameNumber() const { return FrameNumber; }
    void SetPaused(bool bPause) { bPaused = bPause; }
    bool IsPaused() const { return bPaused; }

    // --- players ---
    const TArray<APlayerController*>& GetPlayerControllers() const { return PlayerControllers; }
    APlayerController* GetFirstPlayerController() const { return PlayerControllers.IsEmpty() ? nullptr : PlayerControllers[0]; }
    void AddPlayerController(APlayerController* Controller) { PlayerControllers.AddUnique(Controller); }
    void RemovePlayerController(APlayerController* Controller) { PlayerControllers.Remove(Controller); }

    // Every live actor of Class (or a child) in spawn order.
    void GetActorsOfClass(const UClass* Class, TArray<AActor*>& OutActors) const;

    // Removes destroyed actors from the level and collects garbage when an object was destroyed
    // since the last collection or CollectionInterval frames have passed without one (a count of
    // frames, so runs stay deterministic).
    void EndFrame();
    static constexpr int64 CollectionInterval = 60;

    // Called by AActor::Destroy.
    void OnActorDestroyed(AActor* Actor);

    ULevel* PersistentLevel = nullptr;
    UGameInstance* OwningGameInstance = nullptr;
    AGameMode* AuthorityGameMode = nullptr;
    // The prefix the editor puts before map names ("UEDPIE_0_"); empty when playing headless.
    FString StreamingLevelsPrefix;

private:
    void DispatchBeginPlay(AActor* Actor);

    FString MapName;
    FTimerManager TimerManager;
    FOverlapSystem Overlaps;
    TArray<APlayerController*> PlayerControllers;
    double TimeSeconds = 0.0;
    float LastDeltaSeconds = 0.f;
    int64 FrameNumber = 0;
    // The frame of the last collection and the destroyed-object count it saw.
    int64 LastCollectionFrame = 0;
    uint64 DestroyedAtLastCollection = 0;
    // Actors destroyed in this world so far; numbers the names they keep until they are freed.
    int32 DestroyedActorCount = 0;
    bool bPaused = false;
    bool bBegunPlay = false;
    bool bInBeginPlayPass = false;
    bool bTearingDown = false;
    TArray<AActor*> PendingBeginPlay;
    // Scratch of Tick: the actors of the frame.
    TArray<AActor*> TickingActors;
    TMap<AActor*, ESpawnActorCollisionHandlingMethod> SpawnHandling;
};
