// The party pawn's start of play: the party in formation, the reserve member held back, the leader
// as the view target and on every blackboard, and the texts of what is missing.
#include "Tests/Ostravine/CreatureTestTypes.h"
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseDamageType.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <gtest/gtest.h>

namespace
{
// Checks each axis separately without stopping, so a failure shows every axis that is off. The
// tolerance absorbs the rounding of turned offsets.
void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-3f) << What;
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3f) << What;
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3f) << What;
}

} // namespace

TEST(BaseObserverStart, TheDefaultSavePlacesLeaderAtThePawnAndTheOthersBehindIt)
{
    FPartyTestWorld World;
    // The world is set up without starting play. Changes to the save record, the member slots or
    // the pawn's transform have to come before this call, because the pawn reads them as it
    // starts.
    World.BeginPlay();
    ABaseObserver* Observer = World.Observer();
    ASSERT_EQ(Observer->PlayerRefs.Num(), 4) << "NumPlayers 3 gives four members";

    // Listed by party index. The pawn stands at the origin facing +X with +Y to its right, so the
    // back row is at X -200, with back left at Y -200 and back right at Y 200.
    const FVector Expected[4] = {{0.f, 0.f, 0.f}, {-200.f, -200.f, 0.f}, {-200.f, 200.f, 0.f}, {-200.f, 0.f, 0.f}};
    const char* Roles[4] = {"leader", "back left", "back right", "reserve, straight behind"};
    for (int32 i = 0; i < 4; ++i)
    {
        ABasePlayer* Member = World.Member(i);
        ASSERT_NE(Member, nullptr) << i;
        EXPECT_TRUE(Member->IsA(TestPartyMemberClass(i))) << "entry i of PlayerRefs is party index i";
        ExpectNear(Member->GetActorLocation(), Expected[i], Roles[i]);
        EXPECT_NEAR(Member->GetActorRotation().Yaw, 0.f, 1e-3f) << Roles[i];
        EXPECT_EQ(Member->GetOwner(), Observer) << "the arena finds the pawn as a member's owner";
    }
    EXPECT_EQ(Observer->spawnedReticle->GetOwner(), Observer);

    // The reserve member is held back; the others are in play.
    EXPECT_TRUE(World.Member(3)->IsHidden());
    EXPECT_FALSE(World.Member(3)->GetActorEnableCollision());
    // Being held back has three parts: hidden, no collision and no running behaviour tree. A
    // member in play differs in all of them, except that the leader's tree is stopped as well.
    EXPECT_FALSE(RunsItsTree(World.Member(3)));
    EXPECT_FALSE(World.Member(1)->IsHidden());
    EXPECT_TRUE(RunsItsTree(World.Member(1)));
    EXPECT_TRUE(RunsItsTree(World.Member(2)));

    // The leader is seen, steered without AI, outlined and known to every blackboard.
    EXPECT_EQ(World.Controller()->GetViewTarget(), World.Member(0));
    EXPECT_FALSE(RunsItsTree(World.Member(0))) << "the member the player steers runs no tree";
    EXPECT_TRUE(World.Member(0)->GetMesh()->bRenderCustomDepth);
    EXPECT_FALSE(World.Member(1)->GetMesh()->bRenderCustomDepth);
    for (int32 i = 0; i < 4; ++i)
    {
        UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(World.Member(i));
        ASSERT_NE(Blackboard, nullptr) << i;
        EXPECT_EQ(Blackboard->GetValueAsObject("Leader"), World.Member(0)) << "member " << i << ", the reserve member included";
    }
    EXPECT_EQ(World.Controller()->PlayerLeader, nullptr) << "the start of play does not write the controller's leader";
}

TEST(BaseObserverStart, TheFormationTurnsWithThePawnAndTheCameraLooksTheWayTheMembersFace)
{
    FPartyTestWorld World;
    // Moved before the start, since the members are placed relative to where the pawn stands and
    // faces at that moment.
    World.Observer()->SetActorLocationAndRotation(FVector(1000.f, 500.f, 0.f), FRotator(0.f, 90.f, 0.f));
    World.BeginPlay();
    ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);

    // Facing +Y: behind is -Y, the right hand is -X.
    ExpectNear(World.Member(0)->GetActorLocation(), FVector(1000.f, 500.f, 0.f), "leader");
    // A turn of 90 degrees maps an offset (x, y) to (-y, x). Back left (-200, -200) becomes (200,
    // -200), and added to (1000, 500) that gives (1200, 300).
    ExpectNear(World.Member(1)->GetActorLocation(), FVector(1200.f, 300.f, 0.f), "back left");
    ExpectNear(World.Member(2)->GetActorLocation(), FVector(800.f, 300.f, 0.f), "back right");
    ExpectNear(World.Member(3)->GetActorLocation(), FVector(1000.f, 300.f, 0.f), "reserve");
    for (int32 i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(World.Member(i)->GetActorRotation().Yaw, 90.f, 1e-3f) << i;
        EXPECT_NEAR(World.Member(i)->Boom->GetComponentRotation().Yaw, 90.f, 1e-3f) << "the boom starts out behind member " << i;
    }
}

TEST(BaseObserverStart, AValidCheckpointMovesAndTurnsThePawnBeforeThePartyIsPlaced)
{
    FPartyTestWorld World;
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(World.Observer())) << "the record is loaded before the test edits it";
    // The checkpoint belongs to a named level, so the record has to name the map being played.
    World.Save()->checkpointLevelName = World->GetMapName();
    World.Save()->checkpoint = FTransform(FRotator(0.f, 180.f, 0.f), FVector(400.f, 0.f, 0.f));
    // Confirms the precondition, so that wrong positions below cannot come from a checkpoint that
    // was turned down.
    ASSERT_TRUE(UStaticFuncLib::CheckpointIsValid(World.Observer()));
    World.BeginPlay();
    ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);

    // Facing -X: behind is +X, the left hand is +Y.
    ExpectNear(World.Member(0)->GetActorLocation(), FVector(400.f, 0.f, 0.f), "leader");
    // Half a turn flips both signs: back left (-200, -200) becomes (200, 200), added to (400, 0).
    ExpectNear(World.Member(1)->GetActorLocation(), FVector(600.f, 200.f, 0.f), "back left");
    ExpectNear(World.Member(2)->GetActorLocation(), FVector(600.f, -200.f, 0.f), "back right");
    ExpectNear(World.Member(3)->GetActorLocation(), FVector(600.f, 0.f, 0.f), "reserve");
}

// A member's place is decided by the first role that names it: leader, then back left, then back
// right. A member with no such role stands straight behind, so two members can share that spot. In
// the first case member 2 leads, member 1 is back right, and members 0 and 3 both end up at (-200,
// 0).
TEST(BaseObserverStart, FormationRolesFollowTheSavedIndicesWithTheLeaderTestFirst)
{
    struct FCase
    {
        int32 Leader, BackLeft, BackRight, Reserve;
        // Indexed by party member, not by role.
        FVector Expected[4];
    };
    const FCase Cases[] = {
        // The leader named back-left too stands at the pawn.
        {2, 2, 1, 3, {{-200.f, 0.f, 0.f}, {-200.f, 200.f, 0.f}, {0.f, 0.f, 0.f}, {-200.f, 0.f, 0.f}}},
        // Back-left and back-right naming one member: it stands behind to the left.
        {0, 1, 1, 3, {{0.f, 0.f, 0.f}, {-200.f, -200.f, 0.f}, {-200.f, 0.f, 0.f}, {-200.f, 0.f, 0.f}}},
    };
    for (const FCase& C : Cases)
    {
        FPartyTestWorld World;
        World.Save()->leaderIndex = C.Leader;
        World.Save()->backLeftIndex = C.BackLeft;
        World.Save()->backRightIndex = C.BackRight;
        World.Save()->dontSwapIndex = C.Reserve;
        World.BeginPlay();
        ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);
        EXPECT_EQ(World.Observer()->leaderIndex, C.Leader);
        for (int32 i = 0; i < 4; ++i) ExpectNear(World.Member(i)->GetActorLocation(), C.Expected[i], "member");
        EXPECT_EQ(World.Controller()->GetViewTarget(), World.Member(C.Leader));
    }
}

// Being held back and leading do not exclude each other: the member is hidden, yet it is the view
// target and the leader on the others' blackboards.
TEST(BaseObserverStart, AReserveThatIsAlsoTheLeaderIsHeldBackAndStillLeads)
{
    FPartyTestWorld World;
    World.Save()->leaderIndex = 3;
    World.Save()->dontSwapIndex = 3;
    World.BeginPlay();
    ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);
    EXPECT_TRUE(World.Member(3)->IsHidden());
    EXPECT_EQ(World.Controller()->GetViewTarget(), World.Member(3));
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(World.Member(1))->GetValueAsObject("Leader"), World.Member(3));
}

TEST(BaseObserverStart, ASavedReserveIndexThatNamesNoMemberHoldsNoOneBackAndThePartyPlays)
{
    // A neutral or boss member swapped out leaves -1 or the party size in the record.
    for (const int32 Reserve : {-1, 4})
    {
        FPartyTestWorld World;
        // The two values lie just outside the valid indices 0 to 3, one on each side.
        World.Save()->dontSwapIndex = Reserve;
        World.BeginPlay();
        ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4) << Reserve;
        // The index is taken over as saved and not clamped, so code that uses it must cope with a
        // value that names no member.
        EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, Reserve);
        for (int32 i = 0; i < 4; ++i)
        {
            EXPECT_FALSE(World.Member(i)->IsHidden()) << "member " << i << ", reserve " << Reserve;
            EXPECT_TRUE(World.Member(i)->GetActorEnableCollision()) << "member " << i;
            EXPECT_EQ(RunsItsTree(World.Member(i)), i != 0) << "member " << i << ": only the leader's AI is stopped";
            EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(World.Member(i))->GetValueAsObject("Leader"), World.Member(0));
        }

        // Frames, swaps through every member, a fallen leader handed on, the record kept as it was.
        World.Play(30);
        for (const int32 Next : {1, 2, 3, 0})
        {
            // With nobody held back, the swap steps through the whole party, 0 to 1 to 2 to 3 and
            // back to 0. With a valid reserve, one of these steps would meet the held-back member.
            World.Tap("Tab");
            EXPECT_EQ(World.Observer()->leaderIndex, Next) << "reserve " << Reserve;
        }
        // Damage equal to the remaining health is enough to fell the leader. The lead passes to
        // member 1 within the call, before another frame is played.
        World.Member(0)->TakeDamage(World.Member(0)->HP, FDamageEvent(UBaseDamageType::StaticClass()), nullptr, nullptr);
        EXPECT_EQ(World.Observer()->leaderIndex, 1);
        World.Play(30);
        EXPECT_EQ(World.Save()->dontSwapIndex, Reserve);
    }
}

TEST(BaseObserverStart, WithoutAReticleClassThePawnSaysSoAndBuildsNoParty)
{
    FPartyTestWorld World;
    // The reticle comes before the party in the start of play, so a failure here leaves PlayerRefs
    // empty.
    GetPropertyValue<TSubclassOf<AActor>>(World.Observer(), "reticleBP") = nullptr;
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseObserver::BeginPlay - Spawn reticle failed."), 1);
    EXPECT_TRUE(World.Observer()->PlayerRefs.IsEmpty());
    EXPECT_EQ(World.Observer()->spawnedReticle, nullptr);
}

TEST(BaseObserverStart, AReticleClassThatIsNoReticleCountsAsMissing)
{
    FPartyTestWorld World;
    // The property accepts any actor class, so a plain AActor can be assigned and the pawn's own
    // check has to turn it down.
    GetPropertyValue<TSubclassOf<AActor>>(World.Observer(), "reticleBP") = AActor::StaticClass();
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::BeginPlay - Spawn reticle failed."));
    EXPECT_EQ(World.Observer()->spawnedReticle, nullptr);
}

TEST(BaseObserverStart, AnUnsetMemberSlotNamesItsNumberAndLeavesTheLowerMembersInTheLevel)
{
    FPartyTestWorld World;
    World.Observer()->PlayerTypes[2] = nullptr;
    // Set beforehand so that a restore from the record would show. The flag still being true means
    // the start stopped before that step.
    World.Observer()->InStrafeMode = true;
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseObserver::BeginPlay - Player class slot 2 not set."), 1);
    // Slots are filled in order and the start stops at the first bad one: 0 and 1 are spawned,
    // while slot 3 is never reached although it is set.
    ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 2);
    EXPECT_NE(World.Member(0), nullptr);
    EXPECT_NE(World.Member(1), nullptr);
    EXPECT_TRUE(World.Observer()->InStrafeMode) << "the strafe mode is not restored";
    EXPECT_NE(World.Controller()->GetViewTarget(), World.Member(0)) << "no view target was set";
    // A party smaller than three is told to the HUD without reading past it.
    World.Play(2);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseObserver::Tick - Player ref not set."), 0);
}

TEST(BaseObserverStart, APartyShorterThanTheSlotsNamesTheFirstMissingSlot)
{
    FPartyTestWorld World;
    // The list now ends at index 2, while the party needs slots 0 to 3. A slot beyond the list is
    // reported just like an unset one.
    World.Observer()->PlayerTypes.SetNum(3);
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::BeginPlay - Player class slot 3 not set."));
    EXPECT_EQ(World.Observer()->PlayerRefs.Num(), 3) << "nothing is read past the list";
}

TEST(BaseObserverStart, AMemberSlotHoldingNoPartyMemberClassIsRefusedWithoutSpawningIt)
{
    FPartyTestWorld World;
    // An enemy class is a valid actor class, so the refusal rests on a check of the class made
    // before the spawn. Checking the spawned actor instead would leave an enemy behind in the
    // level.
    World.Observer()->PlayerTypes[1] = TestEnemyClass();
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_TRUE(
        Capture.Contains("MyLog: Error: ABaseObserver::BeginPlay - Player class slot 1 holds Test_Enemy, which is not a party member class."));
    EXPECT_EQ(World.Observer()->PlayerRefs.Num(), 1);
    TArray<AActor*> Enemies;
    UGameplayStatics::GetAllActorsOfClass(World.Get(), TestEnemyClass(), Enemies);
    EXPECT_TRUE(Enemies.IsEmpty()) << "no stray actor is left in the level";
}

// The index is checked after the members are spawned, so all four exist but none leads. GetLeader
// then gives null, which later callers have to handle.
TEST(BaseObserverStart, ALeaderIndexOutsideThePartyStopsBeforeTheViewTarget)
{
    FPartyTestWorld World;
    World.Save()->leaderIndex = 7;
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::BeginPlay - Leader index 7 is outside the party of 4 members."));
    EXPECT_EQ(World.Observer()->PlayerRefs.Num(), 4);
    EXPECT_EQ(World.Observer()->GetLeader(), nullptr);
    // Later frames and input find no leader instead of reading past the party.
    World.Play(2, {FPartyKey::Press(0, "Tab")});
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::Tick - Player ref not set."));
    EXPECT_TRUE(Capture.Contains(
        "MyLog: Error: ABaseObserver::SwapPlayer_Implementation - Party incomplete: 4 members for 4 party indices, leader index 7."));
}

TEST(BaseObserverStart, APawnWithoutThePartyControllerStopsAfterSpawningTheParty)
{
    FPartyTestWorld World;
    // The pawn needs its controller only once the members are spawned, so their number is still
    // four.
    World.Controller()->UnPossess();
    FLogCapture Capture;
    World.BeginPlay();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseObserver::BeginPlay - Get controller failed."));
    EXPECT_EQ(World.Observer()->PlayerRefs.Num(), 4);
}

TEST(BaseObserverStart, TheOutlineIsRaisedThroughItsEventWithTheLeadersElementColour)
{
    static FLinearColor Seen;
    static int32 Calls = 0;
    // A static keeps its value if the test is repeated in the same process, so the count is reset
    // here. The class below is built once and goes on writing to these same statics.
    Calls = 0;
    static UClass* Outlining = [] {
        FScriptClassBuilder B("Test_OutliningObserver", ABaseObserver::StaticClass());
        B.Implement("SetOutline", [](FScriptFrame&, FLinearColor Color) {
            Seen = Color;
            ++Calls;
        });
        return B.Build();
    }();
    FPartyTestWorld World;
    // A second pawn of the script class, under the same controller.
    auto* Observer = Cast<ABaseObserver>(World->SpawnActor(Outlining));
    ASSERT_NE(Observer, nullptr);
    // The second pawn needs its own reticle class and member slots before play begins, since its
    // start would otherwise stop early and never reach the outline.
    GetPropertyValue<TSubclassOf<AActor>>(Observer, "reticleBP") = TestPartyReticleClass();
    Observer->PlayerTypes = World.Observer()->PlayerTypes;
    // Emptied after the copy, so that the first pawn, which also begins play, does not spawn a
    // second party.
    World.Observer()->PlayerTypes.Empty();
    // Possession has to move before play begins: the start looks up the controller and would stop
    // before the outline without one.
    World.Controller()->Possess(Observer);
    World->BeginPlay();
    EXPECT_EQ(Calls, 1);
    // Party index 0 leads and is the fire member, so its element gives the expected colour. Red,
    // green and blue must match exactly; alpha is not compared.
    const FLinearColor Fire(UStaticFuncLib::GetColor(EElementTypes::FIRE_TYPE));
    EXPECT_EQ(Seen.R, Fire.R);
    EXPECT_EQ(Seen.G, Fire.G);
    EXPECT_EQ(Seen.B, Fire.B);
}

TEST(BaseObserverStart, ASavedStrafeModeIsRestoredAtTheEndOfTheStart)
{
    FPartyTestWorld World;
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(World.Observer())) << "the record is loaded before the test edits it";
    World.Save()->isStrafing = true;
    World.BeginPlay();
    EXPECT_TRUE(World.Observer()->InStrafeMode);
    EXPECT_TRUE(World.Observer()->isRealigning);
    // With this off, the leader no longer turns towards the direction it moves in, which strafing
    // depends on.
    EXPECT_FALSE(World.Member(0)->GetCharacterMovement()->bOrientRotationToMovement);
    // The restore has to raise the strafe event as well as set the flag, and it must do so exactly
    // once.
    EXPECT_EQ(FPartyEventLog::Count("Strafe(true)"), 1);
}
