// The end of a run as the game sees it: the game instance's Shutdown, and its script hook
// ReceiveShutdown, run once while the last world played still stands.
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// What the witness saw; the game instance itself is freed with the run.
struct FWitnessed
{
    int32 Calls = 0;
    FString Map;
    int32 Actors = 0;
};
FWitnessed Witnessed;

// A script game instance that notes, at the end of the run, which world it still sees and the
// number of its actors.
UClass* WitnessGameInstanceClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_RunEndWitness", UGameInstance::StaticClass());
        B.Implement("ReceiveShutdown", [](FScriptFrame& F) {
            ++Witnessed.Calls;
            if (UWorld* World = F.GetSelf<UGameInstance>()->GetWorld())
            {
                Witnessed.Map = World->GetMapName();
                Witnessed.Actors = World->GetCurrentLevel()->Actors.Num();
            }
        });
        return B.Build();
    }();
    return Class;
}

const char* const TwoThings = R"({"name": "Main", "actors": [
    {"class": "TargetPoint", "name": "One"}, {"class": "TargetPoint", "name": "Two"}]})";
} // namespace

TEST(RunEnd, TheGameInstancesScriptHookSeesTheLastWorldOnceWhenTheRunEnds)
{
    WitnessGameInstanceClass();
    FHostTestRun Run;
    Run.WriteConfig({{"gameInstanceClass", "Test_RunEndWitness"}});
    Run.WriteLevel("Main", TwoThings);
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;
    Witnessed = FWitnessed();
    ASSERT_TRUE(Run.Run(3));
    EXPECT_EQ(Witnessed.Calls, 0) << "nothing before the end";

    Run.Engine.Shutdown();
    Run.Engine.Shutdown();
    EXPECT_EQ(Witnessed.Calls, 1) << "once, however often the engine is shut down";
    EXPECT_EQ(Witnessed.Map, FString("Main")) << "the world still stood";
    EXPECT_GE(Witnessed.Actors, 2) << "with its actors";
}
