// The overlap system's grid answers bounds queries exactly: every tracked primitive whose bounds
// touch the query, each once, wherever it stands (both sides of zero, on cell borders, spanning
// many cells or wider than the grid keeps in cells, near the clamped edge of the grid) and after
// it moved far, moved a little within its cells or left; and it counts each actor pair's
// overlapping primitives right through every begin and end.
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Queries a table of boxes around the crowd (within Spread of Middle) and compares with the
// brute-force answer.
void ExpectQueriesExact(UWorld* World, const TArray<AFrameworkTestActor*>& Actors, uint32 Seed, const FVector& Middle = FVector::ZeroVector,
                        float Spread = 2000.f)
{
    const FOverlapSystem& Grid = World->GetOverlapSystem();
    FSequence Random{Seed};
    for (int32 i = 0; i < 200; ++i)
    {
        // Sizes from a point to wider than the whole crowd; a quarter sit on a cell border, some
        // with a side right on it, some within one cell.
        const float Half = i % 5 == 0 ? 0.f : Random.Next(1.f, i % 7 == 0 ? 3000.f : i % 3 == 0 ? 40.f : 300.f);
        FVector Centre = Middle + FVector(Random.Next(-Spread, Spread), Random.Next(-Spread, Spread), Random.Next(-100.f, 100.f));
        if (i % 4 == 0) Centre.X = FOverlapSystem::CellSize * std::floor(Centre.X / FOverlapSystem::CellSize);
        if (i % 8 == 1) Centre.Y = FOverlapSystem::CellSize * std::floor(Centre.Y / FOverlapSystem::CellSize) + Half * 0.5f;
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

TEST(OverlapGrid, ACrowdShufflingWithinItsCellsIsFoundExactlyAfterEveryStep)
{
    FTestWorld World;
    // A dense crowd round one cell corner: primitives in one, two and four cells, some over more
    // (a three by three block), sharing cells, so moves within cells rewrite bounds where they
    // stand and removals move other primitives' items.
    const FVector Corner(FOverlapSystem::CellSize * 3.f, -FOverlapSystem::CellSize * 2.f, 0.f);
    TArray<AFrameworkTestActor*> Actors;
    FSequence Random{21};
    for (int32 i = 0; i < 60; ++i)
    {
        AFrameworkTestActor* A = World.Spawn(Corner + FVector(Random.Next(-300.f, 300.f), Random.Next(-300.f, 300.f), 0.f));
        A->Sphere->SetSphereRadius(i % 10 == 0 ? 200.f : Random.Next(4.f, 40.f));
        Actors.Add(A);
    }
    for (int32 Step = 0; Step < 40; ++Step)
    {
        for (int32 i = 0; i < Actors.Num(); ++i)
        {
            if (!IsValid(Actors[i])) continue;
            // Mostly small steps; now and then a jump across the corner, or a bound set right on it.
            FVector To = Actors[i]->GetActorLocation() + FVector(Random.Next(-6.f, 6.f), Random.Next(-6.f, 6.f), 0.f);
            if ((i + Step) % 9 == 0) To = Corner + FVector(Random.Next(-300.f, 300.f), Random.Next(-300.f, 300.f), 0.f);
            if ((i + Step) % 13 == 0) To.X = Corner.X + Actors[i]->Sphere->GetScaledSphereRadius();
            Actors[i]->SetActorLocation(To);
        }
        if (Step % 5 == 2)
        {
            // Some leave and newcomers take their places in the cells.
            const int32 Leaving = (Step * 7) % Actors.Num();
            if (IsValid(Actors[Leaving])) Actors[Leaving]->Destroy();
            AFrameworkTestActor* A = World.Spawn(Corner + FVector(Random.Next(-200.f, 200.f), Random.Next(-200.f, 200.f), 0.f));
            A->Sphere->SetSphereRadius(Random.Next(4.f, 40.f));
            Actors.Add(A);
        }
        if (Step % 4 == 3) ExpectQueriesExact(World.Get(), Actors, 30 + Step, Corner, 400.f);
    }
}

TEST(OverlapGrid, ACrowdAtTheFarEdgeOfTheGridIsFoundExactly)
{
    // Where a float coordinate no longer holds every cell edge, and where cells are clamped.
    for (const float Far : {6.0e9f, -6.0e9f, 2.0e11f, -2.0e11f})
    {
        FTestWorld World;
        const float Step = std::fabs(Far) * 1e-6f;
        TArray<AFrameworkTestActor*> Actors;
        FSequence Random{9};
        for (int32 i = 0; i < 30; ++i)
        {
            AFrameworkTestActor* A = World.Spawn(FVector(Far + Step * Random.Next(-800.f, 800.f), Far + Step * Random.Next(-800.f, 800.f), 0.f));
            A->Sphere->SetSphereRadius(i % 3 == 0 ? Step * 40.f : Random.Next(10.f, 300.f));
            Actors.Add(A);
        }
        ExpectQueriesExact(World.Get(), Actors, 17, FVector(Far, Far, 0.f), Step * 1000.f);
    }
}

TEST(OverlapGrid, ActorPairCountsFollowEveryBeginAndEnd)
{
    FTestWorld World;
    // Actors of two primitives each, swaying through one another, so pairs of actors begin and end
    // by one and by two primitive pairs, many at once.
    TArray<ATwoShapeActor*> Actors;
    for (int32 i = 0; i < 40; ++i)
    {
        const FVector At(static_cast<float>(i % 8) * 90.f, static_cast<float>(i / 8) * 90.f, 0.f);
        Actors.Add(World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), At, FRotator::ZeroRotator));
    }
    const FOverlapSystem& Grid = World->GetOverlapSystem();
    int32 MaxPairs = 0, Ends = 0;
    TArray<int32> Before;
    FSequence Random{4};
    for (int32 Step = 0; Step < 30; ++Step)
    {
        for (int32 i = 0; i < Actors.Num(); ++i)
        {
            if (IsValid(Actors[i]) && (i + Step) % 3 == 0)
            {
                Actors[i]->SetActorLocation(Actors[i]->GetActorLocation() + FVector(Random.Next(-80.f, 80.f), Random.Next(-80.f, 80.f), 0.f));
            }
        }
        if (Step == 20) Actors[7]->Destroy();
        TArray<int32> Now;
        int32 Pairs = 0;
        for (int32 a = 0; a < Actors.Num(); ++a)
        {
            for (int32 b = a + 1; b < Actors.Num(); ++b)
            {
                const ATwoShapeActor* A = Actors[a];
                const ATwoShapeActor* B = Actors[b];
                int32 Expected = 0;
                if (IsValid(A) && IsValid(B))
                {
                    for (const UPrimitiveComponent* P : {static_cast<UPrimitiveComponent*>(A->Sphere), static_cast<UPrimitiveComponent*>(A->Box)})
                    {
                        Expected += static_cast<int32>(P->IsOverlappingComponent(B->Sphere)) + static_cast<int32>(P->IsOverlappingComponent(B->Box));
                    }
                }
                if (IsValid(A) && IsValid(B))
                {
                    EXPECT_EQ(Grid.GetActorPairCount(A, B), Expected) << "actors " << a << " and " << b << " at step " << Step;
                    EXPECT_EQ(Grid.GetActorPairCount(B, A), Expected);
                    EXPECT_EQ(A->IsOverlappingActor(B), Expected > 0);
                }
                Pairs += Expected > 0;
                Now.Add(Expected);
                if (!Before.IsEmpty() && Before[Now.Num() - 1] > 0 && Expected == 0) ++Ends;
            }
        }
        MaxPairs = FMath::Max(MaxPairs, Pairs);
        Before = Now;
    }
    EXPECT_GT(MaxPairs, 40) << "enough pairs at once to grow the table";
    EXPECT_GT(Ends, 40) << "and many of them ended";
}

TEST(OverlapGrid, ACrowdStandingWhileTheCellsAreRemadeIsStillFoundExactly)
{
    FTestWorld World;
    // Half stand round their spots and sway, mostly within their cells; the other half roam far, so
    // the cell table grows and is remade (and emptied cells are dropped) again and again.
    TArray<AFrameworkTestActor*> Actors = SpawnCrowd(World, 24);
    TArray<FVector> Homes;
    for (int32 i = 0; i < Actors.Num(); ++i)
    {
        Actors[i]->Sphere->SetSphereRadius(10.f + static_cast<float>(i % 5) * 15.f);
        Homes.Add(Actors[i]->GetActorLocation());
    }
    TArray<AFrameworkTestActor*> Roamers;
    for (int32 i = 0; i < 30; ++i) Roamers.Add(World.Spawn(FVector(5000.f, static_cast<float>(i) * 400.f, 0.f)));
    FSequence Random{8};
    for (int32 Step = 1; Step <= 90; ++Step)
    {
        for (int32 i = 0; i < Roamers.Num(); ++i)
        {
            const float Far = static_cast<float>(Step) * 3000.f;
            Roamers[i]->SetActorLocation(FVector(5000.f + Far, static_cast<float>(i) * 2000.f - Far, 0.f));
        }
        for (int32 i = 0; i < Actors.Num(); ++i) Actors[i]->SetActorLocation(Homes[i] + FVector(Random.Next(-40.f, 40.f), Random.Next(-40.f, 40.f), 0.f));
        if (Step % 30 == 0) ExpectQueriesExact(World.Get(), Actors, 40 + Step, FVector::ZeroVector, 2000.f);
    }
}

TEST(OverlapGrid, OverlapsOfACrowdSteppingWithinItsCellsMatchTheGeometry)
{
    FTestWorld World;
    // Spheres packed round a cell corner take small steps, mostly within their cells: each step
    // both rewrites the mover's bounds and gathers its neighbours, and what it overlaps after
    // must be exactly what the geometry says.
    const FVector Corner(-FOverlapSystem::CellSize, FOverlapSystem::CellSize * 2.f, 0.f);
    TArray<AFrameworkTestActor*> Actors;
    FSequence Random{31};
    for (int32 i = 0; i < 50; ++i)
    {
        AFrameworkTestActor* A = World.Spawn(Corner + FVector(Random.Next(-250.f, 250.f), Random.Next(-250.f, 250.f), 0.f));
        A->Sphere->SetSphereRadius(Random.Next(20.f, 45.f));
        Actors.Add(A);
    }
    int32 Checked = 0;
    for (int32 Step = 0; Step < 30; ++Step)
    {
        for (AFrameworkTestActor* A : Actors) A->SetActorLocation(A->GetActorLocation() + FVector(Random.Next(-7.f, 7.f), Random.Next(-7.f, 7.f), 0.f));
        for (AFrameworkTestActor* A : Actors)
        {
            for (AFrameworkTestActor* B : Actors)
            {
                if (A == B) continue;
                const float Gap = FVector::Dist(A->GetActorLocation(), B->GetActorLocation()) -
                                  (A->Sphere->GetScaledSphereRadius() + B->Sphere->GetScaledSphereRadius());
                if (std::fabs(Gap) < 1e-2f) continue; // too close to touching to tell by this test
                EXPECT_EQ(A->IsOverlappingActor(B), Gap < 0.f) << "step " << Step;
                ++Checked;
            }
        }
    }
    EXPECT_GT(Checked, 0);
}
