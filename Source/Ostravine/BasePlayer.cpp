#include "Source/Ostravine/BasePlayer.h"

IMPLEMENT_CLASS(ABasePlayer, TEXT("/Script/Ostravine"))

void ABasePlayer::RegisterReflection(FClassRegistrar& R) {}
