#pragma once
// ABaseReticle: the marker the party pawn puts on its soft-locked enemy. What it shows is the
// project's script subclass, which implements the two events; without them raising either does
// nothing. It has no components of its own and does not tick.

#include "Platform/Framework/Game/Actor.h"
#include "Source/Ostravine/ElementTypes.h"

class ABaseReticle : public AActor
{
    DECLARE_CLASS(ABaseReticle, AActor)

public:
    // Script-only: the target's health as a fraction of its maximum (HP / MaxHP).
    void UpdateHealth(const float _health);
    // Script-only: the element of a newly targeted creature.
    void UpdateType(EElementTypes _myType);
};
