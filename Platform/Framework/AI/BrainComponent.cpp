/*
 * Connects a brain to the AI controller that owns it, supplies that controller's blackboard when
 * none is cached, and stops the logic on deactivation.
 */
#include "Platform/Framework/AI/BrainComponent.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BlackboardComponent.h"

IMPLEMENT_CLASS(UBrainComponent, TEXT("/Script/AIModule"))

void UBrainComponent::CacheAIOwner() const
{
    // The cast gives null when the owner is not an AI controller, and that null is cached as well.
    // Recording the outer beside it lets GetAIOwner skip the cast until the outer changes.
    AIOwner = Cast<AAIController>(GetOwner());
    AIOwnerOuter = GetOuter();
}

UBlackboardComponent* UBrainComponent::GetControllerBlackboard() const
{
    const AAIController* Controller = GetAIOwner();
    return Controller ? Controller->GetBlackboardComponent() : nullptr;
}

void UBrainComponent::Deactivate()
{
    Super::Deactivate();
    // StopLogic is virtual, so this reaches the derived brain's own stop; the base version does
    // nothing.
    StopLogic("Deactivated");
}

void UBrainComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace FuncSpec;
    R.Property("BlackboardComp", &UBrainComponent::BlackboardComp, PropSpec::None, EMemberAccess::Protected);
    R.VirtualFunction("StartLogic", &UBrainComponent::StartLogic, {}, BlueprintCallable);
    R.VirtualFunction("RestartLogic", &UBrainComponent::RestartLogic, {}, BlueprintCallable);
    R.VirtualFunction("StopLogic", &UBrainComponent::StopLogic, {"Reason"}, BlueprintCallable);
    R.Function("IsRunning", &UBrainComponent::IsRunning, {}, BlueprintPure);
    R.Function("GetAIOwner", &UBrainComponent::GetAIOwner, {}, BlueprintPure);
    R.Function("GetBlackboardComponent", &UBrainComponent::GetBlackboardComponent, {}, BlueprintPure);
}
