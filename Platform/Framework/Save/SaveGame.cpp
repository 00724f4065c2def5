/*
 * Defines the save-game log category and registers the record base class, which reflects no
 * properties itself.
 */
#include "Platform/Framework/Save/SaveGame.h"

DEFINE_LOG_CATEGORY(LogSaveGame)

IMPLEMENT_CLASS(USaveGame, TEXT("/Script/Engine"))

void USaveGame::RegisterReflection(FClassRegistrar& R) {}
