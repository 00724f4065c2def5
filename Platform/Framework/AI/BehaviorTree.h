#pragma once
// UBehaviorTree: the content asset an AI runs. It names the blackboard asset its AI's blackboard
// is made from and lists its tasks, which run one after another (each until it finishes); a failed
// task starts the list over, and after the last one the tree starts over too (unless run once).
// Content builds a tree by setting BlackboardAsset and calling AddTask; the tasks added are
// templates (see UBTTaskNode).

#include "Platform/Object/CoreUObject.h"

class UBlackboardData;
class UBTTaskNode;

class UBehaviorTree : public UObject
{
    DECLARE_CLASS(UBehaviorTree, UObject)

public:
    UBehaviorTree() = default;

    // Appends a task template of TaskClass (owned by this tree) and returns it to be set up; null
    // (with an error naming the tree) for no class or an abstract one.
    UBTTaskNode* AddTask(TSubclassOf<UBTTaskNode> TaskClass);

    UBlackboardData* BlackboardAsset = nullptr;
    TArray<UBTTaskNode*> Tasks;
};
