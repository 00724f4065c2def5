#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

TEST(Components, ChildrenFollowTheirParentAndAbsoluteRotationStays)
{
    FTestWorld World;
    ATwoShapeActor* A = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(100, 0, 0), FRotator::ZeroRotator);
    A->Box->SetRelativeLocation(FVector(10, 0, 0));
    EXPECT_TRUE(A->Box->GetComponentLocation().Equals(FVector(110, 0, 0)));
    A->SetActorRotation(FRotator(0, 90, 0));
    EXPECT_TRUE(A->Box->GetComponentLocation().Equals(FVector(100, 10, 0), 1e-3f));
    EXPECT_TRUE(A->GetActorForwardVector().Equals(FVector(0, 1, 0), 1e-4f));
    A->Box->SetUsingAbsoluteRotation(true);
    A->SetActorRotation(FRotator(0, 180, 0));
    EXPECT_NEAR(A->Box->GetComponentRotation().Yaw, 90.f, 1e-3f) << "absolute rotation ignores the parent's";
    A->SetActorScale3D(FVector(2, 2, 2));
    EXPECT_NEAR(A->Sphere->GetScaledSphereRadius(), 100.f, 1e-3f);
    A->SetActorScale3D(FVector(3, 1, 2));
    EXPECT_NEAR(A->Sphere->GetScaledSphereRadius(), 50.f, 1e-3f) << "a sphere scales by its smallest axis";
}

TEST(Components, AttachingActorsFollowsTheSnapRules)
{
    FTestWorld World;
    AFrameworkTestActor* Parent = World.Spawn(FVector(1000, 0, 0), "Parent");
    Parent->SetActorRotation(FRotator(0, 90, 0));
    AFrameworkTestActor* Kept = World.Spawn(FVector(10, 20, 0), "Kept");
    Kept->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::KeepRelativeOffset);
    EXPECT_TRUE(Kept->GetActorLocation().Equals(FVector(980, 10, 0), 1e-3f)) << "the old world location becomes the relative offset";
    AFrameworkTestActor* World2 = World.Spawn(FVector(10, 20, 0), "World");
    World2->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::KeepWorldPosition);
    EXPECT_TRUE(World2->GetActorLocation().Equals(FVector(10, 20, 0), 1e-3f));
    AFrameworkTestActor* Snapped = World.Spawn(FVector(10, 20, 0), "Snapped");
    Snapped->SetActorScale3D(FVector(2, 2, 2));
    Snapped->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::SnapToTargetIncludingScale);
    EXPECT_TRUE(Snapped->GetActorLocation().Equals(FVector(1000, 0, 0), 1e-3f));
    EXPECT_TRUE(Snapped->GetActorScale3D().Equals(FVector(1, 1, 1), 1e-4f));
    EXPECT_EQ(Snapped->GetAttachParentActor(), Parent);

    Parent->SetActorLocation(FVector(2000, 0, 0));
    EXPECT_TRUE(Snapped->GetActorLocation().Equals(FVector(2000, 0, 0), 1e-3f));
    // The parent's destruction detaches its children where they are.
    Parent->Destroy();
    EXPECT_TRUE(IsValid(Snapped));
    EXPECT_EQ(Snapped->GetAttachParentActor(), nullptr);
    EXPECT_TRUE(Snapped->GetActorLocation().Equals(FVector(2000, 0, 0), 1e-3f));
    World.Step(1);
}

TEST(Components, DestroyComponentWorksOnTheRoot)
{
    FTestWorld World;
    ATwoShapeActor* A = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(100, 0, 0), FRotator::ZeroRotator);
    AFrameworkTestActor* Other = World.Spawn(FVector(100, 0, 0), "Other");
    ASSERT_TRUE(Other->IsOverlappingActor(A));
    UBoxComponent* Box = A->Box;
    A->Sphere->DestroyComponent();
    EXPECT_EQ(A->GetRootComponent(), Box) << "the remaining component becomes the root";
    EXPECT_TRUE(Box->GetComponentLocation().Equals(FVector(100, 0, 0), 1e-3f));
    EXPECT_EQ(A->FindComponentByClass<USphereComponent>(), nullptr);
    EXPECT_TRUE(Other->IsOverlappingActor(A)) << "the box still overlaps";
    Box->DestroyComponent();
    EXPECT_EQ(A->GetRootComponent(), nullptr);
    EXPECT_FALSE(Other->IsOverlappingActor(A));
    EXPECT_EQ(A->GetActorLocation(), FVector::ZeroVector);
    World.Step(1);
    EXPECT_EQ(A->Sphere, nullptr) << "the collector nulls the reflected reference";
}
