/*
 * Brings a player into a level: StartNewPlayer spawns a controller, looks for a start, spawns a
 * pawn there and joins the two. A failure early in that chain limits the rest: without a
 * controller no pawn is spawned, while without a pawn the controller is still returned, possessing
 * nothing.
 */
#include "Platform/Framework/Game/GameMode.h"

#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/TargetPoint.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_CLASS_EX(AGameMode, TEXT("/Script/Engine"), EClassFlags::NotPlaceable | EClassFlags::Transient | EClassFlags::Config, TEXT("Game"))

AGameMode::AGameMode()
{
    DefaultPawnClass = APawn::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
}

APlayerController* AGameMode::StartNewPlayer()
{
    APlayerController* PC = SpawnPlayerController();
    if (!PC) return nullptr;
    if (APawn* Pawn = SpawnDefaultPawnFor(PC, FindPlayerStart())) PC->Possess(Pawn);
    return PC;
}

APlayerController* AGameMode::SpawnPlayerController()
{
    UWorld* World = GetWorld();
    // An unset controller class falls back to APlayerController; an unset DefaultPawnClass, by
    // contrast, means no pawn.
    UClass* Class = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    APlayerController* PC = World ? Cast<APlayerController>(World->SpawnActor(Class)) : nullptr;
    if (PC) World->AddPlayerController(PC);
    return PC;
}

AActor* AGameMode::FindPlayerStart() const
{
    TArray<AActor*> Starts;
    if (UWorld* World = GetWorld()) World->GetActorsOfClass(APlayerStart::StaticClass(), Starts);
    return Starts.IsEmpty() ? nullptr : Starts[0];
}

APawn* AGameMode::SpawnDefaultPawnFor(APlayerController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    if (!World || !DefaultPawnClass.Get()) return nullptr;
    FTransform Transform = StartSpot ? StartSpot->GetActorTransform() : FTransform::Identity;
    // Only the start's location and rotation carry over; a start scaled to 2 would otherwise pass
    // that scale to the pawn.
    Transform.SetScale3D(FVector::OneVector);
    FActorSpawnParameters Params;
    // A blocked start may shift the pawn but does not cancel the spawn.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    return Cast<APawn>(World->SpawnActor(DefaultPawnClass.Get(), &Transform, Params));
}

void AGameMode::RegisterReflection(FClassRegistrar& R)
{
    R.Property("DefaultPawnClass", &AGameMode::DefaultPawnClass, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
    R.Property("PlayerControllerClass", &AGameMode::PlayerControllerClass, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
