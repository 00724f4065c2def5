/*
 * Checks that the boss controller starts with empty component pointers, that SearchForEnemy leaves
 * it as it was, and that its team is read from the pawn it possesses.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/Boss1AIController.h"
#include "Source/Ostravine/Boss1Bot.h"

#include <gtest/gtest.h>

TEST(Boss1AIController, StartsWithoutComponentsAndSearchForEnemyChangesNothing)
{
    FGameTestWorld World;
    auto* Controller = Cast<ABoss1AIController>(World->SpawnActor(ABoss1AIController::StaticClass()));
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->BlackBoardComp, nullptr);
    EXPECT_EQ(Controller->BehaviourTreeComponent, nullptr);
    EXPECT_EQ(Controller->bbTarget, FName("Target")) << "the base controller's key";
    // Counting the components also catches one that is created but stored in neither pointer.
    const int32 Components = Controller->GetComponents().Num();
    FLogCapture Capture;
    CallFunctionByName<void()>(Controller, "SearchForEnemy");
    EXPECT_EQ(Controller->GetComponents().Num(), Components);
    EXPECT_EQ(Controller->BlackBoardComp, nullptr);
    EXPECT_TRUE(Capture.GetLines().IsEmpty());
}

TEST(Boss1AIController, ABossBotThatIsNoCreatureHasNoTeamAndIsReportedEachTime)
{
    FGameTestWorld World;
    auto* Controller = Cast<ABoss1AIController>(World->SpawnActor(ABoss1AIController::StaticClass()));
    auto* Bot = Cast<ABoss1Bot>(World->SpawnActor(ABoss1Bot::StaticClass()));
    Controller->Possess(Bot);
    FLogCapture Capture;
    EXPECT_EQ(Controller->GetGenericTeamId(), FGenericTeamId::NoTeam);
    EXPECT_EQ(Controller->GetGenericTeamId().GetId(), 255);
    // One line for each of the two calls above shows that the error is not limited to the first
    // time.
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseController::GetGenericTeamId - This Controller does not use a base Creature!!"), 2);

    ABaseCreature* Creature = World.Spawn(TestCreatureClass(), FVector(500, 0, 0));
    Creature->TeamID = FGenericTeamId(3);
    // The same controller changes pawns here, so the new answer proves that the earlier NoTeam was
    // not remembered.
    Controller->Possess(Creature);
    EXPECT_EQ(Controller->GetGenericTeamId(), FGenericTeamId(3)) << "a creature's team is reported";
}
