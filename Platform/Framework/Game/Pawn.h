#pragma once
// APawn: an actor a controller can possess. Movement input (AddMovementInput) is gathered here
// and consumed by the pawn's movement component each frame.

#include "Platform/Framework/Game/Actor.h"

class AController;
class UInputComponent;

enum class EAutoPossessAI : uint8
{
    Disabled,
    PlacedInWorld, // pawns a level file places
    Spawned,       // pawns spawned during play
    PlacedInWorldOrSpawned,
};
DECLARE_REFLECTED_ENUM(EAutoPossessAI)

class APawn : public AActor
{
    DECLARE_CLASS(APawn, AActor)

public:
    APawn();
    explicit APawn(const FObjectInitializer& ObjectInitializer) : APawn() {}

    AController* GetController() const { return Controller; }
    template <typename T>
    T* GetController() const
    {
        return Cast<T>(Controller);
    }
    // The controller's rotation, or the pawn's own without a controller.
    FRotator GetControlRotation() const;
    bool IsPlayerControlled() const;

    // Called when a controller takes / gives up this pawn. Possession never changes the owner.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    // Called each time a player controller possesses this pawn, with its input component.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
    // Makes InputComponent if there is none (player possession does this).
    UInputComponent* CreatePlayerInputComponent();

    // Spawns AIControllerClass and has it possess this pawn (what auto-possession does).
    void SpawnDefaultController();
    // Spawns and possesses the AI controller when AutoPossessAI asks for it.
    void PostInitializeComponents() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    // Adds to the input the movement component consumes this frame. WorldDirection is scaled by
    // ScaleValue; bForce adds it even while movement input is ignored.
    void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }
    // Returns the pending input and clears it.
    FVector ConsumeMovementInputVector();
    bool IsMoveInputIgnored() const;
    // Velocity in units per second (of the movement component, when there is one).
    virtual FVector GetVelocity() const { return FVector::ZeroVector; }

    // Auto-possession: the controller class the pawn spawns for itself in PostInitializeComponents
    // (AAIController unless set otherwise), and which pawns do (those a level file places, by default).
    TSubclassOf<AController> AIControllerClass;
    EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
    AController* Controller = nullptr;
    UInputComponent* InputComponent = nullptr;
    bool bUseControllerRotationPitch = false;
    bool bUseControllerRotationYaw = false;
    bool bUseControllerRotationRoll = false;

protected:
    FVector ControlInputVector;
    FVector LastControlInputVector;
};
