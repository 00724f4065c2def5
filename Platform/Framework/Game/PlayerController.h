#pragma once
// APlayerController: the player's controller. It owns the player's input (UPlayerInput, made when
// it is initialised, with the project's mappings), its own input component, and a camera manager
// it spawns. Possessing a pawn sets up the pawn's input component afresh (its old bindings are
// cleared, then SetupPlayerInputComponent runs) and makes the pawn the view target.
//
// Every frame the world calls ProcessPlayerInput first (the pawn's input component, then the
// controller's), and UpdateCameraManager after the timers.

#include "Platform/Framework/Camera/PlayerCameraManager.h"
#include "Platform/Framework/Game/Controller.h"
#include "Platform/Framework/Input/InputCoreTypes.h"

class UInputComponent;
class UPlayerInput;

class APlayerController : public AController
{
    DECLARE_CLASS(APlayerController, AController)

public:
    APlayerController();

    // Makes the player input, the controller's input component and the camera manager.
    void PostInitializeComponents() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    // --- pause ---
    // Pauses or resumes the game; true when the request was carried out.
    virtual bool SetPause(bool bPause);
    bool IsPaused() const;

    // --- input ---
    // Key events from the platform (the host's input script): a button went down or up, or an
    // axis key (stick, trigger) took a value that holds until changed. They are queued and
    // delivered by the next frame's input step. Ignored before the controller is initialised.
    virtual void InputKey(const FKey& Key, EInputEvent EventType);
    virtual void InputAxisKey(const FKey& Key, float Value);
    // True while the button is held; false without player input.
    bool IsInputKeyDown(const FKey& Key) const;

    // Called by the world at the start of every frame (paused or not): runs the input bindings.
    virtual void ProcessPlayerInput(float DeltaSeconds, bool bGamePaused);
    // Called by the world after the timers: the camera follows the view target.
    virtual void UpdateCameraManager(float DeltaSeconds);

    // --- camera ---
    // Shows NewViewTarget (null: this controller), blending over BlendTime seconds.
    void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0.f, EViewTargetBlendFunction BlendFunc = VTBlend_Linear,
                                float BlendExp = 0.f, bool bLockOutgoing = false);
    void SetViewTarget(AActor* NewViewTarget, const FViewTargetTransitionParams& TransitionParams = FViewTargetTransitionParams());
    // The actor the camera shows; null without a camera manager.
    AActor* GetViewTarget() const;

    // Null until the controller is initialised (and for a controller made without play).
    UPlayerInput* PlayerInput = nullptr;
    UInputComponent* InputComponent = nullptr;
    APlayerCameraManager* PlayerCameraManager = nullptr;
    TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
    // Possession makes the pawn the view target; giving it up makes this controller the target.
    bool bAutoManageActiveCameraTarget = true;

protected:
    // Makes InputComponent; subclasses bind the controller's own input after calling Super.
    virtual void SetupInputComponent();
    void SpawnPlayerCameraManager();
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    // The components ProcessPlayerInput runs, highest priority first; reused every frame.
    TArray<UInputComponent*> InputStack;
};
