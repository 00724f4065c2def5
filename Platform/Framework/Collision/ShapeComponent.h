#pragma once
// Sphere, box and capsule collision shapes. Sizes are in units before the component's scale;
// the scaled getters apply it (a sphere and a capsule by the smallest axis of the world scale).

#include "Platform/Framework/Components/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
    DECLARE_CLASS(UShapeComponent, UPrimitiveComponent)

public:
    // Shapes overlap but do not block unless told to (QueryOnly): trigger volumes and search
    // spheres must not stop the characters they are meant to notice.
    UShapeComponent();
    // The smallest absolute axis of the world scale.
    float GetShapeScale() const { return GetComponentScale().GetAbsMin(); }
};

class USphereComponent : public UShapeComponent
{
    DECLARE_CLASS(USphereComponent, UShapeComponent)

public:
    USphereComponent();
    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    float GetUnscaledSphereRadius() const { return SphereRadius; }
    float GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }
    bool GetCollisionShape(FCollisionShape& OutShape) const override;

    float SphereRadius = 32.f;
};

class UBoxComponent : public UShapeComponent
{
    DECLARE_CLASS(UBoxComponent, UShapeComponent)

public:
    UBoxComponent();
    void SetBoxExtent(const FVector& InBoxExtent, bool bUpdateOverlaps = true);
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;
    bool GetCollisionShape(FCollisionShape& OutShape) const override;

    FVector BoxExtent = FVector(32.f, 32.f, 32.f);
};

class UCapsuleComponent : public UShapeComponent
{
    DECLARE_CLASS(UCapsuleComponent, UShapeComponent)

public:
    UCapsuleComponent();
    // The half height never falls below the radius.
    void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
    void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
    void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);
    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
    float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }
    bool GetCollisionShape(FCollisionShape& OutShape) const override;

    float CapsuleHalfHeight = 44.f;
    float CapsuleRadius = 22.f;
};
