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
#include "Source/Ostravine/ElementTypes.h"
#include "Source/Ostravine/OstravineSignatures.h"
#include "Source/Ostravine/SkillAnimType.h"

class AActor;
class ABaseCreature;
class ABaseObserver;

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
    // Sets TargetToShoot (null clears it); true.
    bool UpdateSkillTarget(ABaseCreature* _newTarget);
    bool UpdateSkillTarget_Implementation(ABaseCreature* _newTarget);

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
    // The party pawn once found; the level keeps it alive (not owned, not reflected).
    ABaseObserver* cachedObserver = nullptr;
};
