#pragma once
// ABaseEnemy: a creature that fights the party. Spawners make them; arenas count them.
//
// Designer-set values: BlackboardTarget ("Target"). outOfBounds and spawnIndex are for scripts.

#include "Source/Ostravine/BaseCreature.h"

class ABaseEnemy : public ABaseCreature
{
    DECLARE_CLASS(ABaseEnemy, ABaseCreature)

public:
    explicit ABaseEnemy(const FObjectInitializer& ObjectInitializer);

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Applies the creature's damage rule but answers the amount asked for, whatever was applied.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    void KO_Implementation() override;

    // Aims every skill at the new target (null clears them).
    void SetNewTarget(ABaseCreature* _newTarg);
    virtual void SetNewTarget_Implementation(ABaseCreature* _newTarg);
    // For scripts; the native body does nothing.
    void Die();
    virtual void Die_Implementation() {}

    bool outOfBounds = false;
    int32 spawnIndex = 0;
    FName BlackboardTarget = "Target";
};
