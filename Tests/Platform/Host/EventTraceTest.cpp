#include "Platform/Host/EventTrace.h"

#include "Platform/Framework/Game/DamageType.h"
#include "Platform/Object/GarbageCollection.h"
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

namespace
{
class EventTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FClassRegistry::Get().ProcessNewlyLoadedObjects();
        World = UWorld::CreateWorld("TraceMap");
        FActorSpawnParameters Params;
        Params.Name = "Victim";
        Victim = World->SpawnActor<AHostTestActor>(AHostTestActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params);
        Params.Name = "Causer";
        Causer = World->SpawnActor<AHostTestActor>(AHostTestActor::StaticClass(), FVector(1000, 0, 0), FRotator::ZeroRotator, Params);
    }
    void TearDown() override
    {
        SetEventTraceEnabled(false);
        World->DestroyWorld();
        CollectGarbage();
    }

    UWorld* World = nullptr;
    AHostTestActor* Victim = nullptr;
    AHostTestActor* Causer = nullptr;
};
} // namespace

TEST_F(EventTrace, BroadcastsAndEventsAreTracedWithTheirArgumentsAsJsonInParameterOrder)
{
    FLogCapture Capture;
    SetEventTraceEnabled(true);
    // A broadcast nobody is bound to: objects by name or null, floats in their shortest form.
    Victim->OnTakeAnyDamage.Broadcast(Victim, 12.5f, nullptr, nullptr, Causer);
    // Raised events: no arguments, a float, an enumeration by entry name.
    World->BeginPlay();
    Victim->ReceiveTick(0.1f);
    Victim->ReceiveEndPlay(EEndPlayReason::Quit);

    EXPECT_TRUE(Capture.Contains("Event: Victim.OnTakeAnyDamage(\"Victim\", 12.5, null, null, \"Causer\")"));
    EXPECT_TRUE(Capture.Contains("Event: Victim.ReceiveBeginPlay()"));
    EXPECT_TRUE(Capture.Contains("Event: Victim.ReceiveTick(0.1)"));
    EXPECT_TRUE(Capture.Contains("Event: Victim.ReceiveEndPlay(\"Quit\")"));
    EXPECT_LT(Capture.Lines.Find("Event: Victim.ReceiveBeginPlay()"), Capture.Lines.Find("Event: Causer.ReceiveBeginPlay()")) << "in the order raised";
}

TEST_F(EventTrace, WhenOffNoHookIsInstalledAndNothingIsTraced)
{
    SetEventTraceEnabled(true);
    SetEventTraceEnabled(false);
    EXPECT_EQ(GEventTraceHook, nullptr);
    EXPECT_FALSE(FLog::IsTraceEnabled());
    FLogCapture Capture;
    Victim->OnTakeAnyDamage.Broadcast(Victim, 1.f, nullptr, nullptr, nullptr);
    World->BeginPlay();
    EXPECT_EQ(Capture.CountContaining("Event: "), 0);
}
