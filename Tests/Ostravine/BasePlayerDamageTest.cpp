/*
 * Sends hits through TakeDamage and checks what they do to a party member's health, knock-out
 * flag, running charge and blackboard, and what its listeners hear. Hit wraps the call, and where
 * events matter an FMemberListener is attached before the first hit and keeps running counts, so
 * the order of hits within a test matters. A hit that leaves a tenth of a point or less knocks the
 * member out and raises KOed, and hits on a member without health raise it again. A charge is
 * released by a hit the member survives and cancelled by a knock-out.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Source/Ostravine/BaseDamageType.h"

#include <gtest/gtest.h>

namespace
{
float Hit(ABaseCreature* Target, float Amount, AActor* Causer = nullptr)
{
    return Target->TakeDamage(Amount, FDamageEvent(UBaseDamageType::StaticClass()), nullptr, Causer);
}

// A member at 40 SP half a second into a left charge (16.5 SP drained).
ABasePlayer* ChargingMember(FGameTestWorld& World)
{
    ABasePlayer* Member = SpawnMember(World);
    Member->SP = 40.f;
    Member->BeginLeftSkillCharge();
    // Thirty frames of a sixtieth make half a second, so the drain runs at 33 points a second and
    // leaves 23.5 of the 40 SP.
    World.Step(30, 1.f / 60.f);
    return Member;
}
} // namespace

TEST(BasePlayerDamage, KOedIsRaisedByEveryHitThatLeavesTheMemberWithoutHealth)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    ABasePlayer* Mate = SpawnMember(World, 1, FVector(1000, 0, 0));
    FMemberListener Listener(Member);

    Hit(Member, 10.f);
    EXPECT_EQ(Listener.Counts().HPDamageTrue, 1) << "a hit that leaves the member up";
    EXPECT_EQ(Listener.Counts().KOed, 0);

    Hit(Member, 100.f);
    EXPECT_TRUE(Member->IsKO);
    EXPECT_EQ(Member->HP, 0.f);
    EXPECT_EQ(Listener.Counts().KOed, 1);
    EXPECT_EQ(Listener.Counts().HPDamageTrue, 1) << "the knock-out hit reports false";

    // Each later hit on the member that is down tells again, a team mate's that applies nothing too.
    Hit(Member, 5.f);
    Hit(Member, 5.f);
    Hit(Member, 5.f, World.Spawn<ABaseVisual>(TestVisualClass(), FVector(5000, 5000, 0), Mate));
    // One knock-out hit and three later ones make four. HPDamage counts all five hits, while its
    // true form stays at the one hit the member survived.
    EXPECT_EQ(Listener.Counts().KOed, 4);
    EXPECT_EQ(Listener.Counts().HPDamage, 5);
    EXPECT_EQ(Listener.Counts().HPDamageTrue, 1);
}

TEST(BasePlayerDamage, AMemberPutDownByAScriptIsToldOfByTheFirstHitThatEmptiesIt)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    FMemberListener Listener(Member);
    Member->KO();
    ASSERT_TRUE(Member->IsKO);
    EXPECT_EQ(Listener.Counts().KOed, 0) << "the knock-out itself tells no one";

    Hit(Member, 10.f);
    EXPECT_EQ(Listener.Counts().KOed, 0) << "health is left";
    // Damage equal to the remaining health ends exactly at zero, and this is where the event is
    // raised, although IsKO was set long before.
    Hit(Member, Member->HP);
    EXPECT_EQ(Member->HP, 0.f);
    EXPECT_EQ(Listener.Counts().KOed, 1);
}

TEST(BasePlayerDamage, AMemberLeftAtOrBelowATenthIsKnockedOutAndTold)
{
    struct FCase
    {
        float HP;
        float Damage;
        bool bKO;
    };
    // 0.2 - 0.1 is exactly 0.1 in single precision: the edge itself knocks out.
    const FCase Cases[] = {{0.2f, 0.1f, true}, {5.f, 4.95f, true}, {5.f, 4.8f, false}, {50.f, 50.f, true}};
    // The other cases leave 0.05, which knocks out, 0.2, which does not, and 0. Each gets a new
    // world, so the counts start at zero and one of the two signals must read 1 and the other 0.
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        Member->HP = Case.HP;
        Hit(Member, Case.Damage);
        EXPECT_EQ(Member->IsKO, Case.bKO) << "HP " << Case.HP << " hit " << Case.Damage;
        EXPECT_EQ(Listener.Counts().KOed, Case.bKO ? 1 : 0) << "HP " << Case.HP << " hit " << Case.Damage;
        EXPECT_EQ(Listener.Counts().HPDamageTrue, Case.bKO ? 0 : 1);
    }
}

TEST(BasePlayerDamage, EveryHitReturnsTheAmountPassedRestartsTheDelayAndSetsAggro)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    ABasePlayer* Mate = SpawnMember(World, 1, FVector(1000, 0, 0));
    FMemberListener Listener(Member);
    auto* AI = Cast<AAIController>(Member->GetController());
    ASSERT_NE(AI, nullptr);
    ASSERT_NE(AI->GetBlackboardComponent(), nullptr);
    ASSERT_FALSE(AI->GetBlackboardComponent()->GetValueAsBool("Aggro"));

    // A team mate's projectile applies nothing, yet counts as a hit for the member.
    ABaseVisual* Projectile = World.Spawn<ABaseVisual>(TestVisualClass(), FVector(5000, 5000, 0), Mate);
    // Set to zero first, so that finding HPTimerRef afterwards shows a restart of the delay. The
    // hit returns 12 although health stays at 50.
    Member->HPTimer = 0.f;
    EXPECT_EQ(Hit(Member, 12.f, Projectile), 12.f);
    EXPECT_EQ(Member->HP, 50.f);
    EXPECT_EQ(Member->HPTimer, Member->HPTimerRef);
    EXPECT_TRUE(AI->GetBlackboardComponent()->GetValueAsBool("Aggro"));
    EXPECT_EQ(Listener.Counts().HPDamage, 1);
    EXPECT_EQ(Listener.Counts().HPDamageTrue, 0) << "health did not drop";
}

TEST(BasePlayerDamage, AHitReleasesARunningChargeAndAKnockOutCancelsItInstead)
{
    {
        FGameTestWorld World;
        ABasePlayer* Member = ChargingMember(World);
        Hit(Member, 10.f);
        EXPECT_FALSE(Member->chargingLeft);
        EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 1);
        // The release passes on how far the charge had come: 16.5 drained points give 0.165, a
        // hundredth for each point.
        EXPECT_NEAR(SkillEventsOf(Member->Skills[0]).LastCharge, 0.165f, 1e-5f);
    }
    {
        FGameTestWorld World;
        ABasePlayer* Member = ChargingMember(World);
        Hit(Member, 100.f);
        EXPECT_TRUE(Member->IsKO);
        EXPECT_FALSE(Member->chargingLeft);
        EXPECT_EQ(Member->SP, 40.f) << "the drained points come back";
        EXPECT_EQ(SkillEventsOf(Member->Skills[0]).Release, 0);
        EXPECT_EQ(SkillEventsOf(Member->Skills[0]).CancelCharging, 1);

        // Held down: a charge begun now is cancelled in the next frame.
        Member->BeginLeftSkillCharge();
        // The cancel happens as the frame runs and not inside BeginLeftSkillCharge, so one step is
        // needed before the flag and the particles can be checked.
        World.Step(1, 1.f / 60.f);
        EXPECT_FALSE(Member->chargingLeft);
        EXPECT_FALSE(Member->ChargeUpParticles->IsActive());
    }
}

TEST(BasePlayerDamage, SetBlackboardBoolWritesTheMembersOwnBlackboard)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World);
    auto* AI = Cast<AAIController>(Member->GetController());
    ASSERT_NE(AI, nullptr);
    Member->SetBlackboardBool("Aggro", true);
    EXPECT_TRUE(AI->GetBlackboardComponent()->GetValueAsBool("Aggro"));
    Member->SetBlackboardBool("Aggro", false);
    EXPECT_FALSE(AI->GetBlackboardComponent()->GetValueAsBool("Aggro"));

    // Without an AI controller it is reported and nothing else happens.
    ABasePlayer* Bare = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass(), FVector(500, 0, 0));
    // The capture starts after the spawn, so the message it finds comes from the blackboard write
    // and not from the member's start of play.
    FLogCapture Capture;
    Bare->SetBlackboardBool("Aggro", true);
    EXPECT_TRUE(Capture.Contains("UStaticFuncLib::SetPawnBlackboardBool-- Getting the controller failed"));
}
