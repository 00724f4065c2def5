/*
 * Registers the skill animation kinds and maps each to an attack animation index.
 */
#include "Source/Ostravine/SkillAnimType.h"

IMPLEMENT_ENUM(ESkillAnimType, TEXT("/Script/Ostravine"), {{"UNDEFINED", 0}, {"ONESHOT", 1}, {"CHANNELING", 2}})

int32 AttackAnimationIndexFor(ESkillAnimType Kind)
{
    switch (Kind)
    {
    case ESkillAnimType::ONESHOT: return 1;
    case ESkillAnimType::CHANNELING: return 2;
    // A draw of 5 gives 2.
    case ESkillAnimType::UNDEFINED: return FMath::Rand() % 3;
    default: return 0;
    }
}
