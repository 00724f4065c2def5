/*
 * Ties a player's input, pawn and camera together. PostInitializeComponents builds the input
 * object, the controller's input component and the camera manager; before that, key events are
 * dropped and view target requests do nothing. In each frame ProcessPlayerInput hands the current
 * input components to PlayerInput, and UpdateCameraManager later moves the camera. Possession
 * rebinds the pawn's input and, when automatic targeting is on, turns the camera to the pawn. The
 * camera manager is a separate actor that can be destroyed before the controller, hence the
 * IsValid tests.
 */
#include "Platform/Framework/Game/PlayerController.h"

#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Input/InputComponent.h"
#include "Platform/Framework/Input/PlayerInput.h"

IMPLEMENT_CLASS_EX(APlayerController, TEXT("/Script/Engine"), EClassFlags::NotPlaceable | EClassFlags::Config, TEXT("Game"))

APlayerController::APlayerController()
{
    PrimaryActorTick.bCanEverTick = true;
    PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Tested after Super, because initialisation may itself end with the actor destroyed. Neither
    // such a controller nor the class default object should get input objects or spawn a camera
    // manager.
    if (HasAnyFlags(RF_ClassDefaultObject) || IsPendingKill()) return;
    if (!PlayerInput) PlayerInput = NewObject<UPlayerInput>(this, "PlayerInput");
    // PlayerInput already exists at this point, so an override of SetupInputComponent may use it;
    // the camera manager does not exist yet.
    SetupInputComponent();
    SpawnPlayerCameraManager();
}

void APlayerController::SetupInputComponent()
{
    // An existing component is kept together with its bindings. An override's own code still runs
    // after this return, so calling it twice would bind its input twice.
    if (InputComponent) return;
    InputComponent = NewObject<UInputComponent>(this, "PlayerControllerInputComponent");
    InputComponent->RegisterComponent();
}

void APlayerController::SpawnPlayerCameraManager()
{
    UWorld* World = GetWorld();
    // A destroyed manager counts as missing, so calling this again makes a replacement.
    if (!World || IsValid(PlayerCameraManager)) return;
    FActorSpawnParameters Params;
    Params.Owner = this;
    UClass* Class = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
    PlayerCameraManager = Cast<APlayerCameraManager>(World->SpawnActor(Class, static_cast<const FTransform*>(nullptr), Params));
    if (PlayerCameraManager) PlayerCameraManager->InitializeFor(this);
}

void APlayerController::EndPlay(EEndPlayReason::Type Reason)
{
    // The manager was spawned for this controller alone and goes with it on destruction; for other
    // end reasons it is left alone here.
    if (Reason == EEndPlayReason::Destroyed && IsValid(PlayerCameraManager)) PlayerCameraManager->Destroy();
    Super::EndPlay(Reason);
}

bool APlayerController::SetPause(bool bPause)
{
    UWorld* World = GetWorld();
    if (!World) return false;
    World->SetPaused(bPause);
    // True says that a world received the request, whatever its pause state was before.
    return true;
}

bool APlayerController::IsPaused() const
{
    UWorld* World = GetWorld();
    return World && World->IsPaused();
}

void APlayerController::InputKey(const FKey& Key, EInputEvent EventType)
{
    if (PlayerInput) PlayerInput->InputKey(Key, EventType);
}

void APlayerController::InputAxisKey(const FKey& Key, float Value)
{
    if (PlayerInput) PlayerInput->InputAxisKey(Key, Value);
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const { return PlayerInput && PlayerInput->IsPressed(Key); }

void APlayerController::ProcessPlayerInput(float DeltaSeconds, bool bGamePaused)
{
    if (!PlayerInput) return;
    // Rebuilt on each call, so a newly possessed pawn's component is picked up at the next input
    // step and a former pawn's component drops out. Without the clear, old entries would pile up
    // and run again.
    InputStack.Empty();
    // The pawn's component goes in first to rank above the controller's; swapping the two lines
    // would reverse that priority.
    if (IsValid(Pawn)) InputStack.Add(Pawn->InputComponent);
    InputStack.Add(InputComponent);
    PlayerInput->ProcessInputStack(InputStack, DeltaSeconds, bGamePaused);
}

void APlayerController::UpdateCameraManager(float DeltaSeconds)
{
    if (IsValid(PlayerCameraManager)) PlayerCameraManager->UpdateCamera(DeltaSeconds);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, const FViewTargetTransitionParams& TransitionParams)
{
    if (IsValid(PlayerCameraManager)) PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc, float BlendExp,
                                               bool bLockOutgoing)
{
    FViewTargetTransitionParams Params;
    Params.BlendTime = BlendTime;
    Params.BlendFunction = BlendFunc;
    Params.BlendExp = BlendExp;
    Params.bLockOutgoing = bLockOutgoing;
    // Goes through SetViewTarget so that both ways of changing the target share its test for a
    // live camera manager.
    SetViewTarget(NewViewTarget, Params);
}

AActor* APlayerController::GetViewTarget() const { return IsValid(PlayerCameraManager) ? PlayerCameraManager->GetViewTarget() : nullptr; }

void APlayerController::OnPossess(APawn* InPawn)
{
    // Each possession binds afresh: bindings left from an earlier possession would fire twice.
    UInputComponent* PawnInput = InPawn->CreatePlayerInputComponent();
    PawnInput->ClearActionBindings();
    PawnInput->ClearAxisBindings();
    // Must follow the clearing, which would otherwise wipe the bindings made here.
    InPawn->SetupPlayerInputComponent(PawnInput);
    // The pawn's own setup code has just run and may have destroyed it, so it is tested before the
    // camera turns to it.
    if (bAutoManageActiveCameraTarget && IsValid(InPawn)) SetViewTarget(InPawn);
}

void APlayerController::OnUnPossess()
{
    // Without this the camera would stay on a pawn the player no longer controls.
    if (bAutoManageActiveCameraTarget) SetViewTarget(this);
}

void APlayerController::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.VirtualFunction("SetPause", &APlayerController::SetPause, {"bPause"}, FuncSpec::BlueprintCallable);
    R.Function("IsPaused", &APlayerController::IsPaused, {}, FuncSpec::BlueprintPure);
    // The names are matched to the C++ parameters by position, so both lists must keep the same
    // order.
    R.Function("SetViewTargetWithBlend", &APlayerController::SetViewTargetWithBlend,
               {"NewViewTarget", "BlendTime", "BlendFunc", "BlendExp", "bLockOutgoing"}, FuncSpec::BlueprintCallable);
    R.Function("GetViewTarget", &APlayerController::GetViewTarget, {}, FuncSpec::BlueprintPure);
    R.Property("PlayerInput", &APlayerController::PlayerInput, None);
    R.Property("InputComponent", &APlayerController::InputComponent, None);
    R.Property("PlayerCameraManager", &APlayerController::PlayerCameraManager, BlueprintReadOnly);
    R.Property("PlayerCameraManagerClass", &APlayerController::PlayerCameraManagerClass, EditAnywhere | BlueprintReadOnly);
    R.Property("bAutoManageActiveCameraTarget", &APlayerController::bAutoManageActiveCameraTarget, EditAnywhere | BlueprintReadWrite);
}
