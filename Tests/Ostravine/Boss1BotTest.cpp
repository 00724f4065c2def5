/*
 * Compares the ticking of two boss classes by running a tick-counting script subclass of each for
 * ten frames in its own world.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/Boss1Bot.h"
#include "Source/Ostravine/FinalBossCclass.h"

#include <gtest/gtest.h>

namespace
{
int32& Ticks()
{
    static int32 Count = 0;
    return Count;
}

// A script subclass of Parent that counts its ticks.
UClass* TickCounting(const char* Name, UClass* Parent)
{
    FScriptClassBuilder B(Name, Parent);
    B.Implement("ReceiveTick", [](FScriptFrame&, float) { ++Ticks(); });
    return B.Build();
}
} // namespace

TEST(Boss1Bot, TicksEveryFrameWhileTheFinalBossActorNeverTicks)
{
    struct FCase
    {
        UClass* Class;
        int32 Ticks;
    };
    static UClass* Bot = TickCounting("Test_TickingBoss1Bot", ABoss1Bot::StaticClass());
    static UClass* Final = TickCounting("Test_TickingFinalBossCclass", AFinalBossCclass::StaticClass());
    const FCase Cases[] = {{Bot, 10}, {Final, 0}};
    for (const FCase& C : Cases)
    {
        FGameTestWorld World;
        // Both classes raise the same counter, so it restarts for each case.
        Ticks() = 0;
        AActor* Actor = World->SpawnActor(C.Class);
        ASSERT_NE(Actor, nullptr);
        World.Step(10);
        EXPECT_EQ(Ticks(), C.Ticks) << *C.Class->GetName();
        // Having begun play shows that a count of zero means ticking is off, not that the actor
        // never started.
        EXPECT_TRUE(Actor->HasActorBegunPlay()) << *C.Class->GetName();
    }
}
