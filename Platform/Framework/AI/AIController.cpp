/*
 * Drives a pawn by connecting three components: path following for moves, a blackboard for data
 * and a behaviour tree as the brain. The path follower is made in the constructor, while the other
 * two are made on demand by UseBlackboard and RunBehaviorTree. Possession and each tick copy the
 * pawn's rotation into the control rotation, and losing the pawn stops the move and then the
 * brain.
 */
#include "Platform/Framework/AI/AIController.h"

#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Game/Pawn.h"

#include <cstring>

IMPLEMENT_CLASS(AAIController, TEXT("/Script/AIModule"))

AAIController::AAIController()
{
    // Without ticking, the control rotation would be refreshed only on possession.
    PrimaryActorTick.bCanEverTick = true;
    PathFollowingComponent = CreateDefaultSubobject<UPathFollowingComponent>("PathFollowingComponent");
}

// The field may still point to a component that is no longer valid, so code here goes through this
// getter rather than reading Blackboard directly.
UBlackboardComponent* AAIController::GetBlackboardComponent() const { return IsValid(Blackboard) ? Blackboard : nullptr; }

UBrainComponent* AAIController::GetBrainComponent() const { return IsValid(BrainComponent) ? BrainComponent : nullptr; }

void AAIController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    UpdateControlRotation();
}

void AAIController::UpdateControlRotation()
{
    if (!bSetControlRotationFromPawnOrientation || !IsValid(GetPawn())) return;
    const USceneComponent* Root = GetPawn()->GetRootComponent();
    if (!Root)
    {
        // Without a root there is no quaternion to compare, so the pawn is asked directly and the
        // cache is left as it was.
        SetControlRotation(GetPawn()->GetActorRotation());
        return;
    }
    // The same conversion as the pawn's GetActorRotation, skipped when the quaternion is the one
    // converted last time (compared bit for bit, so the rotator is exactly what it would give).
    const FQuat Quat = Root->GetComponentQuat();
    // The flag forces the first conversion, as the default quaternion could otherwise match before
    // any rotator was worked out. The cache needs no reset for a new pawn, because the rotator
    // depends on the quaternion alone. Bitwise comparison treats 0 and -0 as different, which
    // costs just one more conversion.
    if (!bPawnRotationSeen || std::memcmp(&Quat, &PawnQuatSeen, sizeof(FQuat)) != 0)
    {
        PawnRotatorSeen = Quat.Rotator();
        PawnQuatSeen = Quat;
        bPawnRotationSeen = true;
    }
    // Set even when nothing was converted, so a control rotation changed elsewhere is brought back
    // to the pawn's.
    SetControlRotation(PawnRotatorSeen);
}

void AAIController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    // Gives the new pawn's rotation at once instead of leaving the old one until the next tick.
    UpdateControlRotation();
}

void AAIController::OnUnPossess()
{
    Super::OnUnPossess();
    StopMovement();
    // There is no brain before a tree first runs, or once it is destroyed, hence the check.
    if (UBrainComponent* Brain = GetBrainComponent()) Brain->StopLogic("Pawn unpossessed");
}

bool AAIController::UseBlackboard(UBlackboardData* BlackboardAsset, UBlackboardComponent*& OutBlackboard)
{
    // Filled before the asset is checked, so even when this returns false the caller gets the
    // current blackboard, or null if there is none.
    OutBlackboard = GetBlackboardComponent();
    if (!BlackboardAsset) return false;
    if (!OutBlackboard)
    {
        // A destroyed blackboard may still hold the name until the end of the frame.
        const FName Name = FindObject<UObject>(this, "BlackboardComponent") ? NAME_None : FName("BlackboardComponent");
        OutBlackboard = NewObject<UBlackboardComponent>(this, Name);
        OutBlackboard->RegisterComponent();
        // Stored so that later calls find and reuse this component rather than making another.
        Blackboard = OutBlackboard;
    }
    // Running with the same asset again skips initialisation, so the values already on the
    // blackboard are not reset from here; a different asset initialises it anew.
    if (OutBlackboard->GetBlackboardAsset() != BlackboardAsset) OutBlackboard->InitializeBlackboard(*BlackboardAsset);
    return true;
}

bool AAIController::RunBehaviorTree(UBehaviorTree* BTAsset)
{
    if (!BTAsset)
    {
        UE_LOG(LogBehaviorTree, Warning, "%s: RunBehaviorTree was given no behavior tree", *GetName());
        return false;
    }
    UBlackboardComponent* BlackboardUsed = GetBlackboardComponent();
    // A tree without a blackboard asset keeps the blackboard the controller already has, which may
    // be null.
    if (BTAsset->BlackboardAsset) UseBlackboard(BTAsset->BlackboardAsset, BlackboardUsed);

    auto* TreeComponent = Cast<UBehaviorTreeComponent>(GetBrainComponent());
    // Reached when there is no valid brain, and also when the brain isn't a behaviour-tree
    // component; BrainComponent then points to the new one.
    if (!TreeComponent)
    {
        // Same name check as for the blackboard: the fixed name is used only while no object under
        // this controller holds it.
        const FName Name = FindObject<UObject>(this, "BTComponent") ? NAME_None : FName("BTComponent");
        TreeComponent = NewObject<UBehaviorTreeComponent>(this, Name);
        TreeComponent->RegisterComponent();
        BrainComponent = TreeComponent;
    }
    // Handed over before the tree starts, so tasks that ask their component for the blackboard
    // find the right one. This is done on every run, since a reused component may hold an earlier
    // one.
    TreeComponent->CacheBlackboardComponent(BlackboardUsed);
    TreeComponent->StartTree(*BTAsset, EBTExecutionMode::Looped);
    // True means that the tree was handed to the component; how its tasks end is not reported
    // here.
    return true;
}

// The unnamed parameters are accepted but not used. The null passed to RequestMove marks a move to
// a fixed point with no goal actor.
EPathFollowingRequestResult::Type AAIController::MoveToLocation(const FVector& Dest, float AcceptanceRadius, bool bStopOnOverlap, bool, bool, bool,
                                                                TSubclassOf<UNavigationQueryFilter>, bool)
{
    return PathFollowingComponent ? PathFollowingComponent->RequestMove(Dest, nullptr, AcceptanceRadius, bStopOnOverlap)
                                  : EPathFollowingRequestResult::Failed;
}

EPathFollowingRequestResult::Type AAIController::MoveToActor(AActor* Goal, float AcceptanceRadius, bool bStopOnOverlap, bool, bool,
                                                             TSubclassOf<UNavigationQueryFilter>, bool)
{
    if (!IsValid(Goal) || !PathFollowingComponent) return EPathFollowingRequestResult::Failed;
    // Passes the goal's present location together with the actor itself, so the path follower has
    // both a first destination and something to follow.
    return PathFollowingComponent->RequestMove(Goal->GetActorLocation(), Goal, AcceptanceRadius, bStopOnOverlap);
}

void AAIController::StopMovement()
{
    if (PathFollowingComponent) PathFollowingComponent->AbortMove(EPathFollowingResult::Aborted);
}

EPathFollowingStatus::Type AAIController::GetMoveStatus() const
{
    // Without a path follower no move can be under way, so the answer is Idle.
    return PathFollowingComponent ? PathFollowingComponent->GetStatus() : EPathFollowingStatus::Idle;
}

void AAIController::RegisterReflection(FClassRegistrar& R)
{
    using namespace FuncSpec;
    R.Interface(UGenericTeamAgentInterface::StaticClass());
    R.Property("bSetControlRotationFromPawnOrientation", &AAIController::bSetControlRotationFromPawnOrientation,
               PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    R.Property("BrainComponent", &AAIController::BrainComponent, PropSpec::BlueprintReadWrite);
    R.Property("Blackboard", &AAIController::Blackboard, PropSpec::BlueprintReadOnly);
    R.Property("PathFollowingComponent", &AAIController::PathFollowingComponent, PropSpec::VisibleAnywhere | PropSpec::BlueprintReadOnly);
    R.Function("RunBehaviorTree", &AAIController::RunBehaviorTree, {"BTAsset"}, BlueprintCallable);
    // The names follow the C++ parameter order, including the options the function ignores, so
    // scripts still see and can pass all eight.
    R.Function("MoveToLocation", &AAIController::MoveToLocation,
               {"Dest", "AcceptanceRadius", "bStopOnOverlap", "bUsePathfinding", "bProjectDestinationToNavigation", "bCanStrafe", "FilterClass",
                "bAllowPartialPath"},
               BlueprintCallable);
    R.Function("MoveToActor", &AAIController::MoveToActor,
               {"Goal", "AcceptanceRadius", "bStopOnOverlap", "bUsePathfinding", "bCanStrafe", "FilterClass", "bAllowPartialPath"},
               BlueprintCallable);
    // Registered as virtual because StopMovement overrides a base function, unlike the move
    // functions beside it.
    R.VirtualFunction("StopMovement", &AAIController::StopMovement, {}, BlueprintCallable);
    R.Function("GetMoveStatus", &AAIController::GetMoveStatus, {}, BlueprintPure);
    R.Function("GetBlackboardComponent", &AAIController::GetBlackboardComponent, {}, BlueprintPure);
}
