/*
 * Answers team queries from the possessed creature and shuts its AI down on request. The team is
 * looked up on each call, so a changed TeamID shows at once. The shutdown works through the
 * brain's behaviour tree and its blackboard, whose bbTarget key links this creature to the one it
 * targets.
 */
#include "Source/Ostravine/BaseController.h"

#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/StaticFuncLib.h"

ABaseController::ABaseController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) { bbTarget = FName("Target"); }

FGenericTeamId ABaseController::GetGenericTeamId() const
{
    const ABaseCreature* Creature = Cast<ABaseCreature>(GetPawn());
    if (!UStaticFuncLib::ValidatePointer(Creature, "ABaseController::GetGenericTeamId - This Controller does not use a base Creature!!", false))
    {
        return FGenericTeamId::NoTeam;
    }
    return Creature->TeamID;
}

void ABaseController::StopCreatureLogic()
{
    UBehaviorTreeComponent* Tree = Cast<UBehaviorTreeComponent>(BrainComponent);
    if (!UStaticFuncLib::ValidatePointer(Tree, "ABaseController::StopCreatureLogic - Get brain failed.", false)) return;

    // The count must drop before the key is cleared below, because the key is the way to the
    // target. Once cleared, a second call finds no target and cannot lower the count twice.
    if (UStaticFuncLib::ValidatePointer(GetBlackboardComponent(), "ABaseController::StopCreatureLogic - Blackboard null.", false))
    {
        ABaseCreature* Target = Cast<ABaseCreature>(GetBlackboardComponent()->GetValueAsObject(bbTarget));
        if (UStaticFuncLib::ValidatePointer(Target, "ABaseController::StopCreatureLogic - Target creature null.", false))
            Target->DecrementNumTargeting();
    }

    Tree->StopTree(EBTStopMode::Safe);
    StopMovement();
    // A tree without a blackboard has no target to clear.
    if (UBlackboardComponent* Blackboard = Tree->GetBlackboardComponent()) Blackboard->SetValueAsObject(bbTarget, nullptr);

    // The pawn must still be possessed for this test, so UnPossess comes after it. Other creatures
    // keep their controller and tree component.
    if (Cast<ABaseEnemy>(GetPawn()))
    {
        Tree->Cleanup();
        Tree->Deactivate();
        Tree->DestroyComponent();
        UnPossess();
        Destroy();
    }
}

IMPLEMENT_CLASS(ABaseController, TEXT("/Script/Ostravine"))

void ABaseController::RegisterReflection(FClassRegistrar& R)
{
    R.Function("StopCreatureLogic", &ABaseController::StopCreatureLogic, {}, FuncSpec::BlueprintCallable);
    R.Property("bbTarget", &ABaseController::bbTarget, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}
