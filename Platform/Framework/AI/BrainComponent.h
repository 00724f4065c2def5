#pragma once
// UBrainComponent: what decides an AI controller's actions (the behaviour-tree component is the
// one kind there is). A brain runs until its logic is stopped, and can be restarted; it reads and
// writes the blackboard of its controller.

#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Components/ActorComponent.h"

class AAIController;

class UBrainComponent : public UActorComponent
{
    DECLARE_CLASS(UBrainComponent, UActorComponent)

public:
    UBrainComponent() = default;

    // Starts the logic if it is not running and there is something to run.
    virtual void StartLogic() {}
    // Starts the logic again from its beginning, running or not.
    virtual void RestartLogic() {}
    // Stops the logic; Reason (for the log) says why.
    virtual void StopLogic(const FString& Reason) {}
    // Stops the logic for good and releases what it holds for running.
    virtual void Cleanup() {}
    virtual bool IsRunning() const { return false; }

    // The controller this brain belongs to (its owner), or null.
    AAIController* GetAIOwner() const
    {
        if (GetOuter() != AIOwnerOuter) [[unlikely]]
            CacheAIOwner();
        return AIOwner;
    }
    // The blackboard this brain uses: the one cached by the controller, else the controller's.
    // Asked for by the running task every frame.
    UBlackboardComponent* GetBlackboardComponent() const
    {
        if (IsValid(BlackboardComp)) [[likely]]
            return BlackboardComp;
        return GetControllerBlackboard();
    }
    void CacheBlackboardComponent(UBlackboardComponent* BlackboardComponent) { BlackboardComp = BlackboardComponent; }

    // A deactivated brain stops its logic.
    void Deactivate() override;

protected:
    UBlackboardComponent* BlackboardComp = nullptr;

private:
    void CacheAIOwner() const;
    // The controller's blackboard, or null.
    UBlackboardComponent* GetControllerBlackboard() const;
    // GetAIOwner's answer and the outer it was worked out for: the owner is asked for every frame
    // and only a new outer could change it.
    mutable const UObject* AIOwnerOuter = nullptr;
    mutable AAIController* AIOwner = nullptr;
};
