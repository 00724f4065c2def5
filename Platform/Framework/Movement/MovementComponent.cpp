/*
 * Moves one scene component by a delta, either straight there or swept up to the first blocking
 * hit, with the motion first projected onto an optional plane. MoveUpdatedComponent and
 * SafeMoveAndSlide both go through MoveUpdatedComponentTo, which applies the move and tells
 * whether the component was left as it was. SafeMoveAndSlide carries that answer and the
 * quaternion from its first move into its slide. Moves do nothing until OnRegister or
 * SetUpdatedComponent has supplied a component.
 */
#include "Platform/Framework/Movement/MovementComponent.h"

#include "Platform/Framework/Collision/Blocking.h"
#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Actor.h"

IMPLEMENT_CLASS(UMovementComponent, TEXT("/Script/Engine"))

UMovementComponent::UMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    bAutoActivate = true;
}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    if (!UpdatedComponent)
    {
        if (AActor* Owner = GetOwner()) SetUpdatedComponent(Owner->GetRootComponent());
    }
    else
    {
        // Setting the same component again refreshes UpdatedPrimitive, which would otherwise keep
        // its old value when UpdatedComponent was assigned directly.
        SetUpdatedComponent(UpdatedComponent);
    }
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    // Null for a component that is no primitive; a move with bSweep then skips the sweep and goes
    // the full way.
    UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

FVector UMovementComponent::ConstrainDirectionToPlane(const FVector& Direction) const
{
    if (!bConstrainToPlane) return Direction;
    // The dot product measures the part along the normal, so the normal must have unit length: (3,
    // 0, 4) with normal (0, 0, 1) gives (3, 0, 0).
    return Direction - PlaneConstraintNormal * (Direction | PlaneConstraintNormal);
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit)
{
    bool bLeftAsItWas = false;
    return MoveUpdatedComponentTo(Delta, NewRotation, NewRotation.Quaternion(), bSweep, false, false, OutHit, bLeftAsItWas);
}

bool UMovementComponent::MoveUpdatedComponentTo(const FVector& Delta, const FRotator& NewRotation, const FQuat& NewQuat, bool bSweep,
                                                bool bContinuesLastSweep, bool bKnownTurned, FHitResult* OutHit, bool& bOutLeftAsItWas)
{
    bOutLeftAsItWas = false;
    if (OutHit) *OutHit = FHitResult();
    if (!IsValid(UpdatedComponent)) return false;
    const FVector ConstrainedDelta = ConstrainDirectionToPlane(Delta);
    FHitResult Hit;
    if (bSweep && UpdatedPrimitive) Blocking::Sweep(UpdatedPrimitive, ConstrainedDelta, NewQuat, Hit, bContinuesLastSweep);
    // Hit.Time is the fraction of the delta that was free: 10 units with a hit at 0.25 move the
    // component 2.5.
    const FVector Applied = ConstrainedDelta * Hit.Time;
    const bool bTurns = !bKnownTurned && !UpdatedComponent->GetComponentRotation().Equals(NewRotation, 1e-4f);
    if (OutHit) *OutHit = Hit;
    if (Applied.IsZero() && !bTurns)
    {
        bOutLeftAsItWas = true;
        return false;
    }
    UpdatedComponent->SetWorldLocationAndRotation(UpdatedComponent->GetComponentLocation() + Applied, NewRotation);
    // A pure turn writes the transform above and still returns false, since the result speaks of
    // location only.
    return !Applied.IsZero();
}

FHitResult UMovementComponent::SafeMoveAndSlide(const FVector& Delta, const FRotator& NewRotation)
{
    const FQuat NewQuat = NewRotation.Quaternion();
    FHitResult Hit;
    bool bLeftAsItWas = false;
    MoveUpdatedComponentTo(Delta, NewRotation, NewQuat, true, false, false, &Hit, bLeftAsItWas);
    if (Hit.bBlockingHit)
    {
        // Between the two sweeps only the first move ran (ComputeSlideVector works out a vector),
        // so the slide may take its blockers from the first sweep. A first move that left the
        // component as it was found it turned to NewRotation already, and so does the slide.
        const FVector Slide = ComputeSlideVector(Delta, Hit.Time, Hit.ImpactNormal);
        // A slide that is zero or points back against Delta is dropped. The null OutHit keeps Hit
        // describing the first impact.
        if ((Slide | Delta) > 0.f) MoveUpdatedComponentTo(Slide, NewRotation, NewQuat, true, true, bLeftAsItWas, nullptr, bLeftAsItWas);
    }
    return Hit;
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const
{
    // Delta (10, 10, 0) stopped at 0.5 by normal (-1, 0, 0) leaves (5, 5, 0), which becomes the
    // slide (0, 5, 0).
    const FVector Rest = Delta * (1.f - Time);
    return ConstrainDirectionToPlane(Rest - Normal * (Rest | Normal));
}

void UMovementComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("UpdatedComponent", &UMovementComponent::UpdatedComponent, BlueprintReadOnly);
    R.Property("UpdatedPrimitive", &UMovementComponent::UpdatedPrimitive, BlueprintReadOnly);
    R.Property("Velocity", &UMovementComponent::Velocity, EditAnywhere | BlueprintReadWrite);
    R.Property("bConstrainToPlane", &UMovementComponent::bConstrainToPlane, EditAnywhere | BlueprintReadWrite);
    R.Property("PlaneConstraintNormal", &UMovementComponent::PlaneConstraintNormal, EditAnywhere | BlueprintReadWrite);
    R.VirtualFunction("StopMovementImmediately", &UMovementComponent::StopMovementImmediately, {}, FuncSpec::BlueprintCallable);
}
