/*
 * Checks that SwapMusic reaches a script body with its direction, whether called directly or by
 * name, and that a manager without such a body does nothing and logs nothing.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BaseMusicManager.h"

#include <gtest/gtest.h>

TEST(BaseMusicManager, SwapMusicRunsTheScriptWithItsDirectionAndNothingWithoutOne)
{
    static TArray<bool> Swaps;
    static UClass* Scripted = [] {
        FScriptClassBuilder B("Test_MusicManager", ABaseMusicManager::StaticClass());
        B.Implement("SwapMusic", [](FScriptFrame&, bool toBattle) { Swaps.Add(toBattle); });
        return B.Build();
    }();
    // The list and the class are static and outlive a run of the test, so old entries are dropped
    // first.
    Swaps.Empty();
    FGameTestWorld World;
    auto* Manager = Cast<ABaseMusicManager>(World->SpawnActor(Scripted));
    auto* Plain = Cast<ABaseMusicManager>(World->SpawnActor(ABaseMusicManager::StaticClass()));
    EXPECT_TRUE(Manager->IsActorTickEnabled());
    World.Step(30);
    EXPECT_TRUE(Swaps.IsEmpty()) << "no native code raises SwapMusic";

    Manager->SwapMusic(true);
    CallFunctionByName<void(bool)>(Manager, "SwapMusic", false);
    EXPECT_EQ(Swaps, TArray<bool>({true, false}));

    FLogCapture Capture;
    Plain->SwapMusic(true);
    EXPECT_EQ(Swaps.Num(), 2);
    EXPECT_TRUE(Capture.GetLines().IsEmpty());
}
