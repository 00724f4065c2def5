/*
 * Checks two static helpers: the search for the best creature in a cone, and the setting of a bool
 * on a pawn's blackboard. The cone tests share a scene whose searcher looks along +X from the
 * origin, so a candidate's angle follows directly from its X and Y. The candidate list is passed
 * in by the test, and the search picks from that list alone. The blackboard test takes the helper
 * through its failures one by one and tells them apart by the logged text.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <gtest/gtest.h>

namespace
{
// The searcher stands at the origin facing +X; candidates are placed around it.
struct FConeScene
{
    FGameTestWorld World;
    ABaseCreature* Searcher;
    FConeScene() { Searcher = World.Spawn(TestCreatureClass(), FVector::ZeroVector); }
    ABaseCreature* CreatureAt(float X, float Y) { return World.Spawn(TestCreatureClass(), FVector(X, Y, 0)); }
    AActor* PlainAt(float X, float Y)
    {
        const FVector L(X, Y, 0);
        return World->SpawnActor(ATargetPoint::StaticClass(), &L);
    }
};
} // namespace

TEST(ConeTargeting, PicksTheCreatureNearestTheMiddleWithinReach)
{
    FConeScene S;
    ABaseCreature* OffAxis = S.CreatureAt(1000, 300);
    ABaseCreature* Central = S.CreatureAt(2000, 100);
    ABaseCreature* Behind = S.CreatureAt(-1000, 0);
    // OffAxis lies about 17 degrees off the axis and Central about 3. Both fit the 22.5 degree
    // half angle, and Central wins although it is about twice as far away.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({OffAxis, Central, Behind}, S.Searcher, 45.f, 3500.f), Central);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({}, S.Searcher, 45.f, 3500.f), nullptr);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Central}, nullptr, 45.f, 3500.f), nullptr);
}

TEST(ConeTargeting, DistanceIsInclusiveAndTheAngleBarIsStrict)
{
    FConeScene S;
    ABaseCreature* AtReach = S.CreatureAt(3500, 0);
    ABaseCreature* Beyond = S.CreatureAt(3500.5f, 0);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({AtReach}, S.Searcher, 45.f, 3500.f), AtReach);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Beyond}, S.Searcher, 45.f, 3500.f), nullptr);
    // 30 degrees off axis: outside a 45-degree cone, inside a 90-degree one.
    ABaseCreature* Wide = S.CreatureAt(866.f, 500.f);
    // The angle argument is the full width of the cone: 30 degrees exceeds half of 45 but not half
    // of 90.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Wide}, S.Searcher, 45.f, 3500.f), nullptr);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Wide}, S.Searcher, 90.f, 3500.f), Wide);
    // AtReach is dead ahead, at 0 degrees, and a strict comparison with a half angle of 0 rejects
    // even that.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({AtReach}, S.Searcher, 0.f, 3500.f), nullptr) << "a closed cone selects nothing";
}

TEST(ConeTargeting, TiesGoToTheFirstAndNonCreaturesNeitherWinNorBlock)
{
    FConeScene S;
    ABaseCreature* First = S.CreatureAt(1000, 0);
    ABaseCreature* Second = S.CreatureAt(2000, 0);
    // Both stand exactly on the axis, so the angles are equal and list order decides; distance is
    // not a tie-breaker the test relies on.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({First, Second}, S.Searcher, 45.f, 3500.f), First);
    AActor* Plain = S.PlainAt(500, 0);
    ABaseCreature* Slightly = S.CreatureAt(1000, 50);
    // Plain is nearer and exactly central, while Slightly is about 3 degrees off. Plain would win
    // if it were ranked before its type was checked.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Plain, Slightly}, S.Searcher, 45.f, 3500.f), Slightly);
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Plain}, S.Searcher, 45.f, 3500.f), nullptr);
}

TEST(ConeTargeting, KnockedOutCreaturesAndTheSearcherItselfAreNeverPicked)
{
    FConeScene S;
    ABaseCreature* Dead = S.CreatureAt(1000, 0);
    // The search is tested against health here; IsKO is not set by the test.
    Dead->HP = 0.f;
    ABaseCreature* Negative = S.CreatureAt(1200, 0);
    Negative->HP = -3.f;
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({Dead, Negative}, S.Searcher, 45.f, 3500.f), nullptr);
    // Wide enough to accept a candidate standing on the searcher's own spot.
    EXPECT_EQ(UStaticFuncLib::FindCreaturesInCone({S.Searcher}, S.Searcher, 359.f, 3500.f), nullptr);
}

TEST(BlackboardFlag, SetsTheAIsKeyAndReportsWhatIsMissing)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    FLogCapture Capture;
    UStaticFuncLib::SetPawnBlackboardBool("Aggro", true, nullptr);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: UStaticFuncLib::SetPawnBlackboardBool-- Getting the controller failed"));
    UStaticFuncLib::SetPawnBlackboardBool("Aggro", true, C);
    EXPECT_TRUE(UAIBlueprintHelperLibrary::GetBlackboard(C)->GetValueAsBool("Aggro"));
    UStaticFuncLib::SetPawnBlackboardBool("NoSuchKey", true, C); // ignored
    // Without a behaviour tree the controller has no blackboard.
    const FTransform At(FVector(3000, 0, 0));
    // Deferred spawning allows Behavior to be cleared before the spawn finishes and the controller
    // would start the tree.
    auto* NoTree = Cast<ABaseCreature>(World->SpawnActorDeferred(TestCreatureClass(), At));
    NoTree->Behavior = nullptr;
    World->FinishSpawningActor(NoTree, At);
    UStaticFuncLib::SetPawnBlackboardBool("Aggro", true, NoTree);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: UStaticFuncLib::SetPawnBlackboardBool-- Getting the blackboard failed"));
    auto* PC = World->SpawnActor<APlayerController>();
    // The creature now has a controller, but not an AI one, which leads to the third message. Each
    // message has its own text, so one capture serves all three checks.
    PC->Possess(C);
    UStaticFuncLib::SetPawnBlackboardBool("Aggro", true, C);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: UStaticFuncLib::SetPawnBlackboardBool-- Getting the AIcontroller failed"));
}
