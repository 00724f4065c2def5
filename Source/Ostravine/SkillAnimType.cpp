#include "Source/Ostravine/SkillAnimType.h"

IMPLEMENT_ENUM(ESkillAnimType, TEXT("/Script/Ostravine"), {{"UNDEFINED", 0}, {"ONESHOT", 1}, {"CHANNELING", 2}})
