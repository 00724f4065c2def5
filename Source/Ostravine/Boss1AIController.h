#pragma once
// ABoss1AIController: the AI controller of the first boss. It is an ABaseController (the
// "Target" key, the possessed creature's team, StopCreatureLogic); the boss's script assigns
// the blackboard and behaviour-tree components it works with.
//
// Values a script or level sets: BlackBoardComp and BehaviourTreeComponent (both null after
// construction; the controller creates neither).

#include "Source/Ostravine/BaseController.h"

class UBehaviorTreeComponent;
class UBlackboardComponent;

class ABoss1AIController : public ABaseController
{
    DECLARE_CLASS(ABoss1AIController, ABaseController)

public:
    explicit ABoss1AIController(const FObjectInitializer& ObjectInitializer);

    // Does nothing natively; the boss's script decides how to search.
    void SearchForEnemy();

    UBlackboardComponent* BlackBoardComp = nullptr;
    UBehaviorTreeComponent* BehaviourTreeComponent = nullptr;
};
