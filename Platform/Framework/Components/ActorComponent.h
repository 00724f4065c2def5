#pragma once
// UActorComponent: a part of an actor (its outer). Components are made in the actor's
// constructor (CreateDefaultSubobject) or later (NewObject + RegisterComponent), registered when
// the actor is spawned, and destroyed with it or on their own with DestroyComponent.

#include "Platform/Core/Prefetch.h"
#include "Platform/Framework/Game/EngineTypes.h"

class AActor;
class UWorld;

class UActorComponent : public UObject
{
    DECLARE_CLASS(UActorComponent, UObject)

public:
    UActorComponent();

    // The actor this component belongs to (its outer), or null for a component outside an actor.
    AActor* GetOwner() const
    {
        if (GetOuter() != CachedOwnerOuter) [[unlikely]]
            return RefreshCachedOwner();
        return CachedOwner;
    }
    UWorld* GetWorld() const override;

    // --- registration ---
    // Registers with the owner's world: the component takes part in ticking and overlaps.
    void RegisterComponent();
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    // Called when the component is registered (the skeletal mesh makes its animation instance here).
    virtual void OnRegister();
    virtual void OnUnregister();
    void BeginDestroy() override;

    // --- play ---
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type Reason);
    bool HasBegunPlay() const { return bHasBegunPlay; }
    // Called after the owner's tick while ticking is enabled; DeltaTime in seconds. Whether a
    // component can ever tick (PrimaryComponentTick.bCanEverTick) is read again only when its
    // owner's components or their registration change, so set it in constructors.
    virtual void TickComponent(float DeltaTime);
    void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    // Starts loading what the world's tick loop reads of this component before it calls
    // TickComponent (flags, tick state, registration), so that the loop can ask for the next
    // components while it ticks this one. Changes nothing.
    void PrefetchTickState() const
    {
        Memory::PrefetchForRead(this);
        Memory::PrefetchForRead(&PrimaryComponentTick);
        Memory::PrefetchForRead(&bRegistered);
    }

    // --- activation ---
    // Activates (again from the start with bReset); activation enables ticking.
    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    bool IsActive() const { return bIsActive; }
    void SetActive(bool bNewActive, bool bReset = false) { bNewActive ? Activate(bReset) : Deactivate(); }

    // Destroys this component at once (it is freed at the end of the frame). Works on any
    // component, an actor's root included.
    virtual void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return IsPendingKill(); }

    FTickFunction PrimaryComponentTick;
    // Activates when play begins.
    bool bAutoActivate = false;

private:
    // GetOwner's answer and the outer it was worked out for.
    AActor* RefreshCachedOwner() const;
    mutable const UObject* CachedOwnerOuter = nullptr;
    mutable AActor* CachedOwner = nullptr;

protected:
    bool bIsActive = false;
    bool bRegistered = false;
    bool bHasBegunPlay = false;
};
