#pragma once
// UProjectileMovementComponent: a projectile's flight. It starts at InitialSpeed along its
// Velocity's direction (taken in the updated component's frame when bInitialVelocityInLocalSpace;
// a zero Velocity means forward), accelerates towards HomingTargetComponent while
// bIsHomingProjectile is set and the target is alive, falls with ProjectileGravityScale, keeps to
// its plane when bConstrainToPlane is set, and never exceeds MaxSpeed. It does not sweep: a
// projectile meets what it hits through overlaps.
//
// Level files and scripts set (defaults in brackets): InitialSpeed [0 u/s: Velocity as given],
// MaxSpeed [0: no limit], Velocity [(1, 0, 0)], bInitialVelocityInLocalSpace [true],
// bRotationFollowsVelocity [false], bIsHomingProjectile [false], HomingAccelerationMagnitude
// [0 u/s²], ProjectileGravityScale [0: projectiles fly level over the flat ground, which they would
// otherwise sink through], bConstrainToPlane and PlaneConstraintNormal (see UMovementComponent).

#include "Platform/Framework/Movement/MovementComponent.h"

class UProjectileMovementComponent : public UMovementComponent
{
    DECLARE_CLASS(UProjectileMovementComponent, UMovementComponent)

public:
    UProjectileMovementComponent();

    void OnRegister() override;
    void TickComponent(float DeltaTime) override;

    // MaxSpeed (0: no limit), units per second.
    float GetMaxSpeed() const override { return MaxSpeed; }
    // The acceleration towards the homing target (units/s²), zero when not homing or the target is gone.
    FVector ComputeHomingAcceleration() const;
    // Velocity clamped to MaxSpeed (when set).
    FVector LimitVelocity(const FVector& NewVelocity) const;

    float InitialSpeed = 0.f;
    float MaxSpeed = 0.f;
    bool bInitialVelocityInLocalSpace = true;
    bool bRotationFollowsVelocity = false;
    bool bIsHomingProjectile = false;
    float HomingAccelerationMagnitude = 0.f;
    // What homing steers towards; held weakly, so a destroyed target simply stops the homing.
    TWeakObjectPtr<USceneComponent> HomingTargetComponent;
    float ProjectileGravityScale = 0.f;

private:
    // The launch velocity is set up once, at the first registration.
    bool bLaunched = false;
};
