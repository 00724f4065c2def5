#pragma once
// Small types of the behaviour trees: how a task ends, how a tree is stopped, and whether a tree
// runs once or again and again.

#include "Platform/Object/CoreUObject.h"

namespace EBTNodeResult
{
enum Type : uint8
{
    Succeeded,  // finished, and the tree goes on to the next task
    Failed,     // finished, and the tree starts over (or stops, when it runs once)
    Aborted,    // ended by the tree stopping
    InProgress, // still running; the task finishes later with FinishExecute
};
} // namespace EBTNodeResult
DECLARE_REFLECTED_ENUM(EBTNodeResult::Type)

namespace EBTStopMode
{
enum Type : uint8
{
    // Both end the tree at once and tell the running task it was aborted: tasks here abort in
    // the call, so there is nothing to wait for. The two are kept for the callers that choose.
    Safe,
    Forced,
};
} // namespace EBTStopMode
DECLARE_REFLECTED_ENUM(EBTStopMode::Type)

namespace EBTExecutionMode
{
enum Type : uint8
{
    SingleRun, // the tree stops once its last task finishes
    Looped,    // the tree starts over once its last task finishes
};
} // namespace EBTExecutionMode
DECLARE_REFLECTED_ENUM(EBTExecutionMode::Type)

DECLARE_LOG_CATEGORY_EXTERN(LogBehaviorTree, Log, All)
