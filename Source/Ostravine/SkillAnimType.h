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

// The attack animation a skill of this kind starts: 1 for a one-shot, 2 for channelling, a random
// 0, 1 or 2 (from the run's random stream) for an undefined kind, 0 for anything else.
int32 AttackAnimationIndexFor(ESkillAnimType Kind);
