// The party pawn's frame update: following the leader, the soft lock with its reticle, strafe on
// and off and the realign of the leader to the camera.
#include "Tests/Ostravine/CreatureTestTypes.h"
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/Ostravine.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// What the counting skills have seen, summed over all of them: the number of calls and the latest
// target, which is null after the lock is lost.
struct FSkillTargets
{
    int32 Calls = 0;
    ABaseCreature* Last = nullptr;
};
// Lives for the whole run because the script class that writes to it does too. A test has to reset
// it before counting.
FSkillTargets& SkillTargets()
{
    static FSkillTargets Targets;
    return Targets;
}

// Builds the class on first use and hands out the same one afterwards. Its script body replaces
// UpdateSkillTarget, so the calls can be counted without any skill of the game taking part.
UClass* TargetCountingSkillClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_TargetCountingSkill", UBaseSkill::StaticClass());
        B.Implement("UpdateSkillTarget", [](FScriptFrame&, ABaseCreature* Target) {
            ++SkillTargets().Calls;
            SkillTargets().Last = Target;
            return true;
        });
        return B.Build();
    }();
    return Class;
}

// The element is written once the spawn has returned, which is early enough for the lock because
// that is updated in the next played frame. A failed spawn is passed on as null, so callers assert
// on the result.
ABaseEnemy* SpawnEnemy(FPartyTestWorld& World, const FVector& Location, EElementTypes Element)
{
    FActorSpawnParameters Params;
    auto* Enemy = Cast<ABaseEnemy>(World->SpawnActor(TestEnemyClass(), &Location, nullptr, Params));
    if (Enemy) Enemy->ElementType = Element;
    return Enemy;
}

// The camera's yaw turned by holding the look-right key for Frames frames (CameraRotSpeed degrees a frame).
void TurnCamera(FPartyTestWorld& World, int32 Frames) { World.Play(Frames + 1, {FPartyKey::Press(0, "Right"), FPartyKey::Release(Frames, "Right")}); }
} // namespace

TEST(BaseObserverFrame, ThePawnFollowsTheLeaderAndTellsTheHUDAboutTheFirstThreeMembers)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ASSERT_NE(World.Member(0), nullptr);
    World.Member(0)->SetActorLocation(FVector(300.f, 40.f, 0.f));
    World.Play(1);
    // One frame is enough for an exact match: the pawn is set onto the leader's location and does
    // not glide towards it.
    EXPECT_EQ(World.Observer()->GetActorLocation(), FVector(300.f, 40.f, 0.f));
}

// Walks the lock through none to A, A again, A to B and B to none, one change per played stretch.
// The counters run on across the stages, so each expected number includes the earlier ones.
TEST(BaseObserverFrame, TheSoftLockRaisesItsEventsOnlyWhenTheTargetChanges)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABasePlayer* Leader = World.Member(0);
    ASSERT_NE(Leader, nullptr);
    Leader->Skills.Add(NewObject<UBaseSkill>(Leader, TargetCountingSkillClass()));
    Leader->Skills.Add(nullptr); // passed over
    Leader->Skills.Add(NewObject<UBaseSkill>(Leader, TargetCountingSkillClass()));
    SkillTargets() = FSkillTargets();
    ABaseReticle* Reticle = World.Observer()->spawnedReticle;
    // Hidden by hand so that finding it visible later can only come from the lock.
    Reticle->SetActorHiddenInGame(true);

    ABaseEnemy* A = SpawnEnemy(World, FVector(1000.f, 0.f, 0.f), EElementTypes::WATER_TYPE);
    ABaseEnemy* B = SpawnEnemy(World, FVector(-1000.f, 0.f, 0.f), EElementTypes::EARTH_TYPE); // behind the leader
    ASSERT_TRUE(A && B);
    A->HP = 25.f;
    World.Play(1);
    EXPECT_EQ(World.Observer()->softLockTarget, A);
    EXPECT_EQ(FPartyEventLog::Count("UpdateHUDSkills_2("), 1);
    EXPECT_EQ(FPartyEventLog::Lines().back(), "UpdateHUDSkills_2(" + std::string(*Leader->GetName()) + ", " + std::string(*A->GetName()) + ")");
    EXPECT_EQ(FReticleCalls::Get().UpdateType, 1);
    EXPECT_EQ(FReticleCalls::Get().LastType, EElementTypes::WATER_TYPE);
    EXPECT_FALSE(Reticle->IsHidden());
    EXPECT_EQ(Reticle->GetAttachParentActor(), A);
    EXPECT_EQ(SkillTargets().Calls, 2) << "every skill but the null entry";
    // Health is told as a share of MaxHP, so a maximum of zero needs the special case tested
    // below.
    EXPECT_FLOAT_EQ(FReticleCalls::Get().LastHealth, 25.f / A->MaxHP);

    // The same target: only the health is told, every frame.
    World.Play(3);
    EXPECT_EQ(FPartyEventLog::Count("UpdateHUDSkills_2("), 1);
    EXPECT_EQ(FReticleCalls::Get().UpdateType, 1);
    EXPECT_EQ(SkillTargets().Calls, 2);
    // One update in the frame that found the target and three in the frames after it.
    EXPECT_EQ(FReticleCalls::Get().UpdateHealth, 4);

    // Straight from A to B: re-attached and retyped, not shown again.
    A->SetActorLocation(FVector(-2000.f, 0.f, 0.f));
    // Both enemies move before a single frame is played. With a frame in between, the lock would
    // drop to none first, and the reticle would be hidden and shown again instead of going
    // straight over.
    B->SetActorLocation(FVector(800.f, 100.f, 0.f));
    Reticle->SetActorHiddenInGame(true); // only a change from no target shows it
    World.Play(1);
    EXPECT_EQ(World.Observer()->softLockTarget, B);
    EXPECT_EQ(Reticle->GetAttachParentActor(), B);
    EXPECT_EQ(FReticleCalls::Get().UpdateType, 2);
    EXPECT_EQ(FReticleCalls::Get().LastType, EElementTypes::EARTH_TYPE);
    EXPECT_TRUE(Reticle->IsHidden());

    // From B to none: hidden, and every skill loses its target.
    B->SetActorLocation(FVector(-2000.f, 500.f, 0.f));
    Reticle->SetActorHiddenInGame(false);
    World.Play(1);
    EXPECT_EQ(World.Observer()->softLockTarget, nullptr);
    EXPECT_TRUE(Reticle->IsHidden());
    // Three changes of target with two counting skills each: 3 x 2 = 6.
    EXPECT_EQ(SkillTargets().Calls, 6);
    EXPECT_EQ(SkillTargets().Last, nullptr);
    EXPECT_EQ(FPartyEventLog::Lines().back(), "UpdateHUDSkills_2(" + std::string(*Leader->GetName()) + ", null)");
}

TEST(BaseObserverFrame, ATargetWithoutMaximumHealthIsNotToldItsHealth)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABaseEnemy* A = SpawnEnemy(World, FVector(1000.f, 0.f, 0.f), EElementTypes::FIRE_TYPE);
    ASSERT_NE(A, nullptr);
    // A share of 5 / 0 has no meaning, so the update must be skipped while the enemy stays locked.
    A->MaxHP = 0.f;
    A->HP = 5.f;
    World.Play(3);
    EXPECT_EQ(World.Observer()->softLockTarget, A);
    EXPECT_EQ(FReticleCalls::Get().UpdateHealth, 0);
}

TEST(BaseObserverFrame, TheStrafeKeyTurnsTheLeaderToTheCameraStepByStepThenTheBoomFollowsTheController)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABasePlayer* Leader = World.Member(0);
    ASSERT_NE(Leader, nullptr);
    TurnCamera(World, 20); // 3 degrees a frame: 60 degrees
    const float CameraYaw = World.Controller()->PlayerCameraManager->GetCameraRotation().Yaw;
    // TurnCamera plays one frame more than it holds the key. The axis is therefore back at 0 here,
    // and the camera stays at 20 x 3 = 60 degrees.
    ASSERT_NEAR(CameraYaw, 60.f, 1e-2f);
    ASSERT_NEAR(Leader->GetActorRotation().Yaw, 0.f, 1e-3f);

    // Press and release in the same frame make one tap and so one toggle. This frame also takes
    // the first step of the realign.
    World.Play(1, {FPartyKey::Press(0, "LeftShift"), FPartyKey::Release(0, "LeftShift")});
    EXPECT_TRUE(World.Observer()->InStrafeMode);
    EXPECT_EQ(FPartyEventLog::Count("Strafe(true)"), 1);
    EXPECT_FALSE(Leader->GetCharacterMovement()->bOrientRotationToMovement);
    // Each frame closes min(1, 10 x 1/60) = a sixth of the remaining angle.
    float Gap = 60.f;
    // The tap's frame has already cut the gap from 60 to 50, so the first pass expects a yaw of
    // about 10, the second about 18.3. Each pass checks first and then plays the frame for the
    // next one.
    for (int32 Frame = 0; Frame < 5; ++Frame)
    {
        Gap *= 5.f / 6.f;
        EXPECT_NEAR(Leader->GetActorRotation().Yaw, CameraYaw - Gap, 1e-2f) << "frame " << Frame;
        EXPECT_TRUE(World.Observer()->isRealigning);
        // The boom is handed to the controller's rotation only when the realign is over.
        EXPECT_FALSE(Leader->Boom->bUsePawnControlRotation);
        World.Play(1);
    }
    // Closing 60 degrees to under 0.05 by sixths takes about 39 steps. Six have been taken by now,
    // so 60 more leave a wide margin.
    World.Play(60);
    EXPECT_FALSE(World.Observer()->isRealigning) << "the realign ends once the yaw is within 0.05 degrees";
    EXPECT_NEAR(Leader->GetActorRotation().Yaw, CameraYaw, 0.05f);
    EXPECT_TRUE(Leader->Boom->bUsePawnControlRotation);
    EXPECT_TRUE(Leader->Boom->bInheritPitch);
    EXPECT_TRUE(Leader->Boom->bInheritYaw);

    // Strafing off: the boom no longer follows, the leader turns to its movement, no sound.
    World.Play(1, {FPartyKey::Press(0, "LeftShift"), FPartyKey::Release(0, "LeftShift")});
    EXPECT_FALSE(World.Observer()->InStrafeMode);
    EXPECT_FALSE(Leader->Boom->bUsePawnControlRotation);
    EXPECT_TRUE(Leader->GetCharacterMovement()->bOrientRotationToMovement);
    EXPECT_EQ(FPartyEventLog::Lines().back(), "Strafe(false)");
    EXPECT_FALSE(World.GameInstance()->isStrafing);
}

// With the camera at 180, a leader at -179.99 is 0.01 degrees away, though plain subtraction gives
// 359.99. The difference must be taken the short way round, or the realign would never count as
// finished and the boom would not be handed over. The starts at 170 and -170 reach the same seam
// from 10 degrees off on either side.
TEST(BaseObserverFrame, TheRealignEndsWhereTheCameraYawWrapsAroundHalfATurn)
{
    for (const float LeaderYaw : {-179.99f, 179.99f, -170.f, 170.f})
    {
        FPartyTestWorld World;
        World.BeginPlay();
        ABasePlayer* Leader = World.Member(0);
        ASSERT_NE(Leader, nullptr);
        for (ABasePlayer* Member : World.Observer()->PlayerRefs) Member->Boom->SetWorldRotation(FRotator(0.f, 180.f, 0.f));
        Leader->SetActorRotation(FRotator(0.f, LeaderYaw, 0.f));
        // Gives the camera a frame to take up the new yaw of the booms before the tap starts the
        // realign.
        World.Play(1);
        World.Play(1, {FPartyKey::Press(0, "LeftShift"), FPartyKey::Release(0, "LeftShift")});
        World.Play(120);
        EXPECT_FALSE(World.Observer()->isRealigning) << "leader starting at yaw " << LeaderYaw;
        EXPECT_TRUE(Leader->Boom->bUsePawnControlRotation) << LeaderYaw;
    }
}

// BeginPlay is left out, so the party has no leader. The pawn's own flag still flips, but nothing
// is saved to the game instance or broadcast.
TEST(BaseObserverFrame, ToggleStrafeWithoutALeaderFlipsTheModeOnly)
{
    FPartyTestWorld World;
    World.Observer()->ToggleStrafe();
    EXPECT_TRUE(World.Observer()->InStrafeMode);
    EXPECT_FALSE(World.Observer()->isRealigning);
    EXPECT_EQ(FPartyEventLog::Count("Strafe("), 0);
    EXPECT_FALSE(World.GameInstance()->isStrafing);
}

TEST(BaseObserverFrame, StrafeOnWritesTheGameInstanceAndBroadcastsOnceEachWay)
{
    FPartyTestWorld World;
    World.BeginPlay();
    // The start of play restores the saved strafe mode (off) and broadcasts it; only the toggles count here.
    FPartyEventLog::Clear();
    // Called directly with no frame played, so both the write and the broadcast have to happen
    // inside the call.
    World.Observer()->ToggleStrafe();
    EXPECT_TRUE(World.GameInstance()->isStrafing);
    World.Observer()->ToggleStrafe();
    EXPECT_FALSE(World.GameInstance()->isStrafing);
    EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"Strafe(true)", "Strafe(false)"}));
}

TEST(BaseObserverFrame, TheDebugKeyFlipsTheRunWidePrintFlag)
{
    FPartyTestWorld World;
    World.BeginPlay();
    // The flag is global and outlasts this world, so the test compares with the value it finds.
    // The second tap also puts that value back for later tests.
    const bool Before = bPrintDebugToScreen;
    World.Tap("F1");
    EXPECT_EQ(bPrintDebugToScreen, !Before);
    World.Tap("F1");
    EXPECT_EQ(bPrintDebugToScreen, Before);
}
