#include "Platform/Framework/Collision/OverlapSystem.h"

#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool BySerial(const UPrimitiveComponent* A, const UPrimitiveComponent* B) { return A->OverlapSerial < B->OverlapSerial; }
} // namespace

FOverlapSystem::FOverlapSystem()
{
    static uint64 NextInstanceId = 1;
    InstanceId = NextInstanceId++;
    // Never empty, so a lookup need not ask.
    RebuildCells(false);
}
FOverlapSystem::~FOverlapSystem() = default;

const FOverlapSystem::FCell* FOverlapSystem::FindCell(uint64 Key) const
{
    const size_t Mask = Cells.size() - 1;
    for (size_t Slot = SlotOf(Key);; Slot = (Slot + 1) & Mask)
    {
        const FCellSlot& Place = Cells[Slot];
        if (Place.Key == Key) return &Place.Items;
        if (Place.Key == EmptyKey) return nullptr;
    }
}

uint32 FOverlapSystem::FindOrAddCell(uint64 Key)
{
    if (2 * (NumCells + 1) > static_cast<int64>(Cells.size())) RebuildCells(false);
    const size_t Mask = Cells.size() - 1;
    for (size_t Slot = SlotOf(Key);; Slot = (Slot + 1) & Mask)
    {
        FCellSlot& Place = Cells[Slot];
        if (Place.Key == Key)
        {
            if (Place.Items.empty()) --NumEmptyCells;
            return static_cast<uint32>(Slot);
        }
        if (Place.Key == EmptyKey)
        {
            Place.Key = Key;
            ++NumCells;
            return static_cast<uint32>(Slot);
        }
    }
}

void FOverlapSystem::RebuildCells(bool bDropEmpty)
{
    std::vector<FCellSlot> Old = std::move(Cells);
    if (bDropEmpty)
    {
        NumCells -= NumEmptyCells;
        NumEmptyCells = 0;
    }
    // A quarter full after the rebuild, so it grows again only after as many cells again.
    size_t Capacity = 16;
    int32 Shift = 60;
    while (static_cast<int64>(Capacity) < 4 * (NumCells + 1))
    {
        Capacity *= 2;
        --Shift;
    }
    Cells.clear();
    Cells.resize(Capacity);
    for (FCellSlot& Place : Cells) Place.Key = EmptyKey;
    SlotShift = Shift;
    const size_t Mask = Capacity - 1;
    for (FCellSlot& Place : Old)
    {
        if (Place.Key == EmptyKey || (bDropEmpty && Place.Items.empty())) continue;
        size_t Slot = SlotOf(Place.Key);
        while (Cells[Slot].Key != EmptyKey) Slot = (Slot + 1) & Mask;
        Cells[Slot].Key = Place.Key;
        Cells[Slot].Items = std::move(Place.Items);
    }
}

void FOverlapSystem::Insert(UPrimitiveComponent* Component, const FCellRange& Range, const FBox& Bounds)
{
    Component->OverlapEntry = static_cast<int32>(Entries.size());
    Entries.push_back(FEntry{Component, Range, Bounds});
    const FCellItem Item{Bounds, Component};
    if (Range.IsLarge())
    {
        Large.push_back(Item);
        return;
    }
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            // Adding a cell may remake the table: the place is taken first.
            const uint32 Slot = FindOrAddCell(CellKey(X, Y));
            Cells[Slot].Items.push_back(Item);
        }
    }
}

void FOverlapSystem::RemoveFrom(std::vector<FCellItem>& List, const UPrimitiveComponent* Component)
{
    // Order within a list means nothing (queries give sets), so the last item fills the gap.
    for (size_t i = 0; i < List.size(); ++i)
    {
        if (List[i].Component != Component) continue;
        if (i + 1 != List.size()) List[i] = List.back();
        List.pop_back();
        return;
    }
}

void FOverlapSystem::Erase(UPrimitiveComponent* Component)
{
    FEntry* Entry = FindEntry(Component);
    if (!Entry) return;
    const FCellRange Range = Entry->Range;
    // The last entry takes the freed place.
    const int32 Index = Component->OverlapEntry;
    if (Index != static_cast<int32>(Entries.size()) - 1)
    {
        Entries[Index] = Entries.back();
        Entries[Index].Component->OverlapEntry = Index;
    }
    Entries.pop_back();
    Component->OverlapEntry = -1;
    if (Range.IsLarge())
    {
        RemoveFrom(Large, Component);
        return;
    }
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            FCell* Cell = FindCell(CellKey(X, Y));
            if (!Cell) continue;
            RemoveFrom(*Cell, Component);
            // Emptied cells stay for reuse (a crowd walks over the same ground), up to a bound.
            if (Cell->empty()) ++NumEmptyCells;
        }
    }
    if (NumEmptyCells > 4 * static_cast<int64>(Entries.size()) + 1024) RebuildCells(true);
}

void FOverlapSystem::SetBounds(FEntry& Entry, const FBox& Bounds)
{
    Entry.Bounds = Bounds;
    auto Refresh = [&](std::vector<FCellItem>& List) {
        for (FCellItem& Item : List)
        {
            if (Item.Component == Entry.Component)
            {
                Item.Bounds = Bounds;
                return;
            }
        }
    };
    const FCellRange& Range = Entry.Range;
    if (Range.IsLarge())
    {
        Refresh(Large);
        return;
    }
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            if (FCell* Cell = FindCell(CellKey(X, Y))) Refresh(*Cell);
        }
    }
}

void FOverlapSystem::SetBoundsAndQuery(FEntry& Entry, const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates)
{
    // The query's cells are the entry's own (its range is that of Bounds): each is looked up once,
    // to rewrite the entry's item and to gather, as QueryBoundsUnordered gathers from it.
    Entry.Bounds = Bounds;
    OutCandidates.Reset();
    for (const FCellItem& Item : Large)
    {
        if (Item.Bounds.Intersect(Bounds)) OutCandidates.Add(Item.Component);
    }
    const FCellRange Range = Entry.Range;
    const UPrimitiveComponent* Component = Entry.Component;
    constexpr double NoEdge = -std::numeric_limits<double>::infinity();
    for (int32 X = Range.MinX; X <= Range.MaxX; ++X)
    {
        const double EdgeX = X == Range.MinX ? NoEdge : static_cast<double>(X) * static_cast<double>(CellSize);
        for (int32 Y = Range.MinY; Y <= Range.MaxY; ++Y)
        {
            FCell* Cell = FindCell(CellKey(X, Y));
            if (!Cell) continue;
            const double EdgeY = Y == Range.MinY ? NoEdge : static_cast<double>(Y) * static_cast<double>(CellSize);
            for (FCellItem* Item = Cell->data(), *End = Item + Cell->size(); Item != End; ++Item)
            {
                if (Item->Component == Component) Item->Bounds = Bounds;
                if (!Item->Bounds.Intersect(Bounds) || static_cast<double>(Item->Bounds.Min.X) < EdgeX || static_cast<double>(Item->Bounds.Min.Y) < EdgeY)
                {
                    continue;
                }
                OutCandidates.Add(Item->Component);
            }
        }
    }
}

void FOverlapSystem::QueryBoundsUnordered(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const
{
    OutCandidates.Reset();
    const FCellRange Range = RangeOf(Bounds);
    const int64 Width = static_cast<int64>(Range.MaxX) - Range.MinX + 1, Height = static_cast<int64>(Range.MaxY) - Range.MinY + 1;
    if (Range.IsLarge() || Width * Height > static_cast<int64>(Entries.size()))
    {
        // A wide query: every tracked primitive is looked at once instead of every cell.
        for (const FEntry& Entry : Entries)
        {
            if (Entry.Bounds.Intersect(Bounds)) OutCandidates.Add(Entry.Component);
        }
        return;
    }
    // Copies: adding to the output must not make the compiler read these again.
    const FBox Query = Bounds;
    const int32 MinX = Range.MinX, MinY = Range.MinY, MaxX = Range.MaxX, MaxY = Range.MaxY;
    for (const FCellItem& Item : Large)
    {
        if (Item.Bounds.Intersect(Query)) OutCandidates.Add(Item.Component);
    }
    if (Width == 1 && Height == 1)
    {
        // One cell: everything in it is met once.
        if (const FCell* Cell = FindCell(CellKey(MinX, MinY)))
        {
            for (const FCellItem* Item = Cell->data(), *End = Item + Cell->size(); Item != End; ++Item)
            {
                if (Item->Bounds.Intersect(Query)) OutCandidates.Add(Item->Component);
            }
        }
        return;
    }
    // A primitive in several cells is taken in the first of them the query covers: the corner
    // where its cell range and the query's meet. Past the query's first column that is the
    // column where the primitive's range begins, which is where its bounds begin at or above
    // the column's low edge (exact in double, as are the bounds' quotients by the cell size;
    // X > MinX is never the clamped lowest cell). Likewise for rows.
    constexpr double NoEdge = -std::numeric_limits<double>::infinity();
    auto Scan = [&](const FCell& Cell, double EdgeX, double EdgeY) {
        for (const FCellItem* Item = Cell.data(), *End = Item + Cell.size(); Item != End; ++Item)
        {
            if (!Item->Bounds.Intersect(Query) || static_cast<double>(Item->Bounds.Min.X) < EdgeX || static_cast<double>(Item->Bounds.Min.Y) < EdgeY)
            {
                continue;
            }
            OutCandidates.Add(Item->Component);
        }
    };
    auto EdgeOf = [NoEdge](int32 C, int32 First) { return C == First ? NoEdge : static_cast<double>(C) * static_cast<double>(CellSize); };
    if (Width * Height <= FetchedCells)
    {
        // A few cells are looked up and their items asked for all at once, so their memory
        // arrives together instead of one cell after another (a large battle's grid is seldom
        // in cache).
        const FCell* Fetched[FetchedCells];
        int32 Index = 0;
        for (int32 X = MinX; X <= MaxX; ++X)
        {
            for (int32 Y = MinY; Y <= MaxY; ++Y)
            {
                const FCell* Cell = FindCell(CellKey(X, Y));
                if (Cell) __builtin_prefetch(Cell->data());
                Fetched[Index++] = Cell;
            }
        }
        Index = 0;
        for (int32 X = MinX; X <= MaxX; ++X)
        {
            const double EdgeX = EdgeOf(X, MinX);
            for (int32 Y = MinY; Y <= MaxY; ++Y)
            {
                if (const FCell* Cell = Fetched[Index++]) Scan(*Cell, EdgeX, EdgeOf(Y, MinY));
            }
        }
        return;
    }
    for (int32 X = MinX; X <= MaxX; ++X)
    {
        const double EdgeX = EdgeOf(X, MinX);
        for (int32 Y = MinY; Y <= MaxY; ++Y)
        {
            if (const FCell* Cell = FindCell(CellKey(X, Y))) Scan(*Cell, EdgeX, EdgeOf(Y, MinY));
        }
    }
}

void FOverlapSystem::QueryBounds(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const
{
    QueryBoundsUnordered(Bounds, OutCandidates);
    std::sort(OutCandidates.begin(), OutCandidates.end(), &BySerial);
}

uint64 FOverlapSystem::ActorPairKey(const AActor* A, const AActor* B)
{
    uint64 IA = static_cast<uint32>(A->GetUniqueID()), IB = static_cast<uint32>(B->GetUniqueID());
    if (IA > IB) std::swap(IA, IB);
    return (IA << 32) | IB;
}

size_t FOverlapSystem::PairPlaceOf(uint64 Key) const
{
    const size_t Mask = ActorPairs.size() - 1;
    size_t Place = static_cast<size_t>((Key * 0x9E3779B97F4A7C15ull) >> PairShift);
    while (ActorPairs[Place].Key != Key && ActorPairs[Place].Key != EmptyPairKey) Place = (Place + 1) & Mask;
    return Place;
}

int32 FOverlapSystem::GetActorPairCount(const AActor* A, const AActor* B) const
{
    if (!A || !B || ActorPairs.empty()) return 0;
    const FPairSlot& Slot = ActorPairs[PairPlaceOf(ActorPairKey(A, B))];
    return Slot.Key == EmptyPairKey ? 0 : Slot.Count;
}

int32& FOverlapSystem::AddActorPair(uint64 Key)
{
    if (2 * (NumActorPairs + 1) > static_cast<int64>(ActorPairs.size()))
    {
        // Grows to a quarter full; the table only ever grows, so a battle's pairs come and go
        // without allocating once it has seen its most.
        std::vector<FPairSlot> Old = std::move(ActorPairs);
        size_t Capacity = 16;
        int32 Shift = 60;
        while (static_cast<int64>(Capacity) < 4 * (NumActorPairs + 1))
        {
            Capacity *= 2;
            --Shift;
        }
        ActorPairs.assign(Capacity, FPairSlot{EmptyPairKey, 0});
        PairShift = Shift;
        for (const FPairSlot& Slot : Old)
        {
            if (Slot.Key != EmptyPairKey) ActorPairs[PairPlaceOf(Slot.Key)] = Slot;
        }
    }
    FPairSlot& Slot = ActorPairs[PairPlaceOf(Key)];
    if (Slot.Key == EmptyPairKey)
    {
        Slot = FPairSlot{Key, 0};
        ++NumActorPairs;
    }
    return Slot.Count;
}

void FOverlapSystem::EraseActorPairAt(size_t Place)
{
    // Each follower in the run that could have sat in the freed place moves back into it.
    const size_t Mask = ActorPairs.size() - 1;
    size_t Hole = Place;
    for (size_t Next = (Hole + 1) & Mask; ActorPairs[Next].Key != EmptyPairKey; Next = (Next + 1) & Mask)
    {
        const size_t Home = static_cast<size_t>((ActorPairs[Next].Key * 0x9E3779B97F4A7C15ull) >> PairShift);
        // It may fill the hole when its home is not within (Hole, Next], walking round the table.
        if (((Next - Home) & Mask) >= ((Next - Hole) & Mask))
        {
            ActorPairs[Hole] = ActorPairs[Next];
            Hole = Next;
        }
    }
    ActorPairs[Hole] = FPairSlot{EmptyPairKey, 0};
    --NumActorPairs;
}

void FOverlapSystem::AddPair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events)
{
    A->OverlappingComponents.Add(B);
    B->OverlappingComponents.Add(A);
    if (++AddActorPair(ActorPairKey(A->GetOwner(), B->GetOwner())) == 1) Events.Add(FPendingEvent{A->GetOwner(), B->GetOwner(), true});
}

void FOverlapSystem::RemovePair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events)
{
    A->OverlappingComponents.RemoveSingle(B);
    B->OverlappingComponents.RemoveSingle(A);
    if (ActorPairs.empty()) return;
    const size_t Place = PairPlaceOf(ActorPairKey(A->GetOwner(), B->GetOwner()));
    if (ActorPairs[Place].Key == EmptyPairKey) return;
    if (--ActorPairs[Place].Count == 0)
    {
        EraseActorPairAt(Place);
        Events.Add(FPendingEvent{A->GetOwner(), B->GetOwner(), false});
    }
}

uint32 FOverlapSystem::NextPairStamp()
{
    if (++PairStamp == 0)
    {
        for (const FEntry& Entry : Entries) Entry.Component->OverlapPairMark = 0;
        for (const FEntry& Entry : Entries)
        {
            for (UPrimitiveComponent* Other : Entry.Component->OverlappingComponents) Other->OverlapPairMark = 0;
        }
        PairStamp = 1;
    }
    return PairStamp;
}

FOverlapSystem::FScratch& FOverlapSystem::AcquireScratch()
{
    if (ScratchDepth == static_cast<int32>(ScratchStack.size())) ScratchStack.push_back(std::make_unique<FScratch>());
    FScratch& Scratch = *ScratchStack[ScratchDepth++];
    Scratch.Events.Reset();
    Scratch.Candidates.Reset();
    Scratch.Now.Reset();
    Scratch.Before.Reset();
    return Scratch;
}

void FOverlapSystem::UpdateComponent(UPrimitiveComponent* Component)
{
    if (Component->OverlapSerial == 0) Component->OverlapSerial = NextSerial++;
    bool bOverlaps = false, bBlocking = false;
    Component->GetCollisionRoles(bOverlaps, bBlocking);
    // Blocking primitives stay in the grid too, so that moves can find what stops them.
    const bool bTracked = bOverlaps || bBlocking;
    // Most primitives that move with an actor take no part (no shape, no collision): with nothing
    // kept for them and no pair to end there is nothing to do.
    if (!bTracked && Component->OverlappingComponents.IsEmpty() && !FindEntry(Component)) return;
    if (Component->GetOwner() != WatchedOwner) ++ForeignChangeCount;
    FScratch& Scratch = AcquireScratch();
    TArray<FPendingEvent>& Events = Scratch.Events;
    TArray<UPrimitiveComponent*>& Now = Scratch.Now;
    const Collision::FPlacedShape* Placed = nullptr;
    FBox Bounds{};
    bool bQueried = false;
    if (bTracked)
    {
        const bool bHasShape = Component->GetPlacedShape(Placed);
        Bounds = bHasShape ? Placed->GetBounds() : FBox{Placed->Location, Placed->Location};
        const FCellRange Range = RangeOf(Bounds);
        FEntry* Existing = FindEntry(Component);
        if (!Existing || !(Existing->Range == Range))
        {
            Erase(Component);
            Insert(Component, Range, Bounds);
        }
        else if (bOverlaps && !Range.IsLarge())
        {
            SetBoundsAndQuery(*Existing, Bounds, Scratch.Candidates);
            bQueried = true;
        }
        else
        {
            SetBounds(*Existing, Bounds);
        }
    }
    else
    {
        Erase(Component);
    }
    if (bOverlaps)
    {
        if (!bQueried) QueryBoundsUnordered(Bounds, Scratch.Candidates);
        for (UPrimitiveComponent* Other : Scratch.Candidates)
        {
            if (Other == Component || Other->GetOwner() == Component->GetOwner() || !Other->IsOverlapEnabled()) continue;
            const Collision::FPlacedShape* OtherPlaced = nullptr;
            Other->GetPlacedShape(OtherPlaced);
            if (Collision::ShapesOverlap(*Placed, *OtherPlaced)) Now.Add(Other);
        }
        // Begins are raised in registration order of the other primitive.
        std::sort(Now.begin(), Now.end(), &BySerial);
    }

    // Ended first (in the order they began), then begun. Among many pairs, membership is told by
    // stamps, so a primitive in a crowd costs the same per pair; a few are simply searched.
    Scratch.Before.Append(Component->OverlappingComponents);
    if (Now.Num() + Scratch.Before.Num() <= SearchedPairs)
    {
        for (UPrimitiveComponent* Other : Scratch.Before)
        {
            if (!Now.Contains(Other)) RemovePair(Component, Other, Events);
        }
        for (UPrimitiveComponent* Other : Now)
        {
            if (!Component->OverlappingComponents.Contains(Other)) AddPair(Component, Other, Events);
        }
    }
    else
    {
        const uint32 InNow = NextPairStamp();
        for (UPrimitiveComponent* Other : Now) Other->OverlapPairMark = InNow;
        for (UPrimitiveComponent* Other : Scratch.Before)
        {
            if (Other->OverlapPairMark != InNow) RemovePair(Component, Other, Events);
        }
        // What stays overlapping is what was there before and is still there now.
        const uint32 WasBefore = NextPairStamp();
        for (UPrimitiveComponent* Other : Scratch.Before) Other->OverlapPairMark = WasBefore;
        for (UPrimitiveComponent* Other : Now)
        {
            if (Other->OverlapPairMark != WasBefore) AddPair(Component, Other, Events);
        }
    }
    Dispatch(Events);
    ReleaseScratch();
}

void FOverlapSystem::RemoveComponent(UPrimitiveComponent* Component)
{
    if (Component->GetOwner() != WatchedOwner) ++ForeignChangeCount;
    FScratch& Scratch = AcquireScratch();
    Scratch.Before.Append(Component->OverlappingComponents);
    for (UPrimitiveComponent* Other : Scratch.Before) RemovePair(Component, Other, Scratch.Events);
    Erase(Component);
    Dispatch(Scratch.Events);
    ReleaseScratch();
}

void FOverlapSystem::Dispatch(const TArray<FPendingEvent>& Events)
{
    // Over a snapshot: handlers may move, destroy or spawn. A begin whose pair has since ended
    // (or whose actors are gone) is not delivered.
    if (!Events.IsEmpty()) ++DispatchCount;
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
