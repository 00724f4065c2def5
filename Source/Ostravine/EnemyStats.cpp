/*
 * Makes the fields of a spawner entry reachable by name through reflection.
 */
#include "Source/Ostravine/EnemyStats.h"

#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Source/Ostravine/BaseEnemy.h"

IMPLEMENT_STRUCT(FEnemyStats, TEXT("/Script/Ostravine"))
{
    // Each string repeats its member's name. A new field needs its own line here, or it exists in
    // C++ but stays unknown to reflection.
    R.Field("enemyToSpawn", &FEnemyStats::enemyToSpawn);
    R.Field("totalToSpawn", &FEnemyStats::totalToSpawn);
    R.Field("numPerSpawn", &FEnemyStats::numPerSpawn);
    R.Field("numMinions", &FEnemyStats::numMinions);
    R.Field("level", &FEnemyStats::level);
    R.Field("spawnDelay", &FEnemyStats::spawnDelay);
    R.Field("spawnAtStart", &FEnemyStats::spawnAtStart);
    R.Field("HP", &FEnemyStats::HP);
    R.Field("timer", &FEnemyStats::timer);
    R.Field("particleEffect", &FEnemyStats::particleEffect);
}
