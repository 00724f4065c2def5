#pragma once
// Blocking: what stops a moving shape. A primitive blocks when IsBlocking() is true (physics
// collision, registered, its actor's collision on). Moves sweep the mover's shape and stop just
// before the first blocking primitive of another actor; spawning with adjust-if-possible moves the
// new actor out of blocking shapes. The ground is the plane z = 0 and is not a shape: nothing here
// tests against it.
//
// A mover already inside a blocking shape when a move starts (spawned there with always-spawn, or
// a door closed around it) is not held by that shape: it can walk out.

#include "Platform/Framework/Game/EngineTypes.h"

class AActor;
class UPrimitiveComponent;
class UWorld;
struct FCollisionShape;

namespace Blocking
{
// Appends to OutBlockers every blocking primitive whose shape overlaps Shape placed at Location and
// Rotation, skipping those of IgnoredActor (null: none skipped), in registration order.
void FindBlockersAt(UWorld* World, const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation, const AActor* IgnoredActor,
                    TArray<UPrimitiveComponent*>& OutBlockers);

// True when Component's shape, placed at Location and Rotation, would overlap a blocking primitive
// of another actor. False for a component without a shape or with collision off.
bool IsBlockedAt(const UPrimitiveComponent* Component, const FVector& Location, const FQuat& Rotation);

// How far Component can move from where it is by Delta (units) turned to Rotation before touching a
// blocking primitive of another actor. OutHit.Time is the fraction of Delta that is free (1 without
// a hit); on a hit, OutHit names the blocker and ImpactNormal points from it towards the mover.
// Components with collision off (or without a shape) are never stopped. Returns OutHit.bBlockingHit.
//
// bContinuesLastSweep tells that this sweep follows the last Sweep call, of the same component,
// with nothing run in between but that sweep's move of the component (the slide of one move): the
// blockers that sweep gathered round the mover are then used again where they provably are what a
// new gather would find. The result is the same either way.
bool Sweep(const UPrimitiveComponent* Component, const FVector& Delta, const FQuat& Rotation, FHitResult& OutHit, bool bContinuesLastSweep = false);

// The spawn placement of the world (UWorld::SpawnPlacementHook): true when the actor's root shape
// is clear of blocking primitives, after moving it to the nearest clear place on the ground when
// bAdjust is set and it was not. False (and the actor left where it was) when it stays blocked.
bool PlaceSpawnedActor(AActor* Actor, bool bAdjust);
} // namespace Blocking
