#pragma once
// APlayerController: the player's controller. Possessing a pawn sets up the pawn's input
// component (SetupPlayerInputComponent).

#include "Platform/Framework/Controller.h"
#include "Platform/Framework/InputCoreTypes.h"

class UInputComponent;

class APlayerController : public AController
{
    DECLARE_CLASS(APlayerController, AController)

public:
    APlayerController();

    // Pauses or resumes the game; true when the request was carried out.
    virtual bool SetPause(bool bPause);
    bool IsPaused() const;

    // Key events from the platform (the host's input script): a button went down or up, or an
    // axis key (stick, trigger) took a value that holds until changed.
    virtual void InputKey(const FKey& Key, EInputEvent EventType) {}
    virtual void InputAxisKey(const FKey& Key, float Value) {}

    // Called by the world at the start of every frame (paused or not): runs the input bindings.
    virtual void ProcessPlayerInput(float DeltaSeconds, bool bGamePaused) {}
    // Called by the world after the timers: the camera follows the view target.
    virtual void UpdateCameraManager(float DeltaSeconds) {}

protected:
    void OnPossess(APawn* InPawn) override;
};
