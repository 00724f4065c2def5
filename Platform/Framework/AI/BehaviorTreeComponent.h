#pragma once
// UBehaviorTreeComponent: the brain that runs a behaviour tree (UBehaviorTree) for its AI
// controller. Starting a tree makes this component's own instances of the tree's tasks; from the
// next frame on it runs them in order (see UBTTaskNode), one frame at least per task. Stopping ends
// the running task at once (it is told it was aborted); restarting begins again from the first
// task with the same instances. Cleanup, deactivation, unregistration and destruction stop it too.
// A task may stop, restart or destroy its own tree from inside its events.

#include "Platform/Framework/AI/BehaviorTreeTypes.h"
#include "Platform/Framework/AI/BrainComponent.h"

class UBehaviorTree;
class UBTTaskNode;

class UBehaviorTreeComponent : public UBrainComponent
{
    DECLARE_CLASS(UBehaviorTreeComponent, UBrainComponent)

public:
    UBehaviorTreeComponent();

    // Runs Asset from its first task (stopping any other tree first). Asking for the tree that
    // runs already changes nothing.
    void StartTree(UBehaviorTree& Asset, EBTExecutionMode::Type ExecuteMode = EBTExecutionMode::Looped);
    // Ends the tree; the running task, if any, is aborted. Nothing happens when it is not running.
    void StopTree(EBTStopMode::Type StopMode = EBTStopMode::Safe);
    // Runs the current tree again from its first task, whether it ran or not; nothing without one.
    void RestartTree();
    // The tree last started (kept after stopping and cleanup), or null.
    UBehaviorTree* GetCurrentTree() const { return TreeAsset; }
    // The task instance running now, or null.
    UBTTaskNode* GetActiveTask() const;
    // This component's task instances, in the tree's order (empty after Cleanup).
    const TArray<UBTTaskNode*>& GetTaskInstances() const { return TaskInstances; }

    // Called by a running task that finished (UBTTaskNode::FinishExecute).
    void OnTaskFinished(UBTTaskNode* Task, EBTNodeResult::Type Result);

    // --- brain ---
    void StartLogic() override;
    void RestartLogic() override { RestartTree(); }
    void StopLogic(const FString& Reason) override;
    // A forced stop that also releases the task instances (a later start makes new ones).
    void Cleanup() override;
    bool IsRunning() const override { return bIsRunning; }

    void TickComponent(float DeltaTime) override;
    void OnUnregister() override;

    UBehaviorTree* TreeAsset = nullptr;
    TArray<UBTTaskNode*> TaskInstances;

private:
    void InstantiateTasks();
    void BeginFromFirstTask();
    // Ends the running task with Result and moves the sequence on (or over, or stops it).
    void FinishActiveTask(EBTNodeResult::Type Result);

    EBTExecutionMode::Type ExecutionMode = EBTExecutionMode::Looped;
    int32 ActiveTaskIndex = 0;
    bool bIsRunning = false;
    // The task at ActiveTaskIndex has been started and not finished.
    bool bTaskRunning = false;
    // Changes whenever a task starts or ends or the tree stops, so code that called out to a task
    // can tell whether the tree moved on meanwhile.
    uint32 ExecutionSerial = 0;
};
