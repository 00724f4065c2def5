/*
 * Checks two shortcuts in the collision code against the full calculation they stand in for.
 * FUprightPair reduces the overlap of two upright round shapes to a test on the mover's X and Y;
 * thousands of places, many close to touching, must give the same answer as ShapesOverlap, and
 * pairs it does not fit must be refused. FPlacedShape and BoundsHalfSize must turn a capsule's
 * core exactly as the rotation would, down to the bits. Random places and turns come from fixed
 * seeds, so runs repeat.
 */
#include "Platform/Framework/Collision/Collision.h"
#include "Platform/Core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// A mover and another shape with their turns and places. The pair is made with the mover at
// MoverAt, and its Z is kept for the places tested afterwards.
struct FUprightCase
{
    const char* Name;
    FCollisionShape Mover;
    FRotator MoverRotation;
    FVector MoverAt;
    FCollisionShape Other;
    FRotator OtherRotation;
    FVector OtherAt;
    bool bUpright; // whether the short form applies
};

// Moves Mover across (its Z kept) to places round Other, spread over the touching distance and
// packed tight about it, and checks the short form against the shape test at every one.
void ExpectUprightPairMatchesShapeTest(const FUprightCase& C)
{
    Collision::FPlacedShape Mover(C.Mover, C.MoverAt, C.MoverRotation.Quaternion());
    const Collision::FPlacedShape Other(C.Other, C.OtherAt, C.OtherRotation.Quaternion());
    Collision::FUprightPair Pair;
    // The mover is asked about first, and the pair is made only if it is upright and round; the
    // other shape is left for MakeUprightPair to judge.
    const bool bMade = Collision::IsUprightRound(Mover) && Collision::MakeUprightPair(Mover, Other, Pair);
    ASSERT_EQ(bMade, C.bUpright) << C.Name;
    if (!bMade) return;

    // The distance across at which the shapes touch when their cores share a height: 68 for two
    // walkers. Box cases have returned by now, so both radii are meaningful.
    const float Reach = C.Mover.Radius + C.Other.Radius;
    FRandomStream Stream(17);
    int32 Overlapping = 0, Apart = 0;
    // The index picks the band. With a reach of 68, even i spreads over 0 to 136, i % 4 == 1 stays
    // within 67 to 69, and i % 4 == 3 within 67.999 to 68.001.
    for (int32 i = 0; i < 4000; ++i)
    {
        const float Angle = Stream.FRandRange(0.f, 2.f * PI);
        // Half the places within a unit of the touching distance, where rounding decides.
        const float Distance = i % 2 == 0 ? Stream.FRandRange(0.f, 2.f * Reach) : Reach + Stream.FRandRange(-1.f, 1.f) * (i % 4 == 1 ? 1.f : 1e-3f);
        const float X = C.OtherAt.X + Distance * std::cos(Angle), Y = C.OtherAt.Y + Distance * std::sin(Angle);
        // ShapesOverlap reads the place from the mover, so it must be moved first; the pair takes
        // the coordinates directly and is never rebuilt, as Z does not change.
        Mover.MoveTo(FVector(X, Y, C.MoverAt.Z));
        const bool bExact = Collision::ShapesOverlap(Mover, Other);
        // Stops at the first difference, which names the place, instead of reporting thousands of
        // them.
        ASSERT_EQ(Pair.Overlaps(X, Y), bExact) << C.Name << ": mover at (" << X << ", " << Y << ")";
        ++(bExact ? Overlapping : Apart);
    }
    EXPECT_GT(Overlapping, 100) << C.Name << ": the places must cover both answers";
    EXPECT_GT(Apart, 100) << C.Name << ": the places must cover both answers";
}
} // namespace

TEST(Collision, TheUprightShortFormGivesTheShapeTestsAnswerForRoundPairs)
{
    using S = FCollisionShape;
    const FRotator Level = FRotator::ZeroRotator;
    // Some cases are chosen for their numbers. On the ledge the cores are 142 - 108 = 34 apart in
    // height, so contact comes at about 58.9 across, not 68. The capsule with half height 10 and
    // radius 30 has no core length left. At x = 3.0e6 floats are 0.25 apart, so close places
    // collapse onto each other. The last blocker is upright and round, and is refused for its
    // distance alone.
    const FUprightCase Cases[] = {
        {"two walkers of one kind", S::MakeCapsule(34.f, 88.f), FRotator(0.f, 37.f, 0.f), FVector(3.f, 4.f, 88.f), S::MakeCapsule(34.f, 88.f),
         FRotator(0.f, -120.f, 0.f), FVector(50.f, -20.f, 88.f), true},
        {"a tall one and a short one", S::MakeCapsule(40.f, 150.f), Level, FVector(0.f, 0.f, 150.f), S::MakeCapsule(20.f, 30.f), Level,
         FVector(10.f, 10.f, 30.f), true},
        {"one standing on a ledge above", S::MakeCapsule(34.f, 88.f), Level, FVector(0.f, 0.f, 88.f), S::MakeCapsule(34.f, 88.f), Level,
         FVector(20.f, 0.f, 230.f), true},
        {"a sphere", S::MakeCapsule(34.f, 88.f), Level, FVector(0.f, 0.f, 88.f), S::MakeSphere(25.f), Level, FVector(-30.f, 5.f, 140.f), true},
        {"a sphere moving past a capsule", S::MakeSphere(10.f), Level, FVector(0.f, 0.f, 50.f), S::MakeCapsule(34.f, 88.f), FRotator(0.f, 90.f, 0.f),
         FVector(15.f, 0.f, 88.f), true},
        {"a capsule as round as it is tall", S::MakeCapsule(30.f, 30.f), Level, FVector(0.f, 0.f, 30.f), S::MakeCapsule(30.f, 10.f), Level,
         FVector(5.f, 5.f, 30.f), true},
        {"far from the origin", S::MakeCapsule(34.f, 88.f), Level, FVector(3.0e6f, -2.0e6f, 88.f), S::MakeCapsule(34.f, 88.f), Level,
         FVector(3.0e6f + 40.f, -2.0e6f, 88.f), true},
        {"a tilted blocker", S::MakeCapsule(34.f, 88.f), Level, FVector(0.f, 0.f, 88.f), S::MakeCapsule(34.f, 88.f), FRotator(30.f, 0.f, 0.f),
         FVector(40.f, 0.f, 88.f), false},
        {"a box blocker", S::MakeCapsule(34.f, 88.f), Level, FVector(0.f, 0.f, 88.f), S::MakeBox(FVector(50.f)), Level, FVector(40.f, 0.f, 88.f),
         false},
        {"a tilted mover", S::MakeCapsule(34.f, 88.f), FRotator(0.f, 0.f, 20.f), FVector(0.f, 0.f, 88.f), S::MakeCapsule(34.f, 88.f), Level,
         FVector(40.f, 0.f, 88.f), false},
        {"a box mover", S::MakeBox(FVector(30.f)), Level, FVector(0.f, 0.f, 88.f), S::MakeCapsule(34.f, 88.f), Level, FVector(40.f, 0.f, 88.f),
         false},
        {"a blocker beyond the reach", S::MakeCapsule(34.f, 88.f), Level, FVector(0.f, 0.f, 88.f), S::MakeCapsule(34.f, 88.f), Level,
         FVector(2.0e8f, 0.f, 88.f), false},
    };
    // A failed assertion leaves just the helper, so the remaining cases still run.
    for (const FUprightCase& C : Cases) ExpectUprightPairMatchesShapeTest(C);
}

TEST(Collision, TheUprightShortFormCountsTouchingAsOverlapping)
{
    const Collision::FPlacedShape Other(FCollisionShape::MakeCapsule(34.f, 88.f), FVector(100.f, 0.f, 88.f), FQuat::Identity);
    Collision::FPlacedShape Mover(FCollisionShape::MakeCapsule(34.f, 88.f), FVector(0.f, 0.f, 88.f), FQuat::Identity);
    Collision::FUprightPair Pair;
    ASSERT_TRUE(Collision::MakeUprightPair(Mover, Other, Pair));
    // A float step below 32 is about 2e-6, less than the spacing of floats near 68, so the
    // difference from 100 may round back to 68. The neighbours are therefore checked for agreement
    // with the shape test and not against a fixed answer.
    for (const float X : {32.f, std::nextafter(32.f, 0.f), std::nextafter(32.f, 100.f)})
    {
        Mover.MoveTo(FVector(X, 0.f, 88.f));
        EXPECT_EQ(Pair.Overlaps(X, 0.f), Collision::ShapesOverlap(Mover, Other)) << "mover at x = " << X;
    }
    EXPECT_TRUE(Pair.Overlaps(32.f, 0.f)) << "68 apart: the radii (34 each) just touch";
    // A hundredth of a unit further off, 68.01 apart, is well beyond rounding and must count as
    // clear.
    EXPECT_FALSE(Pair.Overlaps(31.99f, 0.f));
}

TEST(Collision, ShapesWithNonFiniteCoordinatesHaveNoUprightForm)
{
    const float Values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (const float V : Values)
    {
        const Collision::FPlacedShape Mover(FCollisionShape::MakeCapsule(34.f, 88.f), FVector(0.f, 0.f, 88.f), FQuat::Identity);
        const Collision::FPlacedShape Odd(FCollisionShape::MakeCapsule(34.f, 88.f), FVector(V, 0.f, 88.f), FQuat::Identity);
        Collision::FUprightPair Pair;
        // Comparisons with NaN are false, so a limit written as "too far" would let it through;
        // both the pair and the single-shape check must refuse such a place.
        EXPECT_FALSE(Collision::MakeUprightPair(Mover, Odd, Pair)) << V;
        EXPECT_FALSE(Collision::IsUprightRound(Odd)) << V;
    }
}

namespace
{
// Unlike ==, this tells 0 from -0 and accepts a NaN that matches bit for bit, both of which the
// rotations below can produce.
bool SameBits(const FVector& A, const FVector& B) { return std::memcmp(&A, &B, sizeof(FVector)) == 0; }
} // namespace

TEST(Collision, APlacedCapsuleTurnsItsCoreExactlyAsTheRotationWould)
{
    // Turns about Z alone (where the up vector is known without turning it), with signed zeros,
    // unnormalised, huge and tiny parts, and turns about other axes and odd values for contrast.
    const float Inf = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
    std::vector<FQuat> Rotations = {FQuat::Identity,
                                    FQuat(-0.f, 0.f, 0.f, 1.f),
                                    FQuat(0.f, -0.f, -0.f, -1.f),
                                    FQuat(0.f, 0.f, 1.f, 0.f),
                                    FQuat(-0.f, -0.f, 0.7071068f, -0.7071068f),
                                    FQuat(0.f, 0.f, 3.e38f, 2.e38f),
                                    FQuat(0.f, 0.f, 1.e-40f, -1.e-44f),
                                    FQuat(0.f, 0.f, 5.f, -7.f),
                                    FQuat(1.e-30f, 0.f, 0.6f, 0.8f),
                                    FQuat(0.f, -1.e-38f, 0.6f, 0.8f),
                                    FQuat(0.f, 0.f, Inf, 1.f),
                                    FQuat(0.f, 0.f, 0.5f, NaN),
                                    FRotator(30.f, 40.f, 0.f).Quaternion(),
                                    FRotator(0.f, 0.f, 90.f).Quaternion()};
    FRandomStream Stream(5);
    // Yaw alone, up to two full turns either way: the kind of turn for which the up vector need
    // not be calculated.
    for (int32 i = 0; i < 2000; ++i) Rotations.push_back(FRotator(0.f, Stream.FRandRange(-720.f, 720.f), 0.f).Quaternion());
    const FCollisionShape Shapes[] = {FCollisionShape::MakeCapsule(34.f, 88.f), FCollisionShape::MakeCapsule(20.f, 20.f), FCollisionShape::MakeSphere(12.f),
                                      FCollisionShape::MakeCapsule(0.f, 1.e30f)};
    for (const FCollisionShape& Shape : Shapes)
    {
        // Half the length of the core segment: 88 - 34 = 54 for the walker, and 0 for a sphere or
        // for a capsule whose half height is no more than its radius.
        const float Half = Shape.Kind == FCollisionShape::EKind::Capsule ? FMath::Max(Shape.HalfHeight - Shape.Radius, 0.f) : 0.f;
        for (const FQuat& Q : Rotations)
        {
            const FVector At(1.e6f, -3.5f, 88.f);
            const Collision::FPlacedShape Placed(Shape, At, Q);
            // Multiplied even when Half is 0, since the product keeps the sign of a zero and
            // passes on a NaN, and the placed shape must match those too.
            const FVector Offset = Q.GetUpVector() * Half;
            // A capsule extends one radius beyond its core ends on each axis: upright, the walker
            // gets (34, 34, 54 + 34 = 88). A sphere's bounds leave Offset out, so an odd rotation
            // cannot spoil them.
            const FVector Bounds = Shape.Kind == FCollisionShape::EKind::Capsule
                                       ? FVector(FMath::Abs(Offset.X) + Shape.Radius, FMath::Abs(Offset.Y) + Shape.Radius, FMath::Abs(Offset.Z) + Shape.Radius)
                                       : FVector(Shape.Radius);
            const FVector BoundsHalf = Collision::BoundsHalfSize(Shape, Q);
            ASSERT_TRUE(SameBits(Placed.CoreOffset, Offset)) << "rotation (" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
            ASSERT_TRUE(SameBits(Placed.BoundsHalf, Bounds)) << "rotation (" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
            ASSERT_TRUE(SameBits(BoundsHalf, Bounds)) << "rotation (" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
            // CoreA is the end against the up vector and CoreB the end along it: for the upright
            // walker at z = 88 they lie at 34 and 142. A swapped pair would fail here.
            ASSERT_TRUE(SameBits(Placed.CoreA, At - Offset) && SameBits(Placed.CoreB, At + Offset));
        }
    }
}
