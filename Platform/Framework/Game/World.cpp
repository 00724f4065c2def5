#include "Platform/Framework/Game/World.h"

#include "Platform/Core/Prefetch.h"
#include "Platform/Framework/Collision/Blocking.h"
#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/GameMode.h"
#include "Platform/Framework/Game/PlayerController.h"

IMPLEMENT_CLASS(ULevel, TEXT("/Script/Engine"))

UWorld* ULevel::GetWorld() const { return Cast<UWorld>(GetOuter()); }

void ULevel::RegisterReflection(FClassRegistrar& R) { R.Property("Actors", &ULevel::Actors, PropSpec::None); }

IMPLEMENT_CLASS(UWorld, TEXT("/Script/Engine"))

UWorld* UWorld::CreateWorld(const FString& MapName, UGameInstance* GameInstance)
{
    UWorld* World = NewObject<UWorld>(GetTransientPackage(), FName(MapName));
    World->AddToRoot();
    World->MapName = MapName;
    World->OwningGameInstance = GameInstance;
    World->PersistentLevel = NewObject<ULevel>(World, "PersistentLevel");
    World->SpawnPlacementHook = &Blocking::PlaceSpawnedActor;
    // What was destroyed before the world existed is no reason for its first collection.
    World->DestroyedAtLastCollection = UObject::GetNumMarkedPendingKill();
    InitEngine();
    return World;
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
    bTearingDown = true;
    for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
    {
        if (IsValid(Actor) && Actor->HasActorBegunPlay()) Actor->EndPlay(Reason);
    }
    for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
    {
        if (IsValid(Actor))
        {
            for (UActorComponent* Component : Actor->GetComponents())
            {
                if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) Overlaps.RemoveComponent(Primitive);
            }
        }
    }
    for (AActor* Actor : PersistentLevel->Actors)
    {
        if (!Actor) continue;
        Actor->MarkPendingKill();
        for (UActorComponent* Component : Actor->GetComponents())
        {
            if (Component) Component->MarkPendingKill();
        }
    }
    PersistentLevel->Actors.Empty();
    PlayerControllers.Empty();
    AuthorityGameMode = nullptr;
    PersistentLevel->MarkPendingKill();
    MarkPendingKill();
    RemoveFromRoot();
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& Params)
{
    const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
    return SpawnActor(Class, &Transform, Params);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& Params)
{
    const FTransform SpawnTransform = Transform ? *Transform : FTransform::Identity;
    AActor* Actor = SpawnActorDeferred(Class, SpawnTransform, Params);
    if (!Actor) return nullptr;
    if (Params.bDeferConstruction) return Actor;
    return FinishSpawningActor(Actor, SpawnTransform);
}

AActor* UWorld::SpawnActorDeferred(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params)
{
    if (!Class)
    {
        UE_LOG(LogCore, Warning, "SpawnActor failed because no class was specified");
        return nullptr;
    }
    if (!Class->IsChildOf(AActor::StaticClass()))
    {
        UE_LOG(LogCore, Warning, "SpawnActor failed because %s is not an actor class", *Class->GetName());
        return nullptr;
    }
    if (bTearingDown) return nullptr;
    if (!Params.Name.IsNone() && FObjectTable::Get().FindObject(PersistentLevel, Params.Name))
    {
        UE_LOG(LogCore, Error, "SpawnActor failed because an actor named %s already exists in %s", *Params.Name.ToString(), *MapName);
        return nullptr;
    }
    AActor* Actor = NewObject<AActor>(PersistentLevel, Class, Params.Name);
    Actor->Owner = Params.Owner;
    Actor->Instigator = Params.Instigator;
    PersistentLevel->Actors.Add(Actor);
    if (Actor->RootComponent)
    {
        // The spawn transform places the root; its own relative scale multiplies the spawn scale.
        Actor->RootComponent->RelativeLocation = Transform.GetLocation();
        Actor->RootComponent->RelativeRotation = Transform.Rotator();
        Actor->RootComponent->RelativeScale3D = Actor->RootComponent->RelativeScale3D * Transform.GetScale3D();
    }
    SpawnHandling.Add(Actor, Params.SpawnCollisionHandlingOverride);
    return Actor;
}

AActor* UWorld::FinishSpawningActor(AActor* Actor, const FTransform& /*Transform*/)
{
    if (!Actor) return nullptr;
    ESpawnActorCollisionHandlingMethod Handling = ESpawnActorCollisionHandlingMethod::Undefined;
    if (const ESpawnActorCollisionHandlingMethod* Found = SpawnHandling.Find(Actor)) Handling = *Found;
    SpawnHandling.Remove(Actor);
    if (Actor->IsPendingKill()) return nullptr;

    Actor->RegisterAllComponents();
    if (Actor->IsPendingKill()) return nullptr;

    // Placement among blocking shapes, where movement support knows how.
    if (SpawnPlacementHook && Handling != ESpawnActorCollisionHandlingMethod::Undefined &&
        Handling != ESpawnActorCollisionHandlingMethod::AlwaysSpawn)
    {
        const bool bAdjust = Handling == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn ||
                             Handling == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding;
        const bool bMustBeFree = Handling == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding ||
                                 Handling == ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
        if (!SpawnPlacementHook(Actor, bAdjust) && bMustBeFree)
        {
            Actor->Destroy();
            return nullptr;
        }
    }

    Actor->PostInitializeComponents();
    if (Actor->IsPendingKill()) return nullptr;
    Actor->bActorInitialized = true;

    // Overlaps begin now that the actor is initialised.
    for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
    {
        if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) Primitive->UpdateOverlaps();
        if (Actor->IsPendingKill()) return nullptr;
    }

    if (bBegunPlay)
    {
        if (bInBeginPlayPass) PendingBeginPlay.Add(Actor);
        else DispatchBeginPlay(Actor);
    }
    return Actor->IsPendingKill() ? nullptr : Actor;
}

void UWorld::DispatchBeginPlay(AActor* Actor)
{
    if (IsValid(Actor) && !Actor->HasActorBegunPlay()) Actor->BeginPlay();
}

void UWorld::BeginPlay()
{
    if (bBegunPlay) return;
    bBegunPlay = true;
    bInBeginPlayPass = true;
    const TArray<AActor*> Initial = PersistentLevel->Actors;
    for (AActor* Actor : Initial)
    {
        DispatchBeginPlay(Actor);
        // Actors spawned during that BeginPlay begin now, in spawn order.
        while (!PendingBeginPlay.IsEmpty())
        {
            AActor* Pending = PendingBeginPlay[0];
            PendingBeginPlay.RemoveAt(0);
            DispatchBeginPlay(Pending);
        }
    }
    bInBeginPlayPass = false;
}

void UWorld::Tick(float DeltaSeconds)
{
    ++FrameNumber;
    LastDeltaSeconds = DeltaSeconds;
    for (APlayerController* PC : TArray<APlayerController*>(PlayerControllers))
    {
        if (IsValid(PC)) PC->ProcessPlayerInput(DeltaSeconds, bPaused);
    }

    if (!bPaused) TimeSeconds += DeltaSeconds;

    // Actors that exist now tick; those spawned during the ticks first tick next frame. The list
    // is a snapshot kept in a buffer reused from frame to frame, so a frame allocates nothing for
    // it once it has grown.
    TickingActors.Reset();
    TickingActors.Append(PersistentLevel->Actors);
    // Only Tick changes the snapshot, and Tick does not run inside itself.
    AActor* const* const Ticking = TickingActors.GetData();
    const int32 NumTicking = TickingActors.Num();

    // A large battle's actors and components do not stay in cache from one frame to the next, so
    // what the loop reads of them is asked for a few actors ahead, one step of the chain per
    // actor: the actor's own tick state, then its list of tickable components, then what the loop
    // reads of those components. Hints only: nothing is decided here.
    auto PrefetchActorTickState = [](const AActor* Actor) {
        if (!Actor) return;
        Memory::PrefetchForRead(Actor);
        Memory::PrefetchForRead(&Actor->PrimaryActorTick);
        Memory::PrefetchForRead(&Actor->TickableComponents);
        Memory::PrefetchForRead(&Actor->bActorHasBegunPlay);
    };
    // A stale list is rebuilt before it is walked and may name components already freed.
    auto PrefetchTickList = [](const AActor* Actor) {
        if (!Actor || Actor->bTickableComponentsStale || Actor->TickableComponents.IsEmpty()) return;
        const UActorComponent* const* Components = Actor->TickableComponents.GetData();
        Memory::PrefetchForRead(Components);
        Memory::PrefetchForRead(Components + Actor->TickableComponents.Num() - 1);
    };
    auto PrefetchTickableComponents = [](const AActor* Actor) {
        if (!Actor || Actor->bTickableComponentsStale) return;
        for (const UActorComponent* Component : Actor->TickableComponents)
        {
            if (Component) Component->PrefetchTickState();
        }
    };
    for (int32 ActorIndex = 0; ActorIndex < NumTicking; ++ActorIndex)
    {
        if (ActorIndex + 3 < NumTicking) PrefetchActorTickState(Ticking[ActorIndex + 3]);
        if (ActorIndex + 2 < NumTicking) PrefetchTickList(Ticking[ActorIndex + 2]);
        if (ActorIndex + 1 < NumTicking) PrefetchTickableComponents(Ticking[ActorIndex + 1]);
        AActor* Actor = Ticking[ActorIndex];
        if (!IsValid(Actor) || !Actor->HasActorBegunPlay()) continue;
        const bool bActorTicks = Actor->IsActorTickEnabled() && (!bPaused || Actor->PrimaryActorTick.bTickEvenWhenPaused);
        if (bActorTicks) Actor->Tick(DeltaSeconds);
        // The components that exist after the actor's tick are the ones that may tick; only those
        // that can ever tick are walked (the others would be skipped below whatever their state).
        if (Actor->bTickableComponentsStale)
        {
            Actor->bTickableComponentsStale = false;
            Actor->TickableComponents.Reset();
            for (UActorComponent* Component : Actor->OwnedComponents)
            {
                if (Component && Component->PrimaryComponentTick.bCanEverTick) Actor->TickableComponents.Add(Component);
            }
        }
        // The list is walked in place: only the rebuild above ever changes it, so what the
        // components' ticks do (adding, removing or unregistering components) cannot change it
        // under the walk; it only marks it stale for the next frame.
        for (UActorComponent* Component : Actor->TickableComponents)
        {
            if (!IsValid(Actor)) break;
            if (!IsValid(Component) || !Component->IsRegistered() || !Component->IsComponentTickEnabled()) continue;
            if (bPaused && !Component->PrimaryComponentTick.bTickEvenWhenPaused) continue;
            Component->TickComponent(DeltaSeconds);
        }
    }

    if (!bPaused) TimerManager.Tick(TimeSeconds);
    for (APlayerController* PC : TArray<APlayerController*>(PlayerControllers))
    {
        if (IsValid(PC)) PC->UpdateCameraManager(DeltaSeconds);
    }
    FOnScreenMessages::Get().Tick(DeltaSeconds);
    EndFrame();
}

void UWorld::EndFrame()
{
    PersistentLevel->Actors.RemoveAll([](const AActor* Actor) { return Actor == nullptr || Actor->IsPendingKill(); });
    PlayerControllers.RemoveAll([](const APlayerController* PC) { return PC == nullptr || PC->IsPendingKill(); });
    const uint64 Destroyed = UObject::GetNumMarkedPendingKill();
    if (Destroyed == DestroyedAtLastCollection && FrameNumber - LastCollectionFrame < CollectionInterval) return;
    CollectGarbage();
    LastCollectionFrame = FrameNumber;
    DestroyedAtLastCollection = UObject::GetNumMarkedPendingKill();
}

void UWorld::OnActorDestroyed(AActor* Actor)
{
    PendingBeginPlay.Remove(Actor);
    if (auto* PC = Cast<APlayerController>(Actor)) PlayerControllers.Remove(PC);
    // The name is free at once for a new actor; the destroyed one keeps a name of its own until it
    // is freed, numbered by the destructions of this world (not by the object table, whose slots
    // depend on everything the program made before, content included, so the trace stays the
    // same when unrelated content is added). Generated names are not consumed by this.
    Actor->Rename(FName(FString::Printf("%s__Destroyed_%d", *Actor->GetName(), ++DestroyedActorCount)));
}

void UWorld::GetActorsOfClass(const UClass* Class, TArray<AActor*>& OutActors) const
{
    OutActors.Empty();
    if (!Class) return;
    for (AActor* Actor : PersistentLevel->Actors)
    {
        if (IsValid(Actor) && Actor->IsA(Class)) OutActors.Add(Actor);
    }
}

void UWorld::RegisterReflection(FClassRegistrar& R)
{
    R.Property("PersistentLevel", &UWorld::PersistentLevel, PropSpec::None);
    R.Property("OwningGameInstance", &UWorld::OwningGameInstance, PropSpec::None);
    R.Property("AuthorityGameMode", &UWorld::AuthorityGameMode, PropSpec::None);
    R.Property("PlayerControllers", &UWorld::PlayerControllers, PropSpec::None, EMemberAccess::Private);
}
