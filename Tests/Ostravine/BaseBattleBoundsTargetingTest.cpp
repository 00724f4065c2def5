// The arena's target picks for enemies and AI-driven members, and the regrouping of stray
// members beside the leader.

#include "Tests/Ostravine/BattleBoundsTestTypes.h"

#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"

#include <gtest/gtest.h>

namespace
{
// The arena's method is looked up by its name at run time, so a renamed or re-typed
// FindTargetForEnemy still compiles here and shows up when the tests run.
void PickForEnemy(ABaseBattleBounds* Arena, ABaseCreature* Enemy) { CallFunctionByName<void(ABaseCreature*)>(Arena, "FindTargetForEnemy", Enemy); }
void PickForMember(ABaseBattleBounds* Arena, ABaseCreature* Member)
{
    CallFunctionByName<void(ABaseCreature*)>(Arena, "FindTargetForPlayer", Member);
}
void Regroup(ABaseBattleBounds* Arena) { CallFunctionByName<void()>(Arena, "EnsurePlayersInBounds"); }

// The blackboard is dereferenced unchecked, so these two readers suit creatures that have one; the
// bare creatures further down must not be passed here.
UObject* TargetOf(ABaseCreature* Creature) { return FArenaWorld::Blackboard(Creature)->GetValueAsObject("Target"); }
bool AgroOf(ABaseCreature* Creature) { return FArenaWorld::Blackboard(Creature)->GetValueAsBool("Agro"); }
// Writes through the reference to the property, which lets a test set up earlier targeting without
// running a pick. GetNumTargeting then reads the same number back.
void SetCount(ABaseCreature* Creature, int32 Count) { GetPropertyValue<int32>(Creature, "numTargeting") = Count; }

// An arena with the leader (party index 0) listed, so the lists are those of a running battle.
struct FPickWorld : FArenaWorld
{
    // The base world is built before Arena is initialised, so PlaceArena has a world to spawn
    // into. Nobody is entered here: each test calls Enter for the creatures it wants listed, and
    // the order of those calls is the order of the lists.
    FPickWorld() : Arena(PlaceArena()) {}
    ABaseBattleBounds* Arena;
};
} // namespace

TEST(BaseBattleBoundsTargeting, AnEnemyKeepsALivingTargetWithoutCountingItAgain)
{
    FPickWorld W;
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::EARTH_TYPE);
    W.Enter(W.Member(1));
    W.Enter(W.Member(2));
    W.Member(2)->ElementType = EElementTypes::LIGHTING_TYPE; // the better victim
    // Target and count are set by hand to look like the result of an earlier pick. A fresh pick
    // would move to member 2 and raise its count to 1, so the unchanged values below show that the
    // choice was not made again.
    FArenaWorld::Blackboard(Enemy)->SetValueAsObject("Target", W.Member(1));
    SetCount(W.Member(1), 1);

    PickForEnemy(W.Arena, Enemy);
    EXPECT_EQ(TargetOf(Enemy), W.Member(1));
    EXPECT_EQ(W.Member(1)->GetNumTargeting(), 1);
    EXPECT_EQ(W.Member(2)->GetNumTargeting(), 0);
    EXPECT_FALSE(AgroOf(Enemy)) << "a kept target does not touch Agro";
}

TEST(BaseBattleBoundsTargeting, AnEnemyLetsAFallenTargetGoAndItNoLongerCountsTheEnemy)
{
    FPickWorld W;
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::EARTH_TYPE);
    W.Enter(W.Member(1));
    W.Enter(W.Member(3)); // the reserve member is never picked
    FArenaWorld::Blackboard(Enemy)->SetValueAsObject("Target", W.Member(1));
    // Two stands for this enemy and one other attacker. Letting go must take away exactly one (2
    // to 1); a reset to zero would lose the other attacker's claim.
    SetCount(W.Member(1), 2);
    W.Member(1)->IsKO = true;

    PickForEnemy(W.Arena, Enemy);
    EXPECT_EQ(TargetOf(Enemy), nullptr) << "nobody else is eligible";
    EXPECT_FALSE(AgroOf(Enemy));
    EXPECT_EQ(W.Member(1)->GetNumTargeting(), 1) << "the fallen member no longer counts this enemy";
    EXPECT_EQ(W.Member(3)->GetNumTargeting(), 0);

    // Once someone eligible is listed the pick goes to them; the leader is a valid target.
    W.Enter(W.Member(0));
    // The first pick left Target empty, so this one starts from nothing: the leader's count goes
    // from 0 to 1, and Agro turns true together with the new target.
    PickForEnemy(W.Arena, Enemy);
    EXPECT_EQ(TargetOf(Enemy), W.Member(0));
    EXPECT_TRUE(AgroOf(Enemy));
    EXPECT_EQ(W.Member(0)->GetNumTargeting(), 1);
}

TEST(BaseBattleBoundsTargeting, AnEnemyPicksTheMemberItHurtsMostWhateverTheOrder)
{
    // Both arrival orders are run, so that neither "first in the list" nor "last in the list" can
    // pass for a choice by element.
    for (bool bLightningFirst : {false, true})
    {
        // A new world for each order: the counts start at zero again and the lists hold nothing
        // from the previous round.
        FPickWorld W;
        ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::EARTH_TYPE);
        ABasePlayer* Fire = W.Member(1);
        ABasePlayer* Lightning = W.Member(2);
        Fire->ElementType = EElementTypes::FIRE_TYPE;
        Lightning->ElementType = EElementTypes::LIGHTING_TYPE;
        W.Enter(bLightningFirst ? Lightning : Fire);
        W.Enter(bLightningFirst ? Fire : Lightning);

        PickForEnemy(W.Arena, Enemy);
        EXPECT_EQ(TargetOf(Enemy), Lightning) << "HIGH beats LOW; lightning listed first: " << bLightningFirst;
        EXPECT_TRUE(AgroOf(Enemy));
        EXPECT_EQ(Lightning->GetNumTargeting(), 1);
        EXPECT_EQ(Fire->GetNumTargeting(), 0);
    }
}

TEST(BaseBattleBoundsTargeting, OnEqualLevelsTheFewerTargetedMemberWinsAndEqualCountsKeepTheEarlierEntry)
{
    FPickWorld W;
    ABasePlayer* First = W.Member(1);
    ABasePlayer* Second = W.Member(2);
    W.Enter(First);
    W.Enter(Second);
    // Trace of the two picks: with counts 2 and 1 the first enemy takes Second, which makes them 2
    // and 2. The second enemy then meets a tie and takes First, which ends at 3.
    SetCount(First, 2);
    SetCount(Second, 1);

    // A neutral attacker rates both members alike here, which leaves the counts to decide.
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::NEUTRAL_TYPE);
    PickForEnemy(W.Arena, Enemy);
    EXPECT_EQ(TargetOf(Enemy), Second);
    EXPECT_EQ(Second->GetNumTargeting(), 2);

    // A different enemy is needed for the second pick, because the first one would keep its living
    // target and count nothing.
    ABaseEnemy* Another = W.SpawnEnemy(EElementTypes::NEUTRAL_TYPE);
    PickForEnemy(W.Arena, Another);
    EXPECT_EQ(TargetOf(Another), First) << "equal counts keep the earlier entry";
    EXPECT_EQ(First->GetNumTargeting(), 3);
}

TEST(BaseBattleBoundsTargeting, AMemberPrefersANeutralEnemyOverElementalOnesListedBeforeIt)
{
    struct FEnemy
    {
        EElementTypes Element;
        // How many creatures already target this enemy, written before the pick.
        int32 Count;
    };
    struct FCase
    {
        const char* Name;
        TArray<FEnemy> Enemies;
        int32 Expected; // index in the list
    };
    // The place in the list matters as well as the element. A neutral enemy takes over from an
    // earth one listed before it even with a higher count (5 against 3). An earth enemy listed
    // after it can win the pick back: with 0 against 0, or with 4 against 5, but not with 4
    // against 2. Against a fire member earth beats water in either order, and among neutral
    // enemies the lowest count wins, the earlier one on a tie.
    const FCase Cases[] = {
        {"earth, neutral", {{EElementTypes::EARTH_TYPE, 0}, {EElementTypes::NEUTRAL_TYPE, 0}}, 1},
        {"neutral, earth", {{EElementTypes::NEUTRAL_TYPE, 0}, {EElementTypes::EARTH_TYPE, 0}}, 1},
        {"earth 3, neutral 5, earth 4", {{EElementTypes::EARTH_TYPE, 3}, {EElementTypes::NEUTRAL_TYPE, 5}, {EElementTypes::EARTH_TYPE, 4}}, 2},
        {"earth 3, neutral 2, earth 4", {{EElementTypes::EARTH_TYPE, 3}, {EElementTypes::NEUTRAL_TYPE, 2}, {EElementTypes::EARTH_TYPE, 4}}, 1},
        {"water, earth", {{EElementTypes::WATER_TYPE, 0}, {EElementTypes::EARTH_TYPE, 0}}, 1},
        {"earth, water", {{EElementTypes::EARTH_TYPE, 0}, {EElementTypes::WATER_TYPE, 0}}, 0},
        {"neutral 4, neutral 1, neutral 1",
         {{EElementTypes::NEUTRAL_TYPE, 4}, {EElementTypes::NEUTRAL_TYPE, 1}, {EElementTypes::NEUTRAL_TYPE, 1}},
         1},
    };
    for (const FCase& C : Cases)
    {
        FPickWorld W;
        ABasePlayer* Member = W.Member(1);
        Member->ElementType = EElementTypes::FIRE_TYPE;
        // Filled in step with the case's Enemies, so Expected is a valid index into both arrays.
        TArray<ABaseEnemy*> Listed;
        for (const FEnemy& E : C.Enemies)
        {
            ABaseEnemy* Enemy = W.SpawnEnemy(E.Element);
            SetCount(Enemy, E.Count);
            W.Enter(Enemy);
            Listed.Add(Enemy);
        }
        PickForMember(W.Arena, Member);
        EXPECT_EQ(TargetOf(Member), Listed[C.Expected]) << C.Name;
        // The chosen enemy gains exactly one: in the third case the earth enemy at index 2 goes
        // from 4 to 5.
        EXPECT_EQ(Listed[C.Expected]->GetNumTargeting(), C.Enemies[C.Expected].Count + 1) << C.Name;
    }
}

TEST(BaseBattleBoundsTargeting, AMemberSkipsFallenEnemiesAndAReplacedTargetNoLongerCountsIt)
{
    FPickWorld W;
    ABasePlayer* Member = W.Member(1);
    // The fallen enemy is neutral and listed first, so its element gives it no disadvantage
    // against the water enemy; being knocked out is what rules it out.
    ABaseEnemy* Fallen = W.SpawnEnemy(EElementTypes::NEUTRAL_TYPE, /*KnockedOut=*/true);
    ABaseEnemy* Standing = W.SpawnEnemy(EElementTypes::WATER_TYPE);
    W.Enter(Fallen);
    W.Enter(Standing);
    FArenaWorld::Blackboard(Member)->SetValueAsObject("Target", Fallen);
    SetCount(Fallen, 1);

    PickForMember(W.Arena, Member);
    EXPECT_EQ(TargetOf(Member), Standing);
    EXPECT_EQ(Standing->GetNumTargeting(), 1);
    EXPECT_EQ(Fallen->GetNumTargeting(), 0) << "the cleared target no longer counts this member";

    // A creature of the wrong kind under "Target" is overwritten by the pick, and let go too.
    ABaseEnemy* Attacker = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    W.Enter(W.Member(2));
    // Standing still has the count of 1 from the member's pick above, and the attacker's claim is
    // not added to it. The pick therefore takes it from 1 to 0 when it replaces the attacker's
    // target.
    FArenaWorld::Blackboard(Attacker)->SetValueAsObject("Target", Standing);
    PickForEnemy(W.Arena, Attacker);
    EXPECT_EQ(TargetOf(Attacker), W.Member(2));
    EXPECT_EQ(Standing->GetNumTargeting(), 0);
}

TEST(BaseBattleBoundsTargeting, TheLeaderNeverGetsATargetAndCreaturesWithoutBlackboardAreReported)
{
    FPickWorld W;
    ABasePlayer* Leader = W.Member(0);
    ABaseEnemy* Fallen = W.SpawnEnemy(EElementTypes::NEUTRAL_TYPE, /*KnockedOut=*/true);
    // A living enemy is listed, so a pick made for the leader would have something to choose.
    W.Enter(W.SpawnEnemy(EElementTypes::NEUTRAL_TYPE));
    // A fallen target is one that a pick would let go. That it survives shows that the leader is
    // turned away before the old target is even looked at.
    FArenaWorld::Blackboard(Leader)->SetValueAsObject("Target", Fallen);
    PickForMember(W.Arena, Leader);
    EXPECT_EQ(TargetOf(Leader), Fallen) << "nothing is written for the leader";
    EXPECT_FALSE(AgroOf(Leader));

    FLogCapture Capture;
    // Spawned straight from the classes instead of through the fixture's helpers, which leaves
    // these two without a blackboard. The assertion below checks that premise for the member.
    auto* Bare = Cast<ABasePlayer>(W->SpawnActor(ABasePlayer::StaticClass()));
    auto* BareEnemy = Cast<ABaseEnemy>(W->SpawnActor(ABaseEnemy::StaticClass()));
    ASSERT_EQ(FArenaWorld::Blackboard(Bare), nullptr);
    PickForMember(W.Arena, Bare);
    PickForEnemy(W.Arena, BareEnemy);
    // A null enemy ends in the same report as one without a blackboard, hence the expected count
    // of 2 for enemies against 1 for members.
    PickForEnemy(W.Arena, nullptr);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseBattleBounds::FindTargetForPlayer - Get player blackboard failed."), 1);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseBattleBounds::FindTargetForEnemy - Get enemy blackboard failed."), 2);
}

// The reserve member and the leader are known through the party pawn. Without it there is no one
// to exclude, so both kinds of pick must still find the single candidate listed instead of giving
// up.
TEST(BaseBattleBoundsTargeting, PicksWithoutAPartyPawnLeaveNobodyOut)
{
    FArenaWorld W(/*bWithObserver=*/false);
    ABaseBattleBounds* Arena = W.PlaceArena();
    ABasePlayer* Member = W.SpawnLooseMember();
    ABaseEnemy* Enemy = W.SpawnEnemy(EElementTypes::FIRE_TYPE);
    W.Enter(Member);
    W.Enter(Enemy);
    PickForEnemy(Arena, Enemy);
    PickForMember(Arena, Member);
    EXPECT_EQ(TargetOf(Enemy), Member);
    EXPECT_EQ(TargetOf(Member), Enemy);
}

TEST(BaseBattleBoundsTargeting, StrayMembersLandOnAlternateSidesOfTheLeaderOneRadiusTowardsTheArena)
{
    FPickWorld W;
    ABasePlayer* Leader = W.Member(0);
    W.Enter(Leader);
    W.Leave(Leader); // still listed and in battle, now away from the arena
    // Makes member 2 the reserve, where the pick tests treat member 3 as such. The skipped member
    // now sits between two that move, which is what shows whether a skip switches the side.
    W.Observer->dontSwapPlayerTypeIndex = 2;

    const FVector L = Leader->GetActorLocation();
    // The expected places are worked out from the same three values: D is the unit direction from
    // leader to arena, C points sideways from it, and R is the leader's capsule radius. With D =
    // (1, 0, 0) and up = (0, 0, 1), C is (0, -1, 0), so member 1 lands at L + (R, -R, 0) and
    // member 3 at L + (R, R, 0).
    const FVector D = (W.Arena->GetActorLocation() - L).GetSafeNormal();
    const FVector C = FVector::CrossProduct(D, Leader->GetActorUpVector());
    const float R = Leader->GetCapsuleComponent()->GetScaledCapsuleRadius();
    ASSERT_GT(R, 0.f);
    const FVector Reserve = W.Member(2)->GetActorLocation();

    Regroup(W.Arena);
    EXPECT_TRUE(W.Member(1)->GetActorLocation().Equals(L + (D + C) * R, 0.01f)) << *W.Member(1)->GetActorLocation().ToString();
    EXPECT_EQ(W.Member(2)->GetActorLocation(), Reserve) << "the reserve member stays";
    EXPECT_TRUE(W.Member(3)->GetActorLocation().Equals(L + (D - C) * R, 0.01f)) << "a skipped member does not switch the side";
    EXPECT_EQ(Leader->GetActorLocation(), L);
}

// Entries are counted, not different members: the leader plus member 1 listed twice makes three,
// which is enough to call off the regrouping although members 2 and 3 were never listed. An empty
// list calls it off too.
TEST(BaseBattleBoundsTargeting, RegroupingMovesNobodyWhenEnoughOrNoMembersAreListed)
{
    struct FCase
    {
        const char* Name;
        TArray<int32> Entering;
    };
    const FCase Cases[] = {{"nobody listed", {}}, {"three entries, one member twice", {0, 1, 1}}};
    for (const FCase& C : Cases)
    {
        FPickWorld W;
        for (int32 Index : C.Entering)
        {
            W.Enter(W.Member(Index));
            W.Leave(W.Member(Index));
        }
        // Member 2 enters in neither case, so it is one that a regrouping would move.
        const FVector Before = W.Member(2)->GetActorLocation();
        Regroup(W.Arena);
        EXPECT_EQ(W.Member(2)->GetActorLocation(), Before) << C.Name;
    }
}

TEST(BaseBattleBoundsTargeting, RegroupingStaysInsideTheParty)
{
    // The game instance counts more members than the party pawn has: the walk stops at the end.
    FPickWorld W;
    // The party has indices 0 to 3, so a loop trusting this 6 would read past its end.
    W.GameInstance()->NumPlayers = 6;
    // Entering puts the leader at the arena's own location. The direction between them is then
    // zero and both offsets vanish, so member 1 lands on the leader.
    W.Enter(W.Member(0));
    Regroup(W.Arena);
    EXPECT_TRUE(W.Member(1)->GetActorLocation().Equals(W.Member(0)->GetActorLocation(), 0.01f)) << "arena and leader coincide: d is zero";

    // A leader index outside the party moves nobody.
    W.Observer->leaderIndex = 4;
    const FVector Before = W.Member(2)->GetActorLocation();
    FLogCapture Capture;
    Regroup(W.Arena);
    EXPECT_EQ(W.Member(2)->GetActorLocation(), Before);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::EnsurePlayersInBounds - Get leader failed."));
}

TEST(BaseBattleBoundsTargeting, RegroupingWithoutAPartyPawnIsReported)
{
    FArenaWorld W(/*bWithObserver=*/false);
    ABaseBattleBounds* Arena = W.PlaceArena();
    FLogCapture Capture;
    Regroup(Arena);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::EnsurePlayersInBounds - Observer ref null."));
}

TEST(BaseBattleBoundsTargeting, RegroupingOutsideTheGamesGameInstanceIsReported)
{
    // A world made by hand without the game's own game instance, which the fixture would otherwise
    // supply. It has to be started before the arena is spawned, and destroyed and collected at the
    // end, because no fixture does it.
    UWorld* World = UWorld::CreateWorld("ArenaElsewhere", nullptr);
    World->BeginPlay();
    auto* Arena = Cast<ABaseBattleBounds>(World->SpawnActor(ABaseBattleBounds::StaticClass()));
    FLogCapture Capture;
    Regroup(Arena);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseBattleBounds::EnsurePlayersInBounds - Get game instance failed."));
    World->DestroyWorld();
    CollectGarbage();
}
