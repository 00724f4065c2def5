#pragma once
// Rotations. FRotator holds pitch (about Y, up positive), yaw (about Z, right positive) and roll
// (about X) in degrees; FQuat is a unit quaternion; FTransform is scale, then rotation, then
// translation.

#include "Platform/Core/Vector.h"

struct FQuat;

struct FRotator
{
    float Pitch = 0.f, Yaw = 0.f, Roll = 0.f;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit FRotator(const FQuat& Q);

    static const FRotator ZeroRotator;

    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
    constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
    constexpr FRotator operator*(float S) const { return {Pitch * S, Yaw * S, Roll * S}; }
    constexpr FRotator operator-() const { return {-Pitch, -Yaw, -Roll}; }
    FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
    FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }

    // An angle wrapped into [0, 360).
    static float ClampAxis(float Angle);
    // An angle wrapped into (-180, 180].
    static float NormalizeAxis(float Angle);

    // Wraps every axis into (-180, 180].
    void Normalize();
    FRotator GetNormalized() const { FRotator R(*this); R.Normalize(); return R; }
    FRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
    // True when every axis, normalised, is within Tolerance degrees of zero.
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
    // True when the two describe the same orientation axis by axis, within Tolerance degrees.
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;

    // The unit forward vector of this rotation (roll does not change it).
    FVector Vector() const;
    FQuat Quaternion() const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FString ToString() const;
};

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
    FQuat GetNormalized() const { FQuat Q(*this); Q.Normalize(); return Q; }
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }
    FRotator Rotator() const;
    FVector GetForwardVector() const { return RotateVector(FVector::ForwardVector); }
    FVector GetRightVector() const { return RotateVector(FVector::RightVector); }
    FVector GetUpVector() const { return RotateVector(FVector::UpVector); }
};

struct FTransform
{
    constexpr FTransform() = default;
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale) {}
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale) {}

    static const FTransform Identity;

    FVector GetLocation() const { return Translation; }
    FVector GetTranslation() const { return Translation; }
    FQuat GetRotation() const { return Rotation; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    FVector GetScale3D() const { return Scale3D; }
    void SetLocation(const FVector& V) { Translation = V; }
    void SetTranslation(const FVector& V) { Translation = V; }
    void SetRotation(const FQuat& Q) { Rotation = Q; }
    void SetScale3D(const FVector& S) { Scale3D = S; }

    // Local point to world: scale, rotate, translate.
    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(V * Scale3D) + Translation; }
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(V * Scale3D); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    FVector InverseTransformPosition(const FVector& V) const;
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    // Composition: (A * B) applies A first, then B (A is relative to B).
    FTransform operator*(const FTransform& Parent) const;
    // This transform expressed relative to Other (this = result * Other).
    FTransform GetRelativeTransform(const FTransform& Other) const;
    bool Equals(const FTransform& T, float Tolerance = KINDA_SMALL_NUMBER) const;

    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;
};
