#pragma once
// AActor: an object placed in a level. Its outer is the level; its place is its root component's
// transform. Life: native constructor -> script defaults -> level-file values -> component
// registration -> PostInitializeComponents -> BeginPlay -> Tick every frame -> EndPlay when
// destroyed or when the level ends. Destroy takes effect at once for everything that asks; the
// memory is freed at the end of the frame.

#include "Platform/Framework/Components/ActorComponent.h"
#include "Platform/Framework/Components/SceneComponent.h"

class ULevel;
class UWorld;
class APawn;
class AController;
class UGameInstance;
class UPrimitiveComponent;
class UDamageType;
struct FDamageEvent;
class FTimerManager;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorBeginOverlapSignature, AActor*, OtherActor)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorEndOverlapSignature, AActor*, OtherActor)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FTakeAnyDamageSignature, AActor*, DamagedActor, float, Damage, const UDamageType*, DamageType,
                                              AController*, InstigatedBy, AActor*, DamageCauser)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor)

class AActor : public UObject
{
    DECLARE_CLASS(AActor, UObject)

public:
    AActor();
    explicit AActor(const FObjectInitializer& ObjectInitializer) : AActor() {}

    // --- world ---
    UWorld* GetWorld() const override;
    // The trace shows an actor by its name and its components and other sub-objects as "<actor>.<name>".
    bool IsTraceOwner() const override { return true; }
    ULevel* GetLevel() const;
    UGameInstance* GetGameInstance() const;
    FTimerManager& GetWorldTimerManager() const;

    // --- life ---
    // Called once the components are registered, before BeginPlay.
    virtual void PostInitializeComponents();
    // Called when play begins for this actor; raises the script hook ReceiveBeginPlay.
    virtual void BeginPlay();
    // DeltaSeconds in seconds; raises the script hook ReceiveTick.
    virtual void Tick(float DeltaSeconds);
    virtual void EndPlay(EEndPlayReason::Type Reason);
    // Destroys the actor now: it is marked, its timers cleared, its overlaps ended, EndPlay runs,
    // and everything treats it as gone. Safe from inside any callback. True once destroyed.
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
    bool IsActorBeingDestroyed() const { return IsPendingKill(); }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    // True once PostInitializeComponents has run (overlaps are tracked from then on).
    bool IsActorInitialized() const { return bActorInitialized; }
    // Destroys the actor after InLifespan seconds of game time (0 cancels).
    void SetLifeSpan(float InLifespan);
    float GetLifeSpan() const;

    // --- ticking ---
    void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

    // --- transform (units, degrees) ---
    USceneComponent* GetRootComponent() const { return RootComponent; }
    void SetRootComponent(USceneComponent* NewRoot);
    // The component children attach to by default: the root.
    USceneComponent* GetDefaultAttachComponent() const { return RootComponent; }
    FVector GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
    FRotator GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }
    FQuat GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
    FVector GetActorScale3D() const;
    FTransform GetActorTransform() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutHit = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutHit = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale);
    void SetActorRelativeRotation(const FRotator& NewRotation);
    void AddActorLocalRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep = false, FHitResult* OutHit = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FRotator& DeltaRotation, bool bSweep = false, FHitResult* OutHit = nullptr,
                               ETeleportType Teleport = ETeleportType::None);

    // --- attachment ---
    // Attaches this actor's root to Parent's root (at Socket). Without a root on either side,
    // nothing happens.
    void AttachRootComponentToActor(AActor* Parent, FName SocketName = NAME_None,
                                    EAttachLocation::Type AttachLocationType = EAttachLocation::KeepRelativeOffset,
                                    bool bWeldSimulatedBodies = false);
    void AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules, FName SocketName = NAME_None);
    void DetachRootComponentFromParent(bool bMaintainWorldPosition = true);
    AActor* GetAttachParentActor() const;
    void GetAttachedActors(TArray<AActor*>& OutActors) const;

    // --- visibility and collision ---
    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    // Off: none of the actor's primitives overlap or block; its overlaps end at once.
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }

    // --- ownership ---
    AActor* GetOwner() const { return Owner; }
    void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
    APawn* GetInstigator() const { return Instigator; }
    AController* GetInstigatorController() const;

    // --- components ---
    const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    // Changes, to a value no actor had before, whenever a component joins or leaves GetComponents,
    // so a caller that keeps something it found there can tell the list is the one it searched.
    uint64 GetComponentsSerial() const { return ComponentsSerial; }
    UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
    UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const { return FindComponentByClass(ComponentClass.Get()); }
    template <typename T>
    T* FindComponentByClass() const
    {
        return static_cast<T*>(FindComponentByClass(T::StaticClass()));
    }
    template <typename T>
    void GetComponents(TArray<T*>& Out) const
    {
        Out.Empty();
        for (UActorComponent* C : OwnedComponents)
        {
            if (C && !C->IsPendingKill() && C->IsA(T::StaticClass())) Out.Add(static_cast<T*>(C));
        }
    }
    // Called by components when they are made with this actor as outer / destroyed.
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    // Registers every component (the world does this when the actor is spawned).
    void RegisterAllComponents();
    // Called by components when their registration changes or they are about to be freed: the
    // world's list of this actor's components that can tick is worked out again before it is used.
    void MarkTickableComponentsStale() { bTickableComponentsStale = true; }

    // --- overlaps (current state; per actor) ---
    void GetOverlappingActors(TArray<AActor*>& OutActors, TSubclassOf<AActor> ClassFilter = nullptr) const;
    bool IsOverlappingActor(const AActor* Other) const;
    // Called by the overlap system; raise the script hooks and then the events.
    virtual void NotifyActorBeginOverlap(AActor* OtherActor);
    virtual void NotifyActorEndOverlap(AActor* OtherActor);

    // --- damage ---
    // Applies damage; the base version broadcasts OnTakeAnyDamage and returns the amount.
    virtual float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser);

    // --- script hooks (events a script class may implement) ---
    void ReceiveBeginPlay();
    void ReceiveTick(float DeltaSeconds);
    void ReceiveEndPlay(EEndPlayReason::Type Reason);
    void ReceiveActorBeginOverlap(AActor* OtherActor);
    void ReceiveActorEndOverlap(AActor* OtherActor);
    void ReceiveDestroyed();

    FTickFunction PrimaryActorTick;
    // Set for actors that a level file placed (rather than spawned during play).
    bool bPlacedInLevel = false;
    // Seconds of game time after BeginPlay before the actor destroys itself (0: never).
    float InitialLifeSpan = 0.f;
    bool bHidden = false;
    bool bActorEnableCollision = true;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    USceneComponent* RootComponent = nullptr;
    FActorBeginOverlapSignature OnActorBeginOverlap;
    FActorEndOverlapSignature OnActorEndOverlap;
    FTakeAnyDamageSignature OnTakeAnyDamage;
    FActorDestroyedSignature OnDestroyed;

private:
    friend class UWorld;
    // Every component made with this actor as outer, in creation order.
    TArray<UActorComponent*> OwnedComponents;
    // The owned components whose tick function can ever run (bCanEverTick), in the order of
    // OwnedComponents: what the world's tick loop walks instead of every component. Not reflected:
    // it is rebuilt from OwnedComponents whenever bTickableComponentsStale is set (ownership or
    // registration changed, or a component is about to be freed), so it never holds a freed one
    // when it is read.
    TArray<UActorComponent*> TickableComponents;
    bool bTickableComponentsStale = true;
    // Changes (to a value never used before) whenever a component is added or removed, so a
    // lookup kept elsewhere can tell the list is not the one it searched. Not reflected.
    uint64 ComponentsSerial = 0;
    static inline uint64 LastComponentsSerial = 0;
    FTimerHandle LifeSpanTimer;
    bool bActorHasBegunPlay = false;
    bool bActorInitialized = false;
    // GetWorld's answer, found once (the world of the level this actor was made in).
    mutable UWorld* FoundWorld = nullptr;
    mutable bool bWorldFound = false;
    void LifeSpanExpired();
};

// Prebuilt names of the layer's script hooks and engine events.
namespace EngineEventNames
{
extern const FName ReceiveBeginPlay;
extern const FName ReceiveTick;
extern const FName ReceiveEndPlay;
extern const FName ReceiveActorBeginOverlap;
extern const FName ReceiveActorEndOverlap;
extern const FName ReceiveDestroyed;
} // namespace EngineEventNames
