#pragma once
// Small types shared across the framework: collision settings, attachment rules, spawn
// parameters, end-of-play reasons, tick settings and hit results.

#include "Platform/Object/CoreUObject.h"

class AActor;
class APawn;
class UPrimitiveComponent;

namespace ECollisionEnabled
{
enum Type : uint8
{
    NoCollision,     // neither overlaps nor blocks
    QueryOnly,       // overlaps, does not block
    PhysicsOnly,     // blocks, does not overlap
    QueryAndPhysics, // overlaps and blocks
};
// Whether the setting takes part in overlap queries / blocks moving characters.
inline bool HasQuery(Type T) { return T == QueryOnly || T == QueryAndPhysics; }
inline bool HasPhysics(Type T) { return T == PhysicsOnly || T == QueryAndPhysics; }
} // namespace ECollisionEnabled

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
};

namespace EAttachLocation
{
enum Type : uint8
{
    KeepRelativeOffset,        // the relative transform stays as it is, now relative to the new parent
    KeepWorldPosition,         // the world transform stays; the relative one is recomputed
    SnapToTarget,              // relative location and rotation become zero; relative scale stays
    SnapToTargetIncludingScale // relative location and rotation zero, relative scale one
};
} // namespace EAttachLocation

enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget,
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;

    FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeld)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeld)
    {}
    FAttachmentTransformRules(EAttachmentRule InLocation, EAttachmentRule InRotation, EAttachmentRule InScale, bool bInWeld)
        : LocationRule(InLocation), RotationRule(InRotation), ScaleRule(InScale), bWeldSimulatedBodies(bInWeld)
    {}

    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
    EAttachmentRule Rule = EAttachmentRule::KeepWorld;
    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,                      // use the class's own setting
    AlwaysSpawn,                    // spawn where asked, blocking shapes or not
    AdjustIfPossibleButAlwaysSpawn, // move out of blocking shapes if possible; spawn anyway
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

struct FActorSpawnParameters
{
    FName Name;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    // Construct only: the caller sets values, then calls UWorld::FinishSpawningActor.
    bool bDeferConstruction = false;
};

namespace EEndPlayReason
{
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,
};
} // namespace EEndPlayReason

struct FTickFunction
{
    // Whether the object ever ticks; set in constructors.
    bool bCanEverTick = false;
    // Whether ticking is on when play begins.
    bool bStartWithTickEnabled = true;
    // Ticks while the game is paused.
    bool bTickEvenWhenPaused = false;
    // Seconds between ticks; 0 ticks every frame.
    float TickInterval = 0.f;

    bool IsTickFunctionEnabled() const { return bCanEverTick && bTickEnabled; }
    void SetTickFunctionEnable(bool bEnable) { bTickEnabled = bEnable; }

    bool bTickEnabled = true;
    float TimeSinceLastTick = 0.f;
};

struct FHitResult
{
    bool bBlockingHit = false;
    float Time = 1.f; // fraction of the move made before the hit
    FVector Location;
    FVector ImpactNormal;
    TWeakObjectPtr<AActor> Actor;
    TWeakObjectPtr<UPrimitiveComponent> Component;
    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
};

struct FTimerHandle
{
    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }
    bool operator==(const FTimerHandle& O) const { return Handle == O.Handle; }
    uint64 Handle = 0;
};
