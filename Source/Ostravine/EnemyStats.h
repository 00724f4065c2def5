#pragma once
// FEnemyStats: one entry of an enemy spawner's list. Every field is zero, false or none by default.

#include "Platform/Object/CoreUObject.h"

class ABaseEnemy;
class UParticleSystem;

struct FEnemyStats
{
    FEnemyStats() = default;

    TSubclassOf<ABaseEnemy> enemyToSpawn;      // the enemy class to spawn
    int32 totalToSpawn = 0;                    // enemies still to spawn
    int32 numPerSpawn = 0;                     // enemies per wave
    int32 numMinions = 0;                      // for the project's scripts
    int32 level = 0;                           // for the project's scripts
    float spawnDelay = 0.f;                    // seconds between waves
    bool spawnAtStart = false;                 // first wave on the first frame
    float HP = 0.f;                            // for the project's scripts
    float timer = 0.f;                         // seconds to the next wave
    UParticleSystem* particleEffect = nullptr; // for the project's scripts
};
DECLARE_REFLECTED_STRUCT(FEnemyStats)
