// The cost of calls by reflection next to a plain virtual call: raising a native event with no
// script behind it, raising one that a script class implements, and broadcasting a delegate to
// four handlers. The goal for the first is at most five times the direct virtual call.
#include "Platform/Object/CoreUObject.h"

#include <benchmark/benchmark.h>

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBenchNotify, int32, Amount)

class UBenchTarget : public UObject
{
    DECLARE_CLASS(UBenchTarget, UObject)

public:
    UBenchTarget() = default;

    // Native event: the entry raises it by name, the body is virtual as the game's bodies are.
    int32 Hit(int32 Amount);
    virtual int32 Hit_Implementation(int32 Amount)
    {
        ++Calls;
        return Amount + Calls;
    }

    // A handler for the delegate.
    void OnNotify(int32 Amount) { Received += Amount; }

    FBenchNotify Notify;
    int32 Calls = 0;
    int32 Received = 0;
};

// A native child with its own body, so the compiler cannot assume there is only one.
class UBenchChild : public UBenchTarget
{
    DECLARE_CLASS(UBenchChild, UBenchTarget)

public:
    UBenchChild() = default;
    int32 Hit_Implementation(int32 Amount) override { return Amount - 1; }
};

static const FName BENCH_Hit("Hit");

int32 UBenchTarget::Hit(int32 Amount) { return RaiseEvent<int32(int32)>(this, BENCH_Hit, Amount); }

IMPLEMENT_DELEGATE_SIGNATURE(FBenchNotify, TEXT("/Script/Benchmarks"))

IMPLEMENT_CLASS(UBenchTarget, TEXT("/Script/Benchmarks"))
void UBenchTarget::RegisterReflection(FClassRegistrar& R)
{
    R.NativeEvent("Hit", &UBenchTarget::Hit_Implementation, {"Amount"}, FuncSpec::BlueprintCallable);
    R.Function("OnNotify", &UBenchTarget::OnNotify, {"Amount"}, FuncSpec::BlueprintCallable);
}

IMPLEMENT_CLASS(UBenchChild, TEXT("/Script/Benchmarks"))
void UBenchChild::RegisterReflection(FClassRegistrar& R) {}

namespace
{
UClass* ScriptedTargetClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Bench_ScriptedTarget", UBenchTarget::StaticClass());
        B.Implement("Hit", [](FScriptFrame&, int32 Amount) { return Amount + 1; });
        return B.Build();
    }();
    return Class;
}

UBenchTarget* MakeTarget(UClass* Class)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    UBenchTarget* Target = NewObject<UBenchTarget>(nullptr, Class);
    Target->AddToRoot();
    return Target;
}
} // namespace

static void BM_DirectVirtualCall(benchmark::State& State)
{
    UBenchTarget* Target = MakeTarget(UBenchTarget::StaticClass());
    int32 Amount = 0;
    for (auto _ : State)
    {
        // The pointer passes through an opaque barrier every time: the call stays a virtual call.
        benchmark::DoNotOptimize(Target);
        int32 Result = Target->Hit_Implementation(++Amount);
        benchmark::DoNotOptimize(Result);
    }
    Target->RemoveFromRoot();
}
BENCHMARK(BM_DirectVirtualCall);

static void BM_RaiseNativeEventWithoutScript(benchmark::State& State)
{
    UBenchTarget* Target = MakeTarget(UBenchTarget::StaticClass());
    int32 Amount = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Target);
        int32 Result = Target->Hit(++Amount);
        benchmark::DoNotOptimize(Result);
    }
    Target->RemoveFromRoot();
}
BENCHMARK(BM_RaiseNativeEventWithoutScript);

static void BM_RaiseNativeEventWithScript(benchmark::State& State)
{
    UBenchTarget* Target = MakeTarget(ScriptedTargetClass());
    int32 Amount = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Target);
        int32 Result = Target->Hit(++Amount);
        benchmark::DoNotOptimize(Result);
    }
    Target->RemoveFromRoot();
}
BENCHMARK(BM_RaiseNativeEventWithScript);

static void BM_BroadcastToFourHandlers(benchmark::State& State)
{
    UBenchTarget* Sender = MakeTarget(UBenchTarget::StaticClass());
    UBenchTarget* Handlers[4];
    for (UBenchTarget*& Handler : Handlers)
    {
        Handler = MakeTarget(UBenchTarget::StaticClass());
        Sender->Notify.AddDynamic(Handler, &UBenchTarget::OnNotify);
    }
    int32 Amount = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(Sender);
        Sender->Notify.Broadcast(++Amount);
    }
    benchmark::DoNotOptimize(Handlers[3]->Received);
    for (UBenchTarget* Handler : Handlers) Handler->RemoveFromRoot();
    Sender->RemoveFromRoot();
}
BENCHMARK(BM_BroadcastToFourHandlers);
