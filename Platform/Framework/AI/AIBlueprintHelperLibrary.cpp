/*
 * Finds the AI controller behind an actor, and from it the blackboard, and offers both look-ups to
 * scripts as pure functions. GetBlackboard relies on GetAIController for its validity checks, so
 * neither needs a checked actor from the caller.
 */
#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Game/Pawn.h"

IMPLEMENT_CLASS(UAIBlueprintHelperLibrary, TEXT("/Script/AIModule"))

AAIController* UAIBlueprintHelperLibrary::GetAIController(AActor* ControlledActor)
{
    if (!IsValid(ControlledActor)) return nullptr;
    if (auto* Controller = Cast<AAIController>(ControlledActor)) return Controller;
    auto* Pawn = Cast<APawn>(ControlledActor);
    auto* Controller = Pawn ? Cast<AAIController>(Pawn->GetController()) : nullptr;
    // The pawn being valid says nothing about its controller, so that is checked separately; a
    // pawn with a controller of another kind also ends here with null.
    return IsValid(Controller) ? Controller : nullptr;
}

UBlackboardComponent* UAIBlueprintHelperLibrary::GetBlackboard(AActor* Target)
{
    const AAIController* Controller = GetAIController(Target);
    // Null too when the controller's blackboard is no longer valid, as the getter filters that.
    return Controller ? Controller->GetBlackboardComponent() : nullptr;
}

void UAIBlueprintHelperLibrary::RegisterReflection(FClassRegistrar& R)
{
    R.StaticFunction("GetAIController", &UAIBlueprintHelperLibrary::GetAIController, {"ControlledActor"}, FuncSpec::BlueprintPure);
    R.StaticFunction("GetBlackboard", &UAIBlueprintHelperLibrary::GetBlackboard, {"Target"}, FuncSpec::BlueprintPure);
}
