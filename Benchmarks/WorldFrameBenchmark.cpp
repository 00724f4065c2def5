// One frame of a world full of moving, overlapping actors. Actors stand on a grid at a constant
// density (each overlaps its neighbours), so a cost that grows linearly with the count means the
// broad phase keeps each update local.
#include "Platform/Framework/GameFramework.h"

#include <benchmark/benchmark.h>

namespace
{
class ABenchMover : public AActor
{
    DECLARE_CLASS(ABenchMover, AActor)

public:
    ABenchMover()
    {
        PrimaryActorTick.bCanEverTick = true;
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetSphereRadius(60.f);
        Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        RootComponent = Sphere;
    }
    void Tick(float DeltaSeconds) override
    {
        // Wander back and forth along X, crossing into and out of the neighbours' spheres.
        Phase += DeltaSeconds;
        const float Offset = (static_cast<int32>(Phase * 2.f) % 2 == 0) ? 30.f : -30.f;
        AddActorWorldOffset(FVector(Offset * DeltaSeconds * 4.f, 0.f, 0.f));
    }
    USphereComponent* Sphere = nullptr;
    float Phase = 0.f;
};
} // namespace

IMPLEMENT_CLASS(ABenchMover, TEXT("/Script/Benchmarks"))
void ABenchMover::RegisterReflection(FClassRegistrar& R) { R.Property("Sphere", &ABenchMover::Sphere, PropSpec::None); }

static void BM_WorldFrameWithMovingOverlappingActors(benchmark::State& State)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    const int32 Count = static_cast<int32>(State.range(0));
    UWorld* World = UWorld::CreateWorld("Bench");
    World->BeginPlay();
    const int32 Side = static_cast<int32>(FMath::Sqrt(static_cast<float>(Count))) + 1;
    for (int32 i = 0; i < Count; ++i)
    {
        const FVector Location(static_cast<float>(i % Side) * 100.f, static_cast<float>(i / Side) * 100.f, 0.f);
        World->SpawnActor(ABenchMover::StaticClass(), &Location);
    }
    World->Tick(1.f / 60.f);
    for (auto _ : State) World->Tick(1.f / 60.f);
    State.SetItemsProcessed(State.iterations() * Count);
    State.counters["per_actor_ns"] = benchmark::Counter(static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    World->DestroyWorld();
    CollectGarbage();
}
BENCHMARK(BM_WorldFrameWithMovingOverlappingActors)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
