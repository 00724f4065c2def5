#pragma once
// AFinalBossC: the final boss's pawn. Everything it does is the project's script subclass; the
// native class adds nothing to the engine's pawn (it ticks, or not, as APawn does).

#include "Platform/Framework/Game/Pawn.h"

class AFinalBossC : public APawn
{
    DECLARE_CLASS(AFinalBossC, APawn)
};
