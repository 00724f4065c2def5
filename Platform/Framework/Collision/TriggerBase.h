#pragma once
// Trigger volumes: actors whose only component is a collision shape that overlaps (query only,
// never blocks) and raises overlap events. Levels place them to notice actors entering a region.
//
// A level sets their size through the shape component "CollisionComp", e.g.
//   "components": {"CollisionComp": {"SphereRadius": 200}}
// Defaults: a sphere of radius 40, a box of half-extent 40 on each axis, a capsule of radius 40
// and half height 80 (units, before scale).

#include "Platform/Framework/Game/Actor.h"

class UShapeComponent;

// The common base; not placeable itself.
class ATriggerBase : public AActor
{
    DECLARE_CLASS(ATriggerBase, AActor)

public:
    ATriggerBase() = default;
    UShapeComponent* GetCollisionComponent() const { return CollisionComponent; }

protected:
    // Makes the shape named "CollisionComp", overlapping and not blocking, as the root.
    template <typename ShapeType>
    ShapeType* CreateCollisionComponent();

    UShapeComponent* CollisionComponent = nullptr;
};

class ATriggerBox : public ATriggerBase
{
    DECLARE_CLASS(ATriggerBox, ATriggerBase)

public:
    ATriggerBox();
};

class ATriggerSphere : public ATriggerBase
{
    DECLARE_CLASS(ATriggerSphere, ATriggerBase)

public:
    ATriggerSphere();
};

class ATriggerCapsule : public ATriggerBase
{
    DECLARE_CLASS(ATriggerCapsule, ATriggerBase)

public:
    ATriggerCapsule();
};
