#pragma once
// UPathFollowingComponent: walks an AI controller's pawn to a goal. There is no navigation data on
// the flat ground: the path is the straight line to the goal (a location, or an actor followed as
// it moves), walked by asking the pawn's movement for a full-speed move towards the goal each frame
// until the pawn comes within the acceptance radius (also when it passes through the radius
// between two frames). Then the pawn stops at once and the move ends with Success. A move ends with
// Blocked when the pawn gets nowhere for a second (something blocking stands in the way, or the
// pawn cannot move), and with Aborted when it is stopped, the goal actor goes or the pawn goes.

#include "Platform/Framework/Components/ActorComponent.h"

class AActor;
class AAIController;
class APawn;
class UPawnMovementComponent;

namespace EPathFollowingStatus
{
enum Type : uint8
{
    Idle,    // no move
    Waiting, // kept for callers that ask; a move here never waits for a path
    Paused,  // kept for callers that ask; moves are not paused
    Moving,
};
} // namespace EPathFollowingStatus
DECLARE_REFLECTED_ENUM(EPathFollowingStatus::Type)

namespace EPathFollowingRequestResult
{
enum Type : uint8
{
    Failed,            // no pawn to move
    AlreadyAtGoal,     // within the acceptance radius already: no move started
    RequestSuccessful, // moving
};
} // namespace EPathFollowingRequestResult
DECLARE_REFLECTED_ENUM(EPathFollowingRequestResult::Type)

namespace EPathFollowingResult
{
enum Type : uint8
{
    Success,
    Blocked,
    OffPath,
    Aborted,
    Invalid,
};
} // namespace EPathFollowingResult
DECLARE_REFLECTED_ENUM(EPathFollowingResult::Type)

DECLARE_LOG_CATEGORY_EXTERN(LogPathFollowing, Log, All)

// A filter of navigation queries. Moves accept one for the callers that pass it; with no
// navigation data there is nothing for it to filter.
class UNavigationQueryFilter : public UObject
{
    DECLARE_CLASS(UNavigationQueryFilter, UObject)

public:
    UNavigationQueryFilter() = default;
};

class UPathFollowingComponent : public UActorComponent
{
    DECLARE_CLASS(UPathFollowingComponent, UActorComponent)

public:
    UPathFollowingComponent();

    // The acceptance radius of a request that asks for the default (a negative radius): the pawn
    // arrives when it reaches the goal itself (or, with stop on overlap, touches it).
    static constexpr float DefaultAcceptanceRadius = 0.f;
    // Block detection: a moving pawn that covers less than this many units ...
    static constexpr float BlockDetectionDistance = 10.f;
    // ... in this many seconds is blocked.
    static constexpr float BlockDetectionInterval = 1.f;

    // Starts (or redirects) the move to Destination, or to GoalActor's location followed each frame
    // when GoalActor is set. The goal is reached within AcceptanceRadius of the pawn's location
    // (2D: height is ignored), plus, with bStopOnOverlap, the pawn's and the goal actor's collision
    // radii. A new request replaces the move under way without ending it.
    EPathFollowingRequestResult::Type RequestMove(const FVector& Destination, AActor* GoalActor, float AcceptanceRadius, bool bStopOnOverlap);
    // Ends the move under way (if any) with Result.
    void AbortMove(EPathFollowingResult::Type Result = EPathFollowingResult::Aborted);

    EPathFollowingStatus::Type GetStatus() const { return Status; }
    // How the last move ended (Invalid before the first).
    EPathFollowingResult::Type GetLastResult() const { return LastResult; }
    // The goal now: the goal actor's location, or the destination.
    FVector GetCurrentGoalLocation() const;

    void TickComponent(float DeltaTime) override;

    // The reach tests, on the ground plane (heights are ignored): whether a pawn that went from
    // From to To came within Radius of Goal on the way, and whether one standing at Location is
    // within Radius of Goal. The second answers as the first does with From and To at Location,
    // bit for bit, without the work on a way of length zero.
    static bool ReachedOnTheWay(const FVector& From, const FVector& To, const FVector& Goal, float Radius);
    static bool IsWithinReach(const FVector& Location, const FVector& Goal, float Radius);

private:
    AAIController* GetAIOwner() const
    {
        if (GetOuter() != AIOwnerOuter) [[unlikely]]
            CacheAIOwner();
        return AIOwner;
    }
    void CacheAIOwner() const;
    APawn* GetPawn() const;
    // The distance from the goal at which Pawn has reached it: the acceptance radius, plus the
    // collision radii with stop on overlap.
    float ReachRadius(const APawn* Pawn) const;
    // Whether Pawn, now at PawnLocation, reached Goal (the current goal location) on its way from
    // LastPawnLocation.
    bool HasReached(const APawn* Pawn, const FVector& PawnLocation, const FVector& Goal) const
    {
        return ReachedOnTheWay(LastPawnLocation, PawnLocation, Goal, ReachRadius(Pawn));
    }
    // The pawn's first live pawn movement, as Pawn->FindComponentByClass<UPawnMovementComponent>()
    // finds it, or null.
    UPawnMovementComponent* FindPawnMovement(const APawn* Pawn);
    void Finish(EPathFollowingResult::Type Result);

    EPathFollowingStatus::Type Status = EPathFollowingStatus::Idle;
    EPathFollowingResult::Type LastResult = EPathFollowingResult::Invalid;
    FVector Destination;
    TWeakObjectPtr<AActor> GoalActor;
    bool bFollowsActor = false;
    float AcceptanceRadius = 0.f;
    bool bStopOnOverlap = true;
    // Where the pawn was at the last update: the reach test covers the way from there.
    FVector LastPawnLocation;
    // Block detection: where the pawn was when the current interval began, and the time in it.
    FVector BlockCheckLocation;
    float BlockCheckTime = 0.f;
    // GetAIOwner's answer and the outer it was worked out for: the owner is asked twice a frame
    // and only a new outer could change it.
    mutable const UObject* AIOwnerOuter = nullptr;
    mutable AAIController* AIOwner = nullptr;
    // What FindPawnMovement found last: the pawn, its components serial then, and the place in
    // its components where the movement stood (null pawn: nothing kept).
    const APawn* MovementPawn = nullptr;
    uint64 MovementSerial = 0;
    int32 MovementIndex = INDEX_NONE;
    UPawnMovementComponent* MovementFound = nullptr;
};
