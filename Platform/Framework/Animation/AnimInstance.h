#pragma once
// UAnimInstance: the animation logic of one skeletal mesh component (its outer). The mesh makes it
// from its AnimClass when the mesh is registered, before the owner's PostInitializeComponents,
// and updates it once per frame when the mesh ticks. Headless, there is no pose: the instance is
// where native and script animation code keep and react to the state they animate.
//
// Script classes implement BlueprintInitializeAnimation() and
// BlueprintUpdateAnimation(DeltaTimeX); native subclasses override NativeInitializeAnimation and
// NativeUpdateAnimation, which run first. The class is transient: never saved.

#include "Platform/Object/CoreUObject.h"

class AActor;
class APawn;
class USkeletalMeshComponent;

class UAnimInstance : public UObject
{
    DECLARE_CLASS(UAnimInstance, UObject)

public:
    UAnimInstance() = default;

    // The mesh this instance animates (its outer), or null.
    USkeletalMeshComponent* GetSkelMeshComponent() const;
    // The actor of that mesh, or null.
    AActor* GetOwningActor() const;
    // That actor when it is a pawn, else null.
    APawn* TryGetPawnOwner() const;

    // Called by the mesh once, right after making the instance.
    void InitializeAnimation();
    // Called by the mesh every frame it ticks; DeltaSeconds in seconds.
    void UpdateAnimation(float DeltaSeconds);

    // Script hooks, raised after the native versions.
    void BlueprintInitializeAnimation();
    void BlueprintUpdateAnimation(float DeltaTimeX);

protected:
    virtual void NativeInitializeAnimation() {}
    virtual void NativeUpdateAnimation(float DeltaSeconds) {}
};

namespace EngineEventNames
{
extern const FName BlueprintInitializeAnimation;
extern const FName BlueprintUpdateAnimation;
} // namespace EngineEventNames
