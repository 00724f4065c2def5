#pragma once
// The overlap system of a world: which primitives of different actors overlap, kept current on
// every change, with per-actor begin and end events. Blocking primitives are kept in its grid as
// well, so movement can ask it for what might stop a move. A grid over the ground plane (the broad
// phase) limits each update to the primitives near the one that changed, so the cost grows with
// nearby pairs, not with the square of the number of primitives.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Framework/Collision/Collision.h"

#include <unordered_map>
#include <vector>

class AActor;
class UPrimitiveComponent;

class FOverlapSystem
{
public:
    // Recomputes one primitive's overlaps (adding it to or removing it from the grid as its
    // state asks) and raises the begin and end events that follow.
    void UpdateComponent(UPrimitiveComponent* Component);
    // Ends every overlap of the primitive and forgets it.
    void RemoveComponent(UPrimitiveComponent* Component);
    // The primitives that overlap or block whose bounds touch Bounds (candidates; no shape test),
    // in registration order.
    void QueryBounds(const FBox& Bounds, TArray<UPrimitiveComponent*>& OutCandidates) const;
    // How many primitive pairs of the two actors overlap now.
    int32 GetActorPairCount(const AActor* A, const AActor* B) const;

    // Cell size of the grid, in units. Primitives wider than LargeCells cells on a side are kept
    // in a separate list checked by every query, so a huge volume never fills hundreds of cells.
    static constexpr float CellSize = 256.f;
    static constexpr int32 LargeCells = 8;

private:
    struct FCellRange
    {
        int32 MinX, MinY, MaxX, MaxY;
        bool IsLarge() const { return MaxX - MinX >= LargeCells || MaxY - MinY >= LargeCells; }
        bool operator==(const FCellRange& O) const { return MinX == O.MinX && MinY == O.MinY && MaxX == O.MaxX && MaxY == O.MaxY; }
    };
    struct FPendingEvent
    {
        AActor* A;
        AActor* B;
        bool bBegin;
    };
    static uint64 CellKey(int32 X, int32 Y) { return (static_cast<uint64>(static_cast<uint32>(X)) << 32) | static_cast<uint32>(Y); }
    static FCellRange RangeOf(const FBox& Bounds);
    void Insert(UPrimitiveComponent* Component, const FCellRange& Range, const FBox& Bounds);
    void Erase(UPrimitiveComponent* Component);
    void AddPair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events);
    void RemovePair(UPrimitiveComponent* A, UPrimitiveComponent* B, TArray<FPendingEvent>& Events);
    void Dispatch(const TArray<FPendingEvent>& Events);
    static uint64 ActorPairKey(const AActor* A, const AActor* B);

    std::unordered_map<uint64, std::vector<UPrimitiveComponent*>> Grid;
    struct FEntry
    {
        FCellRange Range;
        FBox Bounds; // as of the component's last update
    };
    // Every primitive in the grid, with the cells it covers and its bounds.
    std::unordered_map<UPrimitiveComponent*, FEntry> Tracked;
    std::vector<UPrimitiveComponent*> Large;
    std::unordered_map<uint64, int32> ActorPairs;
    int32 NextSerial = 1;
};
