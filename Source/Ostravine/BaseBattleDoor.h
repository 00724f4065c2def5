#pragma once
// ABaseBattleDoor: a barrier in a gap of an arena, listed in the arena's doors. It starts
// lowered (no effect, no collision); the arena raises it (the effect plays and the box blocks)
// and, when its battle ends, removes it: the box stops blocking at once, the effect fades, and
// once the effect has finished the door destroys itself.
//
// Values a level or script subclass sets: box (the "Box" component: its extent and collision
// profile; collision is switched off until the door is raised) and particle (the "Particle"
// root component: its template; it does not auto-activate). A door whose particle reference is
// null destroys itself on its next frame.

#include "Platform/Framework/Game/Actor.h"

class UBoxComponent;
class UParticleSystemComponent;

class ABaseBattleDoor : public AActor
{
    DECLARE_CLASS(ABaseBattleDoor, AActor)

public:
    explicit ABaseBattleDoor(const FObjectInitializer& ObjectInitializer);

    void BeginPlay() override;
    // Destroys the door once its particle reference reads null (the effect finished and
    // destroyed itself after DeactivateDoor, or a script cleared it).
    void Tick(float DeltaSeconds) override;

    // Raises the door: plays the effect (a running effect is not restarted) and the box blocks.
    void ActivateDoor();
    // Removes the door: the box stops blocking at once; the effect fades out and then destroys
    // itself, which ends the door. Raising it again afterwards still ends it when that effect
    // finishes.
    void DeactivateDoor();

    UBoxComponent* box = nullptr;
    UParticleSystemComponent* particle = nullptr;
};
