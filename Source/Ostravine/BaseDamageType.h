#pragma once
// UBaseDamageType: the game's damage type, carrying an element for scripts.

#include "Platform/Framework/Game/DamageType.h"
#include "Source/Ostravine/ElementTypes.h"

class UBaseDamageType : public UDamageType
{
    DECLARE_CLASS(UBaseDamageType, UDamageType)

public:
    UBaseDamageType() = default;

protected:
    // Read by scripts only.
    EElementTypes type = EElementTypes::NEUTRAL_TYPE;
};
