/*
 * Runs an actor's life from component registration through BeginPlay and Tick to EndPlay and
 * Destroy, and answers for its place, attachments, overlaps and damage. The actor holds no
 * transform of its own: transform calls go to RootComponent, and without a root the getters give
 * defaults and the setters change nothing. BeginPlay, EndPlay and registration walk a copy of
 * OwnedComponents, because the components they call may add or remove others. Script hears of
 * these steps through the Receive methods, which raise events by name.
 */
#include "Platform/Framework/Game/Actor.h"

#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Controller.h"
#include "Platform/Framework/Game/DamageType.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_DELEGATE_SIGNATURE(FActorBeginOverlapSignature, TEXT("/Script/Engine"))
IMPLEMENT_DELEGATE_SIGNATURE(FActorEndOverlapSignature, TEXT("/Script/Engine"))
IMPLEMENT_DELEGATE_SIGNATURE(FTakeAnyDamageSignature, TEXT("/Script/Engine"))
IMPLEMENT_DELEGATE_SIGNATURE(FActorDestroyedSignature, TEXT("/Script/Engine"))

DECLARE_REFLECTED_ENUM(EEndPlayReason::Type)
IMPLEMENT_ENUM_NAMED(EEndPlayReason::Type, EEndPlayReason, TEXT("/Script/Engine"),
                     {{"Destroyed", 0}, {"LevelTransition", 1}, {"EndPlayInEditor", 2}, {"RemovedFromWorld", 3}, {"Quit", 4}})

namespace EngineEventNames
{
// Spelled as in the ScriptEvent calls of RegisterReflection; change both together. They are made
// once, so raising an event as frequent as ReceiveTick builds no name.
const FName ReceiveBeginPlay("ReceiveBeginPlay");
const FName ReceiveTick("ReceiveTick");
const FName ReceiveEndPlay("ReceiveEndPlay");
const FName ReceiveActorBeginOverlap("ReceiveActorBeginOverlap");
const FName ReceiveActorEndOverlap("ReceiveActorEndOverlap");
const FName ReceiveDestroyed("ReceiveDestroyed");
} // namespace EngineEventNames

IMPLEMENT_CLASS(AActor, TEXT("/Script/Engine"))

AActor::AActor() { PrimaryActorTick.bCanEverTick = false; }

UWorld* AActor::GetWorld() const
{
    // The class default object is a template and belongs to no world. It returns before the cache
    // is touched.
    if (HasAnyFlags(RF_ClassDefaultObject)) return nullptr;
    // Outers never change, so neither does the answer.
    if (!bWorldFound) [[unlikely]]
    {
        ULevel* Level = GetLevel();
        // bWorldFound, not FoundWorld, marks the lookup as done, so a null answer is kept too. The
        // level must therefore have its world before the first call.
        FoundWorld = Level ? Level->GetWorld() : nullptr;
        bWorldFound = true;
    }
    return FoundWorld;
}

// Null when the outer is something other than a level; GetWorld then answers null as well.
ULevel* AActor::GetLevel() const { return Cast<ULevel>(GetOuter()); }

UGameInstance* AActor::GetGameInstance() const
{
    UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

FTimerManager& AActor::GetWorldTimerManager() const
{
    UWorld* World = GetWorld();
    // The result is a reference, so there is no null to return as GetGameInstance does. Callers
    // must know that the actor is in a world.
    checkf(World, "%s has no world, so no timer manager", *GetName());
    return World->GetTimerManager();
}

void AActor::PostInitializeComponents() { bActorInitialized = true; }

void AActor::BeginPlay()
{
    // Set before anything is called, so a Destroy made from a component's BeginPlay or from the
    // script event still sends the destroyed and end-play events.
    bActorHasBegunPlay = true;
    PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled);
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        // Tested at each turn rather than once up front, since an earlier component's BeginPlay
        // may have started, unregistered or destroyed a later one.
        if (Component && Component->IsRegistered() && !Component->HasBegunPlay() && !Component->IsPendingKill()) Component->BeginPlay();
    }
    // Comes before the script event, so a script that calls SetLifeSpan there has the last word.
    if (InitialLifeSpan > 0.f) SetLifeSpan(InitialLifeSpan);
    ReceiveBeginPlay();
}

void AActor::Tick(float DeltaSeconds) { ReceiveTick(DeltaSeconds); }

void AActor::EndPlay(EEndPlayReason::Type Reason)
{
    // Ending play is only for an actor that began it, so a repeated call does nothing.
    if (!bActorHasBegunPlay) return;
    // Cleared before the event, so an EndPlay or Destroy called from inside it does not raise the
    // event again.
    bActorHasBegunPlay = false;
    ReceiveEndPlay(Reason);
    // Components end after the actor's own event, whose handlers can thus still use them in their
    // playing state.
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        if (Component && Component->HasBegunPlay()) Component->EndPlay(Reason);
    }
}

bool AActor::Destroy(bool, bool)
{
    // Also stops a Destroy called from the events below, since the mark is set before they are
    // raised. The teardown runs once.
    if (IsPendingKill()) return true;
    UWorld* World = GetWorld();
    MarkPendingKill();
    if (World)
    {
        // Takes the lifespan timer with it, as that one is bound to this actor too.
        World->GetTimerManager().ClearAllTimersForObject(this);
        for (UActorComponent* Component : OwnedComponents)
        {
            if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) World->GetOverlapSystem().RemoveComponent(Primitive);
        }
    }
    // An actor that never began play goes without these events. For one that did, they come while
    // its components are still registered and attached, so handlers can read its position.
    if (bActorHasBegunPlay)
    {
        ReceiveDestroyed();
        OnDestroyed.Broadcast(this);
        EndPlay(EEndPlayReason::Destroyed);
    }
    // Actors attached to this one stay where they are, detached.
    TArray<AActor*> Attached;
    // Gathered into a list first, because each detach changes the child arrays that
    // GetAttachedActors reads.
    GetAttachedActors(Attached);
    for (AActor* Child : Attached) Child->DetachRootComponentFromParent(true);
    if (RootComponent && RootComponent->GetAttachParent()) RootComponent->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    // Components go after the events and the detaching, which still need them and their
    // transforms.
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component)
        {
            Component->UnregisterComponent();
            Component->MarkPendingKill();
        }
    }
    // The world is told last, when the actor is detached and its components are unregistered and
    // marked.
    if (World) World->OnActorDestroyed(this);
    return true;
}

void AActor::SetLifeSpan(float InLifespan)
{
    // Stored even without a world. BeginPlay reads it back, so a span set early still takes
    // effect.
    InitialLifeSpan = InLifespan;
    UWorld* World = GetWorld();
    if (!World) return;
    // A span of 5 destroys the actor five seconds on; 0 or a negative value cancels the timer and
    // lets it live on.
    if (InLifespan > 0.f) World->GetTimerManager().SetTimer(LifeSpanTimer, this, &AActor::LifeSpanExpired, InLifespan, false);
    else World->GetTimerManager().ClearTimer(LifeSpanTimer);
}

float AActor::GetLifeSpan() const
{
    UWorld* World = GetWorld();
    const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(LifeSpanTimer) : -1.f;
    // A negative time means no timer is running, so -1 becomes 0 while 2.5 stays 2.5. Callers read
    // 0 as no time limit.
    return Remaining < 0.f ? 0.f : Remaining;
}

void AActor::LifeSpanExpired() { Destroy(); }

// Only stores the pointer. It does not add the component to OwnedComponents, register it or attach
// the former root to it.
void AActor::SetRootComponent(USceneComponent* NewRoot) { RootComponent = NewRoot; }

// Without a root these five answer as an unmoved actor would: unit scale, the identity transform
// and the default axes.
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }
FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }
FVector AActor::GetActorForwardVector() const { return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector; }
FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }
FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldLocation(NewLocation, bSweep, OutHit, Teleport);
    // True says that there was a root to move, not that it reached NewLocation. A caller that
    // sweeps has to look at OutHit.
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    // Turning in place is done without a sweep and reports no hit; SetActorLocationAndRotation
    // takes both arguments.
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit,
                                         ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutHit, Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (!RootComponent) return false;
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutHit, Teleport);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale)
{
    // This sets the world scale, whereas SetActorRelativeRotation below works relative to the
    // root's parent.
    if (RootComponent) RootComponent->SetWorldScale3D(NewScale);
}

void AActor::SetActorRelativeRotation(const FRotator& NewRotation)
{
    if (RootComponent) RootComponent->SetRelativeRotation(NewRotation);
}

void AActor::AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutHit, Teleport);
}

void AActor::AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutHit, Teleport);
}

void AActor::AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (RootComponent) RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutHit, Teleport);
}

void AActor::AttachRootComponentToActor(AActor* Parent, FName SocketName, EAttachLocation::Type AttachLocationType, bool bWeldSimulatedBodies)
{
    // The target is the parent's default attach component, which need not be its root. If either
    // side lacks a component, nothing happens and the caller is not told.
    if (!RootComponent || !Parent || !Parent->GetDefaultAttachComponent()) return;
    RootComponent->AttachTo(Parent->GetDefaultAttachComponent(), SocketName, AttachLocationType, bWeldSimulatedBodies);
}

void AActor::AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
    if (!RootComponent || !Parent || !Parent->GetDefaultAttachComponent()) return;
    // The result is dropped, so a refused attachment, such as one to the component's own child,
    // goes unreported.
    RootComponent->AttachToComponent(Parent->GetDefaultAttachComponent(), Rules, SocketName);
}

void AActor::DetachRootComponentFromParent(bool bMaintainWorldPosition)
{
    if (!RootComponent) return;
    // Take a root at relative (100, 0, 0) under an unrotated, unscaled parent at (500, 0, 0). With
    // true it stays at world (600, 0, 0); with false it keeps its relative numbers and lands at
    // (100, 0, 0).
    RootComponent->DetachFromComponent(bMaintainWorldPosition ? FDetachmentTransformRules::KeepWorldTransform
                                                              : FDetachmentTransformRules::KeepRelativeTransform);
}

AActor* AActor::GetAttachParentActor() const
{
    USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
    // Null when the root is unattached, and also when the parent component has no owning actor.
    return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors) const
{
    // The caller's array is replaced, not added to. Only direct attachments are found: an actor
    // attached to one of the results is not listed.
    OutActors.Empty();
    for (UActorComponent* Component : OwnedComponents)
    {
        auto* Scene = Cast<USceneComponent>(Component);
        if (!Scene) continue;
        for (USceneComponent* Child : Scene->GetAttachChildren())
        {
            AActor* ChildOwner = Child ? Child->GetOwner() : nullptr;
            // Components of this same actor attach to each other as well, and those are left out.
            // AddUnique lists an actor once even if several of its components are attached here.
            if (ChildOwner && ChildOwner != this) OutActors.AddUnique(ChildOwner);
        }
    }
}

// Changes only the actor's flag; the components' own visibility settings are left alone.
void AActor::SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    // An unchanged value returns early and spares the overlap update of every primitive.
    if (bActorEnableCollision == bNewActorEnableCollision) return;
    bActorEnableCollision = bNewActorEnableCollision;
    // The new flag is already set, so the updates work with it. They go over a copy in case
    // overlap handlers add or remove components.
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) Primitive->UpdateOverlaps();
    }
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
    if (!ComponentClass) return nullptr;
    for (UActorComponent* Component : OwnedComponents)
    {
        // The first match in list order wins, and subclasses count. Asked for a base class that
        // two components share, it returns the one added earlier.
        if (Component && !Component->IsPendingKill() && Component->GetClass()->IsChildOf(ComponentClass)) return Component;
    }
    return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.AddUnique(Component);
    // The flag and the serial change even when AddUnique found the component already listed. An
    // unchanged serial therefore means an unchanged list.
    bTickableComponentsStale = true;
    ComponentsSerial = ++LastComponentsSerial;
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.Remove(Component);
    bTickableComponentsStale = true;
    ComponentsSerial = ++LastComponentsSerial;
}

void AActor::RegisterAllComponents()
{
    // Scene components first update from their parents, so register parents before children.
    if (RootComponent && !RootComponent->IsRegistered()) RootComponent->RegisterComponent();
    // The root registered above is passed over by the IsRegistered test, as is a component that an
    // earlier one's registration has registered.
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        if (Component && !Component->IsRegistered() && !Component->IsPendingKill()) Component->RegisterComponent();
    }
}

void AActor::GetOverlappingActors(TArray<AActor*>& OutActors, TSubclassOf<AActor> ClassFilter) const
{
    OutActors.Empty();
    TArray<AActor*> ComponentActors;
    for (UActorComponent* Component : OwnedComponents)
    {
        auto* Primitive = Cast<UPrimitiveComponent>(Component);
        if (!Primitive) continue;
        Primitive->GetOverlappingActors(ComponentActors, ClassFilter);
        // An actor that touches two of this actor's primitives comes up twice here and is listed
        // once.
        for (AActor* A : ComponentActors) OutActors.AddUnique(A);
    }
}

bool AActor::IsOverlappingActor(const AActor* Other) const
{
    UWorld* World = GetWorld();
    // Asks the overlap system for its pair count instead of building a list. Without a world, or
    // with a null Other, the answer is false.
    return World && Other && World->GetOverlapSystem().GetActorPairCount(this, Other) > 0;
}

void AActor::NotifyActorBeginOverlap(AActor* OtherActor)
{
    // The script event runs before the delegate's listeners, here and at the end of an overlap.
    ReceiveActorBeginOverlap(OtherActor);
    OnActorBeginOverlap.Broadcast(OtherActor);
}

void AActor::NotifyActorEndOverlap(AActor* OtherActor)
{
    ReceiveActorEndOverlap(OtherActor);
    OnActorEndOverlap.Broadcast(OtherActor);
}

float AActor::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // Damage without a type counts as plain UDamageType, so there is always a class to take a
    // default object from.
    const UClass* TypeClass = DamageEvent.DamageTypeClass.Get() ? DamageEvent.DamageTypeClass.Get() : UDamageType::StaticClass();
    // Listeners get the class's shared default object, not an instance made for this hit, so it
    // must not be changed. The const_cast is there because GetDefaultObject is called on a
    // non-const class.
    const UDamageType* DamageType = static_cast<const UDamageType*>(const_cast<UClass*>(TypeClass)->GetDefaultObject());
    // An amount of 25 is broadcast and returned, 0 is returned without a broadcast, and a negative
    // amount is broadcast too. No health is kept here; listeners or overrides apply the damage.
    if (DamageAmount != 0.f) OnTakeAnyDamage.Broadcast(this, DamageAmount, DamageType, EventInstigator, DamageCauser);
    return DamageAmount;
}

// The signature given to RaiseEvent in these methods has to agree with the one registered for the
// same name in RegisterReflection.
void AActor::ReceiveBeginPlay() { RaiseEvent<void()>(this, EngineEventNames::ReceiveBeginPlay); }
void AActor::ReceiveTick(float DeltaSeconds) { RaiseEvent<void(float)>(this, EngineEventNames::ReceiveTick, DeltaSeconds); }
void AActor::ReceiveEndPlay(EEndPlayReason::Type Reason) { RaiseEvent<void(EEndPlayReason::Type)>(this, EngineEventNames::ReceiveEndPlay, Reason); }
void AActor::ReceiveActorBeginOverlap(AActor* OtherActor) { RaiseEvent<void(AActor*)>(this, EngineEventNames::ReceiveActorBeginOverlap, OtherActor); }
void AActor::ReceiveActorEndOverlap(AActor* OtherActor) { RaiseEvent<void(AActor*)>(this, EngineEventNames::ReceiveActorEndOverlap, OtherActor); }
void AActor::ReceiveDestroyed() { RaiseEvent<void()>(this, EngineEventNames::ReceiveDestroyed); }

void AActor::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.ScriptEvent<void()>("ReceiveBeginPlay", {}, FuncSpec::None, EMemberAccess::Protected);
    R.ScriptEvent<void(float)>("ReceiveTick", {"DeltaSeconds"}, FuncSpec::None, EMemberAccess::Protected);
    R.ScriptEvent<void(EEndPlayReason::Type)>("ReceiveEndPlay", {"EndPlayReason"}, FuncSpec::None, EMemberAccess::Protected);
    R.ScriptEvent<void(AActor*)>("ReceiveActorBeginOverlap", {"OtherActor"}, FuncSpec::None);
    R.ScriptEvent<void(AActor*)>("ReceiveActorEndOverlap", {"OtherActor"}, FuncSpec::None);
    R.ScriptEvent<void()>("ReceiveDestroyed", {}, FuncSpec::None);
    // Script knows Destroy by this other name. Both flags are named here for script, though
    // Destroy ignores them.
    R.Function("K2_DestroyActor", &AActor::Destroy, {"bNetForce", "bShouldModifyLevel"}, FuncSpec::BlueprintCallable);

    R.Property("InitialLifeSpan", &AActor::InitialLifeSpan, EditAnywhere | BlueprintReadOnly);
    R.Property("bHidden", &AActor::bHidden, EditAnywhere | BlueprintReadOnly);
    R.Property("bActorEnableCollision", &AActor::bActorEnableCollision, EditAnywhere | BlueprintReadOnly);
    R.Property("Owner", &AActor::Owner, BlueprintReadOnly);
    R.Property("Instigator", &AActor::Instigator, BlueprintReadOnly);
    R.Property("RootComponent", &AActor::RootComponent, BlueprintReadOnly);
    R.Property("OnActorBeginOverlap", &AActor::OnActorBeginOverlap, BlueprintAssignable);
    R.Property("OnActorEndOverlap", &AActor::OnActorEndOverlap, BlueprintAssignable);
    R.Property("OnTakeAnyDamage", &AActor::OnTakeAnyDamage, BlueprintAssignable);
    R.Property("OnDestroyed", &AActor::OnDestroyed, BlueprintAssignable);
    // Reflected, though private, so that the collector can null the entry of a freed component.
    // That is why loops over the list test for null.
    R.Property("OwnedComponents", &AActor::OwnedComponents, None, EMemberAccess::Private);
}
