/*
 * Releases waves of enemies, with one countdown per entry of enemies. BeginPlay arms the
 * countdowns, Tick lowers them and raises Spawn for each that has run out, and
 * Spawn_Implementation creates the wave, takes it from the stock and rearms the entry. Spawn
 * passes through the event system and new enemies can run scripts, so the list may change in
 * mid-wave; entries are therefore found by index again after each spawn.
 */
#include "Source/Ostravine/BaseSpawner.h"

#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/StaticFuncLib.h"

ABaseSpawner::ABaseSpawner(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    showInCutscene = true;
}

void ABaseSpawner::BeginPlay()
{
    Super::BeginPlay();
    // The raw delay: the clamp to 0.5 happens only when a wave is spawned.
    for (FEnemyStats& Entry : enemies)
    {
        Entry.timer = Entry.spawnDelay;
        if (Entry.spawnAtStart) Entry.timer = 0.f;
    }
}

void ABaseSpawner::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // By index and re-checked each time: a script's Spawn may change the list or destroy the spawner.
    for (int32 j = 0; j < enemies.Num() && !IsActorBeingDestroyed(); ++j)
    {
        enemies[j].timer -= DeltaSeconds;
        if (enemies[j].timer <= 0.f) Spawn(j);
    }
}

TArray<ABaseEnemy*> ABaseSpawner::Spawn(int32 _enemyIndex) { return RaiseEvent<TArray<ABaseEnemy*>(int32)>(this, OSTRAVINE_Spawn, _enemyIndex); }

TArray<ABaseEnemy*> ABaseSpawner::Spawn_Implementation(int32 _enemyIndex)
{
    TArray<ABaseEnemy*> Spawned;
    UWorld* World = GetWorld();
    if (!UStaticFuncLib::ValidatePointer(World, "ABaseSpawner::Spawn - Get world failed.", false)) return Spawned;

    // Only a script can ask for an index outside the list.
    if (!enemies.IsValidIndex(_enemyIndex))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseSpawner::Spawn_Implementation - Enemy index %d is outside the list of %d entries."), _enemyIndex,
               enemies.Num());
        return Spawned;
    }

    FEnemyStats& Entry = enemies[_enemyIndex];
    UClass* EnemyClass = Entry.enemyToSpawn.Get();
    // IsChildOf also accepts ABaseEnemy itself; testing before the spawn keeps actors of a wrong
    // class from entering the world.
    if (!EnemyClass || !EnemyClass->IsChildOf(ABaseEnemy::StaticClass()))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseSpawner::Spawn_Implementation - Enemy class at index %d is invalid."), _enemyIndex);
        return Spawned;
    }
    if (Entry.numPerSpawn < 1) Entry.numPerSpawn = 1;
    if (Entry.spawnDelay < 0.1f) Entry.spawnDelay = 0.5f;

    FActorSpawnParameters Params;
    Params.Owner = this;
    // Every enemy of a wave gets the same location, so each is moved clear of obstacles where
    // possible and still spawned where not.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    const FVector Location = GetActorLocation();
    const FRotator Rotation = GetActorRotation();

    // Copied because Entry must not be used past the first spawn: a script that grows the list can
    // move its storage.
    const int32 NumPerSpawn = Entry.numPerSpawn;
    // A failed spawn uses up an attempt but no stock. With numPerSpawn 3 and a stock of 2, two
    // good spawns empty the stock and the third pass breaks.
    for (int32 Attempt = 0; Attempt < NumPerSpawn; ++Attempt)
    {
        // Spawning runs the enemy's BeginPlay, whose script may change this list: look the entry up afresh.
        if (!enemies.IsValidIndex(_enemyIndex) || enemies[_enemyIndex].totalToSpawn < 1) break;
        ABaseEnemy* Enemy = Cast<ABaseEnemy>(World->SpawnActor(EnemyClass, &Location, &Rotation, Params));
        if (!UStaticFuncLib::ValidatePointer(Enemy, "ABaseSpawner::Spawn - Spawn enemy failed.", false)) continue;
        if (!enemies.IsValidIndex(_enemyIndex)) break;
        Spawned.Add(Enemy);
        // Set afresh, not added: a timer at -0.2 with a delay of 2 restarts at 2, so the overshoot
        // is dropped.
        enemies[_enemyIndex].timer = enemies[_enemyIndex].spawnDelay;
        --enemies[_enemyIndex].totalToSpawn;
    }
    return Spawned;
}

IMPLEMENT_CLASS(ABaseSpawner, TEXT("/Script/Ostravine"))

void ABaseSpawner::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("Spawn", &ABaseSpawner::Spawn_Implementation, {"_enemyIndex"}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);

    R.Property("enemies", &ABaseSpawner::enemies, EditAnywhere | BlueprintReadWrite);
    R.Property("showInCutscene", &ABaseSpawner::showInCutscene, EditAnywhere | BlueprintReadWrite);
}
