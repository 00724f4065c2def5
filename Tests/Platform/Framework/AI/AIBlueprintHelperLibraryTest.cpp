/*
 * Checks the helpers that lead from an actor to its AI controller and blackboard. Each lookup
 * accepts either the pawn or the controller and answers null when a link is absent: no controller,
 * a player's controller, a destroyed one, or a controller that has not run a tree yet. The
 * expected pointers come from the controller itself, so the tests prove that the same objects are
 * returned.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include <gtest/gtest.h>

TEST(AIBlueprintHelperLibrary, GetBlackboardFindsAPawnsBlackboardThroughItsAIController)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(Character), nullptr) << "no blackboard before a tree runs";
    // Running a tree that has a blackboard asset gives the controller its component; the tree
    // needs no tasks for that.
    AIControllerOf(Character)->RunBehaviorTree(MakeTree(MakeBlackboard({{"Target", EBlackboardKeyType::Object}}), {}));
    UBlackboardComponent* Blackboard = AIControllerOf(Character)->GetBlackboardComponent();
    ASSERT_NE(Blackboard, nullptr);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(Character), Blackboard);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(AIControllerOf(Character)), Blackboard) << "the controller itself works too";
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(nullptr), nullptr);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(SpawnCharacter(World, FVector(500.f, 0.f, 0.f))), nullptr) << "a pawn without a controller";
    auto* Player = World->SpawnActor<APlayerController>();
    ACharacter* Led = SpawnCharacter(World, FVector(-500.f, 0.f, 0.f));
    // The pawn now does have a controller, so the null below comes from the controller's kind, not
    // from its absence.
    Player->Possess(Led);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetBlackboard(Led), nullptr) << "a player-controlled pawn has no AI blackboard";
}

TEST(AIBlueprintHelperLibrary, GetAIControllerAcceptsThePawnOrTheController)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector);
    AAIController* Controller = AIControllerOf(Character);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetAIController(Character), Controller);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetAIController(Controller), Controller);
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetAIController(World.Spawn(FVector::ZeroVector, "Other")), nullptr);
    // The pawn outlives its controller here, so the lookup starts from a valid pawn.
    Controller->Destroy();
    EXPECT_EQ(UAIBlueprintHelperLibrary::GetAIController(Character), nullptr) << "a destroyed controller counts as none";
}
