#pragma once
// UBaseSkill: one skill of a creature. A creature makes its skill objects with itself as their
// outer, so a skill lives as long as its creature. The project's script subclasses give each
// skill its element, damage, cost, projectile class and charge behaviour.
//
// Designer-set values: useAnimAttackCallback (true: the animation's CastSkill event releases the
// attack), ElementType, Value (damage per projectile), CoolDown, Cost (skill points), Lifetime
// (seconds a projectile lives, 1), Name, SkillType (how the attack animates), splitAngle,
// Visual (projectile class), maxSkillLevel (2), Upgrade1_ExtraSpawn / Upgrade2_ExtraSpawn (extra
// projectiles per level), SPCostMultiplier (1).

#include "Platform/Framework/AI/GenericTeamAgentInterface.h"
#include "Platform/Object/WeakObjectPtr.h"
#include "Source/Ostravine/ElementTypes.h"
#include "Source/Ostravine/OstravineSignatures.h"
#include "Source/Ostravine/SkillAnimType.h"

class AActor;
class ABaseCreature;
class ABaseObserver;
class ABaseVisual;

class UBaseSkill : public UObject
{
    DECLARE_CLASS(UBaseSkill, UObject)

public:
    explicit UBaseSkill(const FObjectInitializer& ObjectInitializer);

    // The world of the creature that owns this skill; null once that creature has begun its
    // destruction, and for the class default object.
    UWorld* GetWorld() const override;
    void PostInitProperties() override;

    // --- native events ---
    // Spawns the skill's projectiles at _spawnLocation facing _spawnRotation, aimed and loaded
    // with the skill's values; returns them in spawn order. Every cast earns miss experience.
    // Empty, and no experience, without a world or an OwnerCreature.
    TArray<ABaseVisual*> CastSkill(const FRotator& _spawnRotation, const FVector& _spawnLocation);
    virtual TArray<ABaseVisual*> CastSkill_Implementation(const FRotator& _spawnRotation, const FVector& _spawnLocation);
    // Raises SkillLevel by one; with _saveChanges the party's progress is saved.
    void LevelUp(bool _saveChanges);
    void LevelUp_Implementation(bool _saveChanges);
    // Sets TargetToShoot (null clears it); true.
    bool UpdateSkillTarget(ABaseCreature* _newTarget);
    bool UpdateSkillTarget_Implementation(ABaseCreature* _newTarget);

    // --- plain functions ---
    // Spawns numToSpawn actors of class toSpawn at the owner (for scripts); an existing
    // TargetToShoot is kept. Empty without a world or an OwnerCreature.
    TArray<AActor*> SpawnVisuals(TSubclassOf<AActor> toSpawn, int32 numToSpawn);
    // Experience for a cast or a projectile's miss (false) or hit (true); bound to each
    // projectile's hit report.
    void AddXP(const bool _hitSomeone);
    // Experience of a tenth of _xpAmount (a twentieth for a neutral skill); for scripts. A gain
    // that is not a finite number is refused.
    void AddSpecificXPAmount(float _xpAmount);

    // --- unreflected ---
    // The party pawn, found once and cached; null when the world has none (the next call
    // searches again).
    ABaseObserver* GetObserver();
    // Hands a projectile just spawned the skill's values; returns it.
    ABaseVisual* SetupVisual(ABaseVisual* Visual);

    // --- script-only events ---
    void Activate();
    void CancelCharging();
    void ChargeFull();
    void Release(float chargePercent);

    // --- properties ---
    bool useAnimAttackCallback = true;
    FNotifySkillLvlUp notifySkill;
    EElementTypes ElementType = EElementTypes::NEUTRAL_TYPE;
    float Value = 0.f;
    float CoolDown = 0.f;
    float Cost = 0.f;
    float Lifetime = 1.0f;
    ABaseCreature* OwnerCreature = nullptr;
    FString Name;
    ESkillAnimType SkillType = ESkillAnimType::UNDEFINED;
    float splitAngle = 0.f;
    TSubclassOf<AActor> Visual;
    ABaseCreature* TargetToShoot = nullptr;
    FGenericTeamId TeamID = FGenericTeamId::NoTeam;
    float XPToNextLvel = 0.f;
    int32 SkillLevel = 0;
    int32 maxSkillLevel = 2;
    int32 Upgrade1_ExtraSpawn = 0;
    int32 Upgrade2_ExtraSpawn = 0;
    // Factor on the experience a hit or cast grants; each level-up multiplies it by the game
    // instance's SkillXPFactor. Not saved: loading replays the level-ups.
    float xpRate = 0.1f;
    float SPCostMultiplier = 1.0f;

protected:
    // The party pawn once found; the level keeps it alive (not owned, not reflected). Held
    // weakly, so a party pawn destroyed during play reads as none and is looked up again.
    TWeakObjectPtr<ABaseObserver> cachedObserver;

private:
    // A name holding "Neutral" in any letter case marks a skill that learns more slowly.
    bool IsNeutral() const;
    // Adds Gain to the experience unless the skill is at its maximum level, levels up while it
    // exceeds 1, tells the owner and the HUD and asks for the party's progress to be saved.
    // Caller and ObserverFailedText name the public operation in the log.
    void GainXP(float Gain, const TCHAR* Caller, const char* ObserverFailedText);
};
