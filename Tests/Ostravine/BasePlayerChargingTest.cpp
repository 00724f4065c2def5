/*
 * Checks how a party member charges a skill: a trigger starts the charge, each frame drains SP,
 * and the skill is told once when they reach 0. A release hands the skill the amount drained and
 * may start an attack, while a cancel puts the SP back. Each test builds its own world, sets the
 * SP, calls the charge methods directly and steps time in fixed frames. Results are read from the
 * member's flags and particles, from the events each skill recorded and from the animation
 * instance.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Object/ScriptClass.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Frame = 1.f / 60.f;

// Read by name from the mesh's animation instance, so the member must have one. Attacks counts the
// attacks started; LastAttack below holds the kind of the latest, or -1 before the first.
int32 AttacksOf(ABasePlayer* Member) { return GetPropertyValue<int32>(Member->GetMesh()->GetAnimInstance(), "Attacks"); }
int32 LastAttackOf(ABasePlayer* Member) { return GetPropertyValue<int32>(Member->GetMesh()->GetAnimInstance(), "LastAttack"); }
} // namespace

TEST(BasePlayerCharging, AChargeDrainsToZeroRaisesChargeFullOnceAndReleasesWhatItDrained)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    ASSERT_NE(Member, nullptr);
    UBaseSkill* Left = Member->Skills[0];
    Member->SP = 30.f;

    Member->BeginLeftSkillCharge();
    EXPECT_TRUE(Member->chargingLeft);
    EXPECT_TRUE(Member->okayToConsumeMana);
    EXPECT_TRUE(Member->ChargeUpParticles->IsActive());
    EXPECT_EQ(SkillEventsOf(Left).Activate, 1);

    World.Step(30, Frame);
    EXPECT_NEAR(Member->SP, 13.5f, 1e-4f) << "33 SP per second for half a second";
    // The charge is the drained SP divided by 100: 16.5 points give 0.165.
    EXPECT_NEAR(Member->TotalCurrentCharge(), 0.165f, 1e-6f);
    EXPECT_EQ(SkillEventsOf(Left).ChargeFull, 0);

    World.Step(60, Frame);
    // After 54 frames 0.3 points are left, less than the 0.55 a frame takes, so frame 55 must
    // clamp. The comparison is exact for that reason.
    EXPECT_EQ(Member->SP, 0.f) << "the drain stops at exactly 0";
    EXPECT_EQ(SkillEventsOf(Left).ChargeFull, 1);
    EXPECT_TRUE(Member->ChargeFullParticles->IsActive());
    EXPECT_FALSE(Member->ChargeUpParticles->IsActive());

    // Held on past the regeneration delay: still no SP and no second charge-full.
    World.Step(240, Frame);
    // Four more seconds have passed. The held charge itself has to block regeneration, even though
    // the drain ended long ago.
    EXPECT_EQ(Member->SP, 0.f) << "no regeneration while the charge is held";
    EXPECT_EQ(SkillEventsOf(Left).ChargeFull, 1);

    Member->ReleaseLeftSkill();
    EXPECT_EQ(SkillEventsOf(Left).Release, 1);
    // Thirty points give 0.3. Without the clamp, 55 frames of 0.55 would add up to 0.3025.
    EXPECT_NEAR(SkillEventsOf(Left).LastCharge, 0.3f, 1e-6f);
    EXPECT_FALSE(Member->chargingLeft);
    EXPECT_FALSE(Member->okayToConsumeMana);
    EXPECT_FALSE(Member->ChargeFullParticles->IsActive());
}

TEST(BasePlayerCharging, TheSkillsCostMultiplierScalesTheDrain)
{
    struct FCase
    {
        float Multiplier;
        int32 Frames;
        float ExpectedSP;
        int32 ChargeFull;
    };
    // A multiplier of 2 drains 66 SP per second, so 15 frames take the same 16.5 points as 30
    // frames at 1, and the 30 points are gone after about 28 frames, well within 60.
    const FCase Cases[] = {
        {1.f, 30, 13.5f, 0},
        {2.f, 15, 13.5f, 0}, // twice as fast
        {2.f, 60, 0.f, 1},
        {0.f, 600, 30.f, 0}, // never drains, never full, and no regeneration meanwhile
    };
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        Member->Skills[1]->SPCostMultiplier = Case.Multiplier;
        // Charges through the right trigger on the second skill, so the right-hand path is covered
        // by the same numbers.
        Member->rightSelectedSkillIndex = 1;
        Member->SP = 30.f;
        Member->BeginRightSkillCharge();
        World.Step(Case.Frames, Frame);
        EXPECT_NEAR(Member->SP, Case.ExpectedSP, 1e-4f) << "multiplier " << Case.Multiplier << ", " << Case.Frames << " frames";
        EXPECT_EQ(SkillEventsOf(Member->Skills[1]).ChargeFull, Case.ChargeFull) << "multiplier " << Case.Multiplier;
    }
}

TEST(BasePlayerCharging, OnlyOneTriggerChargesAtATime)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    Member->rightSelectedSkillIndex = 1;
    Member->SP = 50.f;

    Member->BeginLeftSkillCharge();
    Member->BeginRightSkillCharge();
    EXPECT_TRUE(Member->chargingLeft);
    EXPECT_FALSE(Member->chargingRight) << "a right charge does not start during a left one";
    // Both triggers share this one index. A second charge that overwrote it would redirect the
    // running one to another skill.
    EXPECT_EQ(Member->SelectedSkillIndex, 0);
    EXPECT_EQ(SkillEventsOf(Member->Skills[1]).Activate, 0);

    Member->ReleaseRightSkill();
    EXPECT_TRUE(Member->chargingLeft) << "releasing the other trigger changes nothing";
    EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 0);

    Member->ReleaseLeftSkill();
    Member->BeginRightSkillCharge();
    EXPECT_TRUE(Member->chargingRight);
    EXPECT_EQ(Member->SelectedSkillIndex, 1);
    EXPECT_EQ(SkillEventsOf(Member->Skills[1]).Activate, 1);
}

TEST(BasePlayerCharging, CancelGivesTheDrainedPointsBackAndTellsTheChargingSkill)
{
    // TriggerSkill is the slot selected for the trigger in use, and the one skill expected to hear
    // of the cancel.
    struct FCase
    {
        bool bLeft;
        int32 TriggerSkill;
    };
    // The charging skill hears of the cancel, whichever slot the trigger selects.
    const FCase Cases[] = {{true, 2}, {false, 0}, {true, 0}, {false, 1}};
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World, 3);
        Member->SP = 40.f;
        (Case.bLeft ? Member->leftSelectedSkillIndex : Member->rightSelectedSkillIndex) = Case.TriggerSkill;
        Case.bLeft ? Member->BeginLeftSkillCharge() : Member->BeginRightSkillCharge();
        World.Step(30, Frame);
        // Makes sure something was drained, as the restored value would otherwise prove nothing.
        ASSERT_LT(Member->SP, 40.f);

        Member->CancelCharge();
        // Compared exactly although the drain took thirty rounded steps: the cancel has to bring
        // back the starting value itself.
        EXPECT_EQ(Member->SP, 40.f);
        EXPECT_FALSE(Member->chargingLeft || Member->chargingRight || Member->okayToConsumeMana);
        EXPECT_FALSE(Member->ChargeUpParticles->IsActive());
        for (int32 i = 0; i < 3; ++i)
        {
            EXPECT_EQ(SkillEventsOf(Member->Skills[i]).CancelCharging, i == Case.TriggerSkill ? 1 : 0)
                << (Case.bLeft ? "left" : "right") << " trigger on skill " << Case.TriggerSkill << ", skill " << i;
            EXPECT_EQ(SkillEventsOf(Member->Skills[i]).Release, 0);
        }
    }
}

TEST(BasePlayerCharging, CancelOrReleaseWithoutAChargeOnlyTurnsTheEffectsOff)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    Member->SP = 20.f;
    // Both effects are switched on by hand, so that turning them off can be observed without a
    // charge.
    Member->ChargeUpParticles->Activate(true);
    Member->ChargeFullParticles->Activate(true);

    Member->CancelCharge();
    EXPECT_FALSE(Member->ChargeUpParticles->IsActive());
    EXPECT_FALSE(Member->ChargeFullParticles->IsActive());
    EXPECT_EQ(Member->SP, 20.f);
    EXPECT_EQ(SkillEventsOf(Member->Skills[0]).CancelCharging, 0);
    EXPECT_EQ(SkillEventsOf(Member->Skills[1]).CancelCharging, 0);

    Member->ReleaseLeftSkill();
    Member->ReleaseRightSkill();
    EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 0) << "a trigger release without its charge does nothing";

    // After a cancel SP stand where the charge began: a direct release passes 0.
    Member->BeginLeftSkillCharge();
    World.Step(10, Frame);
    Member->CancelCharge();
    Member->ChargeFullParticles->Activate(true);
    // Unlike the trigger releases, this call does not ask whether a charge is running. The ten
    // frames had drained 5.5 points, but the cancel returned them, so the skill receives 0.
    Member->ReleaseSkill();
    EXPECT_FALSE(Member->ChargeFullParticles->IsActive());
    EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 1) << "a direct release always releases";
    EXPECT_EQ(SkillEventsOf(Member->Skills[0]).LastCharge, 0.f);
}

TEST(BasePlayerCharging, AReleaseStartsTheAttackOnlyForSkillsThatDoNotWaitForTheAnimation)
{
    struct FCase
    {
        ESkillAnimType Kind;
        bool bAnimCallback;
        int32 Attack; // -1: no attack started
    };
    // Where the skill waits for the animation callback, the release still reaches the skill but
    // starts no attack, whatever its kind.
    const FCase Cases[] = {
        {ESkillAnimType::ONESHOT, false, 1},
        {ESkillAnimType::CHANNELING, false, 2},
        {ESkillAnimType::ONESHOT, true, -1},
        {ESkillAnimType::CHANNELING, true, -1},
    };
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        Member->Skills[0]->SkillType = Case.Kind;
        Member->Skills[0]->useAnimAttackCallback = Case.bAnimCallback;
        Member->SP = 50.f;
        Member->BeginLeftSkillCharge();
        World.Step(10, Frame);
        Member->ReleaseLeftSkill();
        EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 1);
        EXPECT_EQ(AttacksOf(Member), Case.Attack < 0 ? 0 : 1) << "kind " << static_cast<int>(Case.Kind) << ", callback " << Case.bAnimCallback;
        EXPECT_EQ(LastAttackOf(Member), Case.Attack);
    }

    // An undefined kind picks 0, 1 or 2 per release.
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    Member->Skills[0]->SkillType = ESkillAnimType::UNDEFINED;
    Member->Skills[0]->useAnimAttackCallback = false;
    bool bSeen[3] = {false, false, false};
    // If the three values are equally likely, the chance that one of them is missing after 60
    // releases is below one in ten billion.
    for (int32 i = 0; i < 60; ++i)
    {
        Member->BeginLeftSkillCharge();
        Member->ReleaseLeftSkill();
        const int32 Attack = LastAttackOf(Member);
        // Fatal, because the value indexes the array on the next line.
        ASSERT_TRUE(Attack >= 0 && Attack <= 2) << Attack;
        bSeen[Attack] = true;
    }
    EXPECT_TRUE(bSeen[0] && bSeen[1] && bSeen[2]);
}

TEST(BasePlayerCharging, AReleaseWithoutAnAnimationIsReportedAfterTheSkillHeardIt)
{
    FGameTestWorld World;
    // Spawned directly from the base class instead of through SpawnMember, which leaves it without
    // an animation instance.
    ABasePlayer* Member = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass());
    UBaseSkill* Skill = NewObject<UBaseSkill>(Member, TestChargeSkillClass());
    // With the callback off, the release goes on to start the attack itself and so reaches the
    // step that needs the animation.
    Skill->useAnimAttackCallback = false;
    Member->Skills.Add(Skill);
    FLogCapture Capture;
    Member->BeginLeftSkillCharge();
    Member->ReleaseLeftSkill();
    EXPECT_EQ(SkillEventsOf(Skill).Release, 1);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABasePlayer::ReleaseSkill - Get anim failed."));
}

TEST(BasePlayerCharging, ATriggerOnNoSkillStartsNoChargeAndReadsNothingOutsideTheSkills)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World, 2);
    // With two skills the valid indices are 0 and 1. One trigger points past the end and the other
    // below the start, so both bounds are tried.
    Member->leftSelectedSkillIndex = 5;
    Member->rightSelectedSkillIndex = -1;
    Member->SP = 30.f;
    FLogCapture Capture;

    Member->BeginLeftSkillCharge();
    Member->BeginRightSkillCharge();
    EXPECT_FALSE(Member->chargingLeft || Member->chargingRight);
    EXPECT_FALSE(Member->ChargeUpParticles->IsActive());
    EXPECT_EQ(Capture.CountContaining("no charge starts"), 2);
    EXPECT_EQ(Member->GetLeftSkill(), nullptr);
    EXPECT_EQ(Member->GetRightSkill(), nullptr);

    // A selection moved off the skills during a charge: no drain, and release and cancel are safe.
    Member->leftSelectedSkillIndex = 1;
    EXPECT_EQ(Member->GetLeftSkill(), Member->Skills[1]);
    Member->BeginLeftSkillCharge();
    // The charge works on the index stored when it began, so changing it now leaves the running
    // charge without a skill.
    Member->SelectedSkillIndex = 9;
    World.Step(30, Frame);
    EXPECT_EQ(Member->SP, 30.f);
    // The flag must be cleared even though no skill can be told, or the member would stay stuck in
    // the charge and refuse the next one.
    Member->CancelCharge();
    EXPECT_FALSE(Member->chargingLeft);
    Member->BeginLeftSkillCharge();
    Member->SelectedSkillIndex = 9;
    Member->ReleaseSkill();
    EXPECT_FALSE(Member->chargingLeft);
    // The release ends the charge and also reports the index it could not use.
    EXPECT_TRUE(Capture.Contains("ABasePlayer::ReleaseSkill - Selected skill 9"));
}
