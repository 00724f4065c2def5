#pragma once
// UPawnMovementComponent: movement of a pawn, driven by the movement input the pawn gathers
// (APawn::AddMovementInput), whether a controller possesses the pawn or not.

#include "Platform/Framework/Movement/MovementComponent.h"

class APawn;

class UPawnMovementComponent : public UMovementComponent
{
    DECLARE_CLASS(UPawnMovementComponent, UMovementComponent)

public:
    UPawnMovementComponent() = default;

    // The pawn that owns this component, or null when the owner is not a pawn.
    APawn* GetPawnOwner() const
    {
        if (GetOuter() != PawnOwnerOuter) [[unlikely]]
            CachePawnOwner();
        return PawnOwner;
    }
    // The input the pawn gathered since it was last consumed (world space; length may exceed 1).
    FVector GetPendingInputVector() const;
    // Returns the pending input and clears it on the pawn.
    FVector ConsumeInputVector();

    // Asks for a move along MoveInput (world space, length up to 1, like input) in the next
    // movement update, on top of the pawn's own input. AI path following drives pawns this way,
    // so that ending a move can take its last request back.
    void RequestPathMove(const FVector& MoveInput) { RequestedPathMove = MoveInput; }
    // Returns the requested path move and clears it.
    FVector ConsumePathMove()
    {
        const FVector Move = RequestedPathMove;
        RequestedPathMove = FVector::ZeroVector;
        return Move;
    }
    // Also drops a requested path move.
    void StopMovementImmediately() override;

private:
    void CachePawnOwner() const;

    FVector RequestedPathMove;
    // GetPawnOwner's answer and the outer it was worked out for: asked every frame, changed only
    // by a new outer (the owner follows the outer, and a cast follows the owner's class).
    mutable const UObject* PawnOwnerOuter = nullptr;
    mutable APawn* PawnOwner = nullptr;
};
