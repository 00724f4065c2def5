/*
 * Registers the final boss's pawn class without reflected members of its own.
 */
#include "Source/Ostravine/FinalBossC.h"

IMPLEMENT_CLASS(AFinalBossC, TEXT("/Script/Ostravine"))

void AFinalBossC::RegisterReflection(FClassRegistrar& R) {}
