/*
 * Links a controller and a pawn so that each points at the other. Possess first breaks both old
 * links, then sets its own side, then tells the pawn; UnPossess undoes this in the same order.
 */
#include "Platform/Framework/Game/Controller.h"

#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"

IMPLEMENT_CLASS_EX(AController, TEXT("/Script/Engine"), EClassFlags::NotPlaceable, nullptr)

AController::AController() = default;

void AController::Possess(APawn* InPawn)
{
    if (!IsValid(InPawn) || InPawn == Pawn) return;
    if (Pawn) UnPossess();
    if (AController* Previous = InPawn->GetController()) Previous->UnPossess();
    Pawn = InPawn;
    InPawn->PossessedBy(this);
    ControlRotation = InPawn->GetActorRotation();
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (!Pawn) return;
    APawn* Old = Pawn;
    // Cleared before the pawn is told, so a nested UnPossess returns at the null check above.
    Pawn = nullptr;
    if (Old->GetController() == this) Old->UnPossessed();
    OnUnPossess();
}

void AController::EndPlay(EEndPlayReason::Type Reason)
{
    // When play ends for another reason, the pair stays linked.
    if (Reason == EEndPlayReason::Destroyed) UnPossess();
    Super::EndPlay(Reason);
}

bool AController::IsPlayerController() const { return IsA(APlayerController::StaticClass()); }

void AController::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Pawn", &AController::Pawn, PropSpec::BlueprintReadOnly);
    R.Property("ControlRotation", &AController::ControlRotation, PropSpec::BlueprintReadOnly);
}
