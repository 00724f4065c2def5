#pragma once
// ABasePortal: where the party leaves for another level. Every actor that begins to overlap its
// trigger box (party members, enemies, projectiles alike) raises the script-only event
// LoadNewLevel with that actor; the project's script opens the level, plays the sound and does
// any filtering. The portal does not tick and has no native logic beyond its constructor.
//
// Values a level sets: levelToLoad (the level the script opens; None by default; a level file
// naming a level that has no file under Content/Levels is refused on reading), triggerSound
// (for the script; nothing native plays it), and the components "TriggerBox" (the root: a box of
// half-extent 100 units on each axis) and "PortalEffect" (the effect, snapped to the box).

#include "Platform/Framework/Game/Actor.h"

class UBoxComponent;
class UParticleSystemComponent;
class USoundBase;

class ABasePortal : public AActor
{
    DECLARE_CLASS(ABasePortal, AActor)

public:
    // Makes the box and the effect and binds LoadNewLevel to the actor's begin-overlap event.
    explicit ABasePortal(const FObjectInitializer& ObjectInitializer);

    FName levelToLoad;
    UParticleSystemComponent* portalEffect = nullptr;
    UBoxComponent* triggerBox = nullptr;
    USoundBase* triggerSound = nullptr;

protected:
    // Script-only: OtherActor began to overlap the portal.
    void LoadNewLevel(AActor* OtherActor);
};
