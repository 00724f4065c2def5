#pragma once
// Collision shapes and the tests between them. Shapes are given in world units, already scaled,
// and placed by a location and rotation (no scale). Touching counts as overlapping.

#include "Platform/Core/CoreMinimal.h"

struct FBox
{
    FVector Min;
    FVector Max;
    bool Intersect(const FBox& Other) const
    {
        return Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y && Min.Z <= Other.Max.Z &&
               Max.Z >= Other.Min.Z;
    }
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
    bool IsPlacementOf(const FCollisionShape& InShape, const FVector& InLocation, const FQuat& InRotation) const;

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
} // namespace Collision
