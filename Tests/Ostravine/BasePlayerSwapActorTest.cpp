// Reserve swaps: the interact key at a swap point, bringing the reserve member in, and exchanging
// it for a member of the party.
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BasePlayerSwapActor.h"

#include <gtest/gtest.h>

namespace
{
// Drives a small party world through key taps and direct calls on its observer, then checks party
// indices, the leader, who runs an AI tree and which events were logged. The fixture begins play,
// gives each listed member its list position as playerIndex, and clears the log last so that
// events from the start are not counted. The reserve is the member whose position equals
// dontSwapPlayerTypeIndex, which begins at 3. SwapFourth moves that index to the swapped-out
// member's element, and leader swaps then pass over it.
struct FStartedParty
{
    FPartyTestWorld World;
    FStartedParty()
    {
        World.BeginPlay();
        for (int32 i = 0; i < World.Observer()->PlayerRefs.Num(); ++i) World.Member(i)->playerIndex = i;
        FPartyEventLog::Clear();
    }
};

void PlaceSwapPoint(FPartyTestWorld& World, const FVector& Location)
{
    FActorSpawnParameters Params;
    // A fatal assertion needs a void function and returns from this helper alone, so the calling
    // test carries on after a failed spawn.
    ASSERT_NE(World->SpawnActor(TestSwapPointClass(), &Location, nullptr, Params), nullptr);
}
} // namespace

TEST(BasePlayerSwapActor, ASwapPointIsATenTimesScaledSphere)
{
    FPartyTestWorld World;
    // Play is not begun here, so the sphere and its scale must be in place from spawning alone.
    auto* Point = Cast<ABasePlayerSwapActor>(World->SpawnActor(ABasePlayerSwapActor::StaticClass()));
    ASSERT_NE(Point, nullptr);
    EXPECT_EQ(Point->GetRootComponent(), Point->OverlapSphere);
    EXPECT_EQ(Point->OverlapSphere->GetComponentScale(), FVector(10.f, 10.f, 10.f));
}

TEST(BasePlayerSwapActor, InteractOffersTheExchangeOncePerSwapPointTheLeaderStandsIn)
{
    struct FCase
    {
        std::vector<FVector> Points;
        int32 Expected;
    };
    const FCase Cases[] = {
        {{}, 0},
        {{FVector(100.f, 0.f, 0.f)}, 1},
        {{FVector(100.f, 0.f, 0.f), FVector(-100.f, 50.f, 0.f)}, 2},
        {{FVector(2000.f, 0.f, 0.f)}, 0}, // out of reach
    };
    for (const FCase& C : Cases)
    {
        // A fresh party for each case keeps swap points from piling up across cases.
        FStartedParty Party;
        for (const FVector& P : C.Points) PlaceSwapPoint(Party.World, P);
        Party.World.Play(1);
        FPartyEventLog::Clear();
        Party.World.Tap("E");
        EXPECT_EQ(FPartyEventLog::Count("SwapWithExtraPlayer()"), C.Expected) << C.Points.size() << " swap points";
        Party.World.Tap("Gamepad_FaceButton_Bottom");
        // The log is not cleared between the two keys, so the count is a running total: with two
        // points it is 2 after E and 4 after the gamepad key.
        EXPECT_EQ(FPartyEventLog::Count("SwapWithExtraPlayer()"), 2 * C.Expected) << "the gamepad key too";
    }
}

TEST(BasePlayerSwapActor, LoadingTheReserveMemberPlacesAndShowsItButKeepsItsAIStoppedAndIgnoresTheScale)
{
    FStartedParty Party;
    ABasePlayer* Reserve = Party.World.Member(3);
    // Checked first, because the later visibility check proves nothing unless the member starts
    // hidden.
    ASSERT_TRUE(Reserve->IsHidden());
    // The scale of 2 is there to be ignored; location and yaw are the parts that must arrive.
    Party.World.Observer()->LoadExtraPlayer(FTransform(FRotator(0.f, 45.f, 0.f), FVector(500.f, 300.f, 0.f), FVector(2.f, 2.f, 2.f)));
    EXPECT_EQ(Reserve->GetActorLocation(), FVector(500.f, 300.f, 0.f));
    EXPECT_NEAR(Reserve->GetActorRotation().Yaw, 45.f, 1e-3f);
    EXPECT_EQ(Reserve->GetActorScale3D(), FVector(1.f, 1.f, 1.f));
    EXPECT_FALSE(Reserve->IsHidden());
    EXPECT_TRUE(Reserve->GetActorEnableCollision());
    EXPECT_FALSE(RunsItsTree(Reserve));
}

TEST(BasePlayerSwapActor, SwappingAMemberOutMakesItTheReserveAndBringsTheOldReserveIn)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    // 5 matches no list position, so finding it on member 3 afterwards proves that it was handed
    // over and is not that member's own 3.
    World.Member(1)->playerIndex = 5;
    const FVector Away(-800.f, -800.f, 0.f);
    World.Observer()->SwapFourth(World.Member(1), Away);

    EXPECT_EQ(World.Member(3)->playerIndex, 5) << "the old reserve member takes the chosen member's index";
    EXPECT_EQ(World.Member(1)->playerIndex, -1);
    // The reserve index comes from the element, not from playerIndex, which was 5 here.
    EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, 1) << "member 1 is of water, the second element";
    EXPECT_EQ(World.Observer()->leaderIndex, 0);
    // Comparing the whole log fixes the order, the outgoing member before the leader, and rules
    // out further events.
    EXPECT_EQ(FPartyEventLog::Lines(),
              std::vector<std::string>({"UpdateHUDSwap(" + NameOf(World.Member(1)) + ")", "UpdateHUDSwap(" + NameOf(World.Member(0)) + ")"}));
    // Two trees stand still for different reasons: member 0 leads and member 1 is now the reserve.
    EXPECT_FALSE(RunsItsTree(World.Member(0)));
    EXPECT_FALSE(RunsItsTree(World.Member(1)));
    EXPECT_TRUE(RunsItsTree(World.Member(2)));
    EXPECT_TRUE(RunsItsTree(World.Member(3)));
    EXPECT_FALSE(World.Member(1)->IsHidden()) << "the new reserve member walks away in sight";

    const float Before = FVector::Dist(World.Member(1)->GetActorLocation(), Away);
    World.Play(30);
    EXPECT_LT(FVector::Dist(World.Member(1)->GetActorLocation(), Away), Before - 50.f) << "it walks to the given place";

    // The new reserve is skipped by later swaps.
    World.Tap("Tab");
    // From 0 the lead passes over reserve 1 and lands on 2.
    EXPECT_EQ(World.Observer()->leaderIndex, 2);
    World.Tap("Tab");
    EXPECT_EQ(World.Observer()->leaderIndex, 3);
}

TEST(BasePlayerSwapActor, SwappingTheLeaderOutHandsTheLeadOnFirst)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    World.Observer()->SwapFourth(World.Member(0), FVector(-800.f, 0.f, 0.f));
    EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, 0);
    EXPECT_EQ(World.Observer()->leaderIndex, 1) << "index 0 is now skipped";
    EXPECT_FALSE(RunsItsTree(World.Member(0)));
    EXPECT_FALSE(RunsItsTree(World.Member(1)));
    EXPECT_TRUE(RunsItsTree(World.Member(2)));
    EXPECT_TRUE(RunsItsTree(World.Member(3)));
    // Checks the last entry alone, leaving open what is logged while the lead moves on.
    EXPECT_EQ(FPartyEventLog::Lines().back(), "UpdateHUDSwap(" + NameOf(World.Member(1)) + ")");
}

TEST(BasePlayerSwapActor, ASwapOfSomeoneOutsideThePartyOnlySaysSo)
{
    FStartedParty Party;
    FPartyTestWorld& World = Party.World;
    FActorSpawnParameters Params;
    auto* Stranger = Cast<ABasePlayer>(World->SpawnActor(TestPartyMemberClass(2), static_cast<const FTransform*>(nullptr), Params));
    ASSERT_NE(Stranger, nullptr);
    // Capturing starts after the spawn, so the count of 2 covers one message for the stranger and
    // one for null.
    FLogCapture Capture;
    World.Observer()->SwapFourth(Stranger, FVector::ZeroVector);
    World.Observer()->SwapFourth(nullptr, FVector::ZeroVector);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseObserver::SwapFourth_Implementation - The selected member's party index is wrong"), 2);
    // 3 is the starting reserve, so a refused swap leaves it as it was.
    EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, 3);
    EXPECT_TRUE(FPartyEventLog::Lines().empty());
}

TEST(BasePlayerSwapActor, AMemberOfNoPartyElementLeavesAReserveIndexThatHoldsNoOneBack)
{
    const struct
    {
        EElementTypes Element;
        // Neither -1 nor 4 is a position in the party of 0 to 3, so no member matches the reserve
        // index.
        int32 Reserve;
    } Cases[] = {{EElementTypes::NEUTRAL_TYPE, -1}, {EElementTypes::BOSS_TYPE, 4}};
    for (const auto& Case : Cases)
    {
        FStartedParty Party;
        FPartyTestWorld& World = Party.World;
        World.Member(2)->ElementType = Case.Element;
        World.Observer()->SwapFourth(World.Member(2), FVector(-800.f, 0.f, 0.f));
        EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, Case.Reserve) << "the element's index, as computed";
        EXPECT_EQ(World.Save()->dontSwapIndex, Case.Reserve) << "and so it is saved";
        EXPECT_EQ(World.Member(3)->playerIndex, 2) << "the old reserve member still takes the chosen member's index";
        EXPECT_EQ(World.Member(2)->playerIndex, -1);
        EXPECT_FALSE(RunsItsTree(World.Member(0))) << "the leader";
        for (int32 i = 1; i < 4; ++i) EXPECT_TRUE(RunsItsTree(World.Member(i))) << "member " << i << ", no one held back";

        // The leader swaps skip no member.
        for (const int32 Next : {1, 2, 3, 0})
        {
            World.Tap("Tab");
            EXPECT_EQ(World.Observer()->leaderIndex, Next) << static_cast<int32>(Case.Element);
        }
        // There is no reserve member to bring in, and a later exchange has no one to take a place.
        std::vector<FVector> Before;
        // Positions are copied before the call, and no time is played before they are compared, so
        // a member that was placed would show up as a difference.
        for (int32 i = 0; i < 4; ++i) Before.push_back(World.Member(i)->GetActorLocation());
        World.Observer()->LoadExtraPlayer(FTransform(FVector(300.f, 300.f, 0.f)));
        for (int32 i = 0; i < 4; ++i) EXPECT_EQ(World.Member(i)->GetActorLocation(), Before[static_cast<size_t>(i)]) << "member " << i;
        // Gives member 1 a valid place to lose; had member 2 counted as the old reserve, its -1
        // would become 1.
        World.Member(1)->playerIndex = 1;
        World.Observer()->SwapFourth(World.Member(1), FVector(-800.f, 0.f, 0.f));
        // An ordinary element brings the reserve index back into the party's range.
        EXPECT_EQ(World.Observer()->dontSwapPlayerTypeIndex, 1);
        EXPECT_EQ(World.Member(1)->playerIndex, -1);
        EXPECT_EQ(World.Member(2)->playerIndex, -1) << "no old reserve member took the place";
    }
}
