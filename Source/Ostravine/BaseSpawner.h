#pragma once
// ABaseSpawner: a spawn point for enemies, placed in or near an arena. Each entry of enemies
// releases enemies of one class in waves, on its own countdown, at the spawner's location and
// rotation, until its stock is used up. The enemies are owned by the spawner and handed to no
// arena; they join one by walking into it.
//
// Values a level sets: enemies, one FEnemyStats per kind of enemy:
//   enemyToSpawn  the class (none, or a class that is no ABaseEnemy, is logged and spawns nothing)
//   totalToSpawn  stock left; lowered by one per enemy spawned
//   numPerSpawn   enemies per wave; below 1 becomes 1 (written back at the first wave)
//   spawnDelay    seconds between waves; below 0.1 becomes 0.5 (written back at the first wave,
//                 so the first countdown still uses the raw value)
//   spawnAtStart  the first wave comes on the first frame
//   timer         the countdown in seconds, kept by the spawner
// showInCutscene (true) is read only by the project's scripts.
//
// Once an entry's stock is used up (or its class is invalid) Spawn is still raised for it every
// frame and returns nothing.

#include "Platform/Framework/Game/TargetPoint.h"
#include "Source/Ostravine/EnemyStats.h"

class ABaseEnemy;

class ABaseSpawner : public ATargetPoint
{
    DECLARE_CLASS(ABaseSpawner, ATargetPoint)

public:
    explicit ABaseSpawner(const FObjectInitializer& ObjectInitializer);

    // Starts every entry's countdown: spawnDelay, or 0 with spawnAtStart.
    void BeginPlay() override;
    // Counts every entry down by DeltaSeconds (seconds) and raises Spawn for each one due.
    void Tick(float DeltaSeconds) override;

    TArray<FEnemyStats> enemies;
    bool showInCutscene = true;

protected:
    // Spawns one wave of entry _enemyIndex now: at most numPerSpawn enemies, no more than the
    // stock left, and restarts the entry's countdown when one was spawned. Returns the enemies
    // spawned by this call, in spawn order; empty for an index outside enemies.
    TArray<ABaseEnemy*> Spawn(int32 _enemyIndex);
    virtual TArray<ABaseEnemy*> Spawn_Implementation(int32 _enemyIndex);
};
