#pragma once
// UPrimitiveComponent: a scene component with a collision shape. With query collision and
// overlap events on, it overlaps the primitives of other actors; with physics collision it
// blocks moving characters. Overlap state is always current: moving, resizing, switching
// collision or registering updates it at once and raises the owners' overlap events then.

#include "Platform/Framework/Collision/Collision.h"
#include "Platform/Framework/Components/SceneComponent.h"

#include <cstring>

DECLARE_REFLECTED_ENUM(ECollisionEnabled::Type)

class UPrimitiveComponent : public USceneComponent
{
    DECLARE_CLASS(UPrimitiveComponent, USceneComponent)

public:
    UPrimitiveComponent();

    // --- collision ---
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents);
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    // True when this component currently takes part in overlaps (registered, query collision,
    // overlap events on, its actor's collision on, not destroyed).
    bool IsOverlapEnabled() const;
    // True when it blocks moving characters (registered, physics collision, actor collision on).
    bool IsBlocking() const;
    // IsOverlapEnabled() and IsBlocking() at once, asking for the shape at most once.
    void GetCollisionRoles(bool& bOutOverlaps, bool& bOutBlocking) const;

    // The shape in world units (scaled), or none (false) for a primitive without a shape.
    virtual bool GetCollisionShape(FCollisionShape& OutShape) const { return false; }
    FBox GetBounds() const;
    // The shape placed where the component stands now, for many tests (false without a shape).
    // Kept between calls and remade only when the shape or the placement changed.
    bool GetPlacedShape(const Collision::FPlacedShape*& OutPlaced) const
    {
        // A shape made from its sizes and the world scale alone is unchanged while those and the
        // world transform are, bit for bit: then the kept one stands, without asking for the shape.
        if (bPlacedShapeMade && HasSizesKept() && std::memcmp(&ComponentToWorld, &PlacedFrom, sizeof(FTransform)) == 0) [[likely]]
        {
            OutPlaced = &PlacedShape;
            return true;
        }
        return RefreshPlacedShape(OutPlaced);
    }
    // GetCollisionShape(OutShape), taken from the kept placed shape while the sizes and the world
    // scale it was made from are unchanged, bit for bit.
    bool GetCollisionShapeKept(FCollisionShape& OutShape) const
    {
        if (bPlacedShapeMade && HasSizesKept() && std::memcmp(&ComponentToWorld.Scale3D, &PlacedFrom.Scale3D, sizeof(FVector)) == 0) [[likely]]
        {
            OutShape = PlacedShape.Shape;
            return true;
        }
        return GetCollisionShape(OutShape);
    }
    // The placed shape as it was last made (wherever the component stood then), or null: made
    // from its shape, location and rotation alone, it stands for any placement of those.
    const Collision::FPlacedShape* GetLastPlacedShape() const { return bPlacedShapeMade ? &PlacedShape : nullptr; }
    // IsBlocking() and, when it is, the placed shape, asking for the shape once.
    bool GetBlockingPlacedShape(const Collision::FPlacedShape*& OutPlaced) const;

    // --- overlaps (current state) ---
    // The actors whose primitives overlap this one, each once, optionally only those of a class.
    void GetOverlappingActors(TArray<AActor*>& OutActors, TSubclassOf<AActor> ClassFilter = nullptr) const;
    void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutComponents) const;
    bool IsOverlappingActor(const AActor* Other) const;
    bool IsOverlappingComponent(const UPrimitiveComponent* Other) const;
    // Recomputes this component's overlaps now (after a change the layer cannot see).
    void UpdateOverlaps()
    {
        // Numbered once, not kept, no pair to end and no collision role in its settings (no query
        // with overlap events, no physics): nothing to update, whatever its shape or actor. Most
        // primitives that move with an actor are such; this decides it without a call.
        if (OverlapSerial != 0 && OverlapEntry < 0 && !HasQueryOrPhysicsRole() && OverlappingComponents.IsEmpty()) return;
        UpdateOverlapsNow();
    }

    // --- gravity, rendering ---
    void SetEnableGravity(bool bGravityEnabled) { bEnableGravity = bGravityEnabled; }
    bool IsGravityEnabled() const { return bEnableGravity; }
    void SetRenderCustomDepth(bool bValue) { bRenderCustomDepth = bValue; }
    void SetCustomDepthStencilValue(int32 Value) { CustomDepthStencilValue = Value; }

    void OnRegister() override;
    void OnUnregister() override;
    void DestroyComponent(bool bPromoteChildren = false) override;

    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    bool bGenerateOverlapEvents = true;
    bool bEnableGravity = true;
    bool bRenderCustomDepth = false;
    int32 CustomDepthStencilValue = 0;

    // Maintained by the world's overlap system: the primitives overlapping this one, in the order
    // their overlap began.
    TArray<UPrimitiveComponent*> OverlappingComponents;
    // Registration order in the world, for deterministic event order (0 when not registered).
    int32 OverlapSerial = 0;
    // The world's overlap system's own bookkeeping: where it keeps this primitive (-1: not
    // tracked) and a stamp for telling pairs apart.
    int32 OverlapEntry = -1;
    uint32 OverlapPairMark = 0;

protected:
    // For a primitive whose GetCollisionShape always gives a shape made from nothing but Count
    // floats of its own, side by side from Offset (bytes from the start of the object), and its
    // world scale: the placed-shape cache then tells an unchanged shape by those alone.
    void SetShapeSizes(size_t Offset, int32 Count)
    {
        ShapeSizeOffset = static_cast<uint16>(Offset);
        ShapeSizeCount = static_cast<uint8>(Count);
    }

private:
    const float* ShapeSizes() const { return reinterpret_cast<const float*>(reinterpret_cast<const char*>(this) + ShapeSizeOffset); }
    // True when the component has sizes (see SetShapeSizes) and they are bit for bit those
    // PlacedShape was made from.
    bool HasSizesKept() const
    {
        const float* Sizes = ShapeSizes();
        switch (ShapeSizeCount)
        {
        case 1: return std::memcmp(Sizes, PlacedSizes, sizeof(float)) == 0;
        case 2: return std::memcmp(Sizes, PlacedSizes, 2 * sizeof(float)) == 0;
        case 3: return std::memcmp(Sizes, PlacedSizes, 3 * sizeof(float)) == 0;
        default: return false;
        }
    }
    bool RefreshPlacedShape(const Collision::FPlacedShape*& OutPlaced) const;
    // The settings alone allow a collision role: query with overlap events, or physics.
    bool HasQueryOrPhysicsRole() const
    {
        return (bGenerateOverlapEvents && ECollisionEnabled::HasQuery(CollisionEnabled)) || ECollisionEnabled::HasPhysics(CollisionEnabled);
    }
    // The whole update, for what the test in UpdateOverlaps() does not rule out.
    void UpdateOverlapsNow();

    mutable Collision::FPlacedShape PlacedShape;
    mutable bool bPlacedShapeMade = false;
    // What PlacedShape was made from: the world transform and the sizes (see SetShapeSizes).
    mutable FTransform PlacedFrom;
    mutable float PlacedSizes[3] = {};
    uint16 ShapeSizeOffset = 0;
    uint8 ShapeSizeCount = 0; // at most 3; 0: the shape is asked for every time

public:
protected:
    void OnUpdateTransform() override;
    void UpdateOverlapsAfterMove() override { UpdateOverlaps(); }
    // IsBlocking() but for having a shape.
    bool CanBlock() const;
    // Shape dimensions changed: update overlaps if asked.
    void OnShapeChanged(bool bUpdateOverlaps);
};
