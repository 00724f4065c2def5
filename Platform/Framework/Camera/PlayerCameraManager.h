#pragma once
// APlayerCameraManager: the camera of one player controller. After the frame's timers it takes
// the point of view of its view target — the target's first active UCameraComponent if it has one,
// else the actor itself (a controller looks along its control rotation) — and moves itself there,
// so its rotation and actor vectors are the camera's. A new view target can be blended to over a
// time in seconds with one of the blend functions below.

#include "Platform/Framework/Camera/CameraComponent.h"
#include "Platform/Framework/Game/Actor.h"

class APlayerController;

// How the weight of the incoming view grows over a blend (t = elapsed / blend time, 0..1).
enum EViewTargetBlendFunction : uint8
{
    VTBlend_Linear,  // t
    VTBlend_Cubic,   // 3t^2 - 2t^3: slow start and end
    VTBlend_EaseIn,  // t^BlendExp: slow start
    VTBlend_EaseOut, // 1 - (1 - t)^BlendExp: slow end
};
DECLARE_REFLECTED_ENUM(EViewTargetBlendFunction)

struct FViewTargetTransitionParams
{
    // Seconds; 0 or less switches at once.
    float BlendTime = 0.f;
    EViewTargetBlendFunction BlendFunction = VTBlend_Cubic;
    // Exponent of the ease functions.
    float BlendExp = 2.f;
    // Blend from where the outgoing camera was when the blend began, not from where it goes on.
    bool bLockOutgoing = false;

    // The incoming view's weight at TimePct (0..1) of the blend.
    float GetBlendAlpha(float TimePct) const;
};

class APlayerCameraManager : public AActor
{
    DECLARE_CLASS(APlayerCameraManager, AActor)

public:
    APlayerCameraManager();

    // Called by the controller that spawned this camera.
    void InitializeFor(APlayerController* PC);
    APlayerController* GetOwningPlayerController() const { return PCOwner; }

    // The actor the camera shows (during a blend: the outgoing one until the blend ends). Never
    // null once initialised: a missing or destroyed target falls back to the controller's pawn,
    // then to the controller.
    AActor* GetViewTarget() const;
    // The actor being blended to, or null when no blend is running.
    AActor* GetPendingViewTarget() const { return IsValid(PendingViewTarget) ? PendingViewTarget : nullptr; }
    // Switches (BlendTime <= 0: at once, and the camera moves now) or starts blending to NewTarget;
    // null means the owning controller. A blend started during another blend starts from where
    // the camera is.
    void SetViewTarget(AActor* NewTarget, const FViewTargetTransitionParams& TransitionParams = FViewTargetTransitionParams());

    // Follows the view target for one frame of DeltaSeconds seconds and moves this actor to the view.
    virtual void UpdateCamera(float DeltaSeconds);

    // The camera's view as of the last update (degrees, normalised to (-180, 180]; units).
    FRotator GetCameraRotation() const { return CameraCache.Rotation; }
    FVector GetCameraLocation() const { return CameraCache.Location; }
    float GetFOVAngle() const { return CameraCache.FOV; }
    const FMinimalViewInfo& GetCameraCachePOV() const { return CameraCache; }

    // Field of view used for actors without a camera component (degrees).
    float DefaultFOV = 90.f;

protected:
    // The point of view an actor gives as a view target.
    FMinimalViewInfo CalcViewTargetPOV(AActor* Target, float DeltaSeconds) const;
    // Puts this actor where the view is.
    void ApplyView(const FMinimalViewInfo& View);

    USceneComponent* TransformComponent = nullptr;
    APlayerController* PCOwner = nullptr;
    AActor* ViewTarget = nullptr;
    AActor* PendingViewTarget = nullptr;

private:
    FViewTargetTransitionParams BlendParams;
    // Seconds left of the running blend.
    float BlendTimeToGo = 0.f;
    // Where a locked blend starts from.
    FMinimalViewInfo LockedOutgoingPOV;
    bool bOutgoingLocked = false;
    FMinimalViewInfo CameraCache;
};
