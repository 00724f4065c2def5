#pragma once
// ABaseMusicManager: switches a level's music. The music itself (assets, fades, volumes) is the
// project's script, which implements SwapMusic; no native code raises it. The actor ticks, with
// nothing native to do. A level sets nothing of its own on it.

#include "Platform/Framework/Game/Actor.h"

class ABaseMusicManager : public AActor
{
    DECLARE_CLASS(ABaseMusicManager, AActor)

public:
    ABaseMusicManager();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Script-only: toBattle true switches to the battle music, false back from it.
    void SwapMusic(bool toBattle);
};
