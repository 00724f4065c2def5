#pragma once
// A tiny world and test actors for the framework tests.

#include "Platform/Framework/GameFramework.h"

#include <functional>

// Records what happens to test actors, in order ("A:BeginPlay", "A:Tick", "A:Begin(B)").
struct FTestLog
{
    static TArray<FString>& Lines();
    static void Add(const FString& Line) { Lines().Add(Line); }
    static void Clear() { Lines().Empty(); }
    static int32 Count(const FString& Line);
    static int32 IndexOf(const FString& Line) { return Lines().Find(Line); }
};

// An actor with a sphere root (radius 50, overlap events on) whose life steps can be hooked.
class AFrameworkTestActor : public AActor
{
    DECLARE_CLASS(AFrameworkTestActor, AActor)

public:
    AFrameworkTestActor();
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    // Reflected handlers, bindable to events.
    void HandleBeginOverlap(AActor* Other);
    void HandleEndOverlap(AActor* Other);
    void HandleTimer();
    void HandlePing();

    USphereComponent* Sphere = nullptr;
    int32 Ticks = 0;
    int32 TimerCalls = 0;
    std::function<void(AFrameworkTestActor*)> OnBeginPlayHook;
    std::function<void(AFrameworkTestActor*)> OnTickHook;
    std::function<void(AFrameworkTestActor*, AActor*)> OnBeginOverlapHook;
    std::function<void(AFrameworkTestActor*)> OnTimerHook;
    std::function<void(AFrameworkTestActor*)> OnPostInitHook;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FFrameworkTestPing)

// An actor with two overlapping shapes (a sphere root and a box child) to check per-actor events.
class ATwoShapeActor : public AActor
{
    DECLARE_CLASS(ATwoShapeActor, AActor)

public:
    ATwoShapeActor();
    USphereComponent* Sphere = nullptr;
    UBoxComponent* Box = nullptr;
    FFrameworkTestPing Ping;
};

// A world stepped at a fixed rate; torn down and collected when the fixture goes.
class FTestWorld
{
public:
    explicit FTestWorld(bool bBeginPlay = true);
    ~FTestWorld();
    UWorld* operator->() const { return World; }
    UWorld* Get() const { return World; }
    void Step(int32 Frames = 1, float DeltaSeconds = 1.f / 60.f);

    AFrameworkTestActor* Spawn(const FVector& Location = FVector::ZeroVector, FName Name = NAME_None);
    // Spawns with hooks set before components register and play begins.
    AFrameworkTestActor* SpawnWith(const FVector& Location, FName Name, const std::function<void(AFrameworkTestActor*)>& Configure);

private:
    UWorld* World;
};
