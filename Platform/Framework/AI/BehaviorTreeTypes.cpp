/*
 * Defines the behaviour tree log category and the reflected names of the three enums, whose
 * numbers must stay in step with the header's declaration order.
 */
#include "Platform/Framework/AI/BehaviorTreeTypes.h"

DEFINE_LOG_CATEGORY(LogBehaviorTree)

IMPLEMENT_ENUM_NAMED(EBTNodeResult::Type, EBTNodeResult, TEXT("/Script/AIModule"),
                     {{"Succeeded", 0}, {"Failed", 1}, {"Aborted", 2}, {"InProgress", 3}})
IMPLEMENT_ENUM_NAMED(EBTStopMode::Type, EBTStopMode, TEXT("/Script/AIModule"), {{"Safe", 0}, {"Forced", 1}})
IMPLEMENT_ENUM_NAMED(EBTExecutionMode::Type, EBTExecutionMode, TEXT("/Script/AIModule"), {{"SingleRun", 0}, {"Looped", 1}})
