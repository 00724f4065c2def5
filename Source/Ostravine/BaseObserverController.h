#pragma once
// ABaseObserverController: the player controller that possesses the party pawn. The project's
// configuration names it (or a script subclass of it) as the player controller class; the party
// pawn relies on it for movement directions, pause and leader swaps. Everything else is the
// engine's player controller.
//
// PlayerLeader: the current party leader, for the project's scripts. Null until the first leader
// swap writes it (the start of play does not).

#include "Platform/Framework/Game/PlayerController.h"

class ABasePlayer;

class ABaseObserverController : public APlayerController
{
    DECLARE_CLASS(ABaseObserverController, APlayerController)

public:
    ABasePlayer* PlayerLeader = nullptr;
};
