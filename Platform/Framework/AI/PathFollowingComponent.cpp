#include "Platform/Framework/AI/PathFollowingComponent.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Movement/PawnMovementComponent.h"
#include "Platform/Object/ScriptClass.h"

DEFINE_LOG_CATEGORY(LogPathFollowing)

IMPLEMENT_ENUM_NAMED(EPathFollowingStatus::Type, EPathFollowingStatus, TEXT("/Script/AIModule"),
                     {{"Idle", 0}, {"Waiting", 1}, {"Paused", 2}, {"Moving", 3}})
IMPLEMENT_ENUM_NAMED(EPathFollowingRequestResult::Type, EPathFollowingRequestResult, TEXT("/Script/AIModule"),
                     {{"Failed", 0}, {"AlreadyAtGoal", 1}, {"RequestSuccessful", 2}})
IMPLEMENT_ENUM_NAMED(EPathFollowingResult::Type, EPathFollowingResult, TEXT("/Script/AIModule"),
                     {{"Success", 0}, {"Blocked", 1}, {"OffPath", 2}, {"Aborted", 3}, {"Invalid", 4}})

IMPLEMENT_CLASS(UNavigationQueryFilter, TEXT("/Script/AIModule"))
void UNavigationQueryFilter::RegisterReflection(FClassRegistrar& R) {}

IMPLEMENT_CLASS(UPathFollowingComponent, TEXT("/Script/AIModule"))

namespace
{
// The casts of roots, each answered once per class (creatures, which ask every frame, share one
// root class).
const TCastByClass<UCapsuleComponent> AsCapsule;
const TCastByClass<USphereComponent> AsSphere;
const TCastByClass<UBoxComponent> AsBox;

// The radius of an actor's root shape on the ground plane (0 without a shape).
inline float CollisionRadiusOf(const AActor* Actor)
{
    const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
    if (const UCapsuleComponent* Capsule = AsCapsule(Root)) [[likely]]
        return Capsule->GetScaledCapsuleRadius();
    if (const USphereComponent* Sphere = AsSphere(Root)) return Sphere->GetScaledSphereRadius();
    if (const UBoxComponent* Box = AsBox(Root)) return FMath::Max(Box->GetScaledBoxExtent().X, Box->GetScaledBoxExtent().Y);
    return 0.f;
}
} // namespace

UPathFollowingComponent::UPathFollowingComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UPathFollowingComponent::CacheAIOwner() const
{
    AIOwner = Cast<AAIController>(GetOwner());
    AIOwnerOuter = GetOuter();
}

APawn* UPathFollowingComponent::GetPawn() const
{
    const AAIController* Controller = GetAIOwner();
    APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    return IsValid(Pawn) ? Pawn : nullptr;
}

FVector UPathFollowingComponent::GetCurrentGoalLocation() const
{
    if (!bFollowsActor) return Destination;
    const AActor* Goal = GoalActor.Get();
    return Goal ? Goal->GetActorLocation() : Destination;
}

float UPathFollowingComponent::ReachRadius(const APawn* Pawn) const
{
    float Radius = AcceptanceRadius < 0.f ? DefaultAcceptanceRadius : AcceptanceRadius;
    if (bStopOnOverlap) Radius += CollisionRadiusOf(Pawn) + (bFollowsActor ? CollisionRadiusOf(GoalActor.Get()) : 0.f);
    return Radius;
}

bool UPathFollowingComponent::ReachedOnTheWay(const FVector& FromLocation, const FVector& ToLocation, const FVector& Goal, float Radius)
{
    // Distance on the ground plane from the goal to the way the pawn came since the last update.
    const FVector From(FromLocation.X, FromLocation.Y, 0.f);
    const FVector To(ToLocation.X, ToLocation.Y, 0.f);
    const FVector Way = To - From;
    const float T =
        Way.SizeSquared() > SMALL_NUMBER ? FMath::Clamp(((FVector(Goal.X, Goal.Y, 0.f) - From) | Way) / Way.SizeSquared(), 0.f, 1.f) : 1.f;
    return FVector::Dist2D(From + Way * T, Goal) <= Radius;
}

bool UPathFollowingComponent::IsWithinReach(const FVector& Location, const FVector& Goal, float Radius)
{
    // With From and To equal, ReachedOnTheWay's way is (x - x, y - y, 0) with T = 1. For finite x
    // and y that is +0, so its point is (x + 0, y + 0, 0): the location itself, but that -0 turns
    // to +0, which no difference with the goal's coordinate can tell once squared. An infinite or
    // NaN coordinate makes the way NaN and the answer false.
    if (!FMath::IsFinite(Location.X) || !FMath::IsFinite(Location.Y)) return false;
    return FVector::Dist2D(FVector(Location.X, Location.Y, 0.f), Goal) <= Radius;
}

EPathFollowingRequestResult::Type UPathFollowingComponent::RequestMove(const FVector& InDestination, AActor* InGoalActor, float InAcceptanceRadius,
                                                                       bool bInStopOnOverlap)
{
    APawn* Pawn = GetPawn();
    if (!Pawn)
    {
        UE_LOG(LogPathFollowing, Warning, "%s: move request refused: %s has no pawn", *GetName(),
               GetOwner() ? *GetOwner()->GetName() : "no controller");
        return EPathFollowingRequestResult::Failed;
    }
    Destination = InDestination;
    GoalActor = InGoalActor;
    bFollowsActor = InGoalActor != nullptr;
    AcceptanceRadius = InAcceptanceRadius;
    bStopOnOverlap = bInStopOnOverlap;
    const FVector PawnLocation = Pawn->GetActorLocation();
    LastPawnLocation = PawnLocation;
    // The reach test from the last location, which is this one now.
    if (IsWithinReach(PawnLocation, GetCurrentGoalLocation(), ReachRadius(Pawn)))
    {
        if (Status == EPathFollowingStatus::Moving) Finish(EPathFollowingResult::Success);
        return EPathFollowingRequestResult::AlreadyAtGoal;
    }
    // A redirected move keeps its block detection going, so a goal asked for every frame (a chase)
    // still notices being stuck.
    if (Status != EPathFollowingStatus::Moving)
    {
        BlockCheckLocation = PawnLocation;
        BlockCheckTime = 0.f;
    }
    Status = EPathFollowingStatus::Moving;
    return EPathFollowingRequestResult::RequestSuccessful;
}

void UPathFollowingComponent::AbortMove(EPathFollowingResult::Type Result)
{
    if (Status == EPathFollowingStatus::Moving) Finish(Result);
}

void UPathFollowingComponent::Finish(EPathFollowingResult::Type Result)
{
    Status = EPathFollowingStatus::Idle;
    LastResult = Result;
    GoalActor.Reset();
    bFollowsActor = false;
    // The pawn stops where the move ends, rather than coasting past the goal.
    if (APawn* Pawn = GetPawn())
    {
        if (auto* Movement = Pawn->FindComponentByClass<UMovementComponent>()) Movement->StopMovementImmediately();
    }
    if (AAIController* Controller = GetAIOwner()) Controller->OnMoveCompleted(Result);
}

void UPathFollowingComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    if (Status != EPathFollowingStatus::Moving) return;
    APawn* Pawn = GetPawn();
    if (!Pawn || (bFollowsActor && !GoalActor.IsValid()))
    {
        Finish(EPathFollowingResult::Aborted);
        return;
    }
    // Nothing below moves the pawn or the goal until the move is asked for, so both are read once.
    const FVector PawnLocation = Pawn->GetActorLocation();
    const FVector Goal = GetCurrentGoalLocation();
    if (HasReached(Pawn, PawnLocation, Goal))
    {
        Finish(EPathFollowingResult::Success);
        return;
    }
    LastPawnLocation = PawnLocation;

    BlockCheckTime += DeltaTime;
    if (BlockCheckTime >= BlockDetectionInterval)
    {
        if (FVector::Dist2D(PawnLocation, BlockCheckLocation) < BlockDetectionDistance)
        {
            Finish(EPathFollowingResult::Blocked);
            return;
        }
        BlockCheckLocation = PawnLocation;
        BlockCheckTime = 0.f;
    }

    // Straight at the goal, at full input; the pawn's movement turns it into speed.
    FVector Direction = Goal - PawnLocation;
    Direction.Z = 0.f;
    if (UPawnMovementComponent* Movement = FindPawnMovement(Pawn)) Movement->RequestPathMove(Direction.GetSafeNormal());
}

UPawnMovementComponent* UPathFollowingComponent::FindPawnMovement(const APawn* Pawn)
{
    // The last search stands while the pawn's list of components is the one searched (its serial
    // is new on every change and no other actor ever had it): the entries before the one found
    // still hold nothing that qualifies, as a component never changes class or comes back from
    // destruction, and a collection only clears entries. The one found must still be in its place
    // (a collection may have cleared it) and not destroyed.
    const TArray<UActorComponent*>& Components = Pawn->GetComponents();
    if (Pawn == MovementPawn && Pawn->GetComponentsSerial() == MovementSerial && Components.IsValidIndex(MovementIndex) &&
        Components[MovementIndex] == MovementFound && !MovementFound->IsPendingKill())
        return MovementFound;
    // The same search as FindComponentByClass.
    MovementPawn = nullptr;
    for (int32 Index = 0; Index < Components.Num(); ++Index)
    {
        UActorComponent* Component = Components[Index];
        if (!Component || Component->IsPendingKill() || !Component->IsA(UPawnMovementComponent::StaticClass())) continue;
        MovementPawn = Pawn;
        MovementSerial = Pawn->GetComponentsSerial();
        MovementIndex = Index;
        MovementFound = static_cast<UPawnMovementComponent*>(Component);
        return MovementFound;
    }
    return nullptr;
}

void UPathFollowingComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Function("GetStatus", &UPathFollowingComponent::GetStatus, {}, FuncSpec::BlueprintPure);
}
