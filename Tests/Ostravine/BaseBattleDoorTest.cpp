/*
 * Checks a door whose blocking box and particle effect follow different clocks: raising and
 * removing it switch the collision at once, while the actor stays until its effect has finished.
 * Each test places a door in a small world, drives ActivateDoor and DeactivateDoor, and steps
 * frames to see what blocks, what plays and whether the actor still exists. Removal marks the
 * effect for auto-destruction, and the door goes once the effect is gone. Sixty frames make one
 * second, so the frame counts are chosen to fall clearly before or after the end of an effect.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Source/Ostravine/BaseBattleDoor.h"

#include <gtest/gtest.h>

namespace
{
// An effect asset of Duration seconds (0: loops until deactivated).
UParticleSystem* Effect(float Duration)
{
    // The transient package holds objects that belong to no saved asset, which suits an effect
    // made for one test.
    UParticleSystem* System = NewObject<UParticleSystem>(GetTransientPackage());
    System->Duration = Duration;
    return System;
}

// A door across the X axis at X = 300: a wall 100 units thick, 1000 wide and 400 high.
ABaseBattleDoor* PlaceDoor(FGameTestWorld& World, UParticleSystem* Template)
{
    const FVector Location(300, 0, 0);
    auto* Door = Cast<ABaseBattleDoor>(World->SpawnActor(ABaseBattleDoor::StaticClass(), &Location));
    Door->particle->SetTemplate(Template);
    // The extents are half sizes: the wall reaches from X = 250 to X = 350, and the walking tests
    // take their limits from these two faces.
    Door->box->SetBoxExtent(FVector(50, 500, 200));
    return Door;
}

// Walks a character from the origin towards +X for Frames frames; returns its final X.
float WalkTowardsTheDoor(FGameTestWorld& World, ACharacter* Walker, int32 Frames)
{
    for (int32 i = 0; i < Frames; ++i)
    {
        // Movement input is used up by the frame that follows it, so it has to be given again
        // before each step.
        Walker->AddMovementInput(FVector(1, 0, 0), 1.f);
        World.Step(1);
    }
    return Walker->GetActorLocation().X;
}
} // namespace

TEST(BaseBattleDoor, StartsLoweredWithItsEffectAtTheRoot)
{
    FGameTestWorld World;
    ABaseBattleDoor* Door = PlaceDoor(World, Effect(0.f));
    const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
    ASSERT_NE(Door->particle, nullptr);
    ASSERT_NE(Door->box, nullptr);
    EXPECT_EQ(Door->GetRootComponent(), Door->particle);
    EXPECT_EQ(Door->particle->GetName(), FString("Particle"));
    EXPECT_EQ(Door->box->GetName(), FString("Box"));
    EXPECT_EQ(Door->box->GetAttachParent(), Door->particle);
    EXPECT_FALSE(Door->particle->bAutoActivate);
    EXPECT_FALSE(Door->particle->IsPlaying());
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_TRUE(Door->IsActorTickEnabled());
    // One second without being raised: the door's own tick must not take an idle effect for a
    // finished one and remove the door.
    World.Step(60);
    EXPECT_TRUE(WeakDoor.IsValid()) << "a door that is never raised stays";
    EXPECT_FALSE(Door->particle->IsPlaying());
}

TEST(BaseBattleDoor, ARaisedDoorBlocksAtOnceAndARemovedOneStopsBlockingAtOnce)
{
    FGameTestWorld World;
    ABaseBattleDoor* Door = PlaceDoor(World, Effect(0.f));
    const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
    ACharacter* Walker = Cast<ACharacter>(World->SpawnActor(ACharacter::StaticClass()));
    Door->ActivateDoor();
    EXPECT_TRUE(Door->particle->IsPlaying());
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    // A second and a half is enough to reach the wall. The walker's centre stops short of the face
    // at 250 by the size of its own body, hence the range from 200 to 250.
    const float Blocked = WalkTowardsTheDoor(World, Walker, 90);
    EXPECT_LT(Blocked, 250.f) << "the raised door stops the walker in front of it";
    EXPECT_GT(Blocked, 200.f) << "at its face, not before";

    Door->DeactivateDoor();
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_TRUE(Door->particle->bAutoDestroy);
    // Ten frames are less than the fifteen of the fade, so the walker passes while the effect is
    // still there. After thirty more it is beyond the far face at 350.
    EXPECT_GT(WalkTowardsTheDoor(World, Walker, 10), Blocked + 10.f) << "the removed door lets the walker on at once";
    EXPECT_TRUE(WeakDoor.IsValid()) << "while its effect still fades";
    EXPECT_GT(WalkTowardsTheDoor(World, Walker, 30), 400.f) << "through the gap";
}

TEST(BaseBattleDoor, ARemovedDoorDestroysItselfOnceItsEffectHasFinished)
{
    struct FCase
    {
        const char* What;
        bool bRaise;
        int32 FramesAlive; // the door is still there after this many frames
        int32 FramesGone;  // and gone after this many
    };
    // The effect fades for a quarter of a second (15 frames); an effect that never played finishes at once.
    const FCase Cases[] = {
        {"a raised door waits for the fade", true, 12, 20},
        {"a door that was never raised", false, 0, 4},
    };
    for (const FCase& C : Cases)
    {
        FGameTestWorld World;
        ABaseBattleDoor* Door = PlaceDoor(World, Effect(0.f));
        const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
        if (C.bRaise) Door->ActivateDoor();
        World.Step(5);
        Door->DeactivateDoor();
        World.Step(C.FramesAlive);
        EXPECT_TRUE(WeakDoor.IsValid()) << C.What;
        World.Step(C.FramesGone - C.FramesAlive);
        EXPECT_FALSE(WeakDoor.IsValid()) << C.What;
    }
}

TEST(BaseBattleDoor, RaisingARaisedDoorKeepsTheRunningEffect)
{
    FGameTestWorld World;
    ABaseBattleDoor* Door = PlaceDoor(World, Effect(1.f));
    const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
    Door->ActivateDoor();
    // Forty of the effect's sixty frames have passed. Thirty more end it at frame 60 if it went on
    // running, whereas a restart at frame 40 would keep it playing until frame 100.
    World.Step(40);
    Door->ActivateDoor();
    EXPECT_TRUE(Door->particle->IsPlaying());
    World.Step(30);
    EXPECT_FALSE(Door->particle->IsPlaying()) << "the one-second effect was not restarted by the second raise";
    EXPECT_TRUE(WeakDoor.IsValid()) << "an effect that ends by itself does not remove the door";
}

TEST(BaseBattleDoor, RaisingAgainAfterRemovalStillEndsWithTheEffect)
{
    FGameTestWorld World;
    ABaseBattleDoor* Door = PlaceDoor(World, Effect(0.5f));
    const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
    Door->ActivateDoor();
    Door->DeactivateDoor();
    // Raising brings the collision back but does not undo the auto-destroy set by the removal. The
    // half-second effect lasts 30 frames, so the door is alive after 20 and gone after 50.
    Door->ActivateDoor();
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    World.Step(20);
    EXPECT_TRUE(WeakDoor.IsValid());
    World.Step(30);
    EXPECT_FALSE(WeakDoor.IsValid()) << "the effect kept its auto-destroy, so the door went when it finished";
}

TEST(BaseBattleDoor, ADoorWithoutItsEffectReferenceDestroysItselfNextFrame)
{
    FGameTestWorld World;
    ABaseBattleDoor* Door = PlaceDoor(World, Effect(0.f));
    const TWeakObjectPtr<ABaseBattleDoor> WeakDoor(Door);
    // With no effect left to wait for, the door takes it as finished on its next tick.
    // ActivateDoor must cope with the null reference and still switch the box on.
    Door->particle = nullptr;
    Door->ActivateDoor();
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics) << "the box still rises";
    World.Step(1);
    EXPECT_FALSE(WeakDoor.IsValid());
}
