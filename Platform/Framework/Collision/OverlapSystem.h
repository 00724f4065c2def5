#pragma once
// The overlap system of a world: which primitives of different actors overlap, kept current on
// every change, with per-actor begin and end events. Blocking primitives are kept in its grid as
// well, so movement can ask it for what might stop a move. A grid over the ground plane (the broad
// phase) limits each update to the primitives near the one that changed, so the cost grows with
// nearby pairs, not with the square of the number of primitives.
//
// Each grid cell keeps its primitives with their bounds as of their last update, so a query reads
// no component: a primitive in several cells is taken only in the first of its cells that the
// query covers (told from its bounds), and only the pairs that raise events are put in
// registration order. The cells live in one open-addressed table keyed
// by cell coordinates; the counts of overlapping actor pairs in another. Work buffers live here
// and are reused, so a move allocates nothing once they have grown. Any finite position or size is
// safe: cell coordinates are clamped far inside int32, and a primitive or a query spanning more
// than LargeCells cells on a side never walks cells (primitives go to a list of their own, queries
// look at every tracked primitive instead).

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Framework/Collision/Collision.h"
#include "Platform/Framework/Components/PrimitiveComponent.h"

#include <cmath>
#include <memory>
#include <vector>

class AActor;

class FOverlapSystem
{
public:
    FOverlapSystem();
    ~FOverlapSystem();
    FOverlapSystem(const FOverlapSystem&) = delete;
    FOverlapSystem& operator=(const FOverlapSystem&) = delete;

    // Recomputes one primitive's overlaps (adding it to or removing it from the grid as its
    // state asks) and raises the begin and end events that follow.
    void UpdateComponent(UPrimitiveComponent* Component);
    // Ends every overlap of the primitive and forgets it.
    void RemoveComponent(UPrimitiveComponent* Component);
    // The primitives that overlap or block whose bounds touch Bounds (candidates; no shape test),
    // in registration order.
    void QueryBounds(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const;
    // The same candidates in no particular order (each once), for callers that order what they keep.
    void QueryBoundsUnordered(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const;
    // The bounds the grid holds for a tracked primitive (as of its last update), or null.
    const FBox* GetTrackedBounds(const UPrimitiveComponent* Component) const
    {
        const FEntry* Entry = FindEntry(Component);
        return Entry ? &Entry->Bounds : nullptr;
    }
    // How many primitive pairs of the two actors overlap now.
    int32 GetActorPairCount(const AActor* A, const AActor* B) const;
    // Tells this system apart from any other, even one made later at the same address.
    uint64 GetInstanceId() const { return InstanceId; }
    // How many times this system has raised events (each time, handlers may have run game code).
    uint64 GetDispatchCount() const { return DispatchCount; }
    // From now on, count the updates and removals of tracked primitives of any other actor than
    // Owner: while the count stands still, the grid has changed for Owner's primitives alone.
    void WatchOwner(const AActor* Owner) { WatchedOwner = Owner; }
    uint64 GetForeignChangeCount() const { return ForeignChangeCount; }

    // Cell size of the grid, in units. Primitives wider than LargeCells cells on a side are kept
    // in a separate list checked by every query, so a huge volume never fills hundreds of cells.
    static constexpr float CellSize = 256.f;
    static constexpr int32 LargeCells = 8;
    // Cell coordinates are clamped to this magnitude: beyond it everything shares the edge cells.
    static constexpr int32 MaxCellCoordinate = 1 << 29;
    // A query over up to this many cells fetches them all before reading any.
    static constexpr int64 FetchedCells = 9;
    // Up to this many old and new pairs of one update are told apart by searching the lists.
    static constexpr int32 SearchedPairs = 16;

private:
    struct FCellRange
    {
        int32 MinX, MinY, MaxX, MaxY;
        bool IsLarge() const { return static_cast<int64>(MaxX) - MinX >= LargeCells || static_cast<int64>(MaxY) - MinY >= LargeCells; }
        bool operator==(const FCellRange& O) const { return MinX == O.MinX && MinY == O.MinY && MaxX == O.MaxX && MaxY == O.MaxY; }
    };
    struct FPendingEvent
    {
        AActor* A;
        AActor* B;
        bool bBegin;
    };
    // A primitive in a cell (or in the large list) with its bounds: two to a cache line. Which
    // cell of a query takes a primitive in several cells follows from these bounds alone.
    struct alignas(32) FCellItem
    {
        FBox Bounds;
        UPrimitiveComponent* Component;
    };
    // A tracked primitive. UPrimitiveComponent::OverlapEntry is its index in Entries.
    struct FEntry
    {
        UPrimitiveComponent* Component;
        FCellRange Range;
        FBox Bounds; // as of the component's last update
    };
    // The work buffers of one UpdateComponent call; handlers may move things, so calls nest.
    struct FScratch
    {
        TArray<FPendingEvent> Events;
        TArray<UPrimitiveComponent*> Candidates;
        TArray<UPrimitiveComponent*> Now;
        TArray<UPrimitiveComponent*> Before;
    };
    using FCell = std::vector<FCellItem>;
    // A place of the cell table: a cell and its key, or free (EmptyKey). Emptied cells keep their
    // place until the table is rebuilt.
    struct FCellSlot
    {
        uint64 Key;
        FCell Items;
    };
    // No cell has it: coordinates never exceed MaxCellCoordinate.
    static constexpr uint64 EmptyKey = ~0ull >> 1;
    // A place of the actor pair table: two actors (ActorPairKey) and how many primitive pairs of
    // theirs overlap, or free (EmptyPairKey).
    struct FPairSlot
    {
        uint64 Key;
        int32 Count;
    };
    // No pair has it: its two actors would be one.
    static constexpr uint64 EmptyPairKey = ~0ull;

    static uint64 CellKey(int32 X, int32 Y) { return (static_cast<uint64>(static_cast<uint32>(X)) << 32) | static_cast<uint32>(Y); }
    static FCellRange RangeOf(const FBox& Bounds)
    {
        // Well inside the clamped span (and not NaN) no quotient needs clamping.
        constexpr float Unclamped = CellSize * static_cast<float>(MaxCellCoordinate / 2);
        if (std::fabs(Bounds.Min.X) < Unclamped && std::fabs(Bounds.Min.Y) < Unclamped && std::fabs(Bounds.Max.X) < Unclamped &&
            std::fabs(Bounds.Max.Y) < Unclamped)
        {
            return FCellRange{FloorCell(Bounds.Min.X), FloorCell(Bounds.Min.Y), FloorCell(Bounds.Max.X), FloorCell(Bounds.Max.Y)};
        }
        return FCellRange{CellOf(Bounds.Min.X), CellOf(Bounds.Min.Y), CellOf(Bounds.Max.X), CellOf(Bounds.Max.Y)};
    }
    // The cell coordinate of V: in double and clamped first, as a float coordinate divided by the
    // cell size need not fit int32.
    static int32 CellOf(float V)
    {
        const double C = static_cast<double>(V) / static_cast<double>(CellSize);
        if (!(C >= -static_cast<double>(MaxCellCoordinate))) return -MaxCellCoordinate;
        if (!(C < static_cast<double>(MaxCellCoordinate))) return MaxCellCoordinate;
        return FloorCell(V);
    }
    // The cell coordinate of a V whose quotient fits int32. The quotient is exact (a power of
    // two), so truncating and stepping down below zero floors it.
    static int32 FloorCell(float V)
    {
        const double C = static_cast<double>(V) / static_cast<double>(CellSize);
        const int32 T = static_cast<int32>(C);
        return static_cast<double>(T) > C ? T - 1 : T;
    }
    size_t SlotOf(uint64 Key) const { return static_cast<size_t>((Key * 0x9E3779B97F4A7C15ull) >> SlotShift); }
    const FCell* FindCell(uint64 Key) const;
    FCell* FindCell(uint64 Key) { return const_cast<FCell*>(static_cast<const FOverlapSystem*>(this)->FindCell(Key)); }
    // The table place of the cell, made (empty) if missing.
    uint32 FindOrAddCell(uint64 Key);
    // Remakes the table with room for NumCells cells, dropping empty cells when asked.
    void RebuildCells(bool bDropEmpty);
    FEntry* FindEntry(const UPrimitiveComponent* Component)
    {
        const int32 Index = Component->OverlapEntry;
        return Index >= 0 && Index < static_cast<int32>(Entries.size()) && Entries[Index].Component == Component ? &Entries[Index] : nullptr;
    }
    const FEntry* FindEntry(const UPrimitiveComponent* Component) const { return const_cast<FOverlapSystem*>(this)->FindEntry(Component); }
    void Insert(UPrimitiveComponent* Component, const FCellRange& Range, const FBox& Bounds);
    void Erase(UPrimitiveComponent* Component);
    void SetBounds(FEntry& Entry, const FBox& Bounds);
    // SetBounds of an entry that is not large and keeps its cells, then QueryBoundsUnordered of
    // Bounds, in one walk over its cells.
    void SetBoundsAndQuery(FEntry& Entry, const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates);
    static void RemoveFrom(std::vector<FCellItem>& List, const UPrimitiveComponent* Component);
    // The actor pair table's place of Key, or of the free place where it would go.
    size_t PairPlaceOf(uint64 Key) const;
    int32& AddActorPair(uint64 Key);
    void EraseActorPairAt(size_t Place);
    void AddPair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events);
    void RemovePair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events);
    void Dispatch(const TArray<FPendingEvent>& Events);
    static uint64 ActorPairKey(const AActor* A, const AActor* B);
    FScratch& AcquireScratch();
    // A fresh stamp for OverlapPairMark.
    uint32 NextPairStamp();
    void ReleaseScratch() { --ScratchDepth; }

    // The cell table: a power of two long, at most half full.
    std::vector<FCellSlot> Cells;
    int32 SlotShift = 60;
    int64 NumCells = 0;
    int64 NumEmptyCells = 0;
    std::vector<FEntry> Entries;
    std::vector<FCellItem> Large;
    // The actor pairs with overlapping primitives: open-addressed, a power of two long (or empty),
    // at most half full; erasing shifts the followers back, so no place is ever left dead.
    std::vector<FPairSlot> ActorPairs;
    int32 PairShift = 64;
    int64 NumActorPairs = 0;

    uint32 PairStamp = 0;
    std::vector<std::unique_ptr<FScratch>> ScratchStack;
    int32 ScratchDepth = 0;
    int32 NextSerial = 1;
    uint64 InstanceId;
    uint64 DispatchCount = 0;
    const AActor* WatchedOwner = nullptr;
    uint64 ForeignChangeCount = 0;
};
