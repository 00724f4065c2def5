#pragma once
// UGameInstance: one per run; it outlives the worlds (levels) the run plays.

#include "Platform/Object/CoreUObject.h"

class UWorld;

class UGameInstance : public UObject
{
    DECLARE_CLASS(UGameInstance, UObject)

public:
    UGameInstance() = default;
    explicit UGameInstance(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

    // The world now being played.
    UWorld* GetWorld() const override { return CurrentWorld; }
    void SetCurrentWorld(UWorld* World) { CurrentWorld = World; }
    virtual void Init() {}
    virtual void Shutdown() {}

    // A level asked for by OpenLevel, loaded at the end of the frame; None when there is none.
    FName PendingTravelLevel;

private:
    UWorld* CurrentWorld = nullptr;
};
