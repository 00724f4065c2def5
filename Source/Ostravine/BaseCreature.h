#pragma once
// ABaseCreature: the common base of every fighting character (party members and enemies). An
// engine character with health, a level, an element, a team, skill objects, a timed buff, a
// timed defence penalty and a dodge dash; it shows combat text above itself, runs a behaviour
// tree under its AI controller and plays hit effects.
//
// Designer-set values: maxBuffTime (5 s), Behavior (the AI's tree), GetHitSound,
// theActualWidgetClass (the combat-text widget class; required), SkillType (one skill object per
// entry at the start of play), Level (1), MaxHP (50), ElementType, TeamID (255 = no team; 1 is
// the party), doHitSound (true). defenseDownTimer (seconds of +30% incoming damage) is set by scripts.

#include "Platform/Framework/AI/GenericTeamAgentInterface.h"
#include "Platform/Framework/Game/Character.h"
#include "Source/Ostravine/ElementTypes.h"
#include "Source/Ostravine/OstravineSignatures.h"

class UBaseCombatText;
class UBaseSkill;
class UBehaviorTree;
class UParticleSystemComponent;
class USoundBase;
class UWidgetComponent;

class ABaseCreature : public ACharacter, public IGenericTeamAgentInterface
{
    DECLARE_CLASS(ABaseCreature, ACharacter)

public:
    explicit ABaseCreature(const FObjectInitializer& ObjectInitializer);

    // --- engine overrides ---
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    FGenericTeamId GetGenericTeamId() const override { return TeamID; }

    // --- native events ---
    // The element buff: on applies the element's effect unless it is applied already and restarts
    // the timer (a second buff refreshes, never stacks); off removes the effect.
    void BuffCreature(bool _buffOn);
    virtual void BuffCreature_Implementation(bool _buffOn);
    // Knock-out: no collision or gravity, IsKO set, buff off, AI stopped, attack flag cleared.
    void KO();
    virtual void KO_Implementation();
    // Adds a skill object of class newSkill (outer: this creature) with this creature's team; its
    // OwnerCreature stays unset (a script names it), so until then it casts nothing.
    void AddNewSkill(TSubclassOf<UBaseSkill> newSkill);
    virtual void AddNewSkill_Implementation(TSubclassOf<UBaseSkill> newSkill);
    // Starts the attack animation of the selected skill when CanCast allows it.
    void CastSkill();
    virtual void CastSkill_Implementation();

    // --- virtual natives ---
    // True when the creature may start an attack.
    virtual bool CanCast();

    // --- plain functions ---
    // A dash: adds 10000 x the direction's X and Y to the movement's velocity (the speed argument
    // is not used), sets isDodging and broadcasts notifyDodge2.
    void Dodge(const FVector _vDirection, const float _fDodgeSpeed);

    // --- script-only events ---
    // The damage actually taken for an incoming amount; 0 when no script implements it.
    float CheckForDamageClamp(float _damageToBeTaken);
    // Told after health dropped by _amt.
    void DamageComplete(float _amt);

    // --- unreflected ---
    void IncrementNumTargeting() { ++numTargeting; }
    void DecrementNumTargeting() { numTargeting = FMath::Max(numTargeting - 1, 0); }
    int32 GetNumTargeting() const { return numTargeting; }

    // --- properties ---
    float maxBuffTime = 5.f;      // seconds
    float currentBuffTime = 0.f;  // seconds left; a buff runs while > 0
    float defenseDownTimer = 0.f; // seconds left of the defence penalty
    USceneComponent* BillboardRotate = nullptr;
    UWidgetComponent* Combat_Text = nullptr;
    UParticleSystemComponent* GetHitParticles = nullptr;
    UBehaviorTree* Behavior = nullptr;
    USoundBase* GetHitSound = nullptr;
    TSubclassOf<UBaseCombatText> theActualWidgetClass;
    TArray<UBaseSkill*> Skills;
    TArray<TSubclassOf<UBaseSkill>> SkillType;
    int32 SelectedSkillIndex = 0;
    int32 Level = 1;
    float HP = 0.f;
    float MaxHP = 50.f;
    EElementTypes ElementType = EElementTypes::NEUTRAL_TYPE;
    bool IsKO = false;
    FGenericTeamId TeamID = FGenericTeamId::NoTeam;
    FGetTargetNotify NeedTarget;
    FDodgeNotify notifyDodge;
    FDodgeNotify2 notifyDodge2;
    bool isDodging = false;
    bool isShielded = false;
    float dodgeDistance = 600.f;
    float dodgeSpeed = 5.f;
    float dodgeEpsilon = 200.f;
    bool doHitSound = true;

protected:
    // Bound to the animation's CastSkill event: casts the selected skill from a mesh socket.
    virtual void AnimAttackCallback();
    // Skills[SelectedSkillIndex], or null (logged under Caller's name) when the index is outside
    // Skills or the entry is empty.
    UBaseSkill* GetSelectedSkill(const TCHAR* Caller) const;

    UParticleSystemComponent* BuffVisual = nullptr;
    int32 numTargeting = 0;

private:
    // Reflected without specifiers: timers and calls by name reach it; scripts cannot call it.
    void CancelDodge() { isDodging = false; }

    // The walk speed at the start of play; a speed buff restores it when it ends.
    float baseWalkSpeed = 0.f;
    // Whether the damage buff's multiplication is applied now, so switching off undoes exactly
    // what switching on did.
    bool bDamageBuffApplied = false;
    // The same for the speed buff.
    bool bSpeedBuffApplied = false;
};
