#pragma once
// Collision shapes and the tests between them. Shapes are given in world units, already scaled,
// and placed by a location and rotation (no scale). Touching counts as overlapping.

#include "Platform/Core/CoreMinimal.h"

#include <cstddef>
#include <cstring>

struct FBox
{
    FVector Min;
    FVector Max;
    bool Intersect(const FBox& Other) const { return IntersectAcross(Other) && IntersectAlongZ(Other); }
    // The halves of Intersect: across (X and Y) and along Z.
    bool IntersectAcross(const FBox& Other) const
    {
        return Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y;
    }
    bool IntersectAlongZ(const FBox& Other) const { return Min.Z <= Other.Max.Z && Max.Z >= Other.Min.Z; }
};

struct FCollisionShape
{
    enum class EKind : uint8
    {
        Sphere,
        Box,
        Capsule, // vertical in its own frame; HalfHeight includes the hemispheres
    };

    EKind Kind = EKind::Sphere;
    float Radius = 0.f;
    float HalfHeight = 0.f;
    FVector BoxHalfExtent;

    static FCollisionShape MakeSphere(float InRadius)
    {
        FCollisionShape S;
        S.Kind = EKind::Sphere;
        S.Radius = InRadius;
        return S;
    }
    static FCollisionShape MakeBox(const FVector& InHalfExtent)
    {
        FCollisionShape S;
        S.Kind = EKind::Box;
        S.BoxHalfExtent = InHalfExtent;
        return S;
    }
    static FCollisionShape MakeCapsule(float InRadius, float InHalfHeight)
    {
        FCollisionShape S;
        S.Kind = EKind::Capsule;
        S.Radius = InRadius;
        S.HalfHeight = FMath::Max(InHalfHeight, InRadius);
        return S;
    }
};

namespace Collision
{
// Half the size of the axis-aligned bounds of a shape turned by Rotation.
FVector BoundsHalfSize(const FCollisionShape& Shape, const FQuat& Rotation);
// World-space axis-aligned bounds of a placed shape.
FBox ComputeBounds(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation);
// True when the two placed shapes overlap or touch.
bool ShapesOverlap(const FCollisionShape& A, const FVector& LocationA, const FQuat& RotationA, const FCollisionShape& B, const FVector& LocationB,
                   const FQuat& RotationB);

// A shape placed once and tested many times: what depends on its rotation (bounds size, the core
// segment of round shapes) is worked out when it is made, and moving it keeps that. Tests with it
// give exactly the results of the functions above.
struct FPlacedShape
{
    FPlacedShape() = default;
    FPlacedShape(const FCollisionShape& InShape, const FVector& InLocation, const FQuat& InRotation);
    // Places the same shape, turned the same way, at NewLocation.
    void MoveTo(const FVector& NewLocation);
    FBox GetBounds() const { return FBox{Location - BoundsHalf, Location + BoundsHalf}; }
    // True when it was made from exactly these values (bit for bit), so it can stand for them.
    bool IsPlacementOf(const FCollisionShape& InShape, const FVector& InLocation, const FQuat& InRotation) const
    {
        // The sizes of a shape lie side by side, from Radius to the end of BoxHalfExtent.
        static_assert(offsetof(FCollisionShape, BoxHalfExtent) == offsetof(FCollisionShape, Radius) + 2 * sizeof(float) &&
                          sizeof(FVector) == 3 * sizeof(float) && sizeof(FQuat) == 4 * sizeof(float),
                      "placements are compared as plain bits");
        return Shape.Kind == InShape.Kind && std::memcmp(&Shape.Radius, &InShape.Radius, 5 * sizeof(float)) == 0 &&
               std::memcmp(&Location, &InLocation, sizeof(FVector)) == 0 && std::memcmp(&Rotation, &InRotation, sizeof(FQuat)) == 0;
    }

    FCollisionShape Shape;
    FVector Location;
    FQuat Rotation;
    FVector BoundsHalf;
    // Round shapes: from the centre to one end of the core segment (zero length for a sphere).
    FVector CoreOffset;
    // Round shapes: the ends of the core segment.
    FVector CoreA, CoreB;
};
bool ShapesOverlap(const FPlacedShape& A, const FPlacedShape& B);

// A round mover and a round shape whose core segments both stand exactly upright (their ends
// differ in Z only), for a mover that moves across the ground and never in Z. The squared distance
// of such cores splits exactly into the part across, which the move changes, and the part along Z,
// which it does not, so the test of one pair costs two products instead of a segment search.
struct FUprightPair
{
    // The other shape's core, across.
    float OtherX = 0.f, OtherY = 0.f;
    // The squared distance of the cores along Z, and the squared sum of the radii.
    float AlongZSq = 0.f, ReachSq = 0.f;

    // Exactly ShapesOverlap(Mover, Other) once the mover is moved to MoverX, MoverY (and its Z as it
    // was), for the pair this was made from and any place within UprightReach of the origin.
    bool Overlaps(float MoverX, float MoverY) const
    {
        const float DX = MoverX - OtherX, DY = MoverY - OtherY;
        return DX * DX + DY * DY + AlongZSq <= ReachSq;
    }
};
// How far from the origin (units, on every axis) the places of an upright pair may lie: within it
// no product of the segment search overflows, so the parts across drop out of it exactly.
inline constexpr float UprightReach = 1.e8f;
// True when every coordinate of V lies within UprightReach (false for NaN).
inline bool IsWithinUprightReach(const FVector& V)
{
    return FMath::Abs(V.X) <= UprightReach && FMath::Abs(V.Y) <= UprightReach && FMath::Abs(V.Z) <= UprightReach;
}
// True when Shape is round, its core offset is exactly zero across (so moving it across keeps its
// core upright) and its core lies within UprightReach.
inline bool IsUprightRound(const FPlacedShape& Shape)
{
    return Shape.Shape.Kind != FCollisionShape::EKind::Box && Shape.CoreOffset.X == 0.f && Shape.CoreOffset.Y == 0.f &&
           IsWithinUprightReach(Shape.CoreA) && IsWithinUprightReach(Shape.CoreB);
}
// The squared distance along Z of the cores of two upright round shapes, as the segment search
// works it out with X and Y zeroed.
float UprightAlongZSq(const FPlacedShape& Mover, const FPlacedShape& Other);
// True when Other is round with an upright core within UprightReach, and then fills OutPair for
// Mover, which must be IsUprightRound. Moving the mover keeps the pair exact while it stays within
// the reach and its Z does not change.
inline bool MakeUprightPair(const FPlacedShape& Mover, const FPlacedShape& Other, FUprightPair& OutPair)
{
    // Within the reach every coordinate, difference and product of the segment search stays finite,
    // so its terms across (a zero extent across times a finite value) are zeros that add nothing: it
    // picks the same points along both segments as for the cores with X and Y zeroed, and the squared
    // distance is the squared difference across plus that squared distance along Z, summed in the
    // order SizeSquared sums them. (Other's core ends share X and Y, so its ends' Z and one X and Y
    // are all there is to bound; a NaN fails every comparison.)
    if (Other.Shape.Kind == FCollisionShape::EKind::Box || Other.CoreA.X != Other.CoreB.X || Other.CoreA.Y != Other.CoreB.Y ||
        !(FMath::Abs(Other.CoreA.X) <= UprightReach && FMath::Abs(Other.CoreA.Y) <= UprightReach && FMath::Abs(Other.CoreA.Z) <= UprightReach &&
          FMath::Abs(Other.CoreB.Z) <= UprightReach))
    {
        return false;
    }
    OutPair.OtherX = Other.CoreA.X;
    OutPair.OtherY = Other.CoreA.Y;
    // Cores that span the same Z (shapes of one kind on one floor) are 0 apart along it: the search
    // finds the segments parallel and takes the ends at their start, which lie level.
    OutPair.AlongZSq = Mover.CoreA.Z == Other.CoreA.Z && Mover.CoreB.Z == Other.CoreB.Z ? 0.f : UprightAlongZSq(Mover, Other);
    OutPair.ReachSq = FMath::Square(Mover.Shape.Radius + Other.Shape.Radius);
    return true;
}
} // namespace Collision
