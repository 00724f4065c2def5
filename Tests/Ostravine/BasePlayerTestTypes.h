#pragma once
// Fixtures of the party member tests: a member class with the creature's test set-up, a skill
// class and an animation class that count the events a member raises on them, and a party pawn
// that lists a member before its start of play.

#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BasePlayer.h"

class ABaseObserver;

// Script classes (made once per process).
// ABasePlayer with the counting animation, the combat-text widget, an AI controller with the test
// tree, and a pass-through damage clamp.
UClass* TestMemberClass();
// UBaseSkill counting Activate, ChargeFull, CancelCharging and Release (the last charge passed in
// "LastCharge"); its LevelUp raises SkillLevel and takes 1 experience without saving.
UClass* TestChargeSkillClass();
// UBaseCombatText keeping the kind of the last text shown ("LastKind", -1 before any).
UClass* TestMemberTextClass();
// UBaseAnim counting SetAttacking calls ("Attacks") and keeping the last index ("LastAttack").
UClass* TestMemberAnimClass();

// What a counting skill heard.
struct FSkillEvents
{
    int32 Activate = 0;
    int32 ChargeFull = 0;
    int32 CancelCharging = 0;
    int32 Release = 0;
    float LastCharge = -1.f;
};
FSkillEvents SkillEventsOf(UBaseSkill* Skill);

// What an FMemberListener counted of the member's events.
struct FMemberEvents
{
    int32 KOed = 0;
    int32 CantCast = 0;
    int32 AnyDamge = 0;
    int32 HPDamage = 0;
    int32 HPDamageTrue = 0;
};

// A listener bound to a member's KOed, CantCast, AnyDamge and HPDamage, counting each; kept from
// collection while this lives.
class FMemberListener
{
public:
    explicit FMemberListener(ABasePlayer* Member);
    ~FMemberListener();
    FMemberListener(const FMemberListener&) = delete;
    FMemberListener& operator=(const FMemberListener&) = delete;
    FMemberEvents Counts() const;

private:
    UObject* Listener;
};

// A member of TestMemberClass at Location with NumSkills counting skills (owned, team 1).
ABasePlayer* SpawnMember(FGameTestWorld& World, int32 NumSkills = 2, const FVector& Location = FVector::ZeroVector);

// A party pawn that lists Member at party index PartyIndex (null entries before it) and owns it,
// set before the member's start of play, as the party pawn's own spawning does.
ABaseObserver* SpawnObserver(FGameTestWorld& World);
ABasePlayer* SpawnListedMember(FGameTestWorld& World, ABaseObserver* Observer, int32 PartyIndex, int32 NumSkills = 2);
