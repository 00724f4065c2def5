#pragma once
// ABaseVisual: a skill's projectile. The skill spawns it with the caster as owner and hands it
// its values; its script (project content) counts hits, deals damage through the engine with
// itself as the causer (HandleDamage scales the amount by the damage level) and removes it.
//
// Values: theElemType, ValueDamage (damage before the level), Lifetime (seconds, counted down
// each frame; nothing native happens at 0), givesXP (true), isDOT (damage over time: no hit
// effects), targetCreature, TeamID.

#include "Platform/Framework/AI/GenericTeamAgentInterface.h"
#include "Platform/Framework/Game/Actor.h"
#include "Source/Ostravine/DamageLevel.h"
#include "Source/Ostravine/ElementTypes.h"
#include "Source/Ostravine/OstravineSignatures.h"

class ABaseCreature;

class ABaseVisual : public AActor
{
    DECLARE_CLASS(ABaseVisual, AActor)

public:
    ABaseVisual();

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // The damage to deal at a damage level: BUFF halves it (and buffs targetCreature), LOW 0.8x,
    // NORMAL 1x, HIGH 2x; any other level leaves it and logs an error.
    float HandleDamage(float Damage, EDamageLevel thelevel);
    virtual float HandleDamage_Implementation(float Damage, EDamageLevel thelevel);
    // The target dodged: homing stops and the motion keeps to the movement's plane.
    void WasDodged();
    // Script-only.
    void OverlapOther();

    // Aims at a creature (none, or one knocked out, is ignored): records it, listens for its
    // dodges and homes on its root component where the movement homes at all.
    void SetTargetCreature(ABaseCreature* Creature);

    EElementTypes theElemType = EElementTypes::NEUTRAL_TYPE;
    float ValueDamage = 0.f;
    FNotifySkillXP HitNotify;
    float Lifetime = 0.f;
    bool givesXP = true;
    bool isDOT = false;
    ABaseCreature* targetCreature = nullptr;
    FGenericTeamId TeamID = FGenericTeamId::NoTeam;
};
