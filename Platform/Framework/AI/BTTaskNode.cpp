/*
 * Provides the default behaviour of a task by passing each call from the behaviour-tree component
 * on to a script event. ExecuteTask, TickTask and AbortTask look up the controller and its pawn
 * and raise the matching Receive event by name. The result travels back the other way: a script
 * calls FinishExecute, which reports to the component that is the task's outer.
 */
#include "Platform/Framework/AI/BTTaskNode.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Game/Pawn.h"

namespace EngineEventNames
{
// A const at namespace scope is normally private to its source file; the extern declarations in
// the header make these three visible elsewhere. Each text must match the name registered in
// RegisterReflection.
const FName ReceiveExecuteAI("ReceiveExecuteAI");
const FName ReceiveTickAI("ReceiveTickAI");
const FName ReceiveAbortAI("ReceiveAbortAI");
} // namespace EngineEventNames

IMPLEMENT_CLASS(UBTTaskNode, TEXT("/Script/AIModule"))

void UBTTaskNode::CacheOwnerComponent() const
{
    // The cast gives null when the outer isn't a behaviour-tree component, as for a template held
    // by a tree asset.
    OwnerComponent = Cast<UBehaviorTreeComponent>(GetOuter());
    // Remembered even when the cast failed, so a null answer is cached too and the cast isn't
    // repeated until the outer changes. Both fields are mutable, which lets the const getters
    // refresh them.
    OwnerComponentOuter = GetOuter();
}

AAIController* UBTTaskNode::GetAIOwner() const
{
    const UBehaviorTreeComponent* OwnerComp = GetOwnerComponent();
    return OwnerComp ? OwnerComp->GetAIOwner() : nullptr;
}

EBTNodeResult::Type UBTTaskNode::ExecuteTask(UBehaviorTreeComponent& OwnerComp)
{
    AAIController* Controller = OwnerComp.GetAIOwner();
    // The event is raised even without a controller, so scripts must expect null for both the
    // controller and the pawn. The same goes for the tick and abort events.
    ReceiveExecuteAI(Controller, Controller ? Controller->GetPawn() : nullptr);
    // Returned even when the event has already called FinishExecute; in that case the real result
    // has reached the component through OnTaskFinished.
    return EBTNodeResult::InProgress;
}

void UBTTaskNode::TickTask(UBehaviorTreeComponent& OwnerComp, float DeltaSeconds)
{
    AAIController* Controller = OwnerComp.GetAIOwner();
    ReceiveTickAI(Controller, Controller ? Controller->GetPawn() : nullptr, DeltaSeconds);
}

void UBTTaskNode::AbortTask(UBehaviorTreeComponent& OwnerComp)
{
    AAIController* Controller = OwnerComp.GetAIOwner();
    // Only tells the script; no result is reported to the component from here.
    ReceiveAbortAI(Controller, Controller ? Controller->GetPawn() : nullptr);
}

void UBTTaskNode::FinishExecute(bool bSuccess)
{
    // A template has no owning component, so the call does nothing there. The task passes itself
    // along, which lets the component tell which task is reporting.
    if (UBehaviorTreeComponent* OwnerComp = GetOwnerComponent())
        OwnerComp->OnTaskFinished(this, bSuccess ? EBTNodeResult::Succeeded : EBTNodeResult::Failed);
}

void UBTTaskNode::ReceiveExecuteAI(AAIController* OwnerController, APawn* ControlledPawn)
{
    // The signature given here has to agree with the one registered for this event, in types and
    // order; the same holds for the other two.
    RaiseEvent<void(AAIController*, APawn*)>(this, EngineEventNames::ReceiveExecuteAI, OwnerController, ControlledPawn);
}

void UBTTaskNode::ReceiveTickAI(AAIController* OwnerController, APawn* ControlledPawn, float DeltaSeconds)
{
    RaiseEvent<void(AAIController*, APawn*, float)>(this, EngineEventNames::ReceiveTickAI, OwnerController, ControlledPawn, DeltaSeconds);
}

void UBTTaskNode::ReceiveAbortAI(AAIController* OwnerController, APawn* ControlledPawn)
{
    RaiseEvent<void(AAIController*, APawn*)>(this, EngineEventNames::ReceiveAbortAI, OwnerController, ControlledPawn);
}

void UBTTaskNode::RegisterReflection(FClassRegistrar& R)
{
    using namespace FuncSpec;
    R.Property("NodeName", &UBTTaskNode::NodeName, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    // The script events and FinishExecute are registered as protected, though they are public in
    // C++; the getters below are registered without that limit.
    R.ScriptEvent<void(AAIController*, APawn*)>("ReceiveExecuteAI", {"OwnerController", "ControlledPawn"}, None, EMemberAccess::Protected);
    R.ScriptEvent<void(AAIController*, APawn*, float)>("ReceiveTickAI", {"OwnerController", "ControlledPawn", "DeltaSeconds"}, None,
                                                       EMemberAccess::Protected);
    R.ScriptEvent<void(AAIController*, APawn*)>("ReceiveAbortAI", {"OwnerController", "ControlledPawn"}, None, EMemberAccess::Protected);
    R.Function("FinishExecute", &UBTTaskNode::FinishExecute, {"bSuccess"}, BlueprintCallable, EMemberAccess::Protected);
    R.Function("GetAIOwner", &UBTTaskNode::GetAIOwner, {}, BlueprintPure);
    R.Function("GetBlackboardComponent", &UBTTaskNode::GetBlackboardComponent, {}, BlueprintPure);
}
