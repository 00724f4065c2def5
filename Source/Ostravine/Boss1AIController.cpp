/*
 * Exposes a boss controller to scripts as one callable search hook and two component slots, while
 * the base controller keeps doing the native work.
 */
#include "Source/Ostravine/Boss1AIController.h"

#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"

ABoss1AIController::ABoss1AIController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// The empty body makes a script call harmless: it changes no target and no blackboard value.
void ABoss1AIController::SearchForEnemy() {}

IMPLEMENT_CLASS(ABoss1AIController, TEXT("/Script/Ostravine"))

void ABoss1AIController::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Function("SearchForEnemy", &ABoss1AIController::SearchForEnemy, {}, FuncSpec::BlueprintCallable);

    R.Property("BlackBoardComp", &ABoss1AIController::BlackBoardComp, EditAnywhere | BlueprintReadWrite);
    R.Property("BehaviourTreeComponent", &ABoss1AIController::BehaviourTreeComponent, EditAnywhere | BlueprintReadWrite);
}
