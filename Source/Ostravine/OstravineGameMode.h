#pragma once
// AOstravineGameMode: the game's game mode. It adds nothing to the engine's: the project's config
// (defaultPawnClass, playerControllerClass) or a script subclass names the party pawn and the
// player controller. Inherits config section "Game", transient and not placeable.

#include "Platform/Framework/Game/GameMode.h"

class AOstravineGameMode : public AGameMode
{
    DECLARE_CLASS(AOstravineGameMode, AGameMode)
};
