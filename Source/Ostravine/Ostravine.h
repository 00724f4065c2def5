#pragma once
// The game module "Ostravine", its log category and its run-wide debug print flag. Every line the
// game logs names MyLog.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Core/ModuleManager.h"

DECLARE_LOG_CATEGORY_EXTERN(MyLog, Log, All)

// Whether failure reports that may go to the screen do (the call sites that pass this flag to
// UStaticFuncLib::ValidatePointer). False when the program starts; only the party pawn's debug
// toggle inverts it, and nothing resets it, so it keeps its value across level changes. Not
// reflected, saved or configured. Game thread only.
extern bool bPrintDebugToScreen;
