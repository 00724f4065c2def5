#pragma once
// FQuat: a rotation as a unit quaternion.

#include "Platform/Core/Rotator.h"

struct FQuat
{
    float X = 0.f, Y = 0.f, Z = 0.f, W = 1.f;

    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit FQuat(const FRotator& R) { *this = R.Quaternion(); }
    // Rotation of AngleRad radians about the unit vector Axis.
    FQuat(const FVector& Axis, float AngleRad);

    static const FQuat Identity;

    // Composition: (A * B) rotates by B first, then by A.
    FQuat operator*(const FQuat& Q) const;
    bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
    FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    void Normalize();
    FQuat GetNormalized() const
    {
        FQuat Q(*this);
        Q.Normalize();
        return Q;
    }
    FVector RotateVector(const FVector& V) const
    {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        const FVector Q(X, Y, Z);
        const FVector T = (Q ^ V) * 2.f;
        return V + T * W + (Q ^ T);
    }
    FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
    FRotator Rotator() const;
    FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
    FVector GetRightVector() const { return RotateVector(FVector::RightVector); }
    FVector GetUpVector() const { return RotateVector(FVector::UpVector); }
};
