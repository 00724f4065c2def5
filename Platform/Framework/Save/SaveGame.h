#pragma once
// USaveGame: the base of a game's save record. Its reflected properties are what a save slot
// stores (see SaveGameSlots.h for the file and UGameplayStatics for the calls). A record is an
// ordinary object: it is collected at the end of the frame unless something reflected (the game
// instance) refers to it.

#include "Platform/Object/CoreUObject.h"

DECLARE_LOG_CATEGORY_EXTERN(LogSaveGame, Log, All)

class USaveGame : public UObject
{
    DECLARE_CLASS(USaveGame, UObject)

public:
    USaveGame() = default;
};
