#pragma once
// AAIController: a controller that a program drives. It possesses one pawn (spawned for it by the
// pawn itself, see APawn::AIControllerClass and AutoPossessAI), keeps its control rotation equal to
// the pawn's rotation, runs a behaviour tree with a blackboard (RunBehaviorTree), walks the pawn to
// goals (MoveToLocation, MoveToActor) and belongs to a team (its own id, NoTeam by default;
// subclasses may derive it from the pawn by overriding GetGenericTeamId). Giving up the pawn stops
// the brain and the move.
//
// Components: "PathFollowingComponent" from the start; the blackboard ("BlackboardComponent") and
// the brain (a UBehaviorTreeComponent) once a tree first runs.

#include "Platform/Framework/AI/GenericTeamAgentInterface.h"
#include "Platform/Framework/AI/PathFollowingComponent.h"
#include "Platform/Framework/Game/Controller.h"

class UBehaviorTree;
class UBlackboardComponent;
class UBlackboardData;
class UBrainComponent;

class AAIController : public AController, public IGenericTeamAgentInterface
{
    DECLARE_CLASS(AAIController, AController)

public:
    AAIController();
    explicit AAIController(const FObjectInitializer& ObjectInitializer) : AAIController() {}

    void Tick(float DeltaSeconds) override;

    // --- behaviour ---
    // Runs BTAsset: its blackboard asset (if any) becomes this controller's blackboard (made on
    // first use, remade only for another asset), and the brain (a behaviour-tree component, made
    // on first use) starts the tree. False, with a warning, for a null tree.
    bool RunBehaviorTree(UBehaviorTree* BTAsset);
    // Makes (or reuses) BlackboardComponent and initialises it from BlackboardAsset; the component
    // used is returned in OutBlackboard. False when BlackboardAsset is null.
    bool UseBlackboard(UBlackboardData* BlackboardAsset, UBlackboardComponent*& OutBlackboard);
    // The blackboard, or null before one is made (or once it is destroyed).
    UBlackboardComponent* GetBlackboardComponent() const;
    // The brain, or null before a tree first runs (or once it is destroyed).
    UBrainComponent* GetBrainComponent() const;

    // --- movement (straight lines; see UPathFollowingComponent) ---
    // Walks the pawn to Dest. AcceptanceRadius in units (negative: the default); with
    // bStopOnOverlap the pawn's collision radius counts towards it. The navigation options are
    // accepted and have no effect: there is no navigation data to use them on.
    EPathFollowingRequestResult::Type MoveToLocation(const FVector& Dest, float AcceptanceRadius = -1.f, bool bStopOnOverlap = true,
                                                     bool bUsePathfinding = true, bool bProjectDestinationToNavigation = false,
                                                     bool bCanStrafe = true, TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr,
                                                     bool bAllowPartialPath = true);
    // Walks the pawn after Goal, following it as it moves; with bStopOnOverlap both collision radii
    // count towards AcceptanceRadius.
    EPathFollowingRequestResult::Type MoveToActor(AActor* Goal, float AcceptanceRadius = -1.f, bool bStopOnOverlap = true,
                                                  bool bUsePathfinding = true, bool bCanStrafe = true,
                                                  TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr, bool bAllowPartialPath = true);
    // Ends the move under way (it completes with Aborted).
    void StopMovement() override;
    EPathFollowingStatus::Type GetMoveStatus() const;
    // Called when a move ends, with how it ended.
    virtual void OnMoveCompleted(EPathFollowingResult::Type Result) {}
    UPathFollowingComponent* GetPathFollowingComponent() const { return PathFollowingComponent; }

    // --- team ---
    void SetGenericTeamId(const FGenericTeamId& NewTeamID) override { TeamID = NewTeamID; }
    FGenericTeamId GetGenericTeamId() const override { return TeamID; }

    // The control rotation follows the pawn's rotation every frame.
    bool bSetControlRotationFromPawnOrientation = true;
    UBrainComponent* BrainComponent = nullptr;
    UBlackboardComponent* Blackboard = nullptr;
    UPathFollowingComponent* PathFollowingComponent = nullptr;

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;
    // Sets the control rotation from the pawn (when bSetControlRotationFromPawnOrientation).
    void UpdateControlRotation();

private:
    FGenericTeamId TeamID = FGenericTeamId::NoTeam;
    // The pawn's rotation as last turned into the control rotation: its root's quaternion (bit for
    // bit) and the rotator it converts to. A pawn that did not turn since costs no conversion.
    FQuat PawnQuatSeen;
    FRotator PawnRotatorSeen;
    bool bPawnRotationSeen = false;
};
