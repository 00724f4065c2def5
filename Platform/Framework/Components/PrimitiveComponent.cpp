/*
 * Decides whether a primitive takes part in overlaps and blocking, answers queries about its
 * current overlaps and keeps its placed collision shape ready for tests. Setting, registration and
 * shape changes go through UpdateOverlaps, which drops primitives with nothing to update and hands
 * the others to the world's overlap system; the query methods read the OverlappingComponents list
 * that system maintains. Unregistering and destroying take the primitive out of that system before
 * the base class does its part. RefreshPlacedShape is the slow path of GetPlacedShape.
 */
#include "Platform/Framework/Components/PrimitiveComponent.h"

#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_ENUM_NAMED(ECollisionEnabled::Type, ECollisionEnabled, TEXT("/Script/Engine"),
                     {{"NoCollision", 0}, {"QueryOnly", 1}, {"PhysicsOnly", 2}, {"QueryAndPhysics", 3}})

IMPLEMENT_CLASS(UPrimitiveComponent, TEXT("/Script/Engine"))

UPrimitiveComponent::UPrimitiveComponent() = default;

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    if (CollisionEnabled == NewType) return;
    CollisionEnabled = NewType;
    // Runs after the new type is stored, since the update reads the setting. Switching to
    // NoCollision with overlaps in progress still reaches the overlap system, because a non-empty
    // OverlappingComponents defeats the early returns.
    UpdateOverlaps();
}

void UPrimitiveComponent::SetGenerateOverlapEvents(bool bInGenerateOverlapEvents)
{
    if (bGenerateOverlapEvents == bInGenerateOverlapEvents) return;
    bGenerateOverlapEvents = bInGenerateOverlapEvents;
    UpdateOverlaps();
}

bool UPrimitiveComponent::IsOverlapEnabled() const
{
    const AActor* OwnerActor = GetOwner();
    FCollisionShape Shape;
    return bRegistered && !IsPendingKill() && bGenerateOverlapEvents && ECollisionEnabled::HasQuery(CollisionEnabled) && OwnerActor &&
           !OwnerActor->IsPendingKill() && OwnerActor->GetActorEnableCollision() && GetCollisionShape(Shape);
}

bool UPrimitiveComponent::IsBlocking() const
{
    FCollisionShape Shape;
    return CanBlock() && GetCollisionShape(Shape);
}

void UPrimitiveComponent::GetCollisionRoles(bool& bOutOverlaps, bool& bOutBlocking) const
{
    const bool bQuery = bGenerateOverlapEvents && ECollisionEnabled::HasQuery(CollisionEnabled);
    const bool bPhysics = ECollisionEnabled::HasPhysics(CollisionEnabled);
    // Settings are tested before the owner and the shape, so a primitive with no role costs no
    // virtual call. With physics collision but overlap events off, bQuery is false and only
    // bOutBlocking can become true.
    bool bActive = (bQuery || bPhysics) && bRegistered && !IsPendingKill();
    if (bActive)
    {
        const AActor* OwnerActor = GetOwner();
        FCollisionShape Shape;
        bActive = OwnerActor && !OwnerActor->IsPendingKill() && OwnerActor->GetActorEnableCollision() && GetCollisionShape(Shape);
    }
    bOutOverlaps = bActive && bQuery;
    bOutBlocking = bActive && bPhysics;
}

bool UPrimitiveComponent::CanBlock() const
{
    const AActor* OwnerActor = GetOwner();
    return bRegistered && !IsPendingKill() && ECollisionEnabled::HasPhysics(CollisionEnabled) && OwnerActor && !OwnerActor->IsPendingKill() &&
           OwnerActor->GetActorEnableCollision();
}

// When CanBlock() is false OutPlaced is left untouched, so read it only after a true result.
bool UPrimitiveComponent::GetBlockingPlacedShape(const Collision::FPlacedShape*& OutPlaced) const { return CanBlock() && GetPlacedShape(OutPlaced); }

FBox UPrimitiveComponent::GetBounds() const
{
    FCollisionShape Shape;
    if (!GetCollisionShape(Shape)) return FBox{GetComponentLocation(), GetComponentLocation()};
    return Collision::ComputeBounds(Shape, GetComponentLocation(), GetComponentQuat());
}

bool UPrimitiveComponent::RefreshPlacedShape(const Collision::FPlacedShape*& OutPlaced) const
{
    static_assert(sizeof(FTransform) == 10 * sizeof(float), "a transform is compared as plain bits, so it holds no padding");
    FCollisionShape Shape;
    // The base GetCollisionShape returns false and leaves Shape as constructed; that default is
    // still placed and OutPlaced still set, so the return value alone tells whether there is a
    // shape.
    const bool bHasShape = GetCollisionShape(Shape);
    const FVector& Location = ComponentToWorld.Translation;
    const FQuat& Rotation = ComponentToWorld.Rotation;
    if (!bPlacedShapeMade || !PlacedShape.IsPlacementOf(Shape, Location, Rotation)) [[unlikely]]
    {
        // Moved without turning or resizing: only the location and what follows from it change,
        // by the same operations the full placement would do.
        if (bPlacedShapeMade && PlacedShape.IsPlacementOf(Shape, PlacedShape.Location, Rotation)) PlacedShape.MoveTo(Location);
        else PlacedShape = Collision::FPlacedShape(Shape, Location, Rotation);
        bPlacedShapeMade = true;
    }
    // Recorded even when the placement was still good: otherwise the bitwise test in
    // GetPlacedShape would keep failing and send later calls here again.
    PlacedFrom = ComponentToWorld;
    if (ShapeSizeCount != 0) std::memcpy(PlacedSizes, ShapeSizes(), ShapeSizeCount * sizeof(float));
    OutPlaced = &PlacedShape;
    return bHasShape;
}

void UPrimitiveComponent::GetOverlappingActors(TArray<AActor*>& OutActors, TSubclassOf<AActor> ClassFilter) const
{
    OutActors.Empty();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        AActor* OtherActor = Other ? Other->GetOwner() : nullptr;
        if (!IsValid(OtherActor)) continue;
        if (ClassFilter.Get() && !OtherActor->IsA(ClassFilter.Get())) continue;
        OutActors.AddUnique(OtherActor);
    }
}

void UPrimitiveComponent::GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents.Empty();
    for (UPrimitiveComponent* Other : OverlappingComponents)
    {
        if (IsValid(Other)) OutComponents.Add(Other);
    }
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    // The null test comes first because an overlapping component without an owner would otherwise
    // match a null Other.
    return Other && OverlappingComponents.ContainsByPredicate([Other](const UPrimitiveComponent* C) { return C && C->GetOwner() == Other; });
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    return OverlappingComponents.Contains(const_cast<UPrimitiveComponent*>(Other));
}

void UPrimitiveComponent::UpdateOverlapsNow()
{
    // An unregistered primitive that has a serial goes on, so that pairs it still has can be
    // ended.
    if (!bRegistered && OverlapSerial == 0) return;
    // Once numbered, a primitive that takes no part, is not kept and has no pair to end has
    // nothing to update (most primitives that move with an actor).
    if (OverlapSerial != 0 && OverlapEntry < 0 && OverlappingComponents.IsEmpty())
    {
        // UpdateOverlaps() looked at the settings alone; this also counts registration, owner and
        // shape, so an untracked primitive whose actor has collision off stops here.
        bool bOverlaps = false, bBlocking = false;
        GetCollisionRoles(bOverlaps, bBlocking);
        if (!bOverlaps && !bBlocking) return;
    }
    if (UWorld* World = GetWorld()) World->GetOverlapSystem().UpdateComponent(this);
}

void UPrimitiveComponent::OnRegister()
{
    // Super comes first, as it brings up to date the world transform the shape is placed by.
    Super::OnRegister();
    // Overlaps start once the actor is initialised (after PostInitializeComponents).
    AActor* OwnerActor = GetOwner();
    if (OwnerActor && OwnerActor->IsActorInitialized()) UpdateOverlaps();
}

void UPrimitiveComponent::OnUnregister()
{
    if (UWorld* World = GetWorld()) World->GetOverlapSystem().RemoveComponent(this);
    Super::OnUnregister();
}

void UPrimitiveComponent::DestroyComponent(bool bPromoteChildren)
{
    if (IsPendingKill()) return;
    // Taken out before Super, which reattaches or frees the children and updates their overlaps:
    // this primitive has left the overlap system by then.
    if (UWorld* World = GetWorld()) World->GetOverlapSystem().RemoveComponent(this);
    Super::DestroyComponent(bPromoteChildren);
}

void UPrimitiveComponent::OnUpdateTransform() { Super::OnUpdateTransform(); }

void UPrimitiveComponent::OnShapeChanged(bool bUpdateOverlaps)
{
    // The placed shape needs no reset here, since GetPlacedShape notices changed sizes itself.
    // With false, OverlappingComponents stays as it was until a later update.
    if (bUpdateOverlaps) UpdateOverlaps();
}

void UPrimitiveComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("CollisionEnabled", &UPrimitiveComponent::CollisionEnabled, EditAnywhere | BlueprintReadOnly);
    R.Property("bGenerateOverlapEvents", &UPrimitiveComponent::bGenerateOverlapEvents, EditAnywhere | BlueprintReadOnly);
    R.Property("bEnableGravity", &UPrimitiveComponent::bEnableGravity, EditAnywhere | BlueprintReadOnly);
    R.Property("bRenderCustomDepth", &UPrimitiveComponent::bRenderCustomDepth, EditAnywhere | BlueprintReadOnly);
    R.Property("CustomDepthStencilValue", &UPrimitiveComponent::CustomDepthStencilValue, EditAnywhere | BlueprintReadOnly);
}
