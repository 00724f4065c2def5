/*
 * Covers how skill points are earned, spent and refused, and how health comes back after a hit.
 * Regeneration is driven by stepping the world, while payment is checked by calling HandleSPCost
 * directly with a chosen balance and cost. A successful payment tells the HUD, and a lack of
 * points raises CantCast instead. Both pools are capped at their maximum.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
constexpr float Frame = 1.f / 60.f;
} // namespace

TEST(BasePlayerSkillPoints, ANewMemberRegeneratesTenPointsASecondFromTheFirstFrameUntilFull)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    FMemberListener Listener(Member);
    ASSERT_EQ(Member->SP, 0.f);

    World.Step(1, Frame);
    EXPECT_NEAR(Member->SP, 10.f * Frame, 1e-5f);
    EXPECT_EQ(Listener.Counts().HPDamage, 1) << "every regeneration step tells the HUD";
    // One second in total. The tolerance is wider than for the first frame because sixty small
    // additions accumulate rounding error.
    World.Step(59, Frame);
    EXPECT_NEAR(Member->SP, 10.f, 1e-3f);

    Member->SPRegen = true;
    // Ten more seconds would add 100 points to the 10 already there, so the cap is reached and the
    // regeneration flag has to drop.
    World.Step(600, Frame);
    EXPECT_EQ(Member->SP, 100.f) << "held at MaxSP";
    EXPECT_FALSE(Member->SPRegen);
}

TEST(BasePlayerSkillPoints, ACastPaysItsCostOrIsRefusedWithCantCast)
{
    struct FCase
    {
        float SP;
        float Cost;
        bool bPaid;
        float SPAfter;
    };
    // The cost may use up the whole balance: 25 against 25 is paid and leaves 0, whereas 20
    // against 25 is refused and stays untouched. A free skill can be cast with no points at all.
    const FCase Cases[] = {{20.f, 25.f, false, 20.f}, {25.f, 25.f, true, 0.f}, {80.f, 25.f, true, 55.f}, {0.f, 0.f, true, 0.f}};
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        Member->Skills[0]->Cost = Case.Cost;
        Member->SP = Case.SP;
        EXPECT_EQ(Member->HandleSPCost(), Case.bPaid) << "SP " << Case.SP << " cost " << Case.Cost;
        EXPECT_EQ(Member->SP, Case.SPAfter);
        EXPECT_EQ(Listener.Counts().CantCast, Case.bPaid ? 0 : 1);
        EXPECT_EQ(Listener.Counts().HPDamage, Case.bPaid ? 1 : 0);
    }
}

TEST(BasePlayerSkillPoints, OnlyACastOfASlotOtherThanTheFirstDelaysRegeneration)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World, 3);
    Member->SP = 100.f;
    for (int32 Slot = 0; Slot < 3; ++Slot)
    {
        // Reset on each pass to a value that marks an untouched timer; otherwise slot 2 would pass
        // on the delay left behind by slot 1.
        Member->SPTimer = 0.5f;
        Member->SelectedSkillIndex = Slot;
        ASSERT_TRUE(Member->HandleSPCost());
        EXPECT_EQ(Member->SPTimer, Slot == 0 ? 0.5f : Member->SPTimerRef) << "slot " << Slot;
    }
}

TEST(BasePlayerSkillPoints, ACastOfNoSkillOrWithoutAnAnimationCostsNothing)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    FMemberListener Listener(Member);
    Member->SP = 50.f;
    Member->Skills[0]->Cost = 10.f;

    // Index 7 is past the member's skills, so the cast is refused before any balance is compared.
    Member->SelectedSkillIndex = 7;
    EXPECT_FALSE(Member->HandleSPCost());
    EXPECT_EQ(Listener.Counts().CantCast, 0) << "not a lack of skill points";

    // Without an animation instance no attack can start, so nothing is paid.
    ABasePlayer* Bare = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass(), FVector(500, 0, 0));
    ASSERT_EQ(Bare->GetMesh()->GetAnimInstance(), nullptr);
    UBaseSkill* Skill = NewObject<UBaseSkill>(Bare, TestChargeSkillClass());
    Skill->Cost = 10.f;
    Bare->Skills.Add(Skill);
    // With 50 points against a cost of 10 the balance cannot be the reason for the refusal. Both
    // casts must check CanCast before paying, or points would be lost without an attack.
    Bare->SP = 50.f;
    EXPECT_FALSE(Bare->CanCast());
    Bare->CastLeftSkill();
    Bare->CastRightSkill();
    EXPECT_EQ(Bare->SP, 50.f);
}

TEST(BasePlayerSkillPoints, HealthRegeneratesOutOfBattleOnlyAfterTheDelaySinceTheLastHit)
{
    struct FCase
    {
        bool bInBattle;
        float HPAtThreeSeconds;
        float HPAtFiveSeconds;
    };
    // A hit of 20 leaves 30 of 50; from the frame in which three seconds have passed, 10 HP a
    // second come back (2.5 a frame of a quarter second).
    const FCase Cases[] = {{false, 32.5f, 50.f}, {true, 30.f, 30.f}};
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        Member->inBattle = Case.bInBattle;
        Member->TakeDamage(20.f, FDamageEvent(), nullptr, nullptr);
        ASSERT_FLOAT_EQ(Member->HP, 30.f);
        ASSERT_EQ(Member->HPTimer, Member->HPTimerRef);

        // Eleven steps are 2.75 s, still inside the delay. The twelfth reaches 3 s and already
        // heals 2.5, giving 32.5.
        World.Step(11, 0.25f);
        EXPECT_FLOAT_EQ(Member->HP, 30.f) << "nothing during the delay";
        World.Step(1, 0.25f);
        EXPECT_FLOAT_EQ(Member->HP, Case.HPAtThreeSeconds) << "in battle " << Case.bInBattle;
        // Eight more frames would add 20 and reach 52.5, so health is held at the maximum of 50.
        // In battle it remains at 30 throughout.
        World.Step(8, 0.25f);
        EXPECT_FLOAT_EQ(Member->HP, Case.HPAtFiveSeconds) << "in battle " << Case.bInBattle;
        EXPECT_GT(Member->SP, 0.f) << "skill points regenerate in battle too";
    }
}
