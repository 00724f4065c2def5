/*
 * Keeps the pawn's side of possession and gathers its movement input. A pawn can get an AI
 * controller by itself: PostInitializeComponents decides from AutoPossessAI and how the pawn came
 * into the level, and SpawnDefaultController does the work. Movement input adds up in
 * ControlInputVector until ConsumeMovementInputVector takes it, so one consumer per frame is
 * expected.
 */
#include "Platform/Framework/Game/Pawn.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/Game/Controller.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Input/InputComponent.h"

// The numbers repeat the enum's implicit values, so reordering EAutoPossessAI means changing them
// here too.
IMPLEMENT_ENUM(EAutoPossessAI, TEXT("/Script/Engine"), {{"Disabled", 0}, {"PlacedInWorld", 1}, {"Spawned", 2}, {"PlacedInWorldOrSpawned", 3}})

IMPLEMENT_CLASS_EX(APawn, TEXT("/Script/Engine"), EClassFlags::None, TEXT("Game"))

APawn::APawn() { AIControllerClass = AAIController::StaticClass(); }

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

bool APawn::IsPlayerControlled() const { return Controller && Controller->IsPlayerController(); }

// Records only this pawn's half of the link; the controller's own pointer is not touched here, so
// call Possess on the controller to join the two.
void APawn::PossessedBy(AController* NewController) { Controller = NewController; }

void APawn::UnPossessed() { Controller = nullptr; }

UInputComponent* APawn::CreatePlayerInputComponent()
{
    if (!InputComponent)
    {
        InputComponent = NewObject<UInputComponent>(this, "PawnInputComponent");
        InputComponent->RegisterComponent();
    }
    return InputComponent;
}

void APawn::SpawnDefaultController()
{
    // A pawn that already has a controller keeps it, so a repeated call spawns nothing.
    if (Controller || !AIControllerClass.Get()) return;
    UWorld* World = GetWorld();
    if (!World) return;
    FActorSpawnParameters Params;
    // With the pawn as instigator, GetInstigatorController on the new controller leads through
    // this pawn to whichever controller possesses it.
    Params.Instigator = this;
    const FTransform Transform = GetActorTransform();
    AController* NewController = Cast<AController>(World->SpawnActor(AIControllerClass.Get(), &Transform, Params));
    if (NewController) NewController->Possess(this);
}

void APawn::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    const bool bPlaced = bPlacedInLevel;
    // Example: a pawn spawned in play with the default PlacedInWorld has bPlaced false, so all
    // three tests fail and it gets no controller.
    const bool bWants = AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned || (bPlaced && AutoPossessAI == EAutoPossessAI::PlacedInWorld) ||
                        (!bPlaced && AutoPossessAI == EAutoPossessAI::Spawned);
    // The class default object is a template, so it must not put a controller into a world.
    if (bWants && !HasAnyFlags(RF_ClassDefaultObject)) SpawnDefaultController();
}

void APawn::EndPlay(EEndPlayReason::Type Reason)
{
    // Only destruction releases the controller here, and before Super runs; for other reasons,
    // such as LevelTransition, this override leaves the link as it is.
    if (Reason == EEndPlayReason::Destroyed && Controller) Controller->UnPossess();
    Super::EndPlay(Reason);
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    if (ScaleValue == 0.f || WorldDirection.IsZero()) return;
    // Calls add up without a limit here: X at 0.5 and then Y at 1 leave (0.5, 1, 0).
    if (bForce || !IsMoveInputIgnored()) ControlInputVector += WorldDirection * ScaleValue;
}

FVector APawn::ConsumeMovementInputVector()
{
    // Saved before the clear so it can still be read afterwards. A second call in the same frame
    // returns zero and sets the saved value to zero as well.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}

bool APawn::IsMoveInputIgnored() const { return false; }

void APawn::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("AIControllerClass", &APawn::AIControllerClass, EditAnywhere | BlueprintReadOnly);
    R.Property("AutoPossessAI", &APawn::AutoPossessAI, EditAnywhere | BlueprintReadOnly);
    R.Property("Controller", &APawn::Controller, BlueprintReadOnly);
    R.Property("InputComponent", &APawn::InputComponent, None);
    R.Property("bUseControllerRotationPitch", &APawn::bUseControllerRotationPitch, EditAnywhere | BlueprintReadWrite);
    R.Property("bUseControllerRotationYaw", &APawn::bUseControllerRotationYaw, EditAnywhere | BlueprintReadWrite);
    R.Property("bUseControllerRotationRoll", &APawn::bUseControllerRotationRoll, EditAnywhere | BlueprintReadWrite);
}

AController* AActor::GetInstigatorController() const { return Instigator ? Instigator->GetController() : nullptr; }
