/*
 * Forwards pause requests to the world and prepares a possessed pawn for player input.
 */
#include "Platform/Framework/PlayerController.h"

#include "Platform/Framework/InputComponent.h"
#include "Platform/Framework/Pawn.h"
#include "Platform/Framework/World.h"

IMPLEMENT_CLASS_EX(APlayerController, TEXT("/Script/Engine"), EClassFlags::NotPlaceable | EClassFlags::Config, TEXT("Game"))

APlayerController::APlayerController() { PrimaryActorTick.bCanEverTick = true; }

bool APlayerController::SetPause(bool bPause)
{
    UWorld* World = GetWorld();
    // Without a world the request is dropped and the caller gets false.
    if (!World) return false;
    World->SetPaused(bPause);
    return true;
}

bool APlayerController::IsPaused() const
{
    UWorld* World = GetWorld();
    return World && World->IsPaused();
}

void APlayerController::OnPossess(APawn* InPawn)
{
    // The input component is made first, as the argument of the setup call; InPawn must not be
    // null.
    InPawn->SetupPlayerInputComponent(InPawn->CreatePlayerInputComponent());
}

void APlayerController::RegisterReflection(FClassRegistrar& R) {}
