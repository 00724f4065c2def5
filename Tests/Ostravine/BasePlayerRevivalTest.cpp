/*
 * Follows a knocked-out member through its revival delay until it stands and regains health. Time
 * is advanced in quarter-second frames and the state is checked on both sides of each deadline.
 * The countdown runs outside battle and is held at its full value during one. Reviving restores
 * movement, collision and AI but not health, which returns later through regeneration.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"

#include <gtest/gtest.h>

namespace
{
// A quarter is exact in binary, so four steps add up to exactly one second and deadlines fall on a
// known frame without rounding.
constexpr float Quarter = 0.25f;

// A member that has been up for a frame (so its revival delay is armed) and is then knocked out.
ABasePlayer* KnockedOutMember(FGameTestWorld& World)
{
    ABasePlayer* Member = SpawnMember(World);
    // Set to something other than QueryOnly, so that the value found after the revival must come
    // from the revival itself.
    Member->GetCapsuleComponent()->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    World.Step(1, Quarter);
    Member->TakeDamage(500.f, FDamageEvent(), nullptr, nullptr);
    // The animation flag is raised by hand to give the revival something to clear.
    Cast<UBaseAnim>(Member->GetMesh()->GetAnimInstance())->IsDead = true;
    return Member;
}

// Also false when the controller or brain is missing, so a false result alone does not prove that
// a running brain was stopped.
bool BrainRuns(ABasePlayer* Member)
{
    auto* AI = Cast<AAIController>(Member->GetController());
    return AI && AI->GetBrainComponent() && AI->GetBrainComponent()->IsRunning();
}
} // namespace

TEST(BasePlayerRevival, OutOfBattleAMemberRevivesOnceKOTimerRefHasPassedAndRegainsHealthSlowly)
{
    FGameTestWorld World;
    ABasePlayer* Member = KnockedOutMember(World);
    ASSERT_TRUE(Member->IsKO);
    EXPECT_FALSE(BrainRuns(Member)) << "the knock-out stops the AI";

    World.Step(3, Quarter);
    EXPECT_TRUE(Member->IsKO) << "three quarters of a second";
    World.Step(1, Quarter);
    ASSERT_FALSE(Member->IsKO) << "revived in the frame in which KOTimerRef (1 s) has passed";
    EXPECT_EQ(Member->KOTimer, Member->KOTimerRef);
    EXPECT_EQ(Member->HP, 0.f) << "health is not restored";
    // The wait for health is one second here, shorter than the HPTimerRef delay that follows an
    // ordinary hit.
    EXPECT_EQ(Member->HPTimer, 1.f);
    EXPECT_FALSE(Cast<UBaseAnim>(Member->GetMesh()->GetAnimInstance())->IsDead);
    UCapsuleComponent* Capsule = Member->GetCapsuleComponent();
    EXPECT_EQ(Capsule->GetCollisionEnabled(), ECollisionEnabled::QueryOnly) << "queries only, whatever it was before";
    EXPECT_TRUE(Capsule->IsGravityEnabled());
    EXPECT_TRUE(Capsule->GetGenerateOverlapEvents());
    EXPECT_TRUE(BrainRuns(Member)) << "the behaviour tree runs again";

    World.Step(3, Quarter);
    EXPECT_EQ(Member->HP, 0.f) << "no health for the first second";
    World.Step(1, Quarter);
    // A fifth of the maximum per second: 0.25 × 0.2 × 50 gives 2.5 HP in the first regenerating
    // frame.
    EXPECT_FLOAT_EQ(Member->HP, Quarter * 0.2f * 50.f);
}

TEST(BasePlayerRevival, InBattleAKnockedOutMemberStaysDownUntilTheBattleEnds)
{
    FGameTestWorld World;
    ABasePlayer* Member = KnockedOutMember(World);
    Member->inBattle = true;
    // Ten seconds, ten times the revival delay, and none of it counts: after the battle the full
    // four steps are needed again.
    World.Step(40, Quarter);
    EXPECT_TRUE(Member->IsKO);
    EXPECT_EQ(Member->KOTimer, Member->KOTimerRef) << "the countdown pauses";
    EXPECT_EQ(Member->HP, 0.f);

    Member->inBattle = false;
    World.Step(3, Quarter);
    EXPECT_TRUE(Member->IsKO);
    World.Step(1, Quarter);
    EXPECT_FALSE(Member->IsKO) << "KOTimerRef after the battle ended";
}

TEST(BasePlayerRevival, AReviveWithoutAControllerIsReportedAfterTheMemberIsUp)
{
    FGameTestWorld World;
    ABasePlayer* Member = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass());
    // The flag is set directly because this member never took a hit. Collision and the flag must
    // already be restored when the missing controller is reported, so the error cannot leave the
    // member down.
    Member->IsKO = true;
    FLogCapture Capture;
    Member->Revive();
    EXPECT_FALSE(Member->IsKO);
    EXPECT_EQ(Member->GetCapsuleComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABasePlayer::Revive_Implementation - Get controller failed."));
}
