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
        return Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y && Min.Z <= Other.Max.Z && Max.Z >= Other.Min.Z;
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

    static FCollisionShape MakeSphere(float InRadius) { FCollisionShape S; S.Kind = EKind::Sphere; S.Radius = InRadius; return S; }
    static FCollisionShape MakeBox(const FVector& InHalfExtent) { FCollisionShape S; S.Kind = EKind::Box; S.BoxHalfExtent = InHalfExtent; return S; }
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
// World-space axis-aligned bounds of a placed shape.
FBox ComputeBounds(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation);
// True when the two placed shapes overlap or touch.
bool ShapesOverlap(const FCollisionShape& A, const FVector& LocationA, const FQuat& RotationA, const FCollisionShape& B, const FVector& LocationB,
                   const FQuat& RotationB);
} // namespace Collision
