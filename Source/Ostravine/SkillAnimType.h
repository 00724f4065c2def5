#pragma once
// ESkillAnimType: how a skill's attack animates; casting turns it into an attack animation
// index. Registered as "ESkillAnimType" with entries "ESkillAnimType::<entry>" and the generated
// "ESkillAnimType::ESkillAnimType_MAX" (3).

#include "Platform/Object/CoreUObject.h"

enum class ESkillAnimType : uint8
{
    UNDEFINED = 0,
    ONESHOT = 1,
    CHANNELING = 2,
};
DECLARE_REFLECTED_ENUM(ESkillAnimType)
