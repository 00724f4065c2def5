/*
 * Runs a tree asset's tasks as one sequence, driven by the component's tick. Starting a tree
 * copies its templates into instances and only arms the first task; a later tick executes it and
 * keeps ticking it while it is in progress. A result arrives either as ExecuteTask's return value
 * or through OnTaskFinished, and both ways lead to FinishActiveTask, which picks the next index.
 * Tasks can call back into the component, so the running flags must be up to date before a task is
 * called.
 */
#include "Platform/Framework/AI/BehaviorTreeComponent.h"

#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/Game/Actor.h"

IMPLEMENT_CLASS(UBehaviorTreeComponent, TEXT("/Script/AIModule"))

UBehaviorTreeComponent::UBehaviorTreeComponent() { PrimaryComponentTick.bCanEverTick = true; }

UBTTaskNode* UBehaviorTreeComponent::GetActiveTask() const
{
    // Null between tasks too: once a task finishes, bTaskRunning stays false until the next one is
    // executed.
    return bIsRunning && bTaskRunning && TaskInstances.IsValidIndex(ActiveTaskIndex) ? TaskInstances[ActiveTaskIndex] : nullptr;
}

void UBehaviorTreeComponent::InstantiateTasks()
{
    TaskInstances.Empty();
    if (!TreeAsset) return;
    for (UBTTaskNode* Template : TreeAsset->Tasks)
    {
        if (!Template)
        {
            // The null keeps the instances aligned with the asset's list: for A, null, C the
            // instance of C stays at index 2.
            TaskInstances.Add(nullptr);
            continue;
        }
        // The instance starts with the template's reflected values (events stay unbound).
        UBTTaskNode* Instance = NewObject<UBTTaskNode>(this, Template->GetClass());
        for (FProperty* Property : Template->GetClass()->GetProperties())
        {
            if (dynamic_cast<const FMulticastDelegateProperty*>(Property)) continue;
            Property->CopyValue(Property->ContainerPtrToValuePtr(Instance), Property->ContainerPtrToValuePtr(Template));
        }
        TaskInstances.Add(Instance);
    }
}

void UBehaviorTreeComponent::BeginFromFirstTask()
{
    // This only arms the sequence and calls no task. The new serial tells a tick still inside
    // ExecuteTask that its task is no longer the current one.
    bIsRunning = true;
    bTaskRunning = false;
    ActiveTaskIndex = 0;
    ++ExecutionSerial;
}

void UBehaviorTreeComponent::StartTree(UBehaviorTree& Asset, EBTExecutionMode::Type ExecuteMode)
{
    // The early return also leaves ExecutionMode alone, so a running tree keeps the mode it was
    // started with.
    if (bIsRunning && TreeAsset == &Asset) return;
    StopTree(EBTStopMode::Safe);
    // Starting the same asset again reuses its instances, with whatever state they hold; they are
    // rebuilt for another asset or after Cleanup has emptied the list.
    if (TreeAsset != &Asset || TaskInstances.IsEmpty())
    {
        TreeAsset = &Asset;
        InstantiateTasks();
    }
    ExecutionMode = ExecuteMode;
    BeginFromFirstTask();
}

void UBehaviorTreeComponent::StopTree(EBTStopMode::Type /*StopMode*/)
{
    if (!bIsRunning) return;
    // Fetched before the flags are cleared, because GetActiveTask answers null once they are.
    UBTTaskNode* Aborted = GetActiveTask();
    bIsRunning = false;
    bTaskRunning = false;
    ActiveTaskIndex = 0;
    ++ExecutionSerial;
    // Called last, so a task that calls StopTree or OnTaskFinished while aborting finds the tree
    // already stopped and changes nothing.
    if (Aborted) Aborted->AbortTask(*this);
}

void UBehaviorTreeComponent::RestartTree()
{
    if (!TreeAsset || IsPendingKill()) return;
    StopTree(EBTStopMode::Safe);
    if (TaskInstances.IsEmpty()) InstantiateTasks();
    BeginFromFirstTask();
}

void UBehaviorTreeComponent::OnTaskFinished(UBTTaskNode* Task, EBTNodeResult::Type Result)
{
    // Drops a late or repeated report from a task that is no longer active; accepting it would end
    // the wrong task.
    if (!Task || GetActiveTask() != Task || Result == EBTNodeResult::InProgress) return;
    FinishActiveTask(Result);
}

void UBehaviorTreeComponent::FinishActiveTask(EBTNodeResult::Type Result)
{
    bTaskRunning = false;
    ++ExecutionSerial;
    // The tasks form one sequence: success goes on, anything else starts it over.
    const bool bSequenceEnds = Result != EBTNodeResult::Succeeded || ActiveTaskIndex + 1 >= TaskInstances.Num();
    // With three tasks, success at index 0 leads to 1, success at 2 wraps to 0 (2 + 1 >= 3), and a
    // failure at 1 also goes back to 0.
    ActiveTaskIndex = bSequenceEnds ? 0 : ActiveTaskIndex + 1;
    if (bSequenceEnds && ExecutionMode == EBTExecutionMode::SingleRun) bIsRunning = false;
}

void UBehaviorTreeComponent::StartLogic()
{
    if (!bIsRunning && TreeAsset) StartTree(*TreeAsset, ExecutionMode);
}

void UBehaviorTreeComponent::StopLogic(const FString& Reason)
{
    if (!bIsRunning) return;
    UE_LOG(LogBehaviorTree, Verbose, "%s of %s stops: %s", *GetName(), GetOwner() ? *GetOwner()->GetName() : "no actor", *Reason);
    StopTree(EBTStopMode::Safe);
}

void UBehaviorTreeComponent::Cleanup()
{
    // The stop has to come first: the abort call finds the running task through TaskInstances.
    StopTree(EBTStopMode::Forced);
    TaskInstances.Empty();
}

void UBehaviorTreeComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    if (!bIsRunning || TaskInstances.IsEmpty() || IsPendingKill()) return;

    UBTTaskNode* Task = TaskInstances[ActiveTaskIndex];
    if (!bTaskRunning)
    {
        // Set before the call, so a task that finishes from inside ExecuteTask is recognised as
        // active by OnTaskFinished.
        bTaskRunning = true;
        const uint32 Serial = ++ExecutionSerial;
        // An empty slot of the tree counts as a task that succeeds at once.
        const EBTNodeResult::Type Result = Task ? Task->ExecuteTask(*this) : EBTNodeResult::Succeeded;
        if (Serial != ExecutionSerial) return; // it finished, or the tree stopped or restarted, meanwhile
        if (Result != EBTNodeResult::InProgress)
        {
            FinishActiveTask(Result);
            return;
        }
    }
    // A task that has just answered InProgress reaches this line as well, so its first TickTask
    // comes in the same frame as its ExecuteTask.
    if (Task) Task->TickTask(*this, DeltaTime);
}

void UBehaviorTreeComponent::OnUnregister()
{
    StopTree(EBTStopMode::Forced);
    Super::OnUnregister();
}

void UBehaviorTreeComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("TreeAsset", &UBehaviorTreeComponent::TreeAsset, BlueprintReadOnly);
    R.Property("TaskInstances", &UBehaviorTreeComponent::TaskInstances, None);
}
