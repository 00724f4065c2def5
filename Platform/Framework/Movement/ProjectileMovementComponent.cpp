/*
 * Launches a projectile once, then flies it by adding acceleration to velocity and velocity to
 * position. Registration turns the configured direction into a world-space velocity; after that
 * TickComponent adds homing and gravity, projects onto the plane, limits the speed and hands the
 * step to the base class as an unswept move. Velocity is the state both stages share, so a value
 * written between ticks is picked up by the next one.
 */
#include "Platform/Framework/Movement/ProjectileMovementComponent.h"

#include "Platform/Framework/Components/SceneComponent.h"

IMPLEMENT_CLASS(UProjectileMovementComponent, TEXT("/Script/Engine"))

UProjectileMovementComponent::UProjectileMovementComponent() { Velocity = FVector(1.f, 0.f, 0.f); }

void UProjectileMovementComponent::OnRegister()
{
    Super::OnRegister();
    // Without an updated component the flag stays clear, so a later registration can still launch.
    // Once it is set, registering again leaves the velocity in flight alone.
    if (bLaunched || !UpdatedComponent) return;
    bLaunched = true;
    // The spawn transform is in place by now: launch along the given direction at InitialSpeed.
    if (InitialSpeed > 0.f) Velocity = (Velocity.IsNearlyZero() ? FVector::ForwardVector : Velocity.GetSafeNormal()) * InitialSpeed;
    if (bInitialVelocityInLocalSpace) Velocity = UpdatedComponent->GetComponentQuat().RotateVector(Velocity);
    // The limit comes last: an InitialSpeed of 3000 with MaxSpeed 2000 launches at 2000. Speed
    // lost to the plane projection is not made up.
    Velocity = LimitVelocity(ConstrainDirectionToPlane(Velocity));
    if (bRotationFollowsVelocity && !Velocity.IsNearlyZero()) UpdatedComponent->SetWorldRotation(Velocity.Rotation());
}

FVector UProjectileMovementComponent::ComputeHomingAcceleration() const
{
    const USceneComponent* Target = HomingTargetComponent.Get();
    if (!bIsHomingProjectile || !Target || !UpdatedComponent) return FVector::ZeroVector;
    // The pull has the same strength at any distance, except that GetSafeNormal gives zero when
    // both locations coincide.
    return (Target->GetComponentLocation() - UpdatedComponent->GetComponentLocation()).GetSafeNormal() * HomingAccelerationMagnitude;
}

FVector UProjectileMovementComponent::LimitVelocity(const FVector& NewVelocity) const
{
    return MaxSpeed > 0.f ? NewVelocity.GetClampedToMaxSize(MaxSpeed) : NewVelocity;
}

void UProjectileMovementComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    if (!IsActive() || !IsValid(UpdatedComponent) || DeltaTime <= 0.f) return;

    const FVector Acceleration = ComputeHomingAcceleration() + FVector(0.f, 0.f, -980.f * ProjectileGravityScale);
    // Velocity changes before the move uses it: with gravity scale 1 and DeltaTime 0.1, level
    // flight gains -98 on Z and drops 9.8 units in the same tick.
    Velocity = LimitVelocity(ConstrainDirectionToPlane(Velocity + Acceleration * DeltaTime));
    // A zero velocity has no direction, so a stopped projectile keeps its present rotation.
    const FRotator NewRotation =
        bRotationFollowsVelocity && !Velocity.IsNearlyZero() ? Velocity.Rotation() : UpdatedComponent->GetComponentRotation();
    MoveUpdatedComponent(Velocity * DeltaTime, NewRotation, false);
}

void UProjectileMovementComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("InitialSpeed", &UProjectileMovementComponent::InitialSpeed, EditAnywhere | BlueprintReadWrite);
    R.Property("MaxSpeed", &UProjectileMovementComponent::MaxSpeed, EditAnywhere | BlueprintReadWrite);
    R.Property("bInitialVelocityInLocalSpace", &UProjectileMovementComponent::bInitialVelocityInLocalSpace, EditAnywhere | BlueprintReadWrite);
    R.Property("bRotationFollowsVelocity", &UProjectileMovementComponent::bRotationFollowsVelocity, EditAnywhere | BlueprintReadWrite);
    R.Property("bIsHomingProjectile", &UProjectileMovementComponent::bIsHomingProjectile, EditAnywhere | BlueprintReadWrite);
    R.Property("HomingAccelerationMagnitude", &UProjectileMovementComponent::HomingAccelerationMagnitude, EditAnywhere | BlueprintReadWrite);
    R.Property("HomingTargetComponent", &UProjectileMovementComponent::HomingTargetComponent, BlueprintReadWrite);
    R.Property("ProjectileGravityScale", &UProjectileMovementComponent::ProjectileGravityScale, EditAnywhere | BlueprintReadWrite);
}
