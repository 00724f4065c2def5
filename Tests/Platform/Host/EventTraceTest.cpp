// The host's --trace on a small world: raised events and broadcasts with their arguments, and
// the names the trace gives actors and the objects within them.

#include "Platform/Core/Trace.h"
#include "Platform/Framework/Animation/AnimInstance.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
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
        FTrace::SetEnabled(false);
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
    FTrace::SetEnabled(true);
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
    EXPECT_LT(Capture.Lines.Find("Event: Victim.ReceiveBeginPlay()"), Capture.Lines.Find("Event: Causer.ReceiveBeginPlay()"))
        << "in the order raised";
}

TEST_F(EventTrace, WhenOffNothingIsTraced)
{
    FTrace::SetEnabled(true);
    FTrace::SetEnabled(false);
    EXPECT_FALSE(FTrace::IsEnabled());
    FLogCapture Capture;
    Victim->OnTakeAnyDamage.Broadcast(Victim, 1.f, nullptr, nullptr, nullptr);
    World->BeginPlay();
    EXPECT_EQ(Capture.CountContaining("Event: "), 0);
}

TEST_F(EventTrace, SubObjectsAreNamedWithTheActorTheyBelongTo)
{
    // An animation instance inside a component of the actor: named with the actor, not the component.
    UAnimInstance* Anim = NewObject<UAnimInstance>(Victim->Shape, "Anim_0");
    UAnimInstance* OtherAnim = NewObject<UAnimInstance>(Causer->Shape, "Anim_0");
    // Outside any actor: the object's own name.
    UAnimInstance* Loose = NewObject<UAnimInstance>(GetTransientPackage(), "LooseAnim");
    EXPECT_EQ(Victim->GetTraceName(), FString("Victim"));
    EXPECT_EQ(Victim->Shape->GetTraceName(), FString("Victim.") + Victim->Shape->GetName());
    EXPECT_EQ(Anim->GetTraceName(), FString("Victim.Anim_0"));
    EXPECT_EQ(OtherAnim->GetTraceName(), FString("Causer.Anim_0")) << "two actors' sub-objects of one name are told apart";
    EXPECT_EQ(Loose->GetTraceName(), FString("LooseAnim"));

    FLogCapture Capture;
    FTrace::SetEnabled(true);
    Anim->BlueprintUpdateAnimation(0.5f);
    OtherAnim->BlueprintUpdateAnimation(0.25f);
    Loose->BlueprintInitializeAnimation();
    // A sub-object's broadcast, with a sub-object as its argument: both named the same way.
    UParticleSystemComponent* Effect = NewObject<UParticleSystemComponent>(Victim, "Effect");
    Effect->OnSystemFinished.Broadcast(Effect);
    Victim->OnTakeAnyDamage.Broadcast(Victim, 1.f, nullptr, nullptr, Causer);
    EXPECT_TRUE(Capture.Contains("Event: Victim.Anim_0.BlueprintUpdateAnimation(0.5)"));
    EXPECT_TRUE(Capture.Contains("Event: Causer.Anim_0.BlueprintUpdateAnimation(0.25)"));
    EXPECT_TRUE(Capture.Contains("Event: LooseAnim.BlueprintInitializeAnimation()"));
    EXPECT_TRUE(Capture.Contains("Event: Victim.Effect.OnSystemFinished(\"Victim.Effect\")"));
    EXPECT_TRUE(Capture.Contains("Event: Victim.OnTakeAnyDamage(\"Victim\", 1.0, null, null, \"Causer\")")) << "actors as arguments keep their names";
}
