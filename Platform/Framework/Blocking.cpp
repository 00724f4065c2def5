#include "Platform/Framework/Blocking.h"

#include "Platform/Framework/Actor.h"
#include "Platform/Framework/Collision.h"
#include "Platform/Framework/PrimitiveComponent.h"
#include "Platform/Framework/World.h"

#include <algorithm>
#include <cmath>
#include <memory>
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
    return Component->GetCollisionShape(OutShape);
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
        if ((IgnoredActor && C->GetOwner() == IgnoredActor) || !C->IsBlocking()) continue;
        const Collision::FPlacedShape* Placed = nullptr;
        // A primitive without a shape is tested as a point.
        const bool bHasShape = C->GetPlacedShape(Placed);
        OutBlockers.push_back(FBlocker{C, Placed, bHasShape ? Placed->GetBounds() : FBox{Placed->Location, Placed->Location}, *Broad.GetTrackedBounds(C)});
    }
    std::sort(OutBlockers.begin(), OutBlockers.end(), [](const FBlocker& A, const FBlocker& B) { return A.Component->OverlapSerial < B.Component->OverlapSerial; });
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

// The unit direction that leads from Blocker's surface to Point (out of the blocker), or zero when
// it cannot be told (Point at the blocker's centre).
FVector ContactNormal(const UPrimitiveComponent* Blocker, const FVector& Point)
{
    FCollisionShape Shape;
    Blocker->GetCollisionShape(Shape);
    const FVector Centre = Blocker->GetComponentLocation();
    const FQuat Rotation = Blocker->GetComponentQuat();
    FVector Normal;
    switch (Shape.Kind)
    {
    case FCollisionShape::EKind::Box:
    {
        const FVector Local = Rotation.UnrotateVector(Point - Centre);
        const FVector& E = Shape.BoxHalfExtent;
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
    case FCollisionShape::EKind::Capsule:
    {
        const FVector Up = Rotation.GetUpVector() * FMath::Max(Shape.HalfHeight - Shape.Radius, 0.f);
        const FVector A = Centre - Up, B = Centre + Up;
        const FVector AB = B - A;
        const float T = AB.SizeSquared() > SMALL_NUMBER ? FMath::Clamp(((Point - A) | AB) / AB.SizeSquared(), 0.f, 1.f) : 0.f;
        Normal = Point - (A + AB * T);
        break;
    }
    case FCollisionShape::EKind::Sphere: Normal = Point - Centre; break;
    }
    return Normal.GetSafeNormal();
}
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

bool Blocking::Sweep(const UPrimitiveComponent* Component, const FVector& Delta, const FQuat& Rotation, FHitResult& OutHit)
{
    OutHit = FHitResult();
    FCollisionShape Shape;
    UWorld* World = Component ? Component->GetWorld() : nullptr;
    if (!World || Delta.IsZero() || !GetActiveShape(Component, Shape)) return false;

    const FVector Start = Component->GetComponentLocation();
    // The mover's shape is placed once; each sample moves it without turning it again.
    Collision::FPlacedShape Mover(Shape, Start, Rotation);
    const FBox StartBounds = Mover.GetBounds();
    const FBox EndBounds{Start + Delta - Mover.BoundsHalf, Start + Delta + Mover.BoundsHalf};
    const FBox Swept{FVector(FMath::Min(StartBounds.Min.X, EndBounds.Min.X), FMath::Min(StartBounds.Min.Y, EndBounds.Min.Y),
                             FMath::Min(StartBounds.Min.Z, EndBounds.Min.Z)),
                     FVector(FMath::Max(StartBounds.Max.X, EndBounds.Max.X), FMath::Max(StartBounds.Max.Y, EndBounds.Max.Y),
                             FMath::Max(StartBounds.Max.Z, EndBounds.Max.Z))};
    std::vector<FBlocker>& Candidates = ScratchBlockers();
    GatherBlockers(World, Swept, Component->GetOwner(), Candidates);
    // Blockers the mover is already inside do not hold it (it could never leave them otherwise).
    Candidates.erase(std::remove_if(Candidates.begin(), Candidates.end(),
                                    [&](const FBlocker& B) { return B.Component == Component || Overlaps(Mover, StartBounds, B); }),
                     Candidates.end());
    if (Candidates.empty()) return false;

    auto FirstBlockerAt = [&](float T) -> UPrimitiveComponent* {
        Mover.MoveTo(Start + Delta * T);
        const FBox Bounds = Mover.GetBounds();
        for (const FBlocker& B : Candidates)
        {
            if (Overlaps(Mover, Bounds, B)) return B.Component;
        }
        return nullptr;
    };
    // Walk the path in samples closer than the mover is thick, then narrow the first hit down.
    const float Spacing = FMath::Max(SmallestHalfSize(Shape) * SampleSpacing, 1.f);
    const int32 NumSamples = FMath::Max(1, FMath::CeilToInt(Delta.Size() / Spacing));
    float FreeT = 0.f;
    for (int32 i = 1; i <= NumSamples; ++i)
    {
        const float T = static_cast<float>(i) / static_cast<float>(NumSamples);
        UPrimitiveComponent* Blocker = FirstBlockerAt(T);
        if (!Blocker)
        {
            FreeT = T;
            continue;
        }
        float BlockedT = T;
        for (int32 r = 0; r < HitRefinements; ++r)
        {
            const float Mid = (FreeT + BlockedT) * 0.5f;
            if (UPrimitiveComponent* AtMid = FirstBlockerAt(Mid))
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
        FVector Normal = ContactNormal(Blocker, Start + Delta * BlockedT);
        if (Normal.IsZero()) Normal = -Delta.GetSafeNormal();
        OutHit.ImpactNormal = Normal;
        OutHit.Component = Blocker;
        OutHit.Actor = Blocker->GetOwner();
        return true;
    }
    return false;
}

namespace
{
// The blockers round a spawn spot, gathered once for a whole placement search and sorted along X,
// so that each place tried looks only at the blockers beside it. Tests give exactly what
// IsBlockedAt gives for each place within Region.
class FPlacementField
{
public:
    FPlacementField(UWorld* World, const FBox& InRegion, const UPrimitiveComponent* Self) : Region(InRegion)
    {
        std::vector<FBlocker> Gathered;
        GatherBlockers(World, Region, Self->GetOwner(), Gathered);
        for (const FBlocker& B : Gathered)
        {
            if (B.Component == Self) continue;
            // Wide blockers would spoil the search along X: they are always looked at.
            if (B.Bounds.Max.X - B.Bounds.Min.X > WideBlocker) Wide.push_back(B);
            else Narrow.push_back(B);
        }
        std::sort(Narrow.begin(), Narrow.end(), [](const FBlocker& A, const FBlocker& B) { return A.Bounds.Min.X < B.Bounds.Min.X; });
    }

    bool Covers(const FBox& Bounds) const
    {
        return Bounds.Min.X >= Region.Min.X && Bounds.Min.Y >= Region.Min.Y && Bounds.Min.Z >= Region.Min.Z && Bounds.Max.X <= Region.Max.X &&
               Bounds.Max.Y <= Region.Max.Y && Bounds.Max.Z <= Region.Max.Z;
    }

    bool IsBlocked(const Collision::FPlacedShape& Placed, const FBox& Bounds) const
    {
        for (const FBlocker& B : Wide)
        {
            if (B.GridBounds.Intersect(Bounds) && Overlaps(Placed, Bounds, B)) return true;
        }
        // Narrow blockers that can reach Bounds start at most WideBlocker before it along X.
        auto It = std::lower_bound(Narrow.begin(), Narrow.end(), Bounds.Min.X - WideBlocker,
                                   [](const FBlocker& B, float X) { return B.Bounds.Min.X < X; });
        for (; It != Narrow.end() && It->Bounds.Min.X <= Bounds.Max.X; ++It)
        {
            if (It->GridBounds.Intersect(Bounds) && Overlaps(Placed, Bounds, *It)) return true;
        }
        return false;
    }

private:
    // Units along X.
    static constexpr float WideBlocker = 512.f;
    FBox Region;
    std::vector<FBlocker> Narrow;
    std::vector<FBlocker> Wide;
};
} // namespace

bool Blocking::PlaceSpawnedActor(AActor* Actor, bool bAdjust)
{
    auto* Root = Actor ? Cast<UPrimitiveComponent>(Actor->GetRootComponent()) : nullptr;
    FCollisionShape Shape;
    if (!Root || !GetActiveShape(Root, Shape)) return true;
    const FVector Start = Root->GetComponentLocation();
    const FQuat Rotation = Root->GetComponentQuat();
    if (!IsBlockedAt(Root, Start, Rotation)) return true;
    if (!bAdjust || Root->GetAttachParent()) return false;
    UWorld* World = Root->GetWorld();
    if (!World) return false;

    // Rings of candidate places on the ground plane around the asked-for spot, nearest first, each
    // ring starting along +X and going round counter-clockwise: the first clear one wins. The
    // blockers are gathered for the rings out to ReachedRing, and again further out when needed.
    const float RingSpacing = FMath::Max(SmallestHalfSize(Shape), 1.f);
    Collision::FPlacedShape Placed(Shape, Start, Rotation);
    std::unique_ptr<FPlacementField> Field;
    int32 ReachedRing = 0;
    for (int32 Ring = 1; Ring <= MaxPlacementRings; ++Ring)
    {
        if (Ring > ReachedRing)
        {
            ReachedRing = FMath::Min(MaxPlacementRings, FMath::Max(4, 2 * Ring));
            // Out to the outermost place of those rings, with a margin for rounding.
            const float Reach = RingSpacing * static_cast<float>(ReachedRing) * 1.01f + 1.f;
            const FVector Margin = Placed.BoundsHalf + FVector(Reach, Reach, 1.f);
            Field = std::make_unique<FPlacementField>(World, FBox{Start - Margin, Start + Margin}, Root);
        }
        const int32 NumPlaces = 8 * Ring;
        for (int32 i = 0; i < NumPlaces; ++i)
        {
            const float Angle = 2.f * PI * static_cast<float>(i) / static_cast<float>(NumPlaces);
            const FVector Candidate = Start + FVector(FMath::Cos(Angle), FMath::Sin(Angle), 0.f) * (RingSpacing * static_cast<float>(Ring));
            Placed.MoveTo(Candidate);
            const FBox Bounds = Placed.GetBounds();
            // Outside the gathered region (rounding at its edge): ask the broad phase itself.
            const bool bBlocked = Field->Covers(Bounds) ? Field->IsBlocked(Placed, Bounds) : IsBlockedAt(Root, Candidate, Rotation);
            if (bBlocked) continue;
            // The actor is not initialised yet: move it without raising overlap events, which
            // begin once it is (UWorld::FinishSpawningActor).
            Root->RelativeLocation = Candidate;
            Root->UpdateComponentToWorld();
            return true;
        }
    }
    return false;
}
