// The arena's battle flow: arrivals, the start by the leader, the check timer, the end of battle
// and its failure texts.
//
// The fixture's party pawn has no reticle or party classes: the test fills PlayerRefs itself with
// members it spawns (owned by the pawn, as the pawn's own spawning does).

#include "Tests/Ostravine/BattleBoundsTestTypes.h"

#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Source/Ostravine/BaseBattleDoor.h"
#include "Source/Ostravine/BaseSpawner.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Source/Ostravine/StaticFuncLib.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Frames of a quarter second: 2.0 s and 0.5 s are whole numbers of frames.
constexpr float Quarter = 0.25f;
} // namespace

TEST(BaseBattleBounds, EnemiesAndLivingMembersAreListedInOrderOfArrivalWithRepeats)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    ABasePlayer* Leader = W.Member(0);
    ABasePlayer* Other = W.Member(1);
    ABasePlayer* Fallen = W.Member(2);
    Fallen->IsKO = true;
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    ABaseEnemy* Downed = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    Downed->IsKO = true;

    W.Enter(Other);
    W.Enter(Enemy);
    W.Enter(Fallen);
    W.Enter(Downed);
    // Leaving does not take a creature off the list. Coming back is a new arrival and adds a
    // second entry, which is why Other and Enemy appear twice below.
    W.Leave(Other);
    W.Leave(Enemy);
    W.Enter(Other);
    W.Enter(Enemy);

    EXPECT_EQ(FArenaWorld::Players(Arena), (TArray<ABasePlayer*>{Other, Other}));
    EXPECT_EQ(FArenaWorld::Enemies(Arena), (TArray<ABaseEnemy*>{Enemy, Downed, Enemy})) << "a knocked-out enemy is listed too";
    EXPECT_EQ(FArenaWorld::EnemiesInitialised(Arena), (TArray<ABaseEnemy*>{Enemy, Downed, Enemy})) << "BPEnemyInit hears of every arrival";
    EXPECT_TRUE(Other->inBattle);
    EXPECT_FALSE(Fallen->inBattle) << "a knocked-out member is ignored";
    EXPECT_FALSE(Leader->inBattle);
    EXPECT_EQ(FArenaWorld::Begins(Arena), 0) << "only the leader starts the battle";

    // Once revived, the same member is listed on its next arrival.
    Fallen->IsKO = false;
    // The member is already inside, and being revived there is no arrival. It has to leave first,
    // so that entering raises a new one.
    W.Leave(Fallen);
    W.Enter(Fallen);
    EXPECT_EQ(FArenaWorld::Players(Arena), (TArray<ABasePlayer*>{Other, Other, Fallen}));
    EXPECT_TRUE(Fallen->inBattle);
}

TEST(BaseBattleBounds, TheLeadersFirstArrivalStartsTheBattleOnceAndALaterOneKeepsTheSchedule)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    // Keeps the arena alive after the end of battle, so that its recorded events can still be
    // read.
    Arena->destroyBounds = false;
    // The one listed enemy is already down, so the very first check ends the battle and the moment
    // of that end shows when the check ran.
    W.Enter(W.SpawnEnemy(EElementTypes::WATER_TYPE, /*KnockedOut=*/true));

    W.Enter(W.Member(0));
    EXPECT_EQ(FArenaWorld::Begins(Arena), 1);
    W.Step(6, Quarter); // 1.5 s after the start

    // The leader leaves and comes back: listed again, but no second start and the first check
    // still falls due 2.0 s after the first arrival.
    W.Leave(W.Member(0));
    W.Enter(W.Member(0));
    EXPECT_EQ(FArenaWorld::Begins(Arena), 1);
    EXPECT_EQ(FArenaWorld::Players(Arena).Num(), 2);
    W.Step(1, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 0) << "1.75 s after the start";
    // Frame 8 of a quarter second each, 2.0 s after the first arrival. Had the second arrival
    // restarted the schedule, the check would have come at 3.5 s instead.
    W.Step(1, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 1) << "2.0 s after the start";
}

TEST(BaseBattleBounds, TheLeaderOfAnotherIndexStartsTheBattleAndABadLeaderIndexStartsNone)
{
    struct FCase
    {
        int32 LeaderIndex;
        int32 Arriving;
        int32 ExpectedBegins;
    };
    // Each row gives the leader index, the member that arrives and the expected number of starts.
    // Index 1 shows that the role follows leaderIndex and not party slot 0; 4 and -1 lie outside
    // the party of four, and no arrival may start a battle then. The arriving member is in battle
    // in every row.
    const FCase Cases[] = {{1, 1, 1}, {1, 0, 0}, {4, 0, 0}, {-1, 0, 0}};
    for (const FCase& C : Cases)
    {
        FArenaWorld W;
        ABaseBattleBounds* Arena = W.PlaceArena();
        W.Observer->leaderIndex = C.LeaderIndex;
        W.Enter(W.Member(C.Arriving));
        EXPECT_EQ(FArenaWorld::Begins(Arena), C.ExpectedBegins) << "leader index " << C.LeaderIndex << ", member " << C.Arriving << " arrives";
        EXPECT_TRUE(W.Member(C.Arriving)->inBattle);
    }
}

TEST(BaseBattleBounds, TheFirstCheckComesTwoSecondsAfterTheStartAndTheNextEveryHalfSecond)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    Arena->destroyBounds = false;
    W.Enter(W.Member(0)); // no enemy listed: every check ends the battle

    // Running totals after each frame. The eighth frame is 2.0 s and brings the first end; after
    // that every second frame adds one, at 2.5 s and 3.0 s.
    const int32 ExpectedEnds[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3};
    for (int32 Frame = 0; Frame < static_cast<int32>(std::size(ExpectedEnds)); ++Frame)
    {
        W.Step(1, Quarter);
        EXPECT_EQ(FArenaWorld::Ends(Arena), ExpectedEnds[Frame]) << (Frame + 1) * Quarter << " s after the start";
    }
}

TEST(BaseBattleBounds, ALivingListedEnemyHoldsTheEndOffAndANullEntryCountsAsDown)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    Arena->destroyBounds = false;
    ABaseEnemy* Downed = W.SpawnEnemy(EElementTypes::FIRE_TYPE, /*KnockedOut=*/true);
    ABaseEnemy* Standing = W.SpawnEnemy(EElementTypes::EARTH_TYPE);
    W.Enter(Downed);
    W.Enter(Standing);
    W.Enter(W.Member(0));

    // Three seconds cover the checks at 2.0, 2.5 and 3.0 s, and each of them must find the
    // standing enemy.
    W.Step(12, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 0) << "a living enemy is listed";

    // Its actor destroyed, the entry becomes null and no longer holds the battle.
    Standing->Destroy();
    // At 3.25 s no check is due, so the cleared entry can be looked at before the check at 3.5 s
    // uses it.
    W.Step(1, Quarter);
    ASSERT_EQ(FArenaWorld::Enemies(Arena)[1], nullptr) << "the engine clears the reference to a destroyed enemy";
    W.Step(1, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 1);
}

TEST(BaseBattleBounds, TheEndTakesTheMembersOutOfBattleClearsTheirTargetsAndTearsTheArenaDown)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    auto* Spawner = Cast<ABaseSpawner>(W->SpawnActor(ABaseSpawner::StaticClass()));
    auto* Door = Cast<ABaseBattleDoor>(W->SpawnActor(ABaseBattleDoor::StaticClass()));
    // The gap comes first among the spawners and last among the doors, so the teardown has to step
    // over an empty entry at either end of a list.
    GetPropertyValue<TArray<ABaseSpawner*>>(Arena, "spawners") = {nullptr, Spawner};
    Arena->doors = {Door, nullptr};
    GetPropertyValue<int32>(Arena, "index") = 7;
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    W.Enter(Enemy);
    W.Enter(W.Member(1));
    W.Enter(W.Member(0));
    for (int32 i : {0, 1}) FArenaWorld::Blackboard(W.Member(i))->SetValueAsObject("Target", Enemy);
    // A new door starts without collision. It is raised first, so that NoCollision after the
    // battle proves it was lowered.
    CallFunctionByName<void()>(Arena, "ActivateDoors");

    TArray<int32> Announced;
    // The arena destroys itself within the same step that announces the end, so its indices are
    // copied out during the event. Reading them from Arena afterwards would touch a destroyed
    // actor.
    FArenaWorld::OnEnd(Arena) = [&] { Announced = FArenaWorld::EndIndices(Arena); };
    // Weak pointers can be asked about an actor after its destruction, which the raw ones cannot.
    const TWeakObjectPtr<ABaseBattleBounds> WeakArena(Arena);
    const TWeakObjectPtr<ABaseSpawner> WeakSpawner(Spawner);

    // Knocked out only after it was listed and targeted; the check at 2.0 s, the eighth frame,
    // then finds no living enemy.
    Enemy->IsKO = true;
    W.Step(8, Quarter);

    EXPECT_EQ(Announced, (TArray<int32>{7})) << "theEnd carries the arena's index";
    for (int32 i : {0, 1})
    {
        EXPECT_FALSE(W.Member(i)->inBattle) << "member " << i;
        EXPECT_EQ(FArenaWorld::Blackboard(W.Member(i))->GetValueAsObject("Target"), nullptr) << "member " << i;
    }
    EXPECT_FALSE(WeakArena.IsValid()) << "the arena destroys itself";
    EXPECT_FALSE(WeakSpawner.IsValid()) << "its spawners go with it";
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << "the door is lowered";
    EXPECT_FALSE(Door->IsActorBeingDestroyed()) << "a door fades before it removes itself";
}

TEST(BaseBattleBounds, TheSlotIsWrittenBeforeTheEndIsAnnouncedAndAgainAtEveryEndOfAStayedArena)
{
    FScopedSaveDir Saves;
    const std::filesystem::path Slot = Saves.File("DefaultSaveSlot.0.json");
    FArenaWorld W;
    W.GameInstance()->LoadedGame = NewObject<UOstravineSave>(W.GameInstance());
    ABaseBattleBounds* Arena = W.PlaceArena();
    Arena->destroyBounds = false;
    int32 EndsWithSlot = 0;
    FArenaWorld::OnEnd(Arena) = [&] {
        EXPECT_TRUE(std::filesystem::exists(Slot)) << "the slot is written before theEnd (end " << FArenaWorld::Ends(Arena) << ")";
        EXPECT_FALSE(W.Member(0)->inBattle) << "the members leave battle before theEnd";
        if (std::filesystem::exists(Slot)) ++EndsWithSlot;
        std::filesystem::remove(Slot);
    };
    W.Enter(W.Member(0));

    W.Step(8, Quarter);
    ASSERT_EQ(FArenaWorld::Ends(Arena), 1);

    // The arena stays: the end is raised again every half second, and each end writes the slot.
    W.Step(4, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 3);
    EXPECT_EQ(EndsWithSlot, 3) << "every end of a stayed arena saves";

    // A living newcomer holds the ends off; once it is down they resume, each saving.
    ABaseEnemy* Late = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    W.Enter(Late);
    W.Step(4, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 3) << "the living newcomer holds the end off";
    Late->IsKO = true;
    W.Step(2, Quarter);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 4);
    EXPECT_EQ(EndsWithSlot, 4);
}

TEST(BaseBattleBounds, AStayedArenasNextEndSavesTheLeaderSwapMadeAfterThePartyWalkedBackIn)
{
    FScopedSaveDir Saves;
    const std::filesystem::path Slot = Saves.File("DefaultSaveSlot.0.json");
    auto SavedLeader = [&Slot] {
        auto* Stored = Cast<UOstravineSave>(UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0));
        return Stored ? Stored->leaderIndex : -1;
    };
    FArenaWorld W;
    W.GameInstance()->LoadedGame = NewObject<UOstravineSave>(W.GameInstance());
    ABaseBattleBounds* Arena = W.PlaceArena();
    Arena->destroyBounds = false;
    W.Enter(W.Member(0));
    W.Step(8, Quarter);
    ASSERT_EQ(FArenaWorld::Ends(Arena), 1);
    ASSERT_EQ(SavedLeader(), 0);

    // The party walks back in and swaps its leader there: the swap is held back from the slot
    // while the leader is in battle, as the party pawn's swap records it.
    W.Leave(W.Member(0));
    W.Enter(W.Member(0));
    W.Enter(W.Member(1));
    ASSERT_TRUE(W.Member(1)->inBattle);
    W.Observer->leaderIndex = 1;
    UStaticFuncLib::UpdateSave_PlayerLeader(W.Observer);
    EXPECT_EQ(W.GameInstance()->LoadedGame->leaderIndex, 1) << "the record holds the swap";
    EXPECT_EQ(SavedLeader(), 0) << "the slot does not, while the leader is in battle";

    // The arena's next end (half a second after the last) writes the record as it stands.
    W.Step(2, Quarter);
    ASSERT_EQ(FArenaWorld::Ends(Arena), 2);
    EXPECT_EQ(SavedLeader(), 1) << "the second end wrote the swap made in between";
    EXPECT_FALSE(W.Member(1)->inBattle);
}

TEST(BaseBattleBounds, EndingWithoutMembersAnnouncesAndTearsDownWithoutAWord)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    FLogCapture Capture;
    // Called directly instead of through the timer, with both lists and the doors and spawners
    // empty. Having nothing to tear down is a normal case and must not be logged as a failure.
    CallFunctionByName<void()>(Arena, "EndBattle");
    EXPECT_EQ(FArenaWorld::Ends(Arena), 1);
    EXPECT_TRUE(Arena->IsActorBeingDestroyed());
    EXPECT_FALSE(Capture.Contains("ABaseBattleBounds")) << "nothing is missing";
}

TEST(BaseBattleBounds, AMissingPartyPawnIsReportedAtEachStepThatNeedsIt)
{
    FArenaWorld W(/*bWithObserver=*/false);
    // The capture starts before the arena is placed, because the first of the expected reports
    // comes from its BeginPlay.
    FLogCapture Capture;
    ABaseBattleBounds* Arena = W.PlaceArena();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::BeginPlay - No observers."));

    ABasePlayer* Member = W.SpawnLooseMember();
    W.Enter(Member);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::OnOverlapBegin - Observer ref null."));
    EXPECT_EQ(FArenaWorld::Players(Arena), (TArray<ABasePlayer*>{Member})) << "the member is still listed";
    EXPECT_TRUE(Member->inBattle);
    EXPECT_EQ(FArenaWorld::Begins(Arena), 0);

    // The member has no party pawn as its owner: no leader is found, the end goes on.
    Arena->destroyBounds = false;
    // The end needs the party pawn in two separate places, once to save and once through the
    // member's owner, and each has its own report. Neither may stop it from releasing the member
    // and announcing the end.
    CallFunctionByName<void()>(Arena, "EndBattle");
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::EndBattle - Observer ref null.")) << "no party pawn to save through";
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::EndBattle - Get observer failed."));
    EXPECT_FALSE(Member->inBattle);
    EXPECT_EQ(FArenaWorld::Ends(Arena), 1);
}

TEST(BaseBattleBounds, ActivateDoorsRaisesEveryListedDoorAndSkipsGaps)
{
    FArenaWorld W;
    ABaseBattleBounds* Arena = W.PlaceArena();
    CallFunctionByName<void()>(Arena, "ActivateDoors"); // no doors: nothing happens
    auto* Door = Cast<ABaseBattleDoor>(W->SpawnActor(ABaseBattleDoor::StaticClass()));
    ASSERT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    // The empty entry comes first, so a loop that stopped at it would leave the real door lowered.
    Arena->doors = {nullptr, Door};
    CallFunctionByName<void()>(Arena, "ActivateDoors");
    EXPECT_EQ(Door->box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics) << "the raised door blocks";
}
