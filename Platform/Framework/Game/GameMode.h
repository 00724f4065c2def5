#pragma once
// AGameMode: the rules of a level. At the start of a level it spawns the player controller and
// the default pawn at the first PlayerStart (the origin without one) and has the one possess the other.

#include "Platform/Framework/Game/Actor.h"

class APawn;
class APlayerController;

class AGameMode : public AActor
{
    DECLARE_CLASS(AGameMode, AActor)

public:
    AGameMode();

    // Spawns the player controller, finds the start spot and spawns and possesses the default pawn.
    APlayerController* StartNewPlayer();
    APlayerController* SpawnPlayerController();
    AActor* FindPlayerStart() const;
    APawn* SpawnDefaultPawnFor(APlayerController* NewPlayer, AActor* StartSpot);

    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
};
