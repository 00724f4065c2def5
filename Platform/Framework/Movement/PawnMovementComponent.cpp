/*
 * Connects a pawn's gathered movement input to its movement component. The input calls find the
 * pawn through a cached owner cast and give zero when the owner is no pawn.
 */
#include "Platform/Framework/Movement/PawnMovementComponent.h"

#include "Platform/Framework/Game/Pawn.h"

IMPLEMENT_CLASS(UPawnMovementComponent, TEXT("/Script/Engine"))

void UPawnMovementComponent::CachePawnOwner() const
{
    // The outer is remembered even when the cast gives null, so an owner that is no pawn is not
    // cast again until the outer changes.
    PawnOwner = Cast<APawn>(GetOwner());
    PawnOwnerOuter = GetOuter();
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
    const APawn* Pawn = GetPawnOwner();
    return Pawn ? Pawn->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
    APawn* Pawn = GetPawnOwner();
    return Pawn ? Pawn->ConsumeMovementInputVector() : FVector::ZeroVector;
}

void UPawnMovementComponent::StopMovementImmediately()
{
    Super::StopMovementImmediately();
    RequestedPathMove = FVector::ZeroVector;
}

void UPawnMovementComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Function("GetPawnOwner", &UPawnMovementComponent::GetPawnOwner, {}, FuncSpec::BlueprintPure);
    R.Function("GetPendingInputVector", &UPawnMovementComponent::GetPendingInputVector, {}, FuncSpec::BlueprintPure);
}
