#pragma once
// AController: possesses one pawn at a time and holds the control rotation (degrees).

#include "Platform/Framework/Game/Actor.h"

class APawn;

class AController : public AActor
{
    DECLARE_CLASS(AController, AActor)

public:
    AController();

    APawn* GetPawn() const { return Pawn; }
    template <typename T>
    T* GetPawn() const
    {
        return Cast<T>(Pawn);
    }
    // Takes InPawn (from its previous controller, if any).
    virtual void Possess(APawn* InPawn);
    // Gives the pawn up; the pawn keeps its owner.
    virtual void UnPossess();
    virtual FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
    // Stops any movement the controller directs.
    virtual void StopMovement() {}
    bool IsPlayerController() const;
    // A destroyed controller gives up its pawn at once.
    void EndPlay(EEndPlayReason::Type Reason) override;

    APawn* Pawn = nullptr;
    FRotator ControlRotation;

protected:
    virtual void OnPossess(APawn* InPawn) {}
    virtual void OnUnPossess() {}
};
