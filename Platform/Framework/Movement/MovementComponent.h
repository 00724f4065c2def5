#pragma once
// UMovementComponent: moves one scene component of its actor (the updated component, by default
// the actor's root) by a velocity. Subclasses decide how the velocity changes each frame; this base
// holds the velocity, the plane constraint, and the moves that sweep the updated component against
// blocking shapes (see Blocking.h).
//
// Level files and scripts set: Velocity (units per second), bConstrainToPlane with
// PlaneConstraintNormal (motion keeps no component along the normal; default normal (0, 0, 1)).

#include "Platform/Framework/Components/ActorComponent.h"

class USceneComponent;
class UPrimitiveComponent;

class UMovementComponent : public UActorComponent
{
    DECLARE_CLASS(UMovementComponent, UActorComponent)

public:
    UMovementComponent();

    // --- the moved component ---
    // The component this one moves; null switches moving off.
    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
    USceneComponent* GetUpdatedComponent() const { return UpdatedComponent; }
    // Velocity becomes zero at once.
    virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }
    // The speed this component moves at most, units per second; 0 when it sets no limit.
    virtual float GetMaxSpeed() const { return 0.f; }

    // --- plane constraint ---
    void SetPlaneConstraintEnabled(bool bEnabled) { bConstrainToPlane = bEnabled; }
    // Stored normalised; a zero normal switches nothing off but constrains nothing either.
    void SetPlaneConstraintNormal(const FVector& PlaneNormal) { PlaneConstraintNormal = PlaneNormal.GetSafeNormal(); }
    // Direction without its part along the plane normal (unchanged while not constrained).
    FVector ConstrainDirectionToPlane(const FVector& Direction) const;

    // --- moves ---
    // Moves the updated component by Delta and turns it to NewRotation. With bSweep it stops just
    // before the first blocking shape of another actor (OutHit tells where). True when it moved at all.
    bool MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr);
    // A sweeping move whose leftover, on a hit, slides along the blocking surface once. Returns the
    // first hit (Time 1 when nothing was in the way).
    FHitResult SafeMoveAndSlide(const FVector& Delta, const FRotator& NewRotation);

    void OnRegister() override;

    // The component moved (set it with SetUpdatedComponent); the owner's root unless set otherwise.
    USceneComponent* UpdatedComponent = nullptr;
    // The updated component when it is a primitive (the shape that sweeps), else null.
    UPrimitiveComponent* UpdatedPrimitive = nullptr;
    // Units per second.
    FVector Velocity;
    bool bConstrainToPlane = false;
    FVector PlaneConstraintNormal = FVector::UpVector;

protected:
    // The part of Delta left after a hit at Time, turned to run along the surface of Normal. Runs
    // between the two sweeps of SafeMoveAndSlide: it must change nothing in the world.
    virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const;

private:
    // MoveUpdatedComponent with NewRotation already turned into NewQuat; bContinuesLastSweep as
    // Blocking::Sweep takes it. bKnownTurned: the component is known to stand turned to
    // NewRotation (as the rotation check would find). bOutLeftAsItWas is set when the component
    // was neither moved nor turned.
    bool MoveUpdatedComponentTo(const FVector& Delta, const FRotator& NewRotation, const FQuat& NewQuat, bool bSweep, bool bContinuesLastSweep,
                                bool bKnownTurned, FHitResult* OutHit, bool& bOutLeftAsItWas);
};
