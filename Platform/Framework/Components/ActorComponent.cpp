#include "Platform/Framework/Components/ActorComponent.h"

#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/World.h"

// Components are instanced by default: a reference to one from its actor is an owned sub-object.
IMPLEMENT_CLASS_EX(UActorComponent, TEXT("/Script/Engine"), EClassFlags::DefaultToInstanced, nullptr)

UActorComponent::UActorComponent()
{
    // A component made inside an actor belongs to it.
    if (AActor* OwnerActor = Cast<AActor>(GetOuter())) OwnerActor->AddOwnedComponent(this);
}

AActor* UActorComponent::RefreshCachedOwner() const
{
    const UObject* Outer = GetOuter();
    CachedOwner = Cast<AActor>(const_cast<UObject*>(Outer));
    CachedOwnerOuter = Outer;
    return CachedOwner;
}

UWorld* UActorComponent::GetWorld() const
{
    AActor* OwnerActor = GetOwner();
    return OwnerActor ? OwnerActor->GetWorld() : UObject::GetWorld();
}

void UActorComponent::RegisterComponent()
{
    if (bRegistered || IsPendingKill()) return;
    bRegistered = true;
    AActor* OwnerActor = GetOwner();
    if (OwnerActor) OwnerActor->MarkTickableComponentsStale();
    OnRegister();
    if (OwnerActor && OwnerActor->HasActorBegunPlay() && !bHasBegunPlay) BeginPlay();
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered) return;
    // Unregistered first: handlers run by OnUnregister (end-overlap events) must not bring the
    // component back into the world.
    bRegistered = false;
    if (AActor* OwnerActor = GetOwner()) OwnerActor->MarkTickableComponentsStale();
    OnUnregister();
}

void UActorComponent::OnRegister()
{
    if (bAutoActivate && !bIsActive) Activate(true);
}

void UActorComponent::OnUnregister() {}

void UActorComponent::BeginDestroy()
{
    // The owner (freed in the same pass or not) must not keep this component in its tick list.
    if (AActor* OwnerActor = GetOwner()) OwnerActor->MarkTickableComponentsStale();
    UObject::BeginDestroy();
}

void UActorComponent::BeginPlay()
{
    bHasBegunPlay = true;
    PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled || PrimaryComponentTick.bTickEnabled);
}

void UActorComponent::EndPlay(EEndPlayReason::Type Reason) { bHasBegunPlay = false; }

void UActorComponent::TickComponent(float DeltaTime) {}

void UActorComponent::Activate(bool bReset)
{
    if (bIsActive && !bReset) return;
    bIsActive = true;
    SetComponentTickEnabled(true);
}

void UActorComponent::Deactivate() { bIsActive = false; }

void UActorComponent::DestroyComponent(bool /*bPromoteChildren*/)
{
    if (IsPendingKill()) return;
    if (bHasBegunPlay) EndPlay(EEndPlayReason::Destroyed);
    UnregisterComponent();
    MarkPendingKill();
    if (AActor* OwnerActor = GetOwner()) OwnerActor->RemoveOwnedComponent(this);
}

void UActorComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Property("bAutoActivate", &UActorComponent::bAutoActivate, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}
