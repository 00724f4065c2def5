/*
 * Keeps the world transform of each scene component in step with its relative values, its parent
 * and its absolute flags. The location, rotation and scale setters store relative values,
 * converting world ones through SetRelativeFromWorld where a parent calls for it, then run
 * UpdateComponentToWorld down the attachment tree and last PropagateMove, which updates overlaps
 * over the same tree. That order matters: overlaps depend on world transforms, so the whole
 * subtree is placed before the first overlap update. AttachParent and the parent's AttachChildren
 * are two ends of one link and have to change together.
 */
#include "Platform/Framework/Components/SceneComponent.h"

#include "Platform/Core/Prefetch.h"
#include "Platform/Framework/Game/Actor.h"

#include <vector>

IMPLEMENT_CLASS(USceneComponent, TEXT("/Script/Engine"))

USceneComponent::USceneComponent() = default;

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
    if (!Parent || Parent == this) return false;
    // Walks from the new parent up to its root. If B hangs below A, attaching A to B visits B,
    // then A, and is refused with nothing changed; the loop it would make would send
    // UpdateComponentToWorld into endless recursion.
    for (USceneComponent* P = Parent; P; P = P->AttachParent)
    {
        if (P == this) return false; // would attach to our own child
    }
    const FTransform OldWorld = ComponentToWorld;
    if (AttachParent) AttachParent->AttachChildren.Remove(this);
    AttachParent = Parent;
    AttachSocketName = SocketName;
    Parent->AttachChildren.AddUnique(this);

    auto Apply = [&](EAttachmentRule Rule, auto KeepWorld, auto Snap) {
        if (Rule == EAttachmentRule::KeepWorld) KeepWorld();
        else if (Rule == EAttachmentRule::SnapToTarget) Snap();
    };
    const FTransform ParentWorld = Parent->GetSocketTransform(SocketName);
    // The old placement seen from the new parent. With the component at (120,0,0) and an unturned,
    // unscaled parent at (100,0,0), KeepWorld stores a relative location of (20,0,0) and
    // SnapToTarget stores zero; any other rule leaves the relative value as it was.
    const FTransform RelativeToParent = OldWorld.GetRelativeTransform(ParentWorld);
    Apply(
        Rules.LocationRule, [&] { RelativeLocation = RelativeToParent.GetLocation(); }, [&] { RelativeLocation = FVector::ZeroVector; });
    Apply(
        Rules.RotationRule, [&] { RelativeRotation = RelativeToParent.Rotator(); }, [&] { RelativeRotation = FRotator::ZeroRotator; });
    Apply(
        Rules.ScaleRule, [&] { RelativeScale3D = RelativeToParent.GetScale3D(); }, [&] { RelativeScale3D = FVector::OneVector; });
    UpdateComponentToWorld();
    PropagateMove();
    return true;
}

bool USceneComponent::AttachTo(USceneComponent* Parent, FName SocketName, EAttachLocation::Type AttachType, bool bWeldSimulatedBodies)
{
    switch (AttachType)
    {
    case EAttachLocation::KeepWorldPosition: return AttachToComponent(Parent, FAttachmentTransformRules::KeepWorldTransform, SocketName);
    case EAttachLocation::SnapToTarget: return AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale, SocketName);
    case EAttachLocation::SnapToTargetIncludingScale:
        return AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale, SocketName);
    case EAttachLocation::KeepRelativeOffset:
    default: return AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, SocketName);
    }
}

void USceneComponent::SetupAttachment(USceneComponent* Parent, FName SocketName)
{
    if (!Parent || Parent == this) return;
    if (AttachParent) AttachParent->AttachChildren.Remove(this);
    AttachParent = Parent;
    AttachSocketName = SocketName;
    Parent->AttachChildren.AddUnique(this);
    // The relative values are kept and now read as offsets from the new parent, so the component
    // may move in the world. Unlike AttachToComponent, this applies no rules and updates no
    // overlaps.
    UpdateComponentToWorld();
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
    if (!AttachParent) return;
    const FTransform World = ComponentToWorld;
    AttachParent->AttachChildren.Remove(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    // Without a parent the relative values are the world ones, so copying them keeps the component
    // in place. With a relative location of (20,0,0) under an unturned, unscaled parent at
    // (100,0,0), KeepWorld leaves it at (120,0,0); any other rule makes it jump to (20,0,0).
    if (Rules.Rule == EAttachmentRule::KeepWorld)
    {
        RelativeLocation = World.GetLocation();
        RelativeRotation = World.Rotator();
        RelativeScale3D = World.GetScale3D();
    }
    UpdateComponentToWorld();
    PropagateMove();
}

// Every socket name gives the component's own world transform here.
FTransform USceneComponent::GetSocketTransform(FName /*SocketName*/) const { return ComponentToWorld; }

void USceneComponent::FWorldRotatorMemo::Refill(const FQuat& Q)
{
    Quat = Q;
    Angles = Q.Rotator();
    bMade = true;
}

void USceneComponent::RefillWorldRotation(uint32 Mode, const FQuat& ParentRotation, const FVector& ParentScale)
{
    FWorldRotationKey Key;
    Key.RelativeRotation = RelativeRotation;
    // In mode 1 the result depends on the relative rotation alone, so the parent's values and the
    // relative location stay out of the key and cannot make it look changed.
    if (Mode != 1)
    {
        Key.ParentRotation = ParentRotation;
        Key.ParentScale = ParentScale;
        Key.RelativeLocation = RelativeLocation;
    }
    Key.Mode = Mode;
    // The transform composition (relative, then parent), split into what does not depend on the
    // parent's location.
    const FQuat Relative = RelativeRotation.Quaternion();
    WorldRotation.Key = Key;
    // Only mode 2 turns the component with its parent; the other modes take the relative rotation
    // as it is.
    WorldRotation.Rotation = Key.Mode == 2 ? ParentRotation * Relative : Relative;
    // Keeps rounding in the product from building up down a chain of attached components.
    WorldRotation.Rotation.Normalize();
    // Scaled by the parent first, then turned with it. A relative location of (10,0,0) under an
    // unturned parent of scale 2 gives (20,0,0); the parent's own location is added later, in
    // UpdateComponentToWorld.
    WorldRotation.ParentOffset = Key.Mode == 1 ? FVector::ZeroVector : ParentRotation.RotateVector(RelativeLocation * ParentScale);
}

namespace
{
// A short list of components on the call stack, spilling to the heap only when long.
class FComponentList
{
public:
    void Add(USceneComponent* Component)
    {
        if (Count < NumInline) Inline[Count] = Component;
        else Spill.push_back(Component);
        ++Count;
    }
    USceneComponent* Pop()
    {
        // The list must not be empty. The count drops first and then is the index of the last
        // entry: with 17 entries it becomes 16, which lies in Spill, and the next call gets 15,
        // the last inline slot.
        --Count;
        if (Count < NumInline) return Inline[Count];
        USceneComponent* Last = Spill.back();
        Spill.pop_back();
        return Last;
    }
    USceneComponent* operator[](int32 Index) const { return Index < NumInline ? Inline[Index] : Spill[static_cast<size_t>(Index - NumInline)]; }
    int32 Num() const { return Count; }

private:
    static constexpr int32 NumInline = 16;
    USceneComponent* Inline[NumInline];
    std::vector<USceneComponent*> Spill; // frees nothing when never used
    int32 Count = 0;
};
} // namespace

namespace
{
// Asks the memory for what the transform update of a child is about to read, so that the fetches
// of all children overlap instead of following one another: in a large battle most components
// are no longer in the cache when their actor moves. Changes nothing but timing.
void PrefetchForUpdate(const USceneComponent* Component)
{
    // Every cache line of the scene component's fields and the line after (a primitive's overlap
    // state), wherever the object starts within a line.
    static_assert(sizeof(USceneComponent) <= 5 * 64, "prefetch one line more for a larger component");
    // Six fetches cover five lines of object at any alignment: a 320-byte object starting 48 bytes
    // into a line ends in the sixth line, which the fetch at offset 320 reaches.
    const char* Bytes = reinterpret_cast<const char*>(Component);
    Memory::PrefetchForRead(Bytes);
    Memory::PrefetchForRead(Bytes + 64);
    Memory::PrefetchForRead(Bytes + 128);
    Memory::PrefetchForRead(Bytes + 192);
    Memory::PrefetchForRead(Bytes + 256);
    Memory::PrefetchForRead(Bytes + 320);
}
} // namespace

void USceneComponent::UpdateComponentToWorld()
{
    if (!AttachChildren.IsEmpty()) Memory::PrefetchForRead(AttachChildren.GetData());
    FTransform& World = ComponentToWorld;
    if (AttachParent)
    {
        // The relative transform composed with the parent's, except for the absolute axes.
        const FTransform Parent = AttachParent->GetSocketTransform(AttachSocketName);
        // The memo depends on the parent's rotation and scale but not its location, so it still
        // holds when the parent only moves. An offset of (20,0,0) under a parent at (100,0,0)
        // gives a world location of (120,0,0).
        const FWorldRotationMemo& Memo = WorldRotationUnder(Parent.Rotation, Parent.Scale3D);
        World.Translation = bAbsoluteLocation ? RelativeLocation : Memo.ParentOffset + Parent.Translation;
        World.Rotation = Memo.Rotation;
        World.Scale3D = bAbsoluteScale ? RelativeScale3D : RelativeScale3D * Parent.Scale3D;
    }
    else
    {
        World.Translation = RelativeLocation;
        World.Rotation = WorldRotationUnder(FQuat::Identity, FVector::OneVector).Rotation;
        World.Scale3D = RelativeScale3D;
    }
    // The hook runs when this component's transform is final but before this pass has reached its
    // children.
    OnUpdateTransform();
    if (AttachChildren.IsEmpty()) return;
    // The children as they are now: an update may attach or detach.
    FComponentList Children;
    for (USceneComponent* Child : AttachChildren)
    {
        // Fetches are started for all children before the first is updated, hence two loops
        // instead of one.
        if (Child) PrefetchForUpdate(Child);
        Children.Add(Child);
    }
    for (int32 Index = 0; Index < Children.Num(); ++Index)
    {
        if (USceneComponent* Child = Children[Index]) Child->UpdateComponentToWorld();
    }
}

void USceneComponent::OnUpdateTransform() {}

void USceneComponent::PropagateMove()
{
    // Overlaps of this component and everything attached below it.
    FComponentList Stack;
    Stack.Add(this);
    while (Stack.Num() > 0)
    {
        // Takes the newest entry, so one child's subtree is finished before its sibling's. A
        // component's children are read only after its own overlap update, so attachments changed
        // by that update are taken into account.
        USceneComponent* C = Stack.Pop();
        if (!C) continue;
        C->UpdateOverlapsAfterMove();
        for (USceneComponent* Child : C->AttachChildren) Stack.Add(Child);
    }
}

// Writes only the relative fields chosen by the flags. The world transform stays old until the
// caller runs UpdateComponentToWorld.
void USceneComponent::SetRelativeFromWorld(const FTransform& World, bool bLocation, bool bRotation, bool bScale)
{
    if (!AttachParent)
    {
        if (bLocation) RelativeLocation = World.GetLocation();
        if (bRotation) RelativeRotation = World.Rotator();
        if (bScale) RelativeScale3D = World.GetScale3D();
        return;
    }
    const FTransform Parent = AttachParent->GetSocketTransform(AttachSocketName);
    const FTransform Relative = World.GetRelativeTransform(Parent);
    // An absolute axis ignores the parent in UpdateComponentToWorld, so it stores the world value
    // unconverted.
    if (bLocation) RelativeLocation = bAbsoluteLocation ? World.GetLocation() : Relative.GetLocation();
    if (bRotation) RelativeRotation = bAbsoluteRotation ? World.Rotator() : Relative.Rotator();
    if (bScale) RelativeScale3D = bAbsoluteScale ? World.GetScale3D() : Relative.GetScale3D();
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool, FHitResult*, ETeleportType)
{
    RelativeLocation = NewLocation;
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool, FHitResult*, ETeleportType)
{
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool, FHitResult*, ETeleportType)
{
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale)
{
    RelativeScale3D = NewScale;
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
    RelativeLocation = NewTransform.GetLocation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool, FHitResult*, ETeleportType)
{
    FTransform World = ComponentToWorld;
    World.SetLocation(NewLocation);
    // Only the location is converted, so the relative rotation and scale keep their exact values
    // instead of picking up rounding from a trip through world space.
    SetRelativeFromWorld(World, true, false, false);
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool, FHitResult*, ETeleportType)
{
    // Keep the exact angles given when there is nothing to convert through.
    const bool bKeepAngles = !AttachParent || bAbsoluteRotation;
    if (bKeepAngles)
    {
        RelativeRotation = NewRotation;
    }
    else
    {
        FTransform World = ComponentToWorld;
        World.SetRotation(NewRotation.Quaternion());
        SetRelativeFromWorld(World, false, true, false);
    }
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool, FHitResult*, ETeleportType)
{
    const bool bKeepAngles = !AttachParent || bAbsoluteRotation;
    if (!AttachParent)
    {
        // The world values are the relative ones.
        RelativeLocation = NewLocation;
        RelativeRotation = NewRotation;
    }
    else
    {
        FTransform World = ComponentToWorld;
        World.SetLocation(NewLocation);
        World.SetRotation(NewRotation.Quaternion());
        // The rotation is left out when the given angles can be stored as they are; converting
        // them to a quaternion and back could return different angles for the same orientation.
        SetRelativeFromWorld(World, true, !bKeepAngles, false);
        if (bKeepAngles) RelativeRotation = NewRotation;
    }
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
    FTransform World = ComponentToWorld;
    World.SetScale3D(NewScale);
    SetRelativeFromWorld(World, false, false, true);
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
    SetRelativeFromWorld(NewTransform, true, true, true);
    UpdateComponentToWorld();
    PropagateMove();
}

void USceneComponent::AddLocalRotation(const FRotator& DeltaRotation, bool, FHitResult*, ETeleportType)
{
    // The delta stands on the right, so it turns about the component's own axes; AddWorldRotation
    // puts it on the left to turn about the world's.
    const FQuat NewWorld = ComponentToWorld.GetRotation() * DeltaRotation.Quaternion();
    SetWorldRotation(NewWorld.Rotator());
}

void USceneComponent::AddWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    SetWorldLocation(GetComponentLocation() + DeltaLocation, bSweep, OutHit, Teleport);
}

void USceneComponent::AddWorldRotation(const FRotator& DeltaRotation, bool, FHitResult*, ETeleportType)
{
    SetWorldRotation((DeltaRotation.Quaternion() * ComponentToWorld.GetRotation()).Rotator());
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsoluteRotation)
{
    if (bAbsoluteRotation == bInAbsoluteRotation) return;
    const FRotator World = GetComponentRotation();
    bAbsoluteRotation = bInAbsoluteRotation;
    // Runs after the flag has changed, so it converts for the new mode and the component keeps its
    // orientation. With the parent at yaw 90 and the component at world yaw 120, turning the flag
    // on stores 120 and turning it off stores 30.
    SetRelativeFromWorld(ComponentToWorld, false, true, false);
    if (bAbsoluteRotation) RelativeRotation = World;
    UpdateComponentToWorld();
}

void USceneComponent::SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale)
{
    // The relative values are reinterpreted, not converted as in SetUsingAbsoluteRotation: making
    // the location absolute moves a component with relative location (20,0,0) under a parent at
    // (100,0,0) to (20,0,0).
    bAbsoluteLocation = bNewAbsoluteLocation;
    bAbsoluteRotation = bNewAbsoluteRotation;
    bAbsoluteScale = bNewAbsoluteScale;
    UpdateComponentToWorld();
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    bVisible = bNewVisibility;
    // Passing true on carries the value through the whole subtree; without it the children keep
    // their own flags.
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child) Child->SetVisibility(bNewVisibility, true);
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    bHiddenInGame = bNewHidden;
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            if (Child) Child->SetHiddenInGame(bNewHidden, true);
        }
    }
}

void USceneComponent::OnRegister()
{
    // The world transform is made from the relative fields first, so whatever Super::OnRegister
    // sets off reads a current one.
    UpdateComponentToWorld();
    Super::OnRegister();
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
    if (IsPendingKill()) return;
    AActor* OwnerActor = GetOwner();
    // Children stay where they are in the world: attached to our parent, or free.
    for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
    {
        // The loop runs over a copy because both calls below remove the child from AttachChildren.
        if (!Child) continue;
        if (AttachParent) Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
        else Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    if (OwnerActor && OwnerActor->GetRootComponent() == this)
    {
        // The first child of this actor becomes the root, if there is one.
        USceneComponent* NewRoot = nullptr;
        // Runs after the children were let go: when this root had no parent they are free by now
        // and can be picked. With no other unattached scene component the root becomes null.
        for (UActorComponent* C : OwnerActor->GetComponents())
        {
            auto* Scene = Cast<USceneComponent>(C);
            if (Scene && Scene != this && !Scene->IsPendingKill() && Scene->GetAttachParent() == nullptr)
            {
                NewRoot = Scene;
                break;
            }
        }
        OwnerActor->SetRootComponent(NewRoot);
    }
    if (AttachParent)
    {
        // Done after the children were handed on, since that needs AttachParent, and before Super,
        // so the parent keeps no pointer to a destroyed component.
        AttachParent->AttachChildren.Remove(this);
        AttachParent = nullptr;
    }
    Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("RelativeLocation", &USceneComponent::RelativeLocation, EditAnywhere | BlueprintReadOnly);
    R.Property("RelativeRotation", &USceneComponent::RelativeRotation, EditAnywhere | BlueprintReadOnly);
    R.Property("RelativeScale3D", &USceneComponent::RelativeScale3D, EditAnywhere | BlueprintReadOnly);
    R.Property("bAbsoluteLocation", &USceneComponent::bAbsoluteLocation, EditAnywhere | BlueprintReadOnly);
    R.Property("bAbsoluteRotation", &USceneComponent::bAbsoluteRotation, EditAnywhere | BlueprintReadOnly);
    R.Property("bAbsoluteScale", &USceneComponent::bAbsoluteScale, EditAnywhere | BlueprintReadOnly);
    R.Property("bVisible", &USceneComponent::bVisible, EditAnywhere | BlueprintReadOnly);
    R.Property("bHiddenInGame", &USceneComponent::bHiddenInGame, EditAnywhere | BlueprintReadOnly);
    // The attachment links get no edit flags, unlike the settings above: writing one end alone
    // would break the pairing with the other.
    R.Property("AttachParent", &USceneComponent::AttachParent, None, EMemberAccess::Protected);
    R.Property("AttachChildren", &USceneComponent::AttachChildren, None, EMemberAccess::Protected);
}
