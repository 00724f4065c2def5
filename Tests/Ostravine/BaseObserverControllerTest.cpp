/*
 * Spawns the observer controller alone in a world and checks that it is a player controller whose
 * PlayerLeader starts null and is still null after five frames of play.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BaseObserverController.h"
#include "Source/Ostravine/BasePlayer.h"

#include <gtest/gtest.h>

TEST(BaseObserverController, HasNoLeaderUntilOneIsWritten)
{
    FGameTestWorld World;
    auto* Controller = Cast<ABaseObserverController>(World->SpawnActor(ABaseObserverController::StaticClass()));
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->PlayerLeader, nullptr);
    World.Step(5);
    EXPECT_EQ(Controller->PlayerLeader, nullptr) << "nothing native sets it during play";
    EXPECT_TRUE(Controller->IsA(APlayerController::StaticClass()));
}
