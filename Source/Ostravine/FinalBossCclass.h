#pragma once
// AFinalBossCclass: an actor of the final boss's level script. It never ticks (ticking is
// switched off in the constructor); everything else is the project's script subclass.

#include "Platform/Framework/Game/Actor.h"

class AFinalBossCclass : public AActor
{
    DECLARE_CLASS(AFinalBossCclass, AActor)

public:
    AFinalBossCclass();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
};
