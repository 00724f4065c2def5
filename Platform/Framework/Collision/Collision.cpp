#include "Platform/Framework/Collision/Collision.h"

#include <cmath>
#include <limits>

namespace
{
struct FPlaced
{
    const FCollisionShape& Shape;
    FVector Location;
    FQuat Rotation;
};

// Rotation.GetUpVector(), bit for bit. A rotation about Z alone (X and Y zero, Z and W finite)
// turns the up vector into exactly (+0, +0, 1): every cross product term of the rotation is a
// finite value times a zero, so the turned vector is the up vector plus signed zeros, and adding
// a zero of either sign to +0 or 1 gives +0 or 1 again.
FVector UpVectorOf(const FQuat& Rotation)
{
    constexpr float Largest = std::numeric_limits<float>::max();
    if (Rotation.X == 0.f && Rotation.Y == 0.f && std::abs(Rotation.Z) <= Largest && std::abs(Rotation.W) <= Largest) [[likely]]
    {
        return FVector(0.f, 0.f, 1.f);
    }
    return Rotation.GetUpVector();
}

// From the centre of a round shape to one end of its core segment (a sphere is a capsule of zero length).
FVector CoreOffsetOf(const FCollisionShape& Shape, const FQuat& Rotation)
{
    const float Half = Shape.Kind == FCollisionShape::EKind::Capsule ? FMath::Max(Shape.HalfHeight - Shape.Radius, 0.f) : 0.f;
    return UpVectorOf(Rotation) * Half;
}

// Half the size of the bounds of a capsule whose core offset is Up.
FVector CapsuleBoundsHalf(const FCollisionShape& Shape, const FVector& Up)
{
    return FVector(FMath::Abs(Up.X) + Shape.Radius, FMath::Abs(Up.Y) + Shape.Radius, FMath::Abs(Up.Z) + Shape.Radius);
}

// Squared distance between segments P1Q1 and P2Q2.
float SegmentSegmentDistSq(const FVector& P1, const FVector& Q1, const FVector& P2, const FVector& Q2)
{
    const FVector D1 = Q1 - P1, D2 = Q2 - P2, R = P1 - P2;
    const float A = D1 | D1, E = D2 | D2, F = D2 | R;
    float S, T;
    if (A <= SMALL_NUMBER && E <= SMALL_NUMBER) return (P1 - P2).SizeSquared();
    if (A <= SMALL_NUMBER)
    {
        S = 0.f;
        T = FMath::Clamp(F / E, 0.f, 1.f);
    }
    else
    {
        const float C = D1 | R;
        if (E <= SMALL_NUMBER)
        {
            T = 0.f;
            S = FMath::Clamp(-C / A, 0.f, 1.f);
        }
        else
        {
            const float B = D1 | D2;
            const float Denom = A * E - B * B;
            S = Denom > SMALL_NUMBER ? FMath::Clamp((B * F - C * E) / Denom, 0.f, 1.f) : 0.f;
            T = (B * S + F) / E;
            if (T < 0.f)
            {
                T = 0.f;
                S = FMath::Clamp(-C / A, 0.f, 1.f);
            }
            else if (T > 1.f)
            {
                T = 1.f;
                S = FMath::Clamp((B - C) / A, 0.f, 1.f);
            }
        }
    }
    return ((P1 + D1 * S) - (P2 + D2 * T)).SizeSquared();
}

// Squared distance from a point to an oriented box.
float PointBoxDistSq(const FVector& Point, const FPlaced& Box)
{
    const FVector Local = Box.Rotation.UnrotateVector(Point - Box.Location);
    const FVector& E = Box.Shape.BoxHalfExtent;
    const FVector Clamped(FMath::Clamp(Local.X, -E.X, E.X), FMath::Clamp(Local.Y, -E.Y, E.Y), FMath::Clamp(Local.Z, -E.Z, E.Z));
    return (Local - Clamped).SizeSquared();
}

// Squared distance from a segment to an oriented box. The distance along the segment is convex,
// so a ternary search finds its minimum.
float SegmentBoxDistSq(const FVector& A, const FVector& B, const FPlaced& Box)
{
    float Lo = 0.f, Hi = 1.f;
    for (int32 i = 0; i < 40; ++i)
    {
        const float M1 = Lo + (Hi - Lo) / 3.f, M2 = Hi - (Hi - Lo) / 3.f;
        if (PointBoxDistSq(A + (B - A) * M1, Box) <= PointBoxDistSq(A + (B - A) * M2, Box)) Hi = M2;
        else Lo = M1;
    }
    return PointBoxDistSq(A + (B - A) * ((Lo + Hi) * 0.5f), Box);
}

bool BoxBox(const FPlaced& A, const FPlaced& B)
{
    // Separating axes: the 3 face normals of each box and the 9 edge cross products.
    const FVector AxA[3] = {A.Rotation.GetForwardVector(), A.Rotation.GetRightVector(), A.Rotation.GetUpVector()};
    const FVector AxB[3] = {B.Rotation.GetForwardVector(), B.Rotation.GetRightVector(), B.Rotation.GetUpVector()};
    const float EA[3] = {A.Shape.BoxHalfExtent.X, A.Shape.BoxHalfExtent.Y, A.Shape.BoxHalfExtent.Z};
    const float EB[3] = {B.Shape.BoxHalfExtent.X, B.Shape.BoxHalfExtent.Y, B.Shape.BoxHalfExtent.Z};
    const FVector T = B.Location - A.Location;
    auto Separated = [&](const FVector& Axis) {
        if (Axis.SizeSquared() < 1e-6f) return false;
        float RA = 0.f, RB = 0.f;
        for (int32 i = 0; i < 3; ++i)
        {
            RA += EA[i] * FMath::Abs(AxA[i] | Axis);
            RB += EB[i] * FMath::Abs(AxB[i] | Axis);
        }
        return FMath::Abs(T | Axis) > RA + RB;
    };
    for (int32 i = 0; i < 3; ++i)
    {
        if (Separated(AxA[i]) || Separated(AxB[i])) return false;
    }
    for (int32 i = 0; i < 3; ++i)
    {
        for (int32 j = 0; j < 3; ++j)
        {
            if (Separated(AxA[i] ^ AxB[j])) return false;
        }
    }
    return true;
}
} // namespace

FVector Collision::BoundsHalfSize(const FCollisionShape& Shape, const FQuat& Rotation)
{
    FVector Half;
    switch (Shape.Kind)
    {
    case FCollisionShape::EKind::Sphere: Half = FVector(Shape.Radius); break;
    case FCollisionShape::EKind::Capsule: Half = CapsuleBoundsHalf(Shape, CoreOffsetOf(Shape, Rotation)); break;
    case FCollisionShape::EKind::Box: {
        const FVector Ax[3] = {Rotation.GetForwardVector() * Shape.BoxHalfExtent.X, Rotation.GetRightVector() * Shape.BoxHalfExtent.Y,
                               Rotation.GetUpVector() * Shape.BoxHalfExtent.Z};
        Half =
            FVector(FMath::Abs(Ax[0].X) + FMath::Abs(Ax[1].X) + FMath::Abs(Ax[2].X), FMath::Abs(Ax[0].Y) + FMath::Abs(Ax[1].Y) + FMath::Abs(Ax[2].Y),
                    FMath::Abs(Ax[0].Z) + FMath::Abs(Ax[1].Z) + FMath::Abs(Ax[2].Z));
        break;
    }
    }
    return Half;
}

FBox Collision::ComputeBounds(const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation)
{
    const FVector Half = BoundsHalfSize(Shape, Rotation);
    return FBox{Location - Half, Location + Half};
}

Collision::FPlacedShape::FPlacedShape(const FCollisionShape& InShape, const FVector& InLocation, const FQuat& InRotation)
    : Shape(InShape), Location(InLocation), Rotation(InRotation)
{
    // A capsule's bounds follow from its core offset, which is turned once for both.
    CoreOffset = Shape.Kind == FCollisionShape::EKind::Box ? FVector::ZeroVector : CoreOffsetOf(Shape, Rotation);
    BoundsHalf = Shape.Kind == FCollisionShape::EKind::Capsule ? CapsuleBoundsHalf(Shape, CoreOffset) : BoundsHalfSize(Shape, Rotation);
    CoreA = Location - CoreOffset;
    CoreB = Location + CoreOffset;
}

void Collision::FPlacedShape::MoveTo(const FVector& NewLocation)
{
    Location = NewLocation;
    CoreA = Location - CoreOffset;
    CoreB = Location + CoreOffset;
}

bool Collision::ShapesOverlap(const FCollisionShape& InA, const FVector& LocationA, const FQuat& RotationA, const FCollisionShape& InB,
                              const FVector& LocationB, const FQuat& RotationB)
{
    return ShapesOverlap(FPlacedShape(InA, LocationA, RotationA), FPlacedShape(InB, LocationB, RotationB));
}

bool Collision::ShapesOverlap(const FPlacedShape& InA, const FPlacedShape& InB)
{
    FPlaced A{InA.Shape, InA.Location, InA.Rotation};
    FPlaced B{InB.Shape, InB.Location, InB.Rotation};
    const bool bABox = InA.Shape.Kind == FCollisionShape::EKind::Box;
    const bool bBBox = InB.Shape.Kind == FCollisionShape::EKind::Box;
    if (bABox && bBBox) return BoxBox(A, B);
    if (bABox || bBBox)
    {
        const FPlaced& Box = bABox ? A : B;
        const FPlacedShape& Round = bABox ? InB : InA;
        return SegmentBoxDistSq(Round.CoreA, Round.CoreB, Box) <= FMath::Square(Round.Shape.Radius);
    }
    return SegmentSegmentDistSq(InA.CoreA, InA.CoreB, InB.CoreA, InB.CoreB) <= FMath::Square(InA.Shape.Radius + InB.Shape.Radius);
}

float Collision::UprightAlongZSq(const FPlacedShape& Mover, const FPlacedShape& Other)
{
    return SegmentSegmentDistSq(FVector(0.f, 0.f, Mover.CoreA.Z), FVector(0.f, 0.f, Mover.CoreB.Z), FVector(0.f, 0.f, Other.CoreA.Z),
                                FVector(0.f, 0.f, Other.CoreB.Z));
}
