// The overlap system's grid answers bounds queries exactly: every tracked primitive whose bounds
// touch the query, each once, wherever it stands (both sides of zero, on cell borders, spanning
// many cells or wider than the grid keeps in cells) and after it moved far or left.
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A small fixed-seed generator, so every run places the same crowd.
struct FSequence
{
    uint32 State;
    float Next(float Min, float Max)
    {
        State = State * 1664525u + 1013904223u;
        return Min + (Max - Min) * static_cast<float>(State >> 8) / static_cast<float>(1u << 24);
    }
};

// What a query must return: the live tracked primitives whose bounds touch Box, by serial.
TArray<UPrimitiveComponent*> Expected(const TArray<AFrameworkTestActor*>& Actors, const FBox& Box)
{
    TArray<UPrimitiveComponent*> Out;
    for (AFrameworkTestActor* A : Actors)
    {
        if (IsValid(A) && A->Sphere->GetBounds().Intersect(Box)) Out.Add(A->Sphere);
    }
    std::sort(Out.begin(), Out.end(), [](const UPrimitiveComponent* L, const UPrimitiveComponent* R) { return L->OverlapSerial < R->OverlapSerial; });
    return Out;
}

// Queries a table of boxes around the crowd and compares with the brute-force answer.
void ExpectQueriesExact(UWorld* World, const TArray<AFrameworkTestActor*>& Actors, uint32 Seed)
{
    const FOverlapSystem& Grid = World->GetOverlapSystem();
    FSequence Random{Seed};
    for (int32 i = 0; i < 200; ++i)
    {
        // Sizes from a point to wider than the whole crowd; a quarter sit on a cell border.
        const float Half = i % 5 == 0 ? 0.f : Random.Next(1.f, i % 7 == 0 ? 3000.f : 300.f);
        FVector Centre(Random.Next(-2000.f, 2000.f), Random.Next(-2000.f, 2000.f), Random.Next(-100.f, 100.f));
        if (i % 4 == 0) Centre.X = FOverlapSystem::CellSize * static_cast<float>(static_cast<int32>(Centre.X / FOverlapSystem::CellSize));
        const FBox Box{Centre - FVector(Half, Half * 0.5f, Half), Centre + FVector(Half, Half * 0.5f, Half)};

        TArray<UPrimitiveComponent*> Ordered;
        Grid.QueryBounds(Box, Ordered);
        EXPECT_EQ(Ordered, Expected(Actors, Box)) << "query " << i;

        TArray<UPrimitiveComponent*> Unordered;
        Grid.QueryBoundsUnordered(Box, Unordered);
        std::sort(Unordered.begin(), Unordered.end(),
                  [](const UPrimitiveComponent* L, const UPrimitiveComponent* R) { return L->OverlapSerial < R->OverlapSerial; });
        EXPECT_EQ(Unordered, Ordered) << "query " << i << ": the same set, each once";
    }
}

TArray<AFrameworkTestActor*> SpawnCrowd(FTestWorld& World, int32 Count)
{
    TArray<AFrameworkTestActor*> Actors;
    FSequence Random{7};
    for (int32 i = 0; i < Count; ++i)
    {
        FVector Location(Random.Next(-1800.f, 1800.f), Random.Next(-1800.f, 1800.f), 0.f);
        // Some stand right on a cell border, some just below zero.
        if (i % 6 == 0) Location.Y = FOverlapSystem::CellSize * static_cast<float>(i % 5 - 2);
        if (i % 9 == 0) Location.X = -0.25f;
        AFrameworkTestActor* A = World.Spawn(Location);
        // Mostly within a cell; some over many cells; a few wider than the grid keeps in cells.
        const float Radius = i % 13 == 0 ? 1200.f : i % 5 == 0 ? Random.Next(150.f, 600.f) : Random.Next(5.f, 90.f);
        A->Sphere->SetSphereRadius(Radius);
        Actors.Add(A);
    }
    return Actors;
}
} // namespace

TEST(OverlapGrid, AQueryFindsEveryPrimitiveWhoseBoundsTouchItExactlyOnce)
{
    FTestWorld World;
    const TArray<AFrameworkTestActor*> Actors = SpawnCrowd(World, 80);
    ExpectQueriesExact(World.Get(), Actors, 11);
}

TEST(OverlapGrid, QueriesStayExactAfterPrimitivesMoveAcrossCellsGrowAndLeave)
{
    FTestWorld World;
    TArray<AFrameworkTestActor*> Actors = SpawnCrowd(World, 80);
    FSequence Random{3};
    for (int32 i = 0; i < Actors.Num(); ++i)
    {
        if (i % 3 == 0) Actors[i]->SetActorLocation(Actors[i]->GetActorLocation() + FVector(Random.Next(-700.f, 700.f), Random.Next(-700.f, 700.f), 0.f));
        if (i % 7 == 1) Actors[i]->Sphere->SetSphereRadius(i % 2 ? 1500.f : 20.f); // into and out of the wide list
        if (i % 11 == 2) Actors[i]->Destroy();
        if (i % 17 == 3) Actors[i]->SetActorEnableCollision(false);
    }
    for (int32 i = 0; i < Actors.Num(); ++i)
    {
        if (i % 17 == 3 && IsValid(Actors[i])) Actors[i]->SetActorEnableCollision(true);
    }
    ExpectQueriesExact(World.Get(), Actors, 12);
}

TEST(OverlapGrid, ACrowdThatWanderedFarAndCameBackIsStillFoundExactly)
{
    FTestWorld World;
    TArray<AFrameworkTestActor*> Actors = SpawnCrowd(World, 40);
    // Each walks through hundreds of far cells and back, leaving thousands of emptied cells.
    for (int32 Step = 1; Step <= 120; ++Step)
    {
        for (int32 i = 0; i < Actors.Num(); ++i)
        {
            const float Far = static_cast<float>(Step) * 5000.f;
            Actors[i]->SetActorLocation(FVector(i % 2 ? Far : -Far, static_cast<float>(i) * 3000.f - Far, 0.f));
        }
    }
    FSequence Random{5};
    for (AFrameworkTestActor* A : Actors) A->SetActorLocation(FVector(Random.Next(-1800.f, 1800.f), Random.Next(-1800.f, 1800.f), 0.f));
    ExpectQueriesExact(World.Get(), Actors, 13);
}
