/*
 * Steps a spawner through a small game world in fixed frames and counts the enemies it leaves
 * there. Most tests place it with its entries already filled in, because BeginPlay starts the
 * countdowns from them. Each frame lowers the timers, and a due entry raises Spawn with its index;
 * a successful wave takes its enemies off totalToSpawn and restarts the timer. Spawned enemies
 * have the spawner as their owner, which is how they are counted. Some tests call Spawn by name
 * instead, to get a wave without waiting for the countdown.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BaseSpawner.h"

#include <gtest/gtest.h>

namespace
{
// Frames of 1/64 s keep every countdown exact in binary floating point.
constexpr float Delta = 1.f / 64.f;

// Leaves timer alone, since BeginPlay sets it; a test that reads timer sees the spawner's work,
// not a value from here.
FEnemyStats Entry(UClass* Class, int32 Total, int32 PerSpawn, float Delay, bool bAtStart)
{
    FEnemyStats E;
    E.enemyToSpawn = Class;
    E.totalToSpawn = Total;
    E.numPerSpawn = PerSpawn;
    E.spawnDelay = Delay;
    E.spawnAtStart = bAtStart;
    return E;
}

// A spawner at Location holding Entries before its BeginPlay runs, as a level would place it.
ABaseSpawner* PlaceSpawner(FGameTestWorld& World, const TArray<FEnemyStats>& Entries, UClass* Class = ABaseSpawner::StaticClass(),
                           const FVector& Location = FVector(500, 0, 0))
{
    // The yaw of 90 differs from the default rotation, so a test can tell that enemies really took
    // it from the spawner.
    const FTransform Transform(FRotator(0, 90, 0), Location);
    auto* Spawner = Cast<ABaseSpawner>(World->SpawnActorDeferred(Class, Transform));
    // This has to stay between the two spawn calls: entries added after FinishSpawningActor would
    // miss the BeginPlay that sets their timers.
    Spawner->enemies = Entries;
    return Cast<ABaseSpawner>(World->FinishSpawningActor(Spawner, Transform));
}

// Filters by owner, so an enemy from elsewhere in the world is not counted. The order of
// GetAllActorsOfClass is kept, which the test of the returned wave relies on.
TArray<ABaseEnemy*> EnemiesOf(FGameTestWorld& World, const ABaseSpawner* Spawner)
{
    TArray<AActor*> Actors;
    UGameplayStatics::GetAllActorsOfClass(World.Get(), ABaseEnemy::StaticClass(), Actors);
    TArray<ABaseEnemy*> Result;
    for (AActor* A : Actors)
    {
        if (A->GetOwner() == Spawner) Result.Add(Cast<ABaseEnemy>(A));
    }
    return Result;
}

// Finds the function by name, as a script would; the signature in the template has to match
// Spawn's parameter and return type.
TArray<ABaseEnemy*> CallSpawn(ABaseSpawner* Spawner, int32 Index) { return CallFunctionByName<TArray<ABaseEnemy*>(int32)>(Spawner, "Spawn", Index); }

// An enemy that destroys itself as it begins play, so its spawn comes back empty.
UClass* SelfDestroyingEnemyClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SelfDestroyingEnemy", TestEnemyClass());
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) { static_cast<AActor*>(F.Self)->Destroy(); });
        return B.Build();
    }();
    return Class;
}
} // namespace

TEST(BaseSpawner, WavesFollowTheCountdownUntilTheStockIsUsedUp)
{
    FGameTestWorld World;
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 5, 3, 0.5f, false)});
    EXPECT_FLOAT_EQ(Spawner->enemies[0].timer, 0.5f) << "BeginPlay starts the countdown at spawnDelay";

    // 31 frames are 0.484375 s, and the next one makes exactly 0.5 s. The stock of 5 then goes as
    // 3 and 2.
    World.Step(31, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 0) << "no wave before 0.5 s";
    World.Step(1, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 3) << "a wave of numPerSpawn at 0.5 s";
    EXPECT_EQ(Spawner->enemies[0].totalToSpawn, 2);
    EXPECT_FLOAT_EQ(Spawner->enemies[0].timer, 0.5f) << "the countdown restarts";
    World.Step(31, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 3);
    World.Step(1, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 5) << "the last wave holds only the stock left";
    EXPECT_EQ(Spawner->enemies[0].totalToSpawn, 0);
    // 200 frames are 3.125 s, long enough for six more waves if the empty entry still spawned.
    World.Step(200, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 5) << "nothing once the stock is used up";

    for (ABaseEnemy* Enemy : EnemiesOf(World, Spawner))
    {
        EXPECT_NEAR(Enemy->GetActorRotation().Yaw, 90.f, 1e-3f) << "enemies take the spawner's rotation";
        EXPECT_LT(FVector::Dist(Enemy->GetActorLocation(), Spawner->GetActorLocation()), 400.f) << "and spawn at (or beside) its location";
    }
}

TEST(BaseSpawner, EntryValuesAreClampedWhenTheirFirstWaveSpawns)
{
    struct FCase
    {
        const char* What;
        FEnemyStats Stats;
        TArray<int32> CountAfterFrames; // enemies spawned after 1, 2, 3, ... frames are checked at these frames
        TArray<int32> Expected;
        // What the entry holds after the last checked frame, to show which values the first wave
        // changed.
        int32 StoredPerSpawn;
        float StoredDelay;
    };
    // In the spawnAtStart case the first wave falls on frame 1 and the 10 s delay is 640 frames,
    // so the second is due on frame 641, not 640.
    const FCase Cases[] = {
        {"numPerSpawn 0 spawns one per wave and keeps 1", Entry(TestEnemyClass(), 3, 0, 0.5f, false), {31, 32, 64, 96}, {0, 1, 2, 3}, 1, 0.5f},
        // The first countdown uses the raw 0.05 s (4 frames of 1/64 s); later ones the stored 0.5 s.
        {"a short delay becomes 0.5 s after the first wave",
         Entry(TestEnemyClass(), 3, 1, 0.05f, false),
         {3, 4, 35, 36, 68},
         {0, 1, 1, 2, 3},
         1,
         0.5f},
        {"spawnAtStart spawns on the first frame", Entry(TestEnemyClass(), 2, 1, 10.f, true), {1, 640, 641}, {1, 1, 2}, 1, 10.f},
        {"no stock never spawns", Entry(TestEnemyClass(), 0, 2, 0.5f, true), {1, 100}, {0, 0}, 2, 0.5f},
    };
    for (const FCase& C : Cases)
    {
        // A fresh world for each case keeps enemies of the case before out of the count.
        FGameTestWorld World;
        ABaseSpawner* Spawner = PlaceSpawner(World, {C.Stats});
        int32 Frame = 0;
        for (int32 i = 0; i < C.CountAfterFrames.Num(); ++i)
        {
            // The list holds frame numbers counted from the start, in rising order, so only the
            // difference is stepped: 3, 4, 35 become steps of 3, 1 and 31.
            World.Step(C.CountAfterFrames[i] - Frame, Delta);
            Frame = C.CountAfterFrames[i];
            EXPECT_EQ(EnemiesOf(World, Spawner).Num(), C.Expected[i]) << C.What << ", after frame " << Frame;
        }
        EXPECT_EQ(Spawner->enemies[0].numPerSpawn, C.StoredPerSpawn) << C.What;
        EXPECT_FLOAT_EQ(Spawner->enemies[0].spawnDelay, C.StoredDelay) << C.What;
    }
}

TEST(BaseSpawner, EntriesCountDownIndependently)
{
    FGameTestWorld World;
    // The third entry spends its whole stock of 2 on frame 1, and the first adds its single enemy
    // on frame 16. The middle entry has no stock, and its own 0.5 s would not be over before frame
    // 32.
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 1, 1, 0.25f, false), Entry(TestCreatureClass(), 0, 1, 0.5f, false),
                                                 Entry(TestEnemyClass(), 2, 2, 0.5f, true)});
    World.Step(1, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 2) << "the third entry spawns at the start";
    World.Step(15, Delta);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 3) << "the first entry spawns at 0.25 s";
    EXPECT_EQ(Spawner->enemies[0].totalToSpawn, 0);
    EXPECT_EQ(Spawner->enemies[2].totalToSpawn, 0);
}

TEST(BaseSpawner, AnInvalidClassIsLoggedEveryFrameOnceDueAndChangesNothing)
{
    FGameTestWorld World;
    FLogCapture Capture;
    // Only the entry at index 1 is due here: three frames are about 0.047 s, far from the 0.5 s of
    // the valid one. Its spawnAtStart makes it due on frame 1, and as its timer is not restarted
    // it logs on each of the three frames.
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 1, 1, 0.5f, false), Entry(nullptr, 4, 0, 0.05f, true)});
    World.Step(3, Delta);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseSpawner::Spawn_Implementation - Enemy class at index 1 is invalid."), 3);
    EXPECT_EQ(Spawner->enemies[1].totalToSpawn, 4);
    EXPECT_EQ(Spawner->enemies[1].numPerSpawn, 0) << "an invalid entry is not clamped";
    EXPECT_FLOAT_EQ(Spawner->enemies[1].spawnDelay, 0.05f);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 0);
}

TEST(BaseSpawner, AFailedSpawnUsesUpItsPlaceInTheWaveButNoStock)
{
    FGameTestWorld World;
    FLogCapture Capture;
    // The stock of 3 is more than a wave of 2, so both waves try twice: 2 frames with 2 attempts
    // make the 4 messages.
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(SelfDestroyingEnemyClass(), 3, 2, 0.5f, true)});
    World.Step(2, Delta);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseSpawner::Spawn - Spawn enemy failed."), 4)
        << "two attempts a wave, and the wave repeats next frame";
    EXPECT_EQ(Spawner->enemies[0].totalToSpawn, 3);
    EXPECT_LE(Spawner->enemies[0].timer, 0.f) << "the countdown is not restarted";
}

TEST(BaseSpawner, AScriptCallSpawnsAWaveAtOnceAndReturnsExactlyIt)
{
    FGameTestWorld World;
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 5, 2, 1.f, false)});
    // Ten frames bring the timer down to 0.84375, so finding 1 after the call proves that a script
    // call restarts it too.
    World.Step(10, Delta);
    const TArray<ABaseEnemy*> First = CallSpawn(Spawner, 0);
    ASSERT_EQ(First.Num(), 2);
    EXPECT_FLOAT_EQ(Spawner->enemies[0].timer, 1.f) << "the countdown restarts";
    const TArray<ABaseEnemy*> Second = CallSpawn(Spawner, 0);
    ASSERT_EQ(Second.Num(), 2);
    EXPECT_NE(Second[0], First[0]);
    EXPECT_NE(Second[0], Second[1]);
    EXPECT_EQ(Second[0]->GetOwner(), Spawner);
    // The first two places belong to the first wave, so the second starts at index 2.
    const TArray<ABaseEnemy*> All = EnemiesOf(World, Spawner);
    ASSERT_EQ(All.Num(), 4);
    EXPECT_EQ(All[2], Second[0]) << "the result is in spawn order";
    EXPECT_EQ(All[3], Second[1]);
    // Two waves of 2 leave 1 of the 5, and the call after that finds no stock.
    EXPECT_EQ(CallSpawn(Spawner, 0).Num(), 1) << "only the stock left";
    EXPECT_TRUE(CallSpawn(Spawner, 0).IsEmpty());
}

TEST(BaseSpawner, AnIndexOutsideTheListSpawnsNothing)
{
    FGameTestWorld World;
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 5, 2, 1.f, false)});
    FLogCapture Capture;
    // With one entry in the list, 1 is the first index past its end.
    for (const int32 Index : {-1, 1, 100})
    {
        EXPECT_TRUE(CallSpawn(Spawner, Index).IsEmpty()) << Index;
    }
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseSpawner::Spawn_Implementation - Enemy index"), 3);
    EXPECT_EQ(EnemiesOf(World, Spawner).Num(), 0);
}

TEST(BaseSpawner, WithoutAWorldSpawnReportsAndReturnsNothing)
{
    FLogCapture Capture;
    // Created in the transient package instead of a level, so it has no world to spawn into.
    ABaseSpawner* Spawner = NewObject<ABaseSpawner>(GetTransientPackage());
    Spawner->enemies.Add(Entry(TestEnemyClass(), 5, 2, 1.f, false));
    EXPECT_TRUE(CallSpawn(Spawner, 0).IsEmpty());
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseSpawner::Spawn - Get world failed."));
    EXPECT_EQ(Spawner->enemies[0].totalToSpawn, 5);
    // No world will destroy this spawner, so the test marks it and collects it itself.
    Spawner->MarkPendingKill();
    CollectGarbage();
}

TEST(BaseSpawner, TheCountdownRaisesSpawnThroughTheScriptOverride)
{
    // Static because the class and its lambda are built once and outlive a single run; the count
    // is therefore set to 0 again below.
    static int32 Raised = 0;
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_CountingSpawner", ABaseSpawner::StaticClass());
        B.Implement("Spawn", [](FScriptFrame&, int32 Index) {
            // A wrong index adds 100, so it cannot pass for a correct count.
            Raised += Index == 0 ? 1 : 100;
            return TArray<ABaseEnemy*>();
        });
        return B.Build();
    }();
    Raised = 0;
    FGameTestWorld World;
    ABaseSpawner* Spawner = PlaceSpawner(World, {Entry(TestEnemyClass(), 5, 2, 0.25f, false)}, Class);
    // 0.25 s is 16 frames, so the override is first raised on the sixteenth.
    World.Step(15, Delta);
    EXPECT_EQ(Raised, 0);
    World.Step(1, Delta);
    EXPECT_EQ(Raised, 1);
    World.Step(3, Delta);
    EXPECT_EQ(Raised, 4) << "the override restarted no countdown, so it is raised every frame";
    EXPECT_TRUE(EnemiesOf(World, Spawner).IsEmpty()) << "the native body did not run";
}
