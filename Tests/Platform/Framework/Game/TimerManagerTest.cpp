/*
 * Checks when timers fire as the world's clock is stepped by hand, covering delays, rescheduling,
 * pausing, several timers due in one frame, and timers whose actor is destroyed. An actor's call
 * count, or the order of lines in the shared test log, shows what ran.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

TEST(Timers, FirstDelayThenEveryRate)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn();
    FTimerHandle Handle;
    // The last argument is the first delay, and the 0.5 is the rate after it: calls fall due at
    // 2.0, 2.5, 3.0 and 3.5 s, which makes 4 by 3.5 s.
    World->GetTimerManager().SetTimer(Handle, A, &AFrameworkTestActor::HandleTimer, 0.5f, true, 2.0f);
    World.Step(19, 0.1f); // 1.9 s
    EXPECT_EQ(A->TimerCalls, 0);
    World.Step(1, 0.1f); // 2.0 s
    EXPECT_EQ(A->TimerCalls, 1);
    World.Step(5, 0.1f); // 2.5 s
    EXPECT_EQ(A->TimerCalls, 2);
    World.Step(10, 0.1f); // 3.5 s
    EXPECT_EQ(A->TimerCalls, 4);
    EXPECT_TRUE(World->GetTimerManager().IsTimerActive(Handle));
    World->GetTimerManager().ClearTimer(Handle);
    World.Step(10, 0.1f);
    EXPECT_EQ(A->TimerCalls, 4);
    EXPECT_FALSE(Handle.IsValid());
}

TEST(Timers, SettingOnTheSameHandleReplacesTheSchedule)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn();
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(Handle, A, &AFrameworkTestActor::HandleTimer, 1.0f, false);
    World.Step(5, 0.1f);
    World->GetTimerManager().SetTimer(Handle, A, &AFrameworkTestActor::HandleTimer, 1.0f, false);
    World.Step(9, 0.1f); // 1.4 s: the first schedule would have fired at 1.0
    EXPECT_EQ(A->TimerCalls, 0);
    // Now 1.6 s. The timer was set again at 0.5 s, so it was due at 1.5 s.
    World.Step(2, 0.1f);
    EXPECT_EQ(A->TimerCalls, 1);
    // A timer that does not loop leaves the manager once it has fired.
    EXPECT_EQ(World->GetTimerManager().GetNumTimers(), 0);
}

TEST(Timers, PausedGamesRunNoTimers)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn();
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(Handle, A, &AFrameworkTestActor::HandleTimer, 0.5f, true);
    World->SetPaused(true);
    // Two seconds would hold four calls of a running timer. None may be owed afterwards, so the
    // half second after resuming gives just one.
    World.Step(20, 0.1f);
    EXPECT_EQ(A->TimerCalls, 0);
    World->SetPaused(false);
    World.Step(5, 0.1f);
    EXPECT_EQ(A->TimerCalls, 1);
}

TEST(Timers, SeveralDueInOneFrameRunInDueOrderAndALoopCatchesUp)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn(FVector::ZeroVector, "A");
    AFrameworkTestActor* B = World.Spawn(FVector(5000, 0, 0), "B");
    AFrameworkTestActor* C = World.Spawn(FVector(9000, 0, 0), "C");
    FTimerHandle HA, HB, HC;
    World->GetTimerManager().SetTimer(HA, A, &AFrameworkTestActor::HandleTimer, 0.3f, false);
    World->GetTimerManager().SetTimer(HB, B, &AFrameworkTestActor::HandleTimer, 0.1f, false);
    World->GetTimerManager().SetTimer(HC, C, FName("HandleTimer"), 0.2f, true); // by name, through dispatch
    FTestLog::Clear();
    // One long frame covers all the due times. The loop runs at 0.2 and again at 0.4 s, with A's
    // call at 0.3 s in between.
    World.Step(1, 0.5f);
    TArray<FString> Timers;
    for (const FString& L : FTestLog::Lines())
    {
        if (L.EndsWith(":Timer")) Timers.Add(L);
    }
    EXPECT_EQ(Timers, TArray<FString>({"B:Timer", "C:Timer", "A:Timer", "C:Timer"})) << "due at 0.1, 0.2, 0.3, 0.4";
}

TEST(Timers, ClearedWhenTheirActorIsDestroyed)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn();
    FTimerHandle Handle;
    World->GetTimerManager().SetTimer(Handle, A, &AFrameworkTestActor::HandleTimer, 0.1f, true);
    A->Destroy();
    EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Handle));
    // If the timer were still held, these frames would call into the destroyed actor.
    World.Step(5, 0.1f);
}
