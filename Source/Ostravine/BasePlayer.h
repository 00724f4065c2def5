#pragma once
// ABasePlayer: a party member. Its data, progress, charging and revival arrive with the party;
// the class is registered now because the game's event signatures name it.

#include "Source/Ostravine/BaseCreature.h"

class ABasePlayer : public ABaseCreature
{
    DECLARE_CLASS(ABasePlayer, ABaseCreature)

public:
    explicit ABasePlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
};
