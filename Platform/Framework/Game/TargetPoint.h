#pragma once
// Markers placed in levels: ATargetPoint (a place and a facing) and APlayerStart (where the
// default pawn is spawned).

#include "Platform/Framework/Game/Actor.h"

class ATargetPoint : public AActor
{
    DECLARE_CLASS(ATargetPoint, AActor)

public:
    ATargetPoint();
    explicit ATargetPoint(const FObjectInitializer& ObjectInitializer) : ATargetPoint() {}
};

class APlayerStart : public AActor
{
    DECLARE_CLASS(APlayerStart, AActor)

public:
    APlayerStart();
};
