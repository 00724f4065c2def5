#pragma once
// UBTTaskNode: one task of a behaviour tree, something an AI does over one frame or many (chase
// the target, attack it, wait). A tree asset holds a template of each task; every behaviour-tree
// component that runs the tree makes its own instance of it (outer: the component, reflected
// values copied from the template), so a task's variables belong to one AI.
//
// While the tree runs, its current task is started (ExecuteTask), ticked every frame from the frame
// it starts (TickTask), and ends when it finishes (FinishExecute) or the tree stops (AbortTask).
// Script classes implement the events
//   ReceiveExecuteAI(OwnerController, ControlledPawn)
//   ReceiveTickAI(OwnerController, ControlledPawn, DeltaSeconds)
//   ReceiveAbortAI(OwnerController, ControlledPawn)
// and call FinishExecute(bSuccess) when they are done; a task that never finishes runs until its
// tree is stopped. Native subclasses override the virtual functions instead.

#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BehaviorTreeTypes.h"

class AAIController;
class APawn;

class UBTTaskNode : public UObject
{
    DECLARE_CLASS(UBTTaskNode, UObject)

public:
    UBTTaskNode() = default;

    // Starts the task. The default raises ReceiveExecuteAI and keeps running (InProgress) unless
    // the script finished it meanwhile.
    virtual EBTNodeResult::Type ExecuteTask(UBehaviorTreeComponent& OwnerComp);
    // Every frame while running (DeltaSeconds in seconds). The default raises ReceiveTickAI.
    virtual void TickTask(UBehaviorTreeComponent& OwnerComp, float DeltaSeconds);
    // The tree stopped while this task ran. The default raises ReceiveAbortAI.
    virtual void AbortTask(UBehaviorTreeComponent& OwnerComp);

    // Ends this task while it runs: success goes on to the next task, failure starts the tree
    // over. Ignored when the task is not running.
    void FinishExecute(bool bSuccess);

    // The component this instance runs in (its outer); null for a tree's template.
    UBehaviorTreeComponent* GetOwnerComponent() const
    {
        if (GetOuter() != OwnerComponentOuter) [[unlikely]]
            CacheOwnerComponent();
        return OwnerComponent;
    }
    // That component's controller, or null.
    AAIController* GetAIOwner() const;
    // That controller's blackboard, or null.
    UBlackboardComponent* GetBlackboardComponent() const
    {
        const UBehaviorTreeComponent* OwnerComp = GetOwnerComponent();
        return OwnerComp ? OwnerComp->GetBlackboardComponent() : nullptr;
    }

    // Script events.
    void ReceiveExecuteAI(AAIController* OwnerController, APawn* ControlledPawn);
    void ReceiveTickAI(AAIController* OwnerController, APawn* ControlledPawn, float DeltaSeconds);
    void ReceiveAbortAI(AAIController* OwnerController, APawn* ControlledPawn);

    // A name for logs and tools; the class name when empty.
    FString NodeName;

private:
    void CacheOwnerComponent() const;
    // GetOwnerComponent's answer and the outer it was worked out for: asked every frame, changed
    // only by a new outer.
    mutable const UObject* OwnerComponentOuter = nullptr;
    mutable UBehaviorTreeComponent* OwnerComponent = nullptr;
};

namespace EngineEventNames
{
extern const FName ReceiveExecuteAI;
extern const FName ReceiveTickAI;
extern const FName ReceiveAbortAI;
} // namespace EngineEventNames
