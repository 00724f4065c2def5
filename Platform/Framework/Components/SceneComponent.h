#pragma once
// USceneComponent: a component with a transform, attached to a parent (optionally at a socket).
// The relative transform is stored; the world transform is derived from the parent's, except for
// axes marked absolute, whose relative value is their world value. Moving a component moves its
// children and updates the overlaps of everything that moved.

#include "Platform/Framework/Components/ActorComponent.h"

#include <cstring>

class USceneComponent : public UActorComponent
{
    DECLARE_CLASS(USceneComponent, UActorComponent)

public:
    USceneComponent();

    // --- attachment ---
    // Attaches to Parent (at Socket, if it names one) by the given rules. Attaching to a new
    // parent detaches from the old one. False when it would attach to itself or a child.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName = NAME_None);
    // The engine's older form: attach by location type.
    bool AttachTo(USceneComponent* Parent, FName SocketName = NAME_None, EAttachLocation::Type AttachType = EAttachLocation::KeepRelativeOffset,
                  bool bWeldSimulatedBodies = false);
    // Sets the parent during construction, keeping the relative transform.
    void SetupAttachment(USceneComponent* Parent, FName SocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& Rules = FDetachmentTransformRules::KeepWorldTransform);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }

    // --- transforms (units; degrees) ---
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
    FRotator GetComponentRotation() const
    {
        // The world rotation as angles, converted again only when the quaternion changed.
        if (!WorldRotator.Matches(ComponentToWorld.Rotation)) [[unlikely]]
            WorldRotator.Refill(ComponentToWorld.Rotation);
        return WorldRotator.Angles;
    }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    FVector GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
    FVector GetRightVector() const { return ComponentToWorld.GetRotation().GetRightVector(); }
    FVector GetUpVector() const { return ComponentToWorld.GetRotation().GetUpVector(); }
    FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }

    void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutHit = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(const FVector& NewScale);
    void SetRelativeTransform(const FTransform& NewTransform);
    void SetWorldLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutHit = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(const FVector& NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutHit = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void AddLocalRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutHit = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    // Rotation that stays the world rotation whatever the parent does.
    void SetUsingAbsoluteRotation(bool bInAbsoluteRotation);
    void SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale);

    // A named point on this component in world space; the component's own transform when it has
    // no socket of that name.
    virtual FTransform GetSocketTransform(FName SocketName) const;
    virtual bool DoesSocketExist(FName SocketName) const { return false; }
    FVector GetSocketLocation(FName SocketName) const { return GetSocketTransform(SocketName).GetLocation(); }
    FRotator GetSocketRotation(FName SocketName) const { return GetSocketTransform(SocketName).Rotator(); }

    // Recomputes the world transform from the parent's and propagates to the children.
    void UpdateComponentToWorld();

    // --- visibility ---
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    bool IsVisible() const { return bVisible; }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);

    void OnRegister() override;
    void DestroyComponent(bool bPromoteChildren = false) override;

    // Relative to the parent (or world values for axes marked absolute).
    FVector RelativeLocation;
    FRotator RelativeRotation;
    FVector RelativeScale3D = FVector::OneVector;
    bool bAbsoluteLocation = false;
    bool bAbsoluteRotation = false;
    bool bAbsoluteScale = false;
    bool bVisible = true;
    bool bHiddenInGame = false;

protected:
    // Called after the world transform changed (this component or a parent moved).
    virtual void OnUpdateTransform();
    // Sets the relative transform that gives this world transform under the current parent.
    void SetRelativeFromWorld(const FTransform& World, bool bLocation, bool bRotation, bool bScale);
    // After a move: updates the overlaps of the owning actors of this component and its children.
    void PropagateMove();
    // This component's own part of PropagateMove (primitives update their overlaps).
    virtual void UpdateOverlapsAfterMove() {}

    // Reflected, so the collector nulls them should a parent or child be freed.
    USceneComponent* AttachParent = nullptr;
    FName AttachSocketName;
    TArray<USceneComponent*> AttachChildren;
    FTransform ComponentToWorld;

private:
    // The world rotation as angles: FQuat::Rotator() of Quat, valid once made. Quat is compared
    // bit for bit, so a match returns exactly what the conversion would.
    struct FWorldRotatorMemo
    {
        bool Matches(const FQuat& Q) const { return bMade && std::memcmp(&Quat, &Q, sizeof(FQuat)) == 0; }
        void Refill(const FQuat& Q);
        FQuat Quat;
        FRotator Angles;
        bool bMade = false;
    };
    // What UpdateComponentToWorld derives from the relative rotation and the parent's rotation,
    // scale and this component's relative location, for the inputs in Key (compared bit for bit;
    // Mode 0: nothing kept yet). A component that moves without turning, and the children of a
    // parent that moves without turning, reuse it and so skip the quaternion work.
    struct FWorldRotationKey
    {
        FRotator RelativeRotation;
        FQuat ParentRotation;
        FVector ParentScale;
        FVector RelativeLocation;
        uint32 Mode = 0;
    };
    struct FWorldRotationMemo
    {
        FWorldRotationKey Key;
        // The normalised world rotation.
        FQuat Rotation;
        // The parent's rotation applied to the scaled relative location (attached modes only).
        FVector ParentOffset;
    };
    // The memo refilled, when its key differs, for the current relative rotation and location
    // under a parent of that rotation and scale (both ignored without a parent).
    const FWorldRotationMemo& WorldRotationUnder(const FQuat& ParentRotation, const FVector& ParentScale);
    // Makes the memo for these inputs (Mode as in the key). Kept out of line, so that the
    // common case, a match, costs no more than the comparison.
    [[gnu::noinline]] void RefillWorldRotation(uint32 Mode, const FQuat& ParentRotation, const FVector& ParentScale);

    mutable FWorldRotatorMemo WorldRotator;
    FWorldRotationMemo WorldRotation;
};

inline const USceneComponent::FWorldRotationMemo& USceneComponent::WorldRotationUnder(const FQuat& ParentRotation, const FVector& ParentScale)
{
    // Compared bit for bit where the inputs stand; a kept key of mode 1 holds the defaults for
    // the parent's part, so only the relative rotation decides it.
    auto Same = [](const auto& A, const auto& B) { return std::memcmp(&A, &B, sizeof(A)) == 0; };
    const uint32 Mode = AttachParent ? (bAbsoluteRotation ? 3u : 2u) : 1u;
    const FWorldRotationKey& Kept = WorldRotation.Key;
    if (Kept.Mode == Mode && Same(Kept.RelativeRotation, RelativeRotation) &&
        (Mode == 1 || (Same(Kept.ParentRotation, ParentRotation) && Same(Kept.ParentScale, ParentScale) && Same(Kept.RelativeLocation, RelativeLocation))))
        [[likely]]
        return WorldRotation;
    RefillWorldRotation(Mode, ParentRotation, ParentScale);
    return WorldRotation;
}
