/*
 * Checks that a spawned sphere trigger overlaps a visitor that comes within reach without blocking
 * it, and that each kind of trigger carries its own shape, read from the class default objects
 * with no world or spawn.
 */
#include "Platform/Framework/Collision/TriggerBase.h"

#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

TEST(TriggerBase, TriggersOverlapWhatEntersThemAndNeverBlock)
{
    FTestWorld World;
    FActorSpawnParameters Params;
    Params.Name = "Gate";
    auto* Gate = World->SpawnActor<ATriggerSphere>(ATriggerSphere::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params);
    ASSERT_NE(Gate, nullptr);
    auto* Shape = Cast<USphereComponent>(Gate->GetCollisionComponent());
    ASSERT_NE(Shape, nullptr);
    // With the shape as the root, the actor's location is the centre of the volume, which the
    // distances below rely on.
    EXPECT_EQ(Gate->GetRootComponent(), Shape);
    EXPECT_EQ(Shape->GetFName(), FName("CollisionComp"));
    EXPECT_FLOAT_EQ(Shape->GetUnscaledSphereRadius(), 40.f);
    EXPECT_FALSE(Shape->IsBlocking()) << "a trigger does not stop moving characters";

    AFrameworkTestActor* Visitor = World.Spawn(FVector(500, 0, 0), "Visitor");
    EXPECT_FALSE(Gate->IsOverlappingActor(Visitor));
    Visitor->SetActorLocation(FVector(60, 0, 0));
    EXPECT_TRUE(Gate->IsOverlappingActor(Visitor)) << "40 + 50 reaches 60";
}

TEST(TriggerBase, EachTriggerHasItsShapeAndTheBaseCannotBePlaced)
{
    EXPECT_TRUE(ATriggerBase::StaticClass()->HasAnyClassFlags(EClassFlags::Abstract));
    // Cast gives null for another type, so each of these checks both that the component exists and
    // that it is the right shape.
    EXPECT_TRUE(Cast<UBoxComponent>(ATriggerBox::StaticClass()->GetDefaultObject<ATriggerBox>()->GetCollisionComponent()));
    EXPECT_TRUE(Cast<USphereComponent>(ATriggerSphere::StaticClass()->GetDefaultObject<ATriggerSphere>()->GetCollisionComponent()));
    auto* Capsule = Cast<UCapsuleComponent>(ATriggerCapsule::StaticClass()->GetDefaultObject<ATriggerCapsule>()->GetCollisionComponent());
    ASSERT_NE(Capsule, nullptr);
    EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleRadius(), 40.f);
    // The half height includes the round caps, so the straight part reaches 80 - 40 = 40 each way.
    EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 80.f);
}
