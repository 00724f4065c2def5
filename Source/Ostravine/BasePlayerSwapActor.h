#pragma once
// ABasePlayerSwapActor: a reserve-swap point. While the leader's capsule overlaps its sphere,
// the party pawn's interact input offers the scripts an exchange with the reserve member. The
// sphere is scaled ten times in the world, so the range is ten times its radius.

#include "Platform/Framework/Game/Actor.h"

class USphereComponent;

class ABasePlayerSwapActor : public AActor
{
    DECLARE_CLASS(ABasePlayerSwapActor, AActor)

public:
    explicit ABasePlayerSwapActor(const FObjectInitializer& ObjectInitializer);

    // The "OverlapSphere" root component.
    USphereComponent* OverlapSphere = nullptr;
};
