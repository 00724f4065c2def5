/*
 * Checks how components are placed under their parents, how attachment, absolute axes, scale and
 * removal of the root behave, and that a move reaches the overlaps of a whole hierarchy. The
 * earlier tests compare with worked positions within a small tolerance. The later ones compare bit
 * for bit: ComposedWorld works a world transform out again from the relative fields and the
 * parent, and ExpectComposed holds it against the stored one after each change. The last test does
 * the same for kept collision shapes, where each check also leaves behind the shape that the next
 * change must make stale.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

TEST(Components, ChildrenFollowTheirParentAndAbsoluteRotationStays)
{
    FTestWorld World;
    ATwoShapeActor* A = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(100, 0, 0), FRotator::ZeroRotator);
    A->Box->SetRelativeLocation(FVector(10, 0, 0));
    EXPECT_TRUE(A->Box->GetComponentLocation().Equals(FVector(110, 0, 0)));
    // The turn swings the box's offset from (10, 0) to (0, 10) about the parent at X 100, giving
    // (100, 10, 0).
    A->SetActorRotation(FRotator(0, 90, 0));
    EXPECT_TRUE(A->Box->GetComponentLocation().Equals(FVector(100, 10, 0), 1e-3f));
    EXPECT_TRUE(A->GetActorForwardVector().Equals(FVector(0, 1, 0), 1e-4f));
    // Switching the flag on has to keep the rotation the box has in the world at that moment. That
    // is why 90 is expected after the parent turns on to 180.
    A->Box->SetUsingAbsoluteRotation(true);
    A->SetActorRotation(FRotator(0, 180, 0));
    EXPECT_NEAR(A->Box->GetComponentRotation().Yaw, 90.f, 1e-3f) << "absolute rotation ignores the parent's";
    A->SetActorScale3D(FVector(2, 2, 2));
    EXPECT_NEAR(A->Sphere->GetScaledSphereRadius(), 100.f, 1e-3f);
    // The smallest of 3, 1 and 2 is 1, so the radius is 50 again; an average or the largest axis
    // would give more.
    A->SetActorScale3D(FVector(3, 1, 2));
    EXPECT_NEAR(A->Sphere->GetScaledSphereRadius(), 50.f, 1e-3f) << "a sphere scales by its smallest axis";
}

TEST(Components, AttachingActorsFollowsTheSnapRules)
{
    FTestWorld World;
    AFrameworkTestActor* Parent = World.Spawn(FVector(1000, 0, 0), "Parent");
    Parent->SetActorRotation(FRotator(0, 90, 0));
    AFrameworkTestActor* Kept = World.Spawn(FVector(10, 20, 0), "Kept");
    // The parent's yaw of 90 turns the offset (10, 20) into (-20, 10), and adding its location of
    // 1000 gives (980, 10, 0).
    Kept->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::KeepRelativeOffset);
    EXPECT_TRUE(Kept->GetActorLocation().Equals(FVector(980, 10, 0), 1e-3f)) << "the old world location becomes the relative offset";
    AFrameworkTestActor* World2 = World.Spawn(FVector(10, 20, 0), "World");
    World2->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::KeepWorldPosition);
    EXPECT_TRUE(World2->GetActorLocation().Equals(FVector(10, 20, 0), 1e-3f));
    AFrameworkTestActor* Snapped = World.Spawn(FVector(10, 20, 0), "Snapped");
    // Gives the scale check below something to prove: snapping with scale must replace this 2 by
    // the parent's 1.
    Snapped->SetActorScale3D(FVector(2, 2, 2));
    Snapped->AttachRootComponentToActor(Parent, NAME_None, EAttachLocation::SnapToTargetIncludingScale);
    EXPECT_TRUE(Snapped->GetActorLocation().Equals(FVector(1000, 0, 0), 1e-3f));
    EXPECT_TRUE(Snapped->GetActorScale3D().Equals(FVector(1, 1, 1), 1e-4f));
    EXPECT_EQ(Snapped->GetAttachParentActor(), Parent);

    // Shows that the link is live, and puts the child at a place it holds only through its parent.
    // The check after Destroy can then pass only if detaching turned that place into the child's
    // own location.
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
    // The box was placed relative to this sphere, with no offset of its own. On becoming the root
    // it must take over its world location, or it would drop to the origin.
    A->Sphere->DestroyComponent();
    EXPECT_EQ(A->GetRootComponent(), Box) << "the remaining component becomes the root";
    EXPECT_TRUE(Box->GetComponentLocation().Equals(FVector(100, 0, 0), 1e-3f));
    EXPECT_EQ(A->FindComponentByClass<USphereComponent>(), nullptr);
    EXPECT_TRUE(Other->IsOverlappingActor(A)) << "the box still overlaps";
    Box->DestroyComponent();
    EXPECT_EQ(A->GetRootComponent(), nullptr);
    EXPECT_FALSE(Other->IsOverlappingActor(A));
    // With no root there is no transform to read, and the actor reports the origin.
    EXPECT_EQ(A->GetActorLocation(), FVector::ZeroVector);
    // The local Box is not read after this step: the collector clears reflected members such as
    // A->Sphere, but knows nothing of a plain local pointer.
    World.Step(1);
    EXPECT_EQ(A->Sphere, nullptr) << "the collector nulls the reflected reference";
}

namespace
{
// Compares bits, with no tolerance: even 0 and -0 differ here, though == calls them equal. A
// stored value therefore passes only if it was rounded just as the expected one.
bool SameBits(const FQuat& A, const FQuat& B) { return std::memcmp(&A, &B, sizeof(FQuat)) == 0; }
bool SameBits(const FVector& A, const FVector& B) { return std::memcmp(&A, &B, sizeof(FVector)) == 0; }
bool SameBits(const FRotator& A, const FRotator& B) { return std::memcmp(&A, &B, sizeof(FRotator)) == 0; }

// The world transform of C as the plain composition gives it: the relative transform times the
// parent's (the absolute axes taken as they are), the rotation normalised.
FTransform ComposedWorld(const USceneComponent* C)
{
    // Without a parent this is already the world transform, and only the normalisation at the end
    // still applies.
    FTransform World = C->GetRelativeTransform();
    if (const USceneComponent* Parent = C->GetAttachParent())
    {
        // The child's transform comes first in the product, then the parent's; swapping them gives
        // another result. The parent is asked for its own stored transform, not composed again up
        // the chain, so a wrong parent would spoil the expectation too. Callers therefore list the
        // ancestors along with the component.
        const FTransform Combined = C->GetRelativeTransform() * Parent->GetSocketTransform(C->GetAttachSocketName());
        // Each axis is chosen by itself, so a component can ignore its parent's location and still
        // take its scale.
        World.Translation = C->bAbsoluteLocation ? C->RelativeLocation : Combined.Translation;
        World.Rotation = C->bAbsoluteRotation ? C->RelativeRotation.Quaternion() : Combined.Rotation;
        World.Scale3D = C->bAbsoluteScale ? C->RelativeScale3D : Combined.Scale3D;
    }
    // Rounding can leave a product slightly off unit length, so the bits match only if both sides
    // are normalised.
    World.Rotation.Normalize();
    return World;
}

void ExpectComposed(const TArray<USceneComponent*>& Components, const char* Step)
{
    for (const USceneComponent* C : Components)
    {
        const FTransform Expected = ComposedWorld(C);
        const FTransform& Actual = C->GetComponentTransform();
        EXPECT_TRUE(SameBits(Actual.Rotation, Expected.Rotation)) << Step << ": rotation of " << *C->GetName();
        EXPECT_TRUE(SameBits(Actual.Translation, Expected.Translation)) << Step << ": location of " << *C->GetName();
        EXPECT_TRUE(SameBits(Actual.Scale3D, Expected.Scale3D)) << Step << ": scale of " << *C->GetName();
        // The angles are read at every step and held against a fresh conversion, so angles kept
        // from an earlier read would show up after the next turn.
        EXPECT_TRUE(SameBits(C->GetComponentRotation(), Actual.Rotation.Rotator())) << Step << ": angles of " << *C->GetName();
    }
}
} // namespace

TEST(Components, WorldTransformsStayTheExactCompositionThroughMovesTurnsAndDirectWrites)
{
    FTestWorld World;
    ATwoShapeActor* A = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(100, 0, 0), FRotator::ZeroRotator);
    USceneComponent* Arm = NewObject<USceneComponent>(A, "Arm");
    Arm->RegisterComponent();
    // Makes a chain of three: sphere, box, arm. The uneven scale in the middle and the turns about
    // all axes below mean that a skipped level or a swapped product changes the result.
    Arm->AttachToComponent(A->Box, FAttachmentTransformRules::KeepRelativeTransform);
    A->Box->SetRelativeLocationAndRotation(FVector(10.5f, -3.25f, 7.f), FRotator(5.f, 33.f, -12.f));
    A->Box->SetRelativeScale3D(FVector(1.5f, 0.75f, 2.f));
    Arm->SetRelativeLocationAndRotation(FVector(-4.f, 9.f, 1.125f), FRotator(-20.f, 71.f, 3.f));
    const TArray<USceneComponent*> All{A->Sphere, A->Box, Arm};
    ExpectComposed(All, "attached");

    // Reading the angles, then moving without turning, then turning: each read sees the current rotation.
    A->SetActorLocationAndRotation(FVector(130.25f, -7.5f, 2.f), FRotator(0.f, 47.5f, 0.f));
    ExpectComposed(All, "first turn");
    A->SetActorLocationAndRotation(FVector(131.f, -6.f, 2.f), FRotator(0.f, 47.5f, 0.f));
    ExpectComposed(All, "moved without turning");
    A->SetActorLocationAndRotation(FVector(131.f, -6.f, 2.f), FRotator(10.f, -93.25f, 4.f));
    ExpectComposed(All, "turned in place");
    A->SetActorScale3D(FVector(2.f, 3.f, 0.5f));
    ExpectComposed(All, "scaled");

    // Fields written directly take effect at the next update.
    A->Box->RelativeRotation = FRotator(1.f, 2.f, 3.f);
    A->Box->RelativeLocation = FVector(8.f, 8.f, 8.f);
    // Until this call the stored transform still answers to the old fields. Only the box is
    // updated, yet the arm below it is checked as well, so the update has to pass down to
    // children.
    A->Box->UpdateComponentToWorld();
    ExpectComposed(All, "direct write");

    // Absolute axes, set and cleared.
    Arm->SetAbsolute(true, true, false);
    // The arm's location and rotation are absolute but its scale is not, so this turn must leave
    // the first two alone while the scale still comes from the parent.
    A->SetActorLocationAndRotation(FVector(-50.f, 20.f, 0.f), FRotator(0.f, 12.f, 0.f));
    ExpectComposed(All, "absolute");
    Arm->SetWorldRotation(FRotator(0.f, -140.f, 0.f));
    ExpectComposed(All, "absolute turned");
    // Going through a quaternion and back could change the last bits, so the angles have to be
    // stored as given.
    EXPECT_TRUE(SameBits(Arm->RelativeRotation, FRotator(0.f, -140.f, 0.f))) << "an absolute rotation keeps the angles given";
    Arm->SetAbsolute(false, false, false);
    A->SetActorLocationAndRotation(FVector(-51.f, 20.f, 0.f), FRotator(0.f, 12.f, 0.f));
    ExpectComposed(All, "relative again");
    Arm->SetWorldLocationAndRotation(FVector(3.f, 4.f, 5.f), FRotator(15.f, 25.f, 35.f));
    ExpectComposed(All, "child placed in the world");
    // Placing a child in the world means undoing its parent's transform to get the relative one,
    // and that rounds, hence the tolerance. The composition check above can stay exact because it
    // starts from the relative values that were stored.
    EXPECT_TRUE(Arm->GetComponentLocation().Equals(FVector(3.f, 4.f, 5.f), 1e-3f));
    EXPECT_TRUE(Arm->GetComponentRotation().Equals(FRotator(15.f, 25.f, 35.f), 1e-3f));
}

TEST(Components, AMoveReachesEveryDescendantOfAWideHierarchy)
{
    // More children than fit the short lists kept on the call stack.
    FTestWorld World;
    AFrameworkTestActor* Parent = World.Spawn(FVector(0, 0, 0), "Parent");
    AFrameworkTestActor* Watcher = World.Spawn(FVector(10000, 0, 0), "Watcher");
    TArray<USphereComponent*> Children;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        USphereComponent* Child = NewObject<USphereComponent>(Parent, FName(*FString::Printf("Child%d", Index)));
        Child->SetSphereRadius(5.f);
        Child->RegisterComponent();
        // Even indexes hang on the root sphere and odd ones on the child just before, which makes
        // 20 direct children with one child each. The move has to spread both in breadth and in
        // depth.
        Child->AttachToComponent(Index % 2 == 0 || Children.IsEmpty() ? Parent->Sphere : Children.Last(),
                                 FAttachmentTransformRules::KeepRelativeTransform);
        // Heights add up within a pair: child 39 is 20.5 above child 38, itself at 20, so it
        // stands 40.5 above the root. That is still inside the watcher's radius of 50, so all the
        // children should overlap it after the move.
        Child->SetRelativeLocation(FVector(0.f, 0.f, 1.f + 0.5f * static_cast<float>(Index)));
        Children.Add(Child);
    }
    Parent->SetActorLocation(FVector(10000, 0, 0));
    // The root sphere alone would satisfy this; the loop below is what shows that each child was
    // updated.
    EXPECT_TRUE(Watcher->IsOverlappingActor(Parent));
    for (USphereComponent* Child : Children)
    {
        EXPECT_TRUE(SameBits(Child->GetComponentTransform().Translation, ComposedWorld(Child).Translation)) << *Child->GetName();
        EXPECT_TRUE(Child->IsOverlappingActor(Watcher)) << *Child->GetName() << " had its overlaps updated";
    }
}

TEST(Components, APlacedShapeKeptAcrossMovesIsTheShapePlacedAfresh)
{
    FTestWorld World;
    ATwoShapeActor* A = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(100, 0, 0), FRotator(0.f, 30.f, 0.f));
    // A failed ASSERT in here leaves only the lambda, and the test goes on with its next step.
    auto ExpectFresh = [](const UPrimitiveComponent* C, const char* Step) {
        // The shape as the cache tells it (before the placement is asked for, so from what was
        // kept at the step before), and as the component makes it.
        FCollisionShape KeptShape, Shape;
        ASSERT_TRUE(C->GetCollisionShapeKept(KeptShape)) << Step;
        ASSERT_TRUE(C->GetCollisionShape(Shape));
        EXPECT_EQ(KeptShape.Kind, Shape.Kind) << Step;
        // Takes in five floats in a row starting at Radius, so it depends on the member order of
        // FCollisionShape. A field added or moved there changes what is compared.
        EXPECT_EQ(std::memcmp(&KeptShape.Radius, &Shape.Radius, 5 * sizeof(float)), 0) << Step;
        const Collision::FPlacedShape* Kept = nullptr;
        ASSERT_TRUE(C->GetPlacedShape(Kept)) << Step;
        // Built from the component's present shape, location and rotation with nothing kept, so a
        // difference below means the kept one missed a change.
        const Collision::FPlacedShape Fresh(Shape, C->GetComponentLocation(), C->GetComponentQuat());
        EXPECT_EQ(Kept->Shape.Kind, Fresh.Shape.Kind) << Step;
        EXPECT_EQ(std::bit_cast<uint32>(Kept->Shape.Radius), std::bit_cast<uint32>(Fresh.Shape.Radius)) << Step;
        EXPECT_TRUE(SameBits(Kept->Shape.BoxHalfExtent, Fresh.Shape.BoxHalfExtent)) << Step;
        EXPECT_TRUE(SameBits(Kept->Location, Fresh.Location)) << Step;
        EXPECT_TRUE(SameBits(Kept->Rotation, Fresh.Rotation)) << Step;
        EXPECT_TRUE(SameBits(Kept->BoundsHalf, Fresh.BoundsHalf)) << Step;
        EXPECT_TRUE(SameBits(Kept->CoreOffset, Fresh.CoreOffset)) << Step;
        EXPECT_TRUE(SameBits(Kept->CoreA, Fresh.CoreA)) << Step;
        EXPECT_TRUE(SameBits(Kept->CoreB, Fresh.CoreB)) << Step;
    };
    ExpectFresh(A->Box, "spawned");
    // The actor was spawned at a yaw of 30, so the box is not in line with the axes, and bounds
    // kept from before the move must still be those of a turned box.
    A->SetActorLocation(FVector(117.375f, -3.5f, 9.f));
    ExpectFresh(A->Box, "moved without turning");
    ExpectFresh(A->Sphere, "moved without turning");
    A->SetActorRotation(FRotator(5.f, -61.f, 2.f));
    ExpectFresh(A->Box, "turned");
    A->Box->SetBoxExtent(FVector(12.f, 30.f, 7.5f));
    ExpectFresh(A->Box, "resized");
    A->SetActorLocation(FVector(-40.f, 2.25f, 0.f));
    ExpectFresh(A->Box, "resized and moved");
    // Sizes written straight into the component, without the setters, and scales: the kept shape
    // must follow each of them too.
    ExpectFresh(A->Sphere, "asked again unchanged");
    // No setter runs, so the shape kept by the check just above can be found stale only by looking
    // at the size fields when it is asked for.
    A->Sphere->SphereRadius = 13.25f;
    ExpectFresh(A->Sphere, "radius written directly");
    // A single axis changes, so looking at X or Y alone would miss it.
    A->Box->BoxExtent.Z = 2.f;
    ExpectFresh(A->Box, "extent written directly");
    // The sphere has to shrink to 13.25 x 0.5 = 6.625, by its smallest axis, although its radius
    // field stays the same.
    A->SetActorScale3D(FVector(1.f, 2.f, 0.5f));
    ExpectFresh(A->Box, "scaled");
    ExpectFresh(A->Sphere, "scaled");
    UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>(A, FName("Capsule"));
    Capsule->RegisterComponent();
    Capsule->AttachToComponent(A->Sphere, FAttachmentTransformRules::KeepRelativeTransform);
    ExpectFresh(Capsule, "capsule attached");
    // Half height and radius are written one at a time with a check after each, so neither change
    // can hide behind the other.
    Capsule->CapsuleHalfHeight = 60.f;
    ExpectFresh(Capsule, "half height written directly");
    Capsule->CapsuleRadius = 25.f;
    ExpectFresh(Capsule, "radius written directly");
    A->SetActorRotation(FRotator(0.f, 75.f, 0.f));
    ExpectFresh(Capsule, "turned about Z");
    // A negative axis asks only that the kept and the fresh shape agree; no size is stated for it.
    A->SetActorScale3D(FVector(-3.f, 2.f, 2.f));
    ExpectFresh(Capsule, "mirrored and scaled");
}
