#pragma once
// ABasePlayer: a party member. A creature with skill points (SP), two trigger skills that charge
// while a trigger is held and release when it is let go, regeneration of SP and (out of battle)
// of health, kill points and levels, knock-out and revival, and a camera boom of its own through
// which the party pawn shows the leader. The party pawn spawns the members and forwards the
// player's triggers to the leader; the other members act under their AI controllers.
//
// The left trigger's skill is Skills[leftSelectedSkillIndex], the right one's
// Skills[rightSelectedSkillIndex]; cancelling a charge and saving progress use the fixed slots
// Skills[0] and Skills[1]. Times are in seconds, regeneration factors are shares per second.

#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/DamageLevel.h"
#include "Source/Ostravine/PlayerSaveData.h"

class UCameraComponent;
class UOstravineGameInstance;
class USpringArmComponent;

class ABasePlayer : public ABaseCreature
{
    DECLARE_CLASS(ABasePlayer, ABaseCreature)

public:
    explicit ABasePlayer(const FObjectInitializer& ObjectInitializer);

    // --- engine and creature overrides ---
    void BeginPlay() override;
    // Places the mesh for a party member (replacing the creature's placement): (0, 0, -scaled
    // capsule half height), yaw -90, scale 1.5.
    void PostInitializeComponents() override;
    void Tick(float DeltaSeconds) override;
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    bool CanCast() override;
    void KO_Implementation() override;

protected:
    // --- native events (protected) ---
    // Switch the charge-up effect on and off.
    void ActivateChargeEffect();
    virtual void ActivateChargeEffect_Implementation();
    void DeactivateChargeEffect();
    virtual void DeactivateChargeEffect_Implementation();

public:
    // --- native events (public) ---
    void CastLeftSkill();
    virtual void CastLeftSkill_Implementation();
    void CastRightSkill();
    virtual void CastRightSkill_Implementation();
    void Revive();
    virtual void Revive_Implementation();
    void LvlUp(bool _showEffect, bool _saveChanges);
    virtual void LvlUp_Implementation(bool _showEffect, bool _saveChanges);
    void SkillHasLevelledUp();
    virtual void SkillHasLevelledUp_Implementation();
    void CreatureDefeated(EElementTypes DefeatedType);
    virtual void CreatureDefeated_Implementation(EElementTypes DefeatedType);
    void SetBlackboardBool(FName KEY, const bool value);
    virtual void SetBlackboardBool_Implementation(FName KEY, const bool value);

    // --- plain functions ---
    void BeginLeftSkillCharge();
    void BeginRightSkillCharge();
    void CancelCharge();
    UBaseSkill* GetLeftSkill();
    UBaseSkill* GetRightSkill();
    // Restores saved progress from saveData (reflected as an out parameter).
    void LoadPlayerData(FPlayerSaveData& saveData);
    void ReleaseLeftSkill();
    void ReleaseRightSkill();
    void ReleaseSkill();
    // The share of MaxSP the running charge has drained, (chargeStartSP - SP) / MaxSP; 0 when
    // nothing was drained or MaxSP is not positive. Meaningless once the charge has ended.
    float TotalCurrentCharge();

    // --- properties ---
    float ChargeSPMultiplier = 33.f; // SP drained per second of charging, before the skill's SPCostMultiplier

private:
    // SP at the start of the running charge (not reflected).
    float chargeStartSP = 100.f;

public:
    bool chargingLeft = false;
    bool chargingRight = false;
    bool okayToConsumeMana = false;
    FPlayerAnyNotify KOed;
    bool inBattle = false;
    FPlayerAnyNotify AnyDamge;
    FPlayerAnyNotify FindNewTarget;
    FPlayerHPNotify HPDamage;
    FPlayerAnyNotify CantCast;
    int32 CreaturesToNextLvl = 7;
    int32 CurrentCreaturesDefeated = 0;
    int32 TotalCreaturesDefeated = 0;
    UParticleSystemComponent* LvlUpParticles = nullptr;
    UParticleSystemComponent* SkillLvlUpParticles = nullptr;
    UParticleSystemComponent* ChargeUpParticles = nullptr;
    UParticleSystemComponent* ChargeFullParticles = nullptr;
    UParticleSystemComponent* DodgeParticles = nullptr;
    FPlayerAnyNotify SPUpdate;
    float SP = 0.f;
    float SPTimer = 0.f;
    float SPTimerRef = 2.f;
    float HPTimer = 0.f;
    float HPTimerRef = 3.f;
    float SPRegenFactor = 0.1f;
    float HPRegenFactor = 0.2f;
    float KOTimer = 0.f;
    float KOTimerRef = 1.f;
    bool SPRegen = false;
    bool HPRegen = false;
    float MaxSP = 100.f;
    USpringArmComponent* Boom = nullptr;
    UCameraComponent* CameraComp = nullptr;
    int32 leftSelectedSkillIndex = 0;
    int32 rightSelectedSkillIndex = 0;
    int32 playerIndex = 0;
    USoundBase* lvlUpSound = nullptr;

protected:
    void AnimAttackCallback() override;

public:
    // Pays the selected skill's Cost from SP: false, SP unchanged and CantCast raised when SP
    // are short (false without CantCast when the selection is no skill). A paid cast of any slot
    // but 0 restarts the SP regeneration delay. CanCast asks it; not reflected.
    bool HandleSPCost();

    // Whether this member, with its stats as they stand, can hold SavedLevel: the SavedLevel - 1
    // silent level-ups that restore it keep its health and skill points finite under
    // GameInstance's factors. Also asked of a member class's default object before a record is
    // used. Costs one step per level-up at most, and ends at the first value that is not finite
    // or once the stats repeat.
    bool CanHoldLevel(int32 SavedLevel, const UOstravineGameInstance& GameInstance) const;
    // True once LoadPlayerData refused a saved entry (a level beyond what the member can hold):
    // saving the party's progress then keeps that entry as it was instead of writing this member
    // over it. Not reflected.
    bool HasRefusedSavedEntry() const { return bSavedEntryRefused; }

private:
    bool bSavedEntryRefused = false;

    // --- unreflected helpers ---
    // Skills[Index], or null for an index outside Skills.
    UBaseSkill* SkillAt(int32 Index) const;
    // Starts a charge of the left (bLeft) or right trigger's skill.
    void BeginCharge(bool bLeft);
    // Sets a skill slot's saved level and experience (LoadPlayerData).
    void RestoreSkillProgress(int32 SkillIndex, int32 SavedLevel, float SavedXP);
    // Shows a progress kind (LVLUP, SKILLLVLUP) on the combat text, when it has its widget.
    void ShowProgressText(EDamageLevel Kind);
};
