#pragma once
// ABaseController: the AI controller of every creature. It runs the creature's behaviour tree
// (started by the creature) and reports the creature's team to the engine's AI.
//
// Designer-set value: bbTarget, the blackboard key holding the creature's target ("Target").

#include "Platform/Framework/AI/AIController.h"

class ABaseController : public AAIController
{
    DECLARE_CLASS(ABaseController, AAIController)

public:
    explicit ABaseController(const FObjectInitializer& ObjectInitializer);

    // The possessed creature's TeamID; 255 (with an error line each time) without a creature.
    FGenericTeamId GetGenericTeamId() const override;

    // Stops the creature's AI: lowers the target's targeting count, stops the tree and movement
    // and clears the target key; for an enemy also un-possesses it and destroys this controller.
    void StopCreatureLogic();

    FName bbTarget = "Target";
};
