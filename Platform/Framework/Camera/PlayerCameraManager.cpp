/*
 * Keeps a camera actor at the view of its target and blends from one target to another over time.
 * SetViewTarget either switches at once or records a pending target; UpdateCamera then counts the
 * blend down frame by frame and makes the pending target the current one at the end. An instant
 * switch and UpdateCamera both take their view from CalcViewTargetPOV, store it in CameraCache and
 * move the actor with ApplyView. CameraCache is also where a locked blend starts, so it has to
 * hold the view last shown.
 */
#include "Platform/Framework/Camera/PlayerCameraManager.h"

#include "Platform/Framework/Game/Controller.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"

IMPLEMENT_ENUM(EViewTargetBlendFunction, TEXT("/Script/Engine"),
               {{"VTBlend_Linear", 0}, {"VTBlend_Cubic", 1}, {"VTBlend_EaseIn", 2}, {"VTBlend_EaseOut", 3}})

float FViewTargetTransitionParams::GetBlendAlpha(float TimePct) const
{
    // Keeps T and 1 - T within 0..1, so Pow below gets no negative base.
    const float T = FMath::Clamp(TimePct, 0.f, 1.f);
    switch (BlendFunction)
    {
    case VTBlend_Linear: return T;
    case VTBlend_Cubic: return T * T * (3.f - 2.f * T);
    case VTBlend_EaseIn: return FMath::Pow(T, BlendExp);
    // The mirror image of the ease-in: with BlendExp 2 and T 0.25 this gives 1 - 0.5625 = 0.4375,
    // where VTBlend_EaseIn gives 0.0625.
    case VTBlend_EaseOut: return 1.f - FMath::Pow(1.f - T, BlendExp);
    default: return T;
    }
}

IMPLEMENT_CLASS_EX(APlayerCameraManager, TEXT("/Script/Engine"), EClassFlags::NotPlaceable | EClassFlags::Transient, nullptr)

APlayerCameraManager::APlayerCameraManager()
{
    TransformComponent = CreateDefaultSubobject<USceneComponent>("TransformComponent");
    RootComponent = TransformComponent;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
    PCOwner = PC;
    // The default transition has a blend time of 0, so the cache and this actor's place are set
    // before the first UpdateCamera.
    SetViewTarget(PC);
}

AActor* APlayerCameraManager::GetViewTarget() const
{
    if (IsValid(ViewTarget)) return ViewTarget;
    // The fallback is worked out on each call and not stored in ViewTarget, so it follows the
    // controller when its pawn changes.
    if (IsValid(PCOwner)) return IsValid(PCOwner->GetPawn()) ? static_cast<AActor*>(PCOwner->GetPawn()) : PCOwner;
    return nullptr;
}

void APlayerCameraManager::SetViewTarget(AActor* NewTarget, const FViewTargetTransitionParams& TransitionParams)
{
    if (!IsValid(NewTarget)) NewTarget = PCOwner;
    // With neither a valid target nor a valid owner, the present target and any running blend stay
    // as they are.
    if (!IsValid(NewTarget)) return;

    if (TransitionParams.BlendTime <= 0.f)
    {
        ViewTarget = NewTarget;
        PendingViewTarget = nullptr;
        BlendTimeToGo = 0.f;
        bOutgoingLocked = false;
        // Show the new target now, so that input later in this frame sees the new camera.
        CameraCache = CalcViewTargetPOV(NewTarget, 0.f);
        ApplyView(CameraCache);
        return;
    }
    if (NewTarget == GetPendingViewTarget()) return; // already blending there

    // A blend that interrupts another starts from the camera's current, blended, view.
    const bool bWasBlending = GetPendingViewTarget() != nullptr;
    // When a blend from A to B is interrupted by C, B becomes the current target although it was
    // never fully shown. Locking the outgoing view hides that jump.
    if (bWasBlending) ViewTarget = PendingViewTarget;
    bOutgoingLocked = TransitionParams.bLockOutgoing || bWasBlending;
    // Stored for each blend but read only while bOutgoingLocked is set.
    LockedOutgoingPOV = CameraCache;
    PendingViewTarget = NewTarget;
    BlendParams = TransitionParams;
    // Above 0 here because of the early return, which the division by BlendTime in UpdateCamera
    // relies on.
    BlendTimeToGo = TransitionParams.BlendTime;
}

FMinimalViewInfo APlayerCameraManager::CalcViewTargetPOV(AActor* Target, float DeltaSeconds) const
{
    FMinimalViewInfo View;
    // Lasts only when no active camera is found, since GetCameraView overwrites it.
    View.FOV = DefaultFOV;
    if (!Target) return View;
    for (UActorComponent* Component : Target->GetComponents())
    {
        auto* Camera = Cast<UCameraComponent>(Component);
        if (Camera && !Camera->IsPendingKill() && Camera->IsActive())
        {
            Camera->GetCameraView(DeltaSeconds, View);
            return View;
        }
    }
    View.Location = Target->GetActorLocation();
    if (const AController* Controller = Cast<AController>(Target))
    {
        // The controller's own location counts only while it has no pawn.
        if (const APawn* Pawn = Controller->GetPawn()) View.Location = Pawn->GetActorLocation();
        View.Rotation = Controller->GetControlRotation().GetNormalized();
    }
    else
    {
        View.Rotation = Target->GetActorRotation().GetNormalized();
    }
    return View;
}

void APlayerCameraManager::ApplyView(const FMinimalViewInfo& View) { SetActorLocationAndRotation(View.Location, View.Rotation); }

void APlayerCameraManager::UpdateCamera(float DeltaSeconds)
{
    // The time left and the lock keep their old values, which are not read again until
    // SetViewTarget has set them for a new blend.
    if (PendingViewTarget && !IsValid(PendingViewTarget)) PendingViewTarget = nullptr; // destroyed mid-blend: stay
    AActor* Current = GetViewTarget();
    FMinimalViewInfo View = CalcViewTargetPOV(Current, DeltaSeconds);

    if (PendingViewTarget)
    {
        BlendTimeToGo -= DeltaSeconds;
        // A blend due to end within a tenth of a millisecond ends now: fixed-step frames add
        // up to the blend time only within rounding.
        if (BlendTimeToGo > KINDA_SMALL_NUMBER)
        {
            // Starts from a fresh copy each frame because BlendViewInfo changes it in place. The
            // weight covers the whole blend so far, so applying it to the previous frame's result
            // would run ahead.
            FMinimalViewInfo Outgoing = bOutgoingLocked ? LockedOutgoingPOV : View;
            const FMinimalViewInfo Incoming = CalcViewTargetPOV(PendingViewTarget, DeltaSeconds);
            // With a BlendTime of 2 and 0.5 left, TimePct is 0.75, and the cubic function gives
            // 0.5625 * 1.5 = 0.84375.
            Outgoing.BlendViewInfo(Incoming, BlendParams.GetBlendAlpha(1.f - BlendTimeToGo / BlendParams.BlendTime));
            View = Outgoing;
        }
        else
        {
            ViewTarget = PendingViewTarget;
            PendingViewTarget = nullptr;
            BlendTimeToGo = 0.f;
            bOutgoingLocked = false;
            // Needed because View still holds what the outgoing target sees.
            View = CalcViewTargetPOV(ViewTarget, DeltaSeconds);
        }
    }
    View.Rotation.Normalize();
    CameraCache = View;
    ApplyView(View);
}

void APlayerCameraManager::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Function("GetCameraRotation", &APlayerCameraManager::GetCameraRotation, {}, FuncSpec::BlueprintPure);
    R.Function("GetCameraLocation", &APlayerCameraManager::GetCameraLocation, {}, FuncSpec::BlueprintPure);
    R.Function("GetViewTarget", &APlayerCameraManager::GetViewTarget, {}, FuncSpec::BlueprintPure);
    R.Property("DefaultFOV", &APlayerCameraManager::DefaultFOV, EditAnywhere | BlueprintReadWrite);
    R.Property("TransformComponent", &APlayerCameraManager::TransformComponent, BlueprintReadOnly, EMemberAccess::Protected);
    R.Property("PCOwner", &APlayerCameraManager::PCOwner, BlueprintReadOnly, EMemberAccess::Protected);
    R.Property("ViewTarget", &APlayerCameraManager::ViewTarget, None, EMemberAccess::Protected);
    R.Property("PendingViewTarget", &APlayerCameraManager::PendingViewTarget, None, EMemberAccess::Protected);
}
