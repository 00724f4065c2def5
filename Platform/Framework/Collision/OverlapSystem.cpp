#include "Platform/Framework/Collision/OverlapSystem.h"

#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Components/PrimitiveComponent.h"

#include <algorithm>
#include <cmath>

FOverlapSystem::FCellRange FOverlapSystem::RangeOf(const FBox& Bounds)
{
    auto Cell = [](float V) { return static_cast<int32>(std::floor(V / CellSize)); };
    return FCellRange{Cell(Bounds.Min.X), Cell(Bounds.Min.Y), Cell(Bounds.Max.X), Cell(Bounds.Max.Y)};
}

void FOverlapSystem::Insert(UPrimitiveComponent* Component, const FCellRange& Range, const FBox& Bounds)
{
    Tracked[Component] = FEntry{Range, Bounds};
    if (Range.IsLarge())
    {
        Large.push_back(Component);
        return;
    }
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y) Grid[CellKey(X, Y)].push_back(Component);
    }
}

void FOverlapSystem::Erase(UPrimitiveComponent* Component)
{
    auto It = Tracked.find(Component);
    if (It == Tracked.end()) return;
    const FCellRange Range = It->second.Range;
    Tracked.erase(It);
    if (Range.IsLarge())
    {
        Large.erase(std::remove(Large.begin(), Large.end(), Component), Large.end());
        return;
    }
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            auto CellIt = Grid.find(CellKey(X, Y));
            if (CellIt == Grid.end()) continue;
            auto& List = CellIt->second;
            List.erase(std::remove(List.begin(), List.end(), Component), List.end());
            if (List.empty()) Grid.erase(CellIt);
        }
    }
}

void FOverlapSystem::QueryBounds(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const
{
    OutCandidates.Empty();
    auto Consider = [&](UPrimitiveComponent* C) {
        auto Entry = Tracked.find(C);
        if (Entry != Tracked.end() && Entry->second.Bounds.Intersect(Bounds)) OutCandidates.AddUnique(C);
    };
    for (UPrimitiveComponent* C : Large) Consider(C);
    const FCellRange Range = RangeOf(Bounds);
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            auto CellIt = Grid.find(CellKey(X, Y));
            if (CellIt == Grid.end()) continue;
            for (UPrimitiveComponent* C : CellIt->second) Consider(C);
        }
    }
    OutCandidates.Sort([](const UPrimitiveComponent* A, const UPrimitiveComponent* B) { return A->OverlapSerial < B->OverlapSerial; });
}

uint64 FOverlapSystem::ActorPairKey(const AActor* A, const AActor* B)
{
    uint64 IA = static_cast<uint32>(A->GetUniqueID()), IB = static_cast<uint32>(B->GetUniqueID());
    if (IA > IB) std::swap(IA, IB);
    return (IA << 32) | IB;
}

int32 FOverlapSystem::GetActorPairCount(const AActor* A, const AActor* B) const
{
    if (!A || !B) return 0;
    auto It = ActorPairs.find(ActorPairKey(A, B));
    return It == ActorPairs.end() ? 0 : It->second;
}

void FOverlapSystem::AddPair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events)
{
    A->OverlappingComponents.Add(B);
    B->OverlappingComponents.Add(A);
    if (++ActorPairs[ActorPairKey(A->GetOwner(), B->GetOwner())] == 1) Events.Add(FPendingEvent{A->GetOwner(), B->GetOwner(), true});
}

void FOverlapSystem::RemovePair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events)
{
    A->OverlappingComponents.RemoveSingle(B);
    B->OverlappingComponents.RemoveSingle(A);
    auto It = ActorPairs.find(ActorPairKey(A->GetOwner(), B->GetOwner()));
    if (It == ActorPairs.end()) return;
    if (--It->second == 0)
    {
        ActorPairs.erase(It);
        Events.Add(FPendingEvent{A->GetOwner(), B->GetOwner(), false});
    }
}

void FOverlapSystem::UpdateComponent(UPrimitiveComponent* Component)
{
    if (Component->OverlapSerial == 0) Component->OverlapSerial = NextSerial++;
    TArray<FPendingEvent> Events;
    TArray<UPrimitiveComponent*> Now;
    const bool bOverlaps = Component->IsOverlapEnabled();
    // Blocking primitives stay in the grid too, so that moves can find what stops them.
    if (bOverlaps || Component->IsBlocking())
    {
        const FBox Bounds = Component->GetBounds();
        const FCellRange Range = RangeOf(Bounds);
        auto Existing = Tracked.find(Component);
        if (Existing == Tracked.end() || !(Existing->second.Range == Range))
        {
            Erase(Component);
            Insert(Component, Range, Bounds);
        }
        else
        {
            Existing->second.Bounds = Bounds;
        }
    }
    else
    {
        Erase(Component);
    }
    if (bOverlaps)
    {
        const FBox Bounds = Component->GetBounds();
        FCollisionShape Shape;
        Component->GetCollisionShape(Shape);
        TArray<UPrimitiveComponent*> Candidates;
        QueryBounds(Bounds, Candidates);
        for (UPrimitiveComponent* Other : Candidates)
        {
            if (Other == Component || Other->GetOwner() == Component->GetOwner() || !Other->IsOverlapEnabled()) continue;
            FCollisionShape OtherShape;
            Other->GetCollisionShape(OtherShape);
            if (Collision::ShapesOverlap(Shape, Component->GetComponentLocation(), Component->GetComponentQuat(), OtherShape, Other->GetComponentLocation(),
                                         Other->GetComponentQuat()))
            {
                Now.Add(Other);
            }
        }
    }

    // Ended first, then begun, each in registration order of the other primitive.
    const TArray<UPrimitiveComponent*> Before = Component->OverlappingComponents;
    for (UPrimitiveComponent* Other : Before)
    {
        if (!Now.Contains(Other)) RemovePair(Component, Other, Events);
    }
    for (UPrimitiveComponent* Other : Now)
    {
        if (!Component->OverlappingComponents.Contains(Other)) AddPair(Component, Other, Events);
    }
    Dispatch(Events);
}

void FOverlapSystem::RemoveComponent(UPrimitiveComponent* Component)
{
    TArray<FPendingEvent> Events;
    for (UPrimitiveComponent* Other : TArray<UPrimitiveComponent*>(Component->OverlappingComponents)) RemovePair(Component, Other, Events);
    Erase(Component);
    Dispatch(Events);
}

void FOverlapSystem::Dispatch(const TArray<FPendingEvent>& Events)
{
    // Over a snapshot: handlers may move, destroy or spawn. A begin whose pair has since ended
    // (or whose actors are gone) is not delivered.
    for (const FPendingEvent& E : Events)
    {
        if (E.bBegin)
        {
            if (!IsValid(E.A) || !IsValid(E.B) || GetActorPairCount(E.A, E.B) == 0) continue;
            E.A->NotifyActorBeginOverlap(E.B);
            if (IsValid(E.A) && IsValid(E.B) && GetActorPairCount(E.A, E.B) > 0) E.B->NotifyActorBeginOverlap(E.A);
        }
        else
        {
            if (GetActorPairCount(E.A, E.B) > 0) continue; // began again meanwhile
            if (!E.A->HasAnyFlags(RF_Unreachable)) E.A->NotifyActorEndOverlap(E.B);
            if (!E.B->HasAnyFlags(RF_Unreachable)) E.B->NotifyActorEndOverlap(E.A);
        }
    }
}
