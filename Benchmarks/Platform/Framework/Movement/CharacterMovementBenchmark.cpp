// The cost of a frame of walking characters among blocking walls. Each character sweeps its
// capsule every frame; the overlap grid keeps that cost growing with the number of characters,
// not with its square.

#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/GameFramework.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"

#include <benchmark/benchmark.h>

namespace
{
class ABenchmarkWall : public AActor
{
    DECLARE_CLASS(ABenchmarkWall, AActor)

public:
    ABenchmarkWall()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetBoxExtent(FVector(20.f, 150.f, 100.f), false);
        Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};
} // namespace

IMPLEMENT_CLASS(ABenchmarkWall, TEXT("/Script/Benchmarks"))
void ABenchmarkWall::RegisterReflection(FClassRegistrar& R) {}

// Characters on a grid 400 units apart, each walking at a wall 150 units ahead of it.
static void BM_WalkingCharactersAmongWalls(benchmark::State& State)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    UWorld* World = UWorld::CreateWorld("BenchmarkMap");
    World->BeginPlay();
    const int32 Count = static_cast<int32>(State.range(0));
    const int32 Side = FMath::CeilToInt(FMath::Sqrt(static_cast<float>(Count)));
    TArray<ACharacter*> Characters;
    for (int32 i = 0; i < Count; ++i)
    {
        const FVector Location(static_cast<float>(i % Side) * 400.f, static_cast<float>(i / Side) * 400.f, 0.f);
        Characters.Add(World->SpawnActor<ACharacter>(ACharacter::StaticClass(), Location, FRotator::ZeroRotator));
        World->SpawnActor<ABenchmarkWall>(ABenchmarkWall::StaticClass(), Location + FVector(150.f, 0.f, 0.f), FRotator::ZeroRotator);
    }
    int32 Frame = 0;
    for (auto _ : State)
    {
        // Walk into the wall and slide along it, turning round every second.
        const FVector Direction = (Frame++ / 60) % 2 == 0 ? FVector(1.f, 0.3f, 0.f) : FVector(-1.f, -0.3f, 0.f);
        for (ACharacter* Character : Characters) Character->AddMovementInput(Direction);
        World->Tick(1.f / 60.f);
    }
    State.SetComplexityN(Count);
    World->DestroyWorld();
    CollectGarbage();
}
BENCHMARK(BM_WalkingCharactersAmongWalls)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);
