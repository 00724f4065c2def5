#pragma once
// EDamageLevel: the damage level of an attacker's element against a target's, and the kind of a
// floating combat text. BUFF < LOW < NORMAL < HIGH is the order target picks compare by; STATUS,
// LVLUP and SKILLLVLUP are combat-text kinds only. Registered as "EDamageLevel" with entries
// "EDamageLevel::<entry>" and the generated "EDamageLevel::EDamageLevel_MAX" (8).

#include "Platform/Object/CoreUObject.h"

enum class EDamageLevel : uint8
{
    NONE = 0,       // no level
    BUFF = 1,       // attacker and target of the same element
    LOW = 2,        // weak against the target
    NORMAL = 3,     // neither side has the advantage
    HIGH = 4,       // strong against the target
    STATUS = 5,     // combat-text kind
    LVLUP = 6,      // combat-text kind of a member's level-up
    SKILLLVLUP = 7, // combat-text kind of a skill's level-up
};
DECLARE_REFLECTED_ENUM(EDamageLevel)
