#pragma once
// EElementTypes: the element of a creature, skill, projectile or damage type. The values are
// fixed: the damage rule compares them and the reserve swap derives a party index from them
// (value minus 1). Registered as "EElementTypes" with entries "EElementTypes::<entry>" and the
// generated "EElementTypes::EElementTypes_MAX" (6), which names no element.

#include "Platform/Object/CoreUObject.h"

enum class EElementTypes : uint8
{
    NEUTRAL_TYPE = 0,
    FIRE_TYPE = 1,
    WATER_TYPE = 2,
    EARTH_TYPE = 3,
    LIGHTING_TYPE = 4,
    BOSS_TYPE = 5,
};
DECLARE_REFLECTED_ENUM(EElementTypes)
