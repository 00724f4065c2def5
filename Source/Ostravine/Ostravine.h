#pragma once
// The game module "Ostravine" and its log category. Every line the game logs names MyLog.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Core/ModuleManager.h"

DECLARE_LOG_CATEGORY_EXTERN(MyLog, Log, All)
