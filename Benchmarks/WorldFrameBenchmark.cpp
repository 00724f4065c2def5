// One frame of a world full of moving, overlapping actors. Actors stand on a grid at a constant
// density and sway along X, each at its own phase, so overlaps with the neighbours begin and end
// in every frame (the begins_per_frame counter shows how many). A cost that grows linearly with the
// count means the broad phase keeps each update local.
#include "Platform/Framework/GameFramework.h"

#include <benchmark/benchmark.h>
#include <cmath>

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
        // Sway about the home place, crossing into and out of the neighbours' spheres.
        Phase += DeltaSeconds * SwayRate;
        SetActorLocation(Home + FVector(SwayAmplitude * FMath::Sin(Phase), 0.f, 0.f));
    }
    void NotifyActorBeginOverlap(AActor* OtherActor) override
    {
        Super::NotifyActorBeginOverlap(OtherActor);
        ++Begins;
    }
    // Units and radians per second: neighbours 100 apart with spheres of 60 cross in and out.
    static constexpr float SwayAmplitude = 60.f;
    static constexpr float SwayRate = 3.f;
    static inline int64 Begins = 0;
    USphereComponent* Sphere = nullptr;
    FVector Home = FVector::ZeroVector;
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
        auto* Mover = Cast<ABenchMover>(World->SpawnActor(ABenchMover::StaticClass(), &Location));
        Mover->Home = Location;
        // Phases spread by the golden angle, so no two neighbours sway together.
        Mover->Phase = static_cast<float>(std::fmod(static_cast<double>(i) * 2.39996322972865332, 6.28318530717958648));
    }
    World->Tick(1.f / 60.f);
    ABenchMover::Begins = 0;
    for (auto _ : State) World->Tick(1.f / 60.f);
    State.SetItemsProcessed(State.iterations() * Count);
    State.counters["begins_per_frame"] = static_cast<double>(ABenchMover::Begins) / static_cast<double>(State.iterations());
    State.counters["per_actor_ns"] =
        benchmark::Counter(static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    World->DestroyWorld();
    CollectGarbage();
}
BENCHMARK(BM_WorldFrameWithMovingOverlappingActors)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
