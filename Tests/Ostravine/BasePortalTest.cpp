/*
 * Checks the portal's default set-up and when its overlap event reaches a script. A recording
 * subclass implements LoadNewLevel and appends the actor to one list shared through Entered(),
 * which the tests read after moving creatures in and out of the trigger. The plain class is then
 * driven the same way to show that an overlap without a script is harmless and silent.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Source/Ostravine/BasePortal.h"

#include <gtest/gtest.h>

namespace
{
// The list lives as long as the process, not the test, so a test that reads it has to empty it
// first. It also lets the script handler work without a capture.
TArray<AActor*>& Entered()
{
    static TArray<AActor*> Actors;
    return Actors;
}

// The project's portal script: records every actor LoadNewLevel is raised with.
UClass* RecordingPortalClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_RecordingPortal", ABasePortal::StaticClass());
        B.Implement("LoadNewLevel", [](FScriptFrame&, AActor* OtherActor) { Entered().Add(OtherActor); });
        return B.Build();
    }();
    return Class;
}

// The default spot is 1000 units along X, well away from creatures spawned at the origin, so no
// overlap begins by itself.
ABasePortal* PlacePortal(FGameTestWorld& World, UClass* Class, const FVector& Location = FVector(1000, 0, 0))
{
    return Cast<ABasePortal>(World->SpawnActor(Class, &Location));
}
} // namespace

TEST(BasePortal, ADefaultPortalHasNoLevelAndATwoHundredUnitTriggerWithItsEffectOnIt)
{
    FGameTestWorld World;
    ABasePortal* Portal = PlacePortal(World, ABasePortal::StaticClass());
    ASSERT_NE(Portal->triggerBox, nullptr);
    ASSERT_NE(Portal->portalEffect, nullptr);
    EXPECT_TRUE(Portal->levelToLoad.IsNone());
    EXPECT_EQ(Portal->triggerSound, nullptr);
    EXPECT_EQ(Portal->GetRootComponent(), Portal->triggerBox);
    EXPECT_EQ(Portal->triggerBox->GetName(), FString("TriggerBox"));
    EXPECT_EQ(Portal->portalEffect->GetName(), FString("PortalEffect"));
    EXPECT_EQ(Portal->triggerBox->GetUnscaledBoxExtent(), FVector(100, 100, 100));
    EXPECT_EQ(Portal->portalEffect->GetAttachParent(), Portal->triggerBox);
    EXPECT_EQ(Portal->portalEffect->GetComponentLocation(), Portal->GetActorLocation()) << "the effect is snapped to the box";
    EXPECT_FALSE(Portal->IsActorTickEnabled());
    EXPECT_TRUE(Portal->OnActorBeginOverlap.IsBound()) << "the constructor binds LoadNewLevel";
}

TEST(BasePortal, EveryBeginningOfAnOverlapRaisesLoadNewLevelWithTheActor)
{
    FGameTestWorld World;
    Entered().Empty();
    ABasePortal* Portal = PlacePortal(World, RecordingPortalClass());
    ABaseCreature* Visitor = World.Spawn(TestCreatureClass(), FVector(0, 0, 0));
    // Waits 2000 units off to the side so that it takes no part until it is moved.
    ABaseCreature* Other = World.Spawn(TestCreatureClass(), FVector(0, 2000, 0));
    World.Step(1);
    EXPECT_TRUE(Entered().IsEmpty()) << "nothing overlaps yet";

    // The trigger reaches 100 units from its centre (plus the visitor's 55-unit capsule).
    Visitor->SetActorLocation(FVector(850, 0, 0));
    // At 850 the capsule's edge is at 905, just past the box face at 900, so the overlap begins
    // during the move itself and needs no world step.
    ASSERT_EQ(Entered().Num(), 1);
    EXPECT_EQ(Entered()[0], Visitor);
    World.Step(5);
    Visitor->SetActorLocation(FVector(950, 0, 0));
    EXPECT_EQ(Entered().Num(), 1) << "moving inside the volume is no new beginning";

    // Back at the origin the capsule reaches only to 55, so the overlap ends and the next move can
    // begin a new one.
    Visitor->SetActorLocation(FVector(0, 0, 0));
    Visitor->SetActorLocation(FVector(1000, 0, 0));
    // Y 60 is within the box's 100 units, so a second creature enters while the first is still
    // inside.
    Other->SetActorLocation(FVector(1000, 60, 0));
    ASSERT_EQ(Entered().Num(), 3) << "leaving and coming back begins again; any actor counts";
    EXPECT_EQ(Entered()[1], Visitor);
    EXPECT_EQ(Entered()[2], Other);
    EXPECT_TRUE(Portal->levelToLoad.IsNone());
}

TEST(BasePortal, WithoutAScriptAnOverlapDoesNothing)
{
    FGameTestWorld World;
    ABasePortal* Portal = PlacePortal(World, ABasePortal::StaticClass());
    ABaseCreature* Visitor = World.Spawn(TestCreatureClass(), FVector(0, 0, 0));
    FLogCapture Capture;
    Visitor->SetActorLocation(Portal->GetActorLocation());
    World.Step(2);
    // Proves that the overlap took place; otherwise the empty log below could simply mean that
    // nothing was touched.
    EXPECT_TRUE(Portal->IsOverlappingActor(Visitor));
    EXPECT_TRUE(Capture.GetLines().IsEmpty()) << "an unimplemented script-only event runs nothing and reports nothing";
}
