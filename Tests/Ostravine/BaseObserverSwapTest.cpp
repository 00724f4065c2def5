// The party pawn's leader swap and its reactions to knocked-out members.
#include "Tests/Ostravine/CreatureTestTypes.h"
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseDamageType.h"

#include <gtest/gtest.h>

namespace
{
UObject* LeaderKeyOf(ABasePlayer* Member)
{
    UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(Member);
    return Blackboard ? Blackboard->GetValueAsObject("Leader") : nullptr;
}

// Knocks a member out the way its damage handling does: the flag, then its KOed event.
void KnockOut(ABasePlayer* Member)
{
    // The flag goes first because the listeners run inside the broadcast and look at the party's
    // flags: when the last standing member falls, it must already count as down for the outro to
    // start. Health is left alone, so the party pawn's reaction is tested apart from the damage
    // rules.
    Member->IsKO = true;
    Member->KOed.Broadcast(Member);
}

// A hit without a causer, as a fall or a script deals it.
void Hit(ABasePlayer* Member, float Amount) { Member->TakeDamage(Amount, FDamageEvent(UBaseDamageType::StaticClass()), nullptr, nullptr); }

// A party pawn whose game-over step is also written to the event log, before its own body runs.
UClass* OutroRecordingObserverClass()
{
    // The static local runs the builder on the first call only. Later callers share the class, so
    // its name is built once per process.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_OutroRecordingObserver", ABaseObserver::StaticClass());
        B.Implement("StartOutro", [](FScriptFrame& F) {
            // Written before CallParent so that it stands ahead of the CreateYouLoseMenu() line
            // from the inherited step, an order the tests compare. Without CallParent the step
            // would be replaced and the menu line would be missing.
            FPartyEventLog::Lines().push_back("StartOutro()");
            F.CallParent();
        });
        return B.Build();
    }();
    return Class;
}

// Begins play and then empties the event log, which is static and shared between tests, so a test
// using this starts without lines from the start of play or from an earlier test.
struct FStartedParty
{
    FPartyTestWorld World;
    FStartedParty()
    {
        World.BeginPlay();
        FPartyEventLog::Clear();
    }
};
} // namespace

TEST(BaseObserverSwap, TheSwapKeyHandsTheLeadOnInOrderSkippingTheReserve)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);
    // The lead starts at index 0, so four taps give 1, 2, then 0 because the reserve at 3 is
    // passed over, then 1 again to show that the round repeats.
    const int32 Expected[] = {1, 2, 0, 1};
    int32 Previous = 0;
    for (const int32 Next : Expected)
    {
        FPartyEventLog::Clear();
        World.Tap("Tab");
        ABasePlayer* Leader = World.Member(Next);
        ASSERT_EQ(World.Observer()->leaderIndex, Next);
        EXPECT_EQ(World.Controller()->PlayerLeader, Leader);
        EXPECT_EQ(FPartyEventLog::Lines(),
                  std::vector<std::string>({"UpdateHUDSkills(" + NameOf(Leader) + ")", "UpdateHUDSwap(" + NameOf(Leader) + ")"}))
            << "without a soft-lock target";
        for (int32 i = 0; i < 3; ++i) EXPECT_EQ(LeaderKeyOf(World.Member(i)), Leader) << "member " << i;
        // The reserve keeps the value it had before the first swap, member 0, whoever leads now.
        EXPECT_EQ(LeaderKeyOf(World.Member(3)), World.Member(0)) << "the reserve member's blackboard is left alone";
        EXPECT_FALSE(RunsItsTree(Leader)) << "the new leader's AI is stopped";
        EXPECT_TRUE(RunsItsTree(World.Member(Previous))) << "the outgoing leader's AI runs again";
        EXPECT_FALSE(RunsItsTree(World.Member(3))) << "the reserve member stays held back";
        Previous = Next;
    }
    // The camera blends over to the new leader within its 0.3 seconds.
    World.Play(20);
    // Twenty frames at sixty a second are about 0.33 seconds, just past the blend. The party pawn
    // stands at the leader's place by then as well.
    EXPECT_EQ(World.Controller()->GetViewTarget(), World.Member(1));
    EXPECT_EQ(World.Observer()->GetActorLocation(), World.Member(1)->GetActorLocation());
}

TEST(BaseObserverSwap, TheNewCameraStartsFromTheOutgoingCamerasDirection)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // The two arms start with different pitch and yaw, so 10 and 70 on the new leader's arm after
    // the swap show that the outgoing direction was copied over its own 0 and -30.
    World.Member(0)->Boom->SetWorldRotation(FRotator(10.f, 70.f, 0.f));
    World.Member(1)->Boom->SetWorldRotation(FRotator(0.f, -30.f, 0.f));
    World.Observer()->SwapPlayer();
    const FRotator R = World.Member(1)->Boom->GetComponentRotation();
    EXPECT_NEAR(R.Pitch, 10.f, 1e-3f);
    EXPECT_NEAR(R.Yaw, 70.f, 1e-3f);
    EXPECT_FALSE(World.Member(0)->Boom->bUsePawnControlRotation);
}

TEST(BaseObserverSwap, AfterASoftLockTheHUDHearsSkillsTargetAndSwapInThatOrder)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    const FVector Ahead(900.f, 0.f, 0.f);
    FActorSpawnParameters Params;
    AActor* Enemy = World->SpawnActor(TestEnemyClass(), &Ahead, nullptr, Params);
    // The target is picked up while frames run, not at the spawn, so one frame has to pass before
    // the lock can be asserted.
    World.Play(1);
    ASSERT_EQ(World.Observer()->softLockTarget, Enemy);
    FPartyEventLog::Clear();
    World.Observer()->SwapPlayer();
    const std::string L = NameOf(World.Member(1));
    EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"UpdateHUDSkills(" + L + ")", "UpdateHUDSkills_2(" + L + ", " + NameOf(Enemy) + ")",
                                                                 "UpdateHUDSwap(" + L + ")"}));
}

TEST(BaseObserverSwap, WithTheOthersDownTheLeadComesBackToTheOutgoingLeader)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // The flags are set without the KOed event, so the party pawn hears nothing yet and the search
    // for a new leader happens in the tap below.
    World.Member(1)->IsKO = true;
    World.Member(2)->IsKO = true;
    World.Tap("Gamepad_FaceButton_Top");
    // The search starts after index 0, finds 1 and 2 down, leaves out the reserve at 3 and arrives
    // back at 0. That still counts as a full hand-over, so the HUD is told once. One standing
    // member is enough to keep the outro away.
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
    EXPECT_EQ(World.Controller()->PlayerLeader, World.Member(0));
    EXPECT_FALSE(RunsItsTree(World.Member(0))) << "started and stopped again";
    EXPECT_EQ(FPartyEventLog::Count("UpdateHUDSwap("), 1);
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 0);
}

TEST(BaseObserverSwap, ASwapInStrafeModeTurnsTheNewLeaderToTheCamera)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    World.Observer()->InStrafeMode = true;
    // Both orientation flags start opposite to what the swap leaves, and isRealigning starts
    // false, so each expectation below shows a change made by the swap.
    World.Member(0)->GetCharacterMovement()->bOrientRotationToMovement = false;
    World.Member(1)->GetCharacterMovement()->bOrientRotationToMovement = true;
    World.Observer()->isRealigning = false;
    World.Observer()->SwapPlayer();
    EXPECT_TRUE(World.Member(0)->GetCharacterMovement()->bOrientRotationToMovement) << "the outgoing leader turns to its movement again";
    EXPECT_FALSE(World.Member(1)->GetCharacterMovement()->bOrientRotationToMovement);
    EXPECT_TRUE(World.Observer()->isRealigning);
}

TEST(BaseObserverSwap, OutsideStrafeModeTheMovementOrientationIsLeftAlone)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    World.Member(0)->GetCharacterMovement()->bOrientRotationToMovement = false;
    World.Member(1)->GetCharacterMovement()->bOrientRotationToMovement = true;
    World.Observer()->SwapPlayer();
    EXPECT_FALSE(World.Member(0)->GetCharacterMovement()->bOrientRotationToMovement);
    EXPECT_TRUE(World.Member(1)->GetCharacterMovement()->bOrientRotationToMovement);
    EXPECT_FALSE(World.Observer()->isRealigning);
}

TEST(BaseObserverSwap, AKnockedOutLeaderPassesTheLeadAndKeepsItsAIStopped)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // An ordinary swap starts the outgoing leader's AI again. Here the outgoing leader is down, so
    // that restart is left out, while the new leader's AI is stopped as usual.
    KnockOut(World.Member(0));
    EXPECT_EQ(World.Observer()->leaderIndex, 1) << "the fallen leader is not chosen";
    EXPECT_FALSE(RunsItsTree(World.Member(0))) << "a member just knocked out does not run its tree";
    EXPECT_FALSE(RunsItsTree(World.Member(1)));
}

TEST(BaseObserverSwap, AFallenMemberOtherThanTheLeaderChangesNothing)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    KnockOut(World.Member(2));
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
    EXPECT_TRUE(FPartyEventLog::Lines().empty());
}

TEST(BaseObserverSwap, TheLastStandingMemberFallingStartsTheOutroOnce)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // The followers fall before the leader, so the lead stays at index 0 through the first two
    // events and the third finds nobody left to take it. Member 3 is still standing then, which
    // does not save the party.
    KnockOut(World.Member(1));
    KnockOut(World.Member(2));
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 0);
    KnockOut(World.Member(0));
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 1) << "the reserve member does not count";
    for (int32 i = 0; i < 4; ++i) EXPECT_EQ(World.Member(i)->GetController(), nullptr) << "member " << i << " has no AI controller left";
    EXPECT_EQ(World.Observer()->leaderIndex, 0);

    // While the party stays down, more knock-out news (the reserve member falling, a fallen
    // member's KOed told again), a swap and the passing frames do not end the game twice.
    KnockOut(World.Member(1));
    KnockOut(World.Member(3));
    World.Observer()->SwapPlayer();
    World.Play(5);
    KnockOut(World.Member(0));
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 1);
    EXPECT_NE(World.Controller(), nullptr);
    EXPECT_EQ(World.Observer()->GetController(), World.Controller()) << "the player's controller is never destroyed";
}

TEST(BaseObserverSwap, ALeaderPutDownByAScriptHandsTheLeadOnAtTheHitThatEmptiesItOncePerFall)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    ABasePlayer* Leader = World.Member(0);
    // KO sets the flag but raises no event and leaves health as it was. The event comes from the
    // damage path, at the first hit that leaves the member without health.
    Leader->KO();
    EXPECT_EQ(World.Observer()->leaderIndex, 0) << "the knock-out alone tells the party pawn nothing";
    Hit(Leader, 10.f);
    EXPECT_EQ(World.Observer()->leaderIndex, 0) << "a hit that leaves health tells nothing either";

    Hit(Leader, Leader->HP);
    EXPECT_EQ(World.Observer()->leaderIndex, 1);
    EXPECT_EQ(World.Controller()->PlayerLeader, World.Member(1));
    EXPECT_FALSE(RunsItsTree(Leader)) << "the fallen leader waits for its revival";

    // Every further hit tells of the fall again; the lead has already gone, so nothing moves.
    Hit(Leader, 5.f);
    Hit(Leader, 5.f);
    EXPECT_EQ(World.Observer()->leaderIndex, 1);
    EXPECT_EQ(FPartyEventLog::Count("UpdateHUDSwap("), 1) << "one hand-over for the one fall";
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 0);
}

TEST(BaseObserverSwap, APartyBeatenAgainAfterItsMembersReviveEndsTheGameAgain)
{
    FPartyTestWorld World(OutroRecordingObserverClass());
    World.BeginPlay();
    World.Play(1); // a frame up, so the revival waits its full time
    FPartyEventLog::Clear();
    for (const int32 i : {1, 2, 0}) Hit(World.Member(i), World.Member(i)->HP);
    EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"StartOutro()", "CreateYouLoseMenu()"}));

    // Still down: hits that tell of the falls again end nothing.
    FPartyEventLog::Clear();
    World.Play(10);
    for (const int32 i : {0, 1, 2}) Hit(World.Member(i), 5.f);
    EXPECT_TRUE(FPartyEventLog::Lines().empty()) << ::testing::PrintToString(FPartyEventLog::Lines());

    // Out of battle the members revive after their knock-out time; beaten again, the game ends again.
    World.Play(static_cast<int32>(World.Member(0)->KOTimerRef * 60.f) + 5);
    // The knock-out time is in seconds, so times sixty gives frames, and five more leave room for
    // rounding. A member still down here would make the next defeat a repeat of the old one.
    for (int32 i = 0; i < 3; ++i) ASSERT_FALSE(World.Member(i)->IsKO) << "member " << i << " revived";
    FPartyEventLog::Clear();
    // One point is enough to fell a member that has just revived. With the leader up these two
    // falls stay silent, and the leader's own hit completes the second defeat.
    for (const int32 i : {1, 2}) Hit(World.Member(i), 1.f);
    EXPECT_TRUE(FPartyEventLog::Lines().empty()) << "the leader still stands";
    Hit(World.Member(0), 1.f);
    EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"StartOutro()", "CreateYouLoseMenu()"}));
}

TEST(BaseObserverSwap, OneMemberRevivedAndBeatenIsANewDefeat)
{
    FPartyTestWorld World(OutroRecordingObserverClass());
    World.BeginPlay();
    World.Play(1); // a frame up, so the revival waits its full time
    for (const int32 i : {1, 2, 0}) KnockOut(World.Member(i));
    ASSERT_EQ(FPartyEventLog::Count("StartOutro()"), 1);

    // The leader is left down; the member that comes back is not the leader.
    World.Member(2)->Revive();
    World.Play(1);
    // One frame has passed with member 2 standing, so the party was no longer wholly down and this
    // fall makes a new defeat, although the other two stayed down.
    KnockOut(World.Member(2));
    EXPECT_EQ(FPartyEventLog::Count("StartOutro()"), 2) << ::testing::PrintToString(FPartyEventLog::Lines());
    EXPECT_EQ(FPartyEventLog::Count("CreateYouLoseMenu()"), 2);
}

TEST(BaseObserverSwap, ASwapWithEveryoneButTheReserveDownStartsTheOutroAndKeepsTheLeader)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // No event is raised, so the swap itself has to discover that nobody can lead. It then goes to
    // the outro without a HUD update, as the single line in the log shows.
    for (int32 i = 0; i < 3; ++i) World.Member(i)->IsKO = true;
    World.Observer()->SwapPlayer();
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
    EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"CreateYouLoseMenu()"}));
}

TEST(BaseObserverSwap, AFallenLeaderPassesTheLeadFirstThenTakesItsHealthAsDamageAtTheNewLeader)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    ABasePlayer* Fallen = World.Member(0);
    Fallen->SetActorLocation(FVector(0.f, 0.f, -500.f));
    World.Observer()->PlayerFellKOed(Fallen);
    // The lead goes to index 1 before the fallen member takes its remaining health as damage. A
    // knock-out told by that damage then finds a member that no longer leads, so the lead is not
    // passed on a second time to index 2.
    EXPECT_EQ(World.Observer()->leaderIndex, 1);
    EXPECT_EQ(Fallen->HP, 0.f);
    EXPECT_EQ(Fallen->GetActorLocation(), World.Member(1)->GetActorLocation()) << "moved to the pawn, which stands at the new leader";
}

TEST(BaseObserverSwap, AnIncompletePartyIsNotSwappedOrReadPast)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // Two references are left for four party indices. The swap reports this and stops before it
    // reads index 2 or 3, while DestroyPlayerControllers still works through the members that the
    // short list holds.
    World.Observer()->PlayerRefs.SetNum(2);
    FLogCapture Capture;
    World.Tap("Tab");
    EXPECT_TRUE(Capture.Contains(
        "MyLog: Error: ABaseObserver::SwapPlayer_Implementation - Party incomplete: 2 members for 4 party indices, leader index 0."));
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
    World.Observer()->DestroyPlayerControllers();
    EXPECT_EQ(World.Member(0)->GetController(), nullptr);
}

TEST(BaseObserverSwap, ASwapWithoutThePartyControllerSaysSo)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // Without a controller the swap gives up before it touches the leader index, which therefore
    // stays at 0.
    World.Controller()->UnPossess();
    FLogCapture Capture;
    World.Observer()->SwapPlayer();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::SwapPlayer_Implementation - Get observer controller failed."));
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
}
