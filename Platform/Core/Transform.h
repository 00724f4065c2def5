/*
 * Holds a rotation, a translation and a per-axis scale, and uses them to carry points, directions
 * and rotations from local to parent space. A default-built transform changes nothing. Rotators
 * are converted to quaternions on construction, so a quaternion is the only form of rotation
 * stored. The setters and constructors store quaternions and scales as given, without normalising
 * or checking them.
 */
#pragma once
// FTransform: scale, then rotation, then translation.

#include "Platform/Core/Quat.h"

struct FTransform
{
    constexpr FTransform() = default;
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale)
    {}
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale)
    {}

    // Declared here and defined elsewhere, because FTransform is still incomplete inside its own
    // body.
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
    // For directions and offsets, so the translation is left out. With scale 2, translation (10,
    // 0, 0) and no rotation, (1, 0, 0) gives (12, 0, 0) as a position, (2, 0, 0) here and (1, 0,
    // 0) from TransformVectorNoScale.
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(V * Scale3D); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    FVector InverseTransformPosition(const FVector& V) const;
    // Q is applied first and this rotation second; scale plays no part, even when it is negative.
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
