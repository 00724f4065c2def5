#include "Platform/Framework/Collision/Blocking.h"

#include "Platform/Framework/Collision/Collision.h"
#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Object/WeakObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The mover samples its path at most this far apart (as a fraction of its smallest half size), so
// no blocker thinner than the mover can slip between two samples.
constexpr float SampleSpacing = 0.5f;
// Bisection steps that narrow a hit down to the free side (to 1/256 of one sample).
constexpr int32 HitRefinements = 8;
// The spawn search tries rings of places around the asked-for spot, this many at most.
constexpr int32 MaxPlacementRings = 32;

// Half the shape's smallest size: the radius of round shapes, the smallest half extent of a box.
float SmallestHalfSize(const FCollisionShape& Shape)
{
    return Shape.Kind == FCollisionShape::EKind::Box ? Shape.BoxHalfExtent.GetMin() : Shape.Radius;
}

// A primitive's shape and placement, when it has a shape and its collision is on.
bool GetActiveShape(const UPrimitiveComponent* Component, FCollisionShape& OutShape)
{
    const AActor* Owner = Component ? Component->GetOwner() : nullptr;
    if (!Component || !Component->IsCollisionEnabled() || (Owner && !Owner->GetActorEnableCollision())) return false;
    return Component->GetCollisionShapeKept(OutShape);
}

// A blocker of one query, placed as it stands (nothing moves while a query runs).
struct FBlocker
{
    UPrimitiveComponent* Component;
    const Collision::FPlacedShape* Placed;
    FBox Bounds;
    // What the grid holds for it: a query finds it only where these touch.
    FBox GridBounds;
};

// The blocking primitives near Bounds that belong to other actors than IgnoredActor, with their
// shapes placed, in registration order. Reuses OutBlockers' storage.
void GatherBlockers(UWorld* World, const FBox& Bounds, const AActor* IgnoredActor, std::vector<FBlocker>& OutBlockers)
{
    static TArray<UPrimitiveComponent*> Candidates;
    const FOverlapSystem& Broad = World->GetOverlapSystem();
    Broad.QueryBoundsUnordered(Bounds, Candidates);
    OutBlockers.clear();
    for (UPrimitiveComponent* C : Candidates)
    {
        if (IgnoredActor && C->GetOwner() == IgnoredActor) continue;
        // Blocking takes a shape.
        const Collision::FPlacedShape* Placed = nullptr;
        if (!C->GetBlockingPlacedShape(Placed)) continue;
        OutBlockers.push_back(FBlocker{C, Placed, Placed->GetBounds(), *Broad.GetTrackedBounds(C)});
    }
    std::sort(OutBlockers.begin(), OutBlockers.end(),
              [](const FBlocker& A, const FBlocker& B) { return A.Component->OverlapSerial < B.Component->OverlapSerial; });
}

// What the last sweep gathered: the primitives of other actors whose grid bounds touch Reach (a
// box round that sweep's path, wide enough to hold the slide that may follow), in registration
// order, each asked whether it blocks only when a sweep first needs it.
//
// Between that sweep and the slide only the mover's move runs: the world transforms of the mover
// and everything attached below it are remade, and each primitive among them has its overlaps
// updated (which may raise events, and so run game code). Nothing else a gather reads can change
// without game code. So while the overlap system raised no events and updated or removed no
// primitive of another actor than the mover's (it counts those), every primitive of another actor
// kept its grid bounds, its membership, its shape, placement and collision settings: a gather
// now would find exactly these primitives for any bounds inside Reach, each blocking or not as it
// did. (A primitive of another actor attached below the mover moved with it; being tracked, it
// was updated, and so counted.)
struct FSweepGather
{
    struct FItem
    {
        UPrimitiveComponent* Component;
        FBox GridBounds;
        // Set once asked: Placed is null when it does not block.
        bool bAsked;
        const Collision::FPlacedShape* Placed;
    };

    // The mover it was gathered for; cleared by every sweep that does not use it.
    const UPrimitiveComponent* Mover = nullptr;
    const AActor* Owner = nullptr;
    uint64 SystemId = 0;
    uint64 DispatchCount = 0;
    uint64 ForeignChangeCount = 0;
    FBox Reach;
    std::vector<FItem> Items;

    // True when a sweep of Mover whose bounds are Bounds may take its blockers from here, gathered
    // for it by the sweep before.
    bool Serves(const UPrimitiveComponent* InMover, const FOverlapSystem& Broad, const FBox& Bounds) const
    {
        if (!Owner || InMover->GetOwner() != Owner || Broad.GetInstanceId() != SystemId || Broad.GetDispatchCount() != DispatchCount ||
            Broad.GetForeignChangeCount() != ForeignChangeCount)
        {
            return false;
        }
        return Bounds.Min.X >= Reach.Min.X && Bounds.Min.Y >= Reach.Min.Y && Bounds.Min.Z >= Reach.Min.Z && Bounds.Max.X <= Reach.Max.X &&
               Bounds.Max.Y <= Reach.Max.Y && Bounds.Max.Z <= Reach.Max.Z;
    }

    // Gathers afresh round Reach for a sweep of Mover.
    void Gather(const UPrimitiveComponent* InMover, FOverlapSystem& Broad, const FBox& InReach)
    {
        static TArray<UPrimitiveComponent*> Candidates;
        Mover = InMover;
        Owner = InMover->GetOwner();
        SystemId = Broad.GetInstanceId();
        DispatchCount = Broad.GetDispatchCount();
        Broad.WatchOwner(Owner);
        ForeignChangeCount = Broad.GetForeignChangeCount();
        Reach = InReach;
        Broad.QueryBoundsUnordered(Reach, Candidates);
        Items.clear();
        for (UPrimitiveComponent* C : Candidates)
        {
            if (Owner && C->GetOwner() == Owner) continue;
            Items.push_back(FItem{C, *Broad.GetTrackedBounds(C), false, nullptr});
        }
        // Serials are unique within a system, so any subset comes out in the order a sort of it gives.
        std::sort(Items.begin(), Items.end(), [](const FItem& A, const FItem& B) { return A.Component->OverlapSerial < B.Component->OverlapSerial; });
    }

    // The blockers whose grid bounds touch Bounds (inside Reach), as GatherBlockers lists them.
    void Select(const FBox& Bounds, std::vector<FBlocker>& OutBlockers)
    {
        OutBlockers.clear();
        for (FItem& Item : Items)
        {
            if (!Item.GridBounds.Intersect(Bounds)) continue;
            if (!Item.bAsked)
            {
                Item.bAsked = true;
                if (!Item.Component->GetBlockingPlacedShape(Item.Placed)) Item.Placed = nullptr;
            }
            if (Item.Placed) OutBlockers.push_back(FBlocker{Item.Component, Item.Placed, Item.Placed->GetBounds(), Item.GridBounds});
        }
    }
};

// The mover's shape as the last sweep placed it (sweeps run no game code, so they never nest).
// Moving a placement gives what placing the same shape, turned the same way, there would.
struct FLastMover
{
    Collision::FPlacedShape Placed;
    bool bMade = false;
};
FLastMover& LastMover()
{
    static FLastMover Last;
    return Last;
}

FSweepGather& LastSweepGather()
{
    static FSweepGather Gather;
    return Gather;
}

// Bounds first: the exact shape test is far dearer.
bool Overlaps(const Collision::FPlacedShape& Mover, const FBox& MoverBounds, const FBlocker& Blocker)
{
    return MoverBounds.Intersect(Blocker.Bounds) && Collision::ShapesOverlap(Mover, *Blocker.Placed);
}

// Work buffers of the queries below (none of them runs game code, so they never nest).
std::vector<FBlocker>& ScratchBlockers()
{
    static std::vector<FBlocker> Blockers;
    return Blockers;
}

// A candidate of one sweep: the blocker, and how the mover is tested against it.
struct FSweepTarget
{
    enum class EForm : uint8
    {
        Upright, // by Pair, and bounds across only (their Z range is known to meet the mover's)
        Shape,   // by the bounds and the shape test
    };
    const FBlocker* Blocker;
    EForm Form;
    Collision::FUprightPair Pair;
};

std::vector<FSweepTarget>& ScratchTargets()
{
    static std::vector<FSweepTarget> Targets;
    return Targets;
}

// The unit direction that leads from Blocker's surface to Point (out of the blocker), or zero when
// it cannot be told (Point at the blocker's centre). Blocker stands placed as its component is.
FVector ContactNormal(const Collision::FPlacedShape& Blocker, const FVector& Point)
{
    const FVector& Centre = Blocker.Location;
    FVector Normal;
    switch (Blocker.Shape.Kind)
    {
    case FCollisionShape::EKind::Box: {
        const FQuat& Rotation = Blocker.Rotation;
        const FVector Local = Rotation.UnrotateVector(Point - Centre);
        const FVector& E = Blocker.Shape.BoxHalfExtent;
        const FVector Clamped(FMath::Clamp(Local.X, -E.X, E.X), FMath::Clamp(Local.Y, -E.Y, E.Y), FMath::Clamp(Local.Z, -E.Z, E.Z));
        FVector LocalNormal = Local - Clamped;
        if (LocalNormal.IsNearlyZero())
        {
            // Inside: out through the face it is relatively closest to.
            const float RX = E.X > 0.f ? FMath::Abs(Local.X) / E.X : 0.f;
            const float RY = E.Y > 0.f ? FMath::Abs(Local.Y) / E.Y : 0.f;
            const float RZ = E.Z > 0.f ? FMath::Abs(Local.Z) / E.Z : 0.f;
            if (RX >= RY && RX >= RZ) LocalNormal = FVector(FMath::Sign(Local.X), 0.f, 0.f);
            else if (RY >= RZ) LocalNormal = FVector(0.f, FMath::Sign(Local.Y), 0.f);
            else LocalNormal = FVector(0.f, 0.f, FMath::Sign(Local.Z));
        }
        Normal = Rotation.RotateVector(LocalNormal);
        break;
    }
    case FCollisionShape::EKind::Capsule: {
        // The core segment, from the centre by the turned half length either way.
        const FVector& A = Blocker.CoreA;
        const FVector AB = Blocker.CoreB - A;
        const float T = AB.SizeSquared() > SMALL_NUMBER ? FMath::Clamp(((Point - A) | AB) / AB.SizeSquared(), 0.f, 1.f) : 0.f;
        Normal = Point - (A + AB * T);
        break;
    }
    case FCollisionShape::EKind::Sphere: Normal = Point - Centre; break;
    }
    return Normal.GetSafeNormal();
}
} // namespace

namespace
{
// Samples of a move beyond this many are not told apart in float.
constexpr int32 MaxSamples = 1 << 24;
// Moves of more samples than this walk only the spans where blockers can be met.
constexpr int32 MinSamplesForSpans = 16;

// The fractions of a move at which the mover's bounds can meet a blocker's, as a sorted list of
// disjoint spans. Worked out in double with a margin for float rounding, so a sample outside
// every span surely meets no blocker's bounds.
class FSampleSpans
{
public:
    void Build(const std::vector<FSweepTarget>& Targets, const FVector& Start, const FVector& Delta, const FVector& Half)
    {
        Spans.clear();
        for (const FSweepTarget& Target : Targets)
        {
            const FBlocker& B = *Target.Blocker;
            double Lo = 0.0, Hi = 1.0;
            const double S[3] = {Start.X, Start.Y, Start.Z}, D[3] = {Delta.X, Delta.Y, Delta.Z}, H[3] = {Half.X, Half.Y, Half.Z};
            const double Min[3] = {B.Bounds.Min.X, B.Bounds.Min.Y, B.Bounds.Min.Z}, Max[3] = {B.Bounds.Max.X, B.Bounds.Max.Y, B.Bounds.Max.Z};
            for (int32 Axis = 0; Axis < 3 && Lo <= Hi; ++Axis)
            {
                const double Slack = 1e-6 * (std::abs(S[Axis]) + std::abs(D[Axis]) + H[Axis] + std::abs(Min[Axis]) + std::abs(Max[Axis])) + 1e-6;
                const double From = Min[Axis] - H[Axis] - Slack, To = Max[Axis] + H[Axis] + Slack;
                if (D[Axis] == 0.0)
                {
                    if (S[Axis] < From || S[Axis] > To) Hi = -1.0;
                    continue;
                }
                double A = (From - S[Axis]) / D[Axis], Z = (To - S[Axis]) / D[Axis];
                if (A > Z) std::swap(A, Z);
                Lo = std::max(Lo, A);
                Hi = std::min(Hi, Z);
            }
            if (Lo <= Hi) Spans.push_back({Lo, Hi});
        }
        std::sort(Spans.begin(), Spans.end(), [](const FSpan& A, const FSpan& B) { return A.Lo < B.Lo; });
        size_t Merged = 0;
        for (const FSpan& Span : Spans)
        {
            if (Merged > 0 && Span.Lo <= Spans[Merged - 1].Hi) Spans[Merged - 1].Hi = std::max(Spans[Merged - 1].Hi, Span.Hi);
            else Spans[Merged++] = Span;
        }
        Spans.resize(Merged);
        Current = 0;
    }

    // True when the sample at T may meet a blocker. Otherwise OutNext is the first sample of the
    // next span (0 when there is none). Samples must be asked in increasing order.
    bool MayMeet(float T, int32 NumSamples, int32& OutNext)
    {
        while (Current < Spans.size() && Spans[Current].Hi < T) ++Current;
        if (Current == Spans.size())
        {
            OutNext = 0;
            return false;
        }
        if (T >= Spans[Current].Lo) return true;
        OutNext = static_cast<int32>(std::min(std::floor(Spans[Current].Lo * NumSamples), static_cast<double>(NumSamples)));
        return false;
    }

private:
    struct FSpan
    {
        double Lo, Hi;
    };
    std::vector<FSpan> Spans;
    size_t Current = 0;
};
} // namespace

void Blocking::FindBlockersAt(UWorld* World, const FCollisionShape& Shape, const FVector& Location, const FQuat& Rotation, const AActor* IgnoredActor,
                              TArray<UPrimitiveComponent*>& OutBlockers)
{
    if (!World) return;
    const Collision::FPlacedShape Placed(Shape, Location, Rotation);
    const FBox Bounds = Placed.GetBounds();
    std::vector<FBlocker>& Blockers = ScratchBlockers();
    GatherBlockers(World, Bounds, IgnoredActor, Blockers);
    for (const FBlocker& B : Blockers)
    {
        if (Overlaps(Placed, Bounds, B)) OutBlockers.Add(B.Component);
    }
}

bool Blocking::IsBlockedAt(const UPrimitiveComponent* Component, const FVector& Location, const FQuat& Rotation)
{
    FCollisionShape Shape;
    if (!GetActiveShape(Component, Shape)) return false;
    UWorld* World = Component->GetWorld();
    if (!World) return false;
    const Collision::FPlacedShape Placed(Shape, Location, Rotation);
    const FBox Bounds = Placed.GetBounds();
    std::vector<FBlocker>& Blockers = ScratchBlockers();
    GatherBlockers(World, Bounds, Component->GetOwner(), Blockers);
    for (const FBlocker& B : Blockers)
    {
        if (B.Component != Component && Overlaps(Placed, Bounds, B)) return true;
    }
    return false;
}

bool Blocking::Sweep(const UPrimitiveComponent* Component, const FVector& Delta, const FQuat& Rotation, FHitResult& OutHit, bool bContinuesLastSweep)
{
    OutHit = FHitResult();
    FSweepGather& Gathered = LastSweepGather();
    const UPrimitiveComponent* GatheredFor = std::exchange(Gathered.Mover, nullptr);
    FCollisionShape Shape;
    UWorld* World = Component ? Component->GetWorld() : nullptr;
    if (!World || Delta.IsZero() || !GetActiveShape(Component, Shape)) return false;

    const FVector Start = Component->GetComponentLocation();
    // The mover's shape is placed once; each sample moves it without turning it again. A slide
    // turns the same shape as the move before it: that placement is moved, not made again.
    FLastMover& Last = LastMover();
    Collision::FPlacedShape& Mover = Last.Placed;
    const Collision::FPlacedShape* Kept = nullptr;
    if (Last.bMade && Mover.IsPlacementOf(Shape, Mover.Location, Rotation)) Mover.MoveTo(Start);
    else if ((Kept = Component->GetLastPlacedShape()) && Kept->IsPlacementOf(Shape, Kept->Location, Rotation))
    {
        // The component's own placement, kept by its cache, is turned so already.
        Mover = *Kept;
        Mover.MoveTo(Start);
    }
    else Mover = Collision::FPlacedShape(Shape, Start, Rotation);
    Last.bMade = true;
    const FBox StartBounds = Mover.GetBounds();
    const FBox EndBounds{Start + Delta - Mover.BoundsHalf, Start + Delta + Mover.BoundsHalf};
    const FBox Swept{FVector(FMath::Min(StartBounds.Min.X, EndBounds.Min.X), FMath::Min(StartBounds.Min.Y, EndBounds.Min.Y),
                             FMath::Min(StartBounds.Min.Z, EndBounds.Min.Z)),
                     FVector(FMath::Max(StartBounds.Max.X, EndBounds.Max.X), FMath::Max(StartBounds.Max.Y, EndBounds.Max.Y),
                             FMath::Max(StartBounds.Max.Z, EndBounds.Max.Z))};
    std::vector<FBlocker>& Candidates = ScratchBlockers();
    FOverlapSystem& Broad = World->GetOverlapSystem();
    if (bContinuesLastSweep && GatheredFor == Component && Gathered.Serves(Component, Broad, Swept))
    {
        Gathered.Mover = Component;
    }
    else
    {
        // A short move gathers wide enough for the slide that may follow it (which goes no further
        // than the rest of this move).
        const float DeltaSize = Delta.Size();
        const float Margin = DeltaSize <= SmallestHalfSize(Shape) ? DeltaSize + 1.f : 0.f;
        Gathered.Gather(Component, Broad, FBox{Swept.Min - FVector(Margin), Swept.Max + FVector(Margin)});
    }
    Gathered.Select(Swept, Candidates);

    // An upright round mover moving across only (a walker) is tested against upright round
    // blockers by the exact short form of the shape test, made once per blocker up front (moving
    // across leaves the mover's Z, all the form reads of its place, as it was); every other pair
    // by the shape test itself.
    const bool bUprightMover = Delta.Z == 0.f && Collision::IsUprightRound(Mover) && Collision::IsWithinUprightReach(Start + Delta);
    std::vector<FSweepTarget>& Targets = ScratchTargets();
    Targets.clear();
    auto OverlapsAt = [&](const FSweepTarget& Target, const FVector& Location, bool& bMoved) {
        if (Target.Form == FSweepTarget::EForm::Upright) return Target.Pair.Overlaps(Location.X, Location.Y);
        if (!bMoved)
        {
            Mover.MoveTo(Location);
            bMoved = true;
        }
        return Collision::ShapesOverlap(Mover, *Target.Blocker->Placed);
    };
    for (const FBlocker& B : Candidates)
    {
        if (B.Component == Component) continue;
        FSweepTarget& Target = Targets.emplace_back(FSweepTarget{&B, FSweepTarget::EForm::Shape, {}});
        if (bUprightMover && Collision::MakeUprightPair(Mover, *B.Placed, Target.Pair))
        {
            // Moving across, the mover's bounds keep their Z range (its Z plus a zero move is the same
            // value at every step): a blocker whose bounds it misses along Z here is never met (so
            // neither it nor the samples near it need testing), and one it meets along Z here is met
            // along Z at every step.
            if (!StartBounds.IntersectAlongZ(B.Bounds))
            {
                Targets.pop_back();
                continue;
            }
            Target.Form = FSweepTarget::EForm::Upright;
        }
        // Blockers the mover is already inside do not hold it (it could never leave them otherwise).
        bool bMoved = true; // the mover stands at the start
        if (StartBounds.Intersect(B.Bounds) && OverlapsAt(Target, Start, bMoved)) Targets.pop_back();
    }
    if (Targets.empty()) return false;

    auto FirstBlockerAt = [&](float T) -> const FBlocker* {
        const FVector Location = Start + Delta * T;
        const FBox Bounds{Location - Mover.BoundsHalf, Location + Mover.BoundsHalf};
        bool bMoved = false;
        for (const FSweepTarget& Target : Targets)
        {
            const FBox& Other = Target.Blocker->Bounds;
            if (Target.Form == FSweepTarget::EForm::Upright)
            {
                if (Bounds.IntersectAcross(Other) && Target.Pair.Overlaps(Location.X, Location.Y)) return Target.Blocker;
            }
            else if (Bounds.Intersect(Other) && OverlapsAt(Target, Location, bMoved))
            {
                return Target.Blocker;
            }
        }
        return nullptr;
    };
    // Walk the path in samples closer than the mover is thick, then narrow the first hit down.
    // A long move is walked only where some blocker's bounds can meet the mover's: every sample
    // elsewhere is free, so the walk costs what the blockers along the way cost, not the length.
    const float Spacing = FMath::Max(SmallestHalfSize(Shape) * SampleSpacing, 1.f);
    const float SampleRatio = Delta.Size() / Spacing;
    const int32 NumSamples = SampleRatio < static_cast<float>(MaxSamples) ? FMath::Max(1, FMath::CeilToInt(SampleRatio)) : MaxSamples;
    FSampleSpans Spans;
    if (NumSamples > MinSamplesForSpans) Spans.Build(Targets, Start, Delta, Mover.BoundsHalf);
    float FreeT = 0.f;
    for (int32 i = 1; i <= NumSamples; ++i)
    {
        const float T = static_cast<float>(i) / static_cast<float>(NumSamples);
        if (NumSamples > MinSamplesForSpans)
        {
            int32 Next = 0;
            if (!Spans.MayMeet(T, NumSamples, Next))
            {
                if (Next <= 0) return false; // nothing further along can meet the mover
                i = FMath::Max(i, Next - 1);
                continue;
            }
        }
        const FBlocker* Blocker = FirstBlockerAt(T);
        if (!Blocker) continue;
        // The sample before this one was free (or the start).
        FreeT = i > 1 ? static_cast<float>(i - 1) / static_cast<float>(NumSamples) : 0.f;
        float BlockedT = T;
        for (int32 r = 0; r < HitRefinements; ++r)
        {
            const float Mid = (FreeT + BlockedT) * 0.5f;
            if (const FBlocker* AtMid = FirstBlockerAt(Mid))
            {
                BlockedT = Mid;
                Blocker = AtMid;
            }
            else
            {
                FreeT = Mid;
            }
        }
        OutHit.bBlockingHit = true;
        OutHit.Time = FreeT;
        OutHit.Location = Start + Delta * FreeT;
        // The blocker's placed shape is where its component stands: nothing moves during a sweep
        // (and a slide reusing the last gather keeps what that one asked, as it still stands).
        FVector Normal = ContactNormal(*Blocker->Placed, Start + Delta * BlockedT);
        if (Normal.IsZero()) Normal = -Delta.GetSafeNormal();
        OutHit.ImpactNormal = Normal;
        OutHit.Component = Blocker->Component;
        OutHit.Actor = Blocker->Component->GetOwner();
        return true;
    }
    return false;
}

namespace
{
// The blockers round a spawn spot, binned in a small grid of cells of its own. A cell asks the
// broad phase for its blockers the first time a place tried touches it, so a search pays only for
// the cells its places reach, however crowded the rest of the region. Tests give exactly what
// IsBlockedAt gives for each place within the region: a blocker that IsBlockedAt would find for a
// place touches the place's bounds at some point, and the cell of that point holds it.
class FPlacementField
{
public:
    FPlacementField(UWorld* InWorld, const FBox& InRegion, float InCellSize, const UPrimitiveComponent* InSelf)
        : World(InWorld), Self(InSelf), Region(InRegion), CellSize(InCellSize)
    {
        // At most a few dozen cells a side: the region is the reach of the rings, the cells as wide as the shape.
        NumX = static_cast<int32>(std::floor((static_cast<double>(Region.Max.X) - Region.Min.X) / CellSize)) + 1;
        NumY = static_cast<int32>(std::floor((static_cast<double>(Region.Max.Y) - Region.Min.Y) / CellSize)) + 1;
        // A cell is loaded for this field when it bears this field's stamp.
        const size_t NumCells = static_cast<size_t>(NumX * NumY);
        if (CellStamp.size() < NumCells) CellStamp.resize(NumCells, 0);
        if (++CurrentStamp == 0)
        {
            std::fill(CellStamp.begin(), CellStamp.end(), 0u);
            CurrentStamp = 1;
        }
        CellFirst.resize(std::max(CellFirst.size(), NumCells));
        CellEnd.resize(std::max(CellEnd.size(), NumCells));
        Items.clear();
    }

    bool Covers(const FBox& Bounds) const
    {
        return Bounds.Min.X >= Region.Min.X && Bounds.Min.Y >= Region.Min.Y && Bounds.Min.Z >= Region.Min.Z && Bounds.Max.X <= Region.Max.X &&
               Bounds.Max.Y <= Region.Max.Y && Bounds.Max.Z <= Region.Max.Z;
    }

    // Bounds must be covered.
    bool IsBlocked(const Collision::FPlacedShape& Placed, const FBox& Bounds)
    {
        auto Blocks = [&](int32 Item) {
            const FBlocker& B = Items[static_cast<size_t>(Item)];
            if (!B.GridBounds.Intersect(Bounds) || !Overlaps(Placed, Bounds, B)) return false;
            LastBlocker = Item;
            return true;
        };
        // Neighbouring places are mostly held by the same blocker: it is asked first.
        if (LastBlocker != INDEX_NONE && Blocks(LastBlocker)) return true;
        int32 X0, Y0, X1, Y1;
        CellsOf(Bounds, X0, Y0, X1, Y1);
        for (int32 Y = Y0; Y <= Y1; ++Y)
        {
            for (int32 X = X0; X <= X1; ++X)
            {
                const size_t Cell = static_cast<size_t>(Y * NumX + X);
                if (CellStamp[Cell] != CurrentStamp) Load(X, Y);
                for (int32 i = CellFirst[Cell]; i < CellEnd[Cell]; ++i)
                {
                    if (Blocks(i)) return true;
                }
            }
        }
        return false;
    }

    // The blocker that held the last blocked place (valid until the next test), or null.
    const FBlocker* GetLastBlocker() const { return LastBlocker == INDEX_NONE ? nullptr : &Items[static_cast<size_t>(LastBlocker)]; }

private:
    // The cells Bounds touches, clamped to the field (what lies beyond is outside the region).
    void CellsOf(const FBox& Bounds, int32& X0, int32& Y0, int32& X1, int32& Y1) const
    {
        X0 = CellIndex(Bounds.Min.X, Region.Min.X, NumX);
        X1 = CellIndex(Bounds.Max.X, Region.Min.X, NumX);
        Y0 = CellIndex(Bounds.Min.Y, Region.Min.Y, NumY);
        Y1 = CellIndex(Bounds.Max.Y, Region.Min.Y, NumY);
    }
    int32 CellIndex(float V, float Min, int32 Num) const
    {
        const double C = std::floor((static_cast<double>(V) - Min) / CellSize);
        return C < 0.0 ? 0 : (C >= Num ? Num - 1 : static_cast<int32>(C));
    }

    // Gathers the blockers of one cell: those whose grid bounds touch the cell, widened by a margin
    // far beyond any rounding of CellIndex, and on the field's edge out to the region's edge. Z
    // spans the region. A blocker may stand in several cells; a place then may test it twice.
    void Load(int32 X, int32 Y)
    {
        static std::vector<FBlocker> Gathered;
        auto Edge = [&](int32 Index, float Min) { return static_cast<double>(Min) + CellSize * Index; };
        // Outwards by a hundredth of a cell, one unit and a few float steps of the coordinate.
        auto Widen = [&](double V, double Direction) {
            return static_cast<float>(V + Direction * (CellSize * 0.01 + 1.0 + std::abs(V) * 1e-6));
        };
        const double MinX = X == 0 ? Region.Min.X : Edge(X, Region.Min.X), MaxX = X == NumX - 1 ? Region.Max.X : Edge(X + 1, Region.Min.X);
        const double MinY = Y == 0 ? Region.Min.Y : Edge(Y, Region.Min.Y), MaxY = Y == NumY - 1 ? Region.Max.Y : Edge(Y + 1, Region.Min.Y);
        const FBox CellBox{FVector(Widen(MinX, -1.0), Widen(MinY, -1.0), Region.Min.Z), FVector(Widen(MaxX, 1.0), Widen(MaxY, 1.0), Region.Max.Z)};
        GatherBlockers(World, CellBox, Self->GetOwner(), Gathered);
        const size_t Cell = static_cast<size_t>(Y * NumX + X);
        CellStamp[Cell] = CurrentStamp;
        CellFirst[Cell] = static_cast<int32>(Items.size());
        for (const FBlocker& B : Gathered)
        {
            if (B.Component != Self) Items.push_back(B);
        }
        CellEnd[Cell] = static_cast<int32>(Items.size());
    }

    UWorld* World;
    const UPrimitiveComponent* Self;
    FBox Region;
    double CellSize;
    int32 NumX = 1, NumY = 1;
    // One field at a time exists (placement runs no game code), so its storage is shared and a
    // search allocates nothing once it has grown.
    static inline std::vector<uint32> CellStamp;
    static inline uint32 CurrentStamp = 0;
    static inline std::vector<int32> CellFirst;
    static inline std::vector<int32> CellEnd;
    static inline std::vector<FBlocker> Items;
    int32 LastBlocker = INDEX_NONE;
};

// What the last search of spawn places learnt, so that the next search from the same spot with
// the same shape (a wave leaving one spawner) need not try again every place the last one found
// blocked. Every place before Ring/Index was blocked by one of the witnesses; while each witness
// still blocks and stands exactly where and as it stood, those places are still blocked (a
// search never counts on a place being free), so the next search may go on from there.
struct FPlacementMemo
{
    struct FWitness
    {
        FWeakObjectPtr Component;
        Collision::FPlacedShape Placed;
        FBox GridBounds;
    };

    uint64 SystemId = 0;
    Collision::FPlacedShape Start;
    int32 Ring = 0;
    int32 Index = 0;
    // Each witness once, in the order they were met.
    std::vector<FWitness> Witnesses;

    static bool SameBox(const FBox& A, const FBox& B) { return std::memcmp(&A, &B, sizeof(FBox)) == 0; }

    // True when the memo speaks of a search from Placed's spot and shape in this world and every
    // witness still holds; Root is the new actor's root.
    bool Holds(const FOverlapSystem& System, const Collision::FPlacedShape& Placed, const UPrimitiveComponent* Root) const
    {
        if (Ring == 0 || SystemId != System.GetInstanceId() || !Start.IsPlacementOf(Placed.Shape, Placed.Location, Placed.Rotation)) return false;
        const AActor* RootOwner = Root->GetOwner();
        const FObjectTable& Table = FObjectTable::Get();
        for (const FWitness& W : Witnesses)
        {
            // What W.Component.Get() gives, with the table looked up once for all.
            UObject* Object = Table.GetObject(W.Component.ObjectIndex, W.Component.ObjectSerialNumber);
            auto* C = Object && !Object->IsPendingKill() ? static_cast<UPrimitiveComponent*>(Object) : nullptr;
            if (!C || C == Root || C->GetOwner() == RootOwner || !C->IsBlocking()) return false;
            // The same shape placed bit for bit where it stood places the same blocker (a placed
            // shape is made from these values alone), and the grid still finds it where it did.
            FCollisionShape Shape;
            C->GetCollisionShape(Shape);
            const FBox* Grid = System.GetTrackedBounds(C);
            if (!Grid || !SameBox(*Grid, W.GridBounds) || !W.Placed.IsPlacementOf(Shape, C->GetComponentLocation(), C->GetComponentQuat()))
            {
                return false;
            }
        }
        return true;
    }

    void Clear()
    {
        Witnesses.clear();
        Known.clear();
    }
    void AddWitness(const FBlocker& B)
    {
        const FWeakObjectPtr Component(B.Component);
        if (!Witnesses.empty() && Witnesses.back().Component == Component) return;
        const uint64 Key = (static_cast<uint64>(static_cast<uint32>(Component.ObjectIndex)) << 32) | static_cast<uint32>(Component.ObjectSerialNumber);
        const auto At = std::lower_bound(Known.begin(), Known.end(), Key);
        if (At != Known.end() && *At == Key) return;
        Known.insert(At, Key);
        Witnesses.push_back(FWitness{Component, *B.Placed, B.GridBounds});
    }

private:
    // The witnesses' objects (index and serial number), sorted: whether a blocker is one already.
    std::vector<uint64> Known;
};

FPlacementMemo& LastPlacement()
{
    static FPlacementMemo Memo;
    return Memo;
}

// The directions of the places of one ring of the spawn search (ring Ring has 8 * Ring places),
// worked out once.
const std::vector<FVector>& RingDirections(int32 Ring)
{
    static std::vector<std::vector<FVector>> Rings;
    if (Rings.empty())
    {
        Rings.resize(static_cast<size_t>(MaxPlacementRings) + 1);
        for (int32 R = 1; R <= MaxPlacementRings; ++R)
        {
            const int32 NumPlaces = 8 * R;
            for (int32 i = 0; i < NumPlaces; ++i)
            {
                const float Angle = 2.f * PI * static_cast<float>(i) / static_cast<float>(NumPlaces);
                Rings[static_cast<size_t>(R)].push_back(FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.f));
            }
        }
    }
    return Rings[static_cast<size_t>(Ring)];
}
} // namespace

bool Blocking::PlaceSpawnedActor(AActor* Actor, bool bAdjust)
{
    auto* Root = Actor ? Cast<UPrimitiveComponent>(Actor->GetRootComponent()) : nullptr;
    FCollisionShape Shape;
    if (!Root || !GetActiveShape(Root, Shape)) return true;
    UWorld* World = Root->GetWorld();
    if (!World) return true;
    const FVector Start = Root->GetComponentLocation();
    const FQuat Rotation = Root->GetComponentQuat();
    Collision::FPlacedShape Placed(Shape, Start, Rotation);
    FPlacementMemo& Memo = LastPlacement();
    // Where an earlier search from this spot left off still holds: the spot is blocked, and so is
    // every place before the one it reached.
    const bool bResume = bAdjust && !Root->GetAttachParent() && Memo.Holds(World->GetOverlapSystem(), Placed, Root);
    if (!bResume)
    {
        if (!IsBlockedAt(Root, Start, Rotation)) return true;
        if (!bAdjust || Root->GetAttachParent()) return false;
    }

    // Rings of candidate places on the ground plane around the asked-for spot, nearest first, each
    // ring starting along +X and going round counter-clockwise: the first clear one wins. The field
    // reaches the outermost place of the last ring, with a margin for rounding; it gathers blockers
    // only where places are tried.
    const float RingSpacing = FMath::Max(SmallestHalfSize(Shape), 1.f);
    const float Reach = RingSpacing * static_cast<float>(MaxPlacementRings) * 1.01f + 1.f;
    const FVector Margin = Placed.BoundsHalf + FVector(Reach, Reach, 1.f);
    const float FieldCell = FMath::Max(2.f * FMath::Max(Placed.BoundsHalf.X, Placed.BoundsHalf.Y), 1.f);
    FPlacementField Field(World, FBox{Start - Margin, Start + Margin}, FieldCell, Root);

    // What this search learns is kept for the next one from the same spot.
    int32 FirstRing = 1, FirstIndex = 0;
    bool bMemoUsable = true;
    if (bResume)
    {
        FirstRing = Memo.Ring;
        FirstIndex = Memo.Index;
    }
    else
    {
        Memo.Clear();
        // The blocker of the spot itself is a witness too.
        if (Field.Covers(Placed.GetBounds()) && Field.IsBlocked(Placed, Placed.GetBounds())) Memo.AddWitness(*Field.GetLastBlocker());
        else bMemoUsable = false;
    }
    Memo.SystemId = World->GetOverlapSystem().GetInstanceId();
    Memo.Start = Placed;
    Memo.Ring = 0;

    auto Remember = [&](int32 Ring, int32 Index) {
        if (!bMemoUsable) return;
        Memo.Ring = Ring;
        Memo.Index = Index;
    };
    for (int32 Ring = FirstRing; Ring <= MaxPlacementRings; ++Ring)
    {
        const std::vector<FVector>& Directions = RingDirections(Ring);
        for (int32 i = Ring == FirstRing ? FirstIndex : 0; i < static_cast<int32>(Directions.size()); ++i)
        {
            const FVector Candidate = Start + Directions[static_cast<size_t>(i)] * (RingSpacing * static_cast<float>(Ring));
            Placed.MoveTo(Candidate);
            const FBox Bounds = Placed.GetBounds();
            if (Field.Covers(Bounds))
            {
                if (Field.IsBlocked(Placed, Bounds))
                {
                    Memo.AddWitness(*Field.GetLastBlocker());
                    continue;
                }
            }
            else if (IsBlockedAt(Root, Candidate, Rotation))
            {
                // Outside the gathered region (rounding at its edge): asked of the broad phase, without a witness.
                bMemoUsable = false;
                continue;
            }
            // The actor is not initialised yet: move it without raising overlap events, which
            // begin once it is (UWorld::FinishSpawningActor).
            Root->RelativeLocation = Candidate;
            Root->UpdateComponentToWorld();
            Remember(Ring, i);
            return true;
        }
    }
    Remember(MaxPlacementRings + 1, 0);
    return false;
}
