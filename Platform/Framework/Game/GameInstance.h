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
    // The run ends: called once, while the last world played is still standing (GetWorld()), so
    // the game can look at it one last time. The default raises the script hook ReceiveShutdown.
    virtual void Shutdown();

    // Script hook of Shutdown: a script subclass implements it to act at the end of the run.
    void ReceiveShutdown();

    // A level asked for by OpenLevel, loaded at the end of the frame; None when there is none.
    FName PendingTravelLevel;
    // The object that asked for it (OpenLevel's world context), held weakly, so that a level
    // change that cannot be made can name who asked.
    FWeakObjectPtr PendingTravelRequester;

private:
    UWorld* CurrentWorld = nullptr;
};
