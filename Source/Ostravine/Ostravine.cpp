#include "Source/Ostravine/Ostravine.h"

// The module carries no state: start-up and shut-down do nothing; it only answers that it is a
// game module.
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Ostravine, "Ostravine")

DEFINE_LOG_CATEGORY(MyLog)

bool bPrintDebugToScreen = false;
