/*
 * Drives the headless engine through whole runs and checks what it leaves in the world, the object
 * table, the log and the error. A test writes its config and levels through FHostTestRun, calls
 * Start, plays a number of frames with Run, and then looks at Run.Engine or at Run.Error. A level
 * change replaces the world, so a world pointer taken before it must be fetched again afterwards.
 * Object counts are compared only with counts from the same process, since some objects outlive a
 * run.
 */
#include "Platform/Host/HeadlessEngine.h"

#include "Platform/Core/Trace.h"
#include "Platform/Host/StateDump.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/WeakObjectPtr.h"
#include "Source/Ostravine/BasePortal.h"
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using FNames = std::vector<std::string>;

// Keeps the order of the level's actor array, so comparing the result with a list checks the order
// of spawning as well as the names. Entries that IsValid rejects are left out.
FNames LiveActorNames(const UWorld* World)
{
    FNames Names;
    for (const AActor* Actor : World->GetCurrentLevel()->Actors)
    {
        if (IsValid(Actor)) Names.push_back(Actor->GetName().ToStdString());
    }
    return Names;
}

// Two player starts at opposite places make it visible which one was used. The first also turns
// the player: the second number of its rotation is the yaw, 90 degrees.
const char* const StartLevel = R"({"name": "Main", "actors": [
    {"class": "HostTestActor", "name": "Thing", "location": [500, 0, 0]},
    {"class": "PlayerStart", "name": "Start", "location": [100, 200, 0], "rotation": [0, 90, 0]},
    {"class": "PlayerStart", "name": "OtherStart", "location": [-100, -200, 0]}]})";
} // namespace

TEST(HeadlessEngine, StartUpSpawnsTheLevelThenTheGameModeThenThePlayerAtTheFirstPlayerStartThenBeginsPlay)
{
    FHostTestRun Run;
    Run.WriteConfig({{"gameInstanceClass", "HostTestGameInstance"}, {"defaultPawnClass", "HostTestPawn"}});
    Run.WriteLevel("Main", StartLevel);
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;

    UWorld* World = Run.Engine.GetWorld();
    ASSERT_NE(World, nullptr);
    EXPECT_EQ(World->GetMapName(), FString("Main"));
    EXPECT_EQ(LiveActorNames(World),
              FNames({"Thing", "Start", "OtherStart", "GameMode_0", "PlayerController_0", "PlayerCameraManager_0", "HostTestPawn_0"}))
        << "level actors in file order, then the game mode, the controller (with its camera manager) and the pawn";

    auto* GameInstance = Cast<UHostTestGameInstance>(Run.Engine.GetGameInstance());
    ASSERT_NE(GameInstance, nullptr) << "the game instance is of the configured class";
    EXPECT_EQ(GameInstance->InitCalls, 1);
    EXPECT_EQ(World->GetGameInstance(), GameInstance);
    EXPECT_EQ(GameInstance->GetWorld(), World);

    AGameMode* GameMode = World->GetAuthGameMode();
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(GameMode->DefaultPawnClass.Get(), AHostTestPawn::StaticClass()) << "the config's pawn class replaces the game mode's default";

    APlayerController* Controller = World->GetFirstPlayerController();
    ASSERT_NE(Controller, nullptr);
    auto* Pawn = Cast<AHostTestPawn>(Controller->GetPawn());
    ASSERT_NE(Pawn, nullptr) << "the player controller possesses the default pawn";
    EXPECT_EQ(Pawn->GetController(), Controller);
    EXPECT_EQ(Pawn->GetActorLocation(), FVector(100, 200, 0)) << "the pawn stands at the first PlayerStart";
    EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 90.f, 1e-3f);

    for (const AActor* Actor : World->GetCurrentLevel()->Actors)
        EXPECT_TRUE(Actor->HasActorBegunPlay()) << *Actor->GetName() << " has not begun play";
    // The flag separates actors that come from the level file from those spawned at start-up, such
    // as the pawn.
    EXPECT_TRUE(Cast<AHostTestActor>(FindObject<AActor>(World->GetCurrentLevel(), "Thing"))->bPlacedInLevel);
    EXPECT_FALSE(Pawn->bPlacedInLevel);
    // The whole log is compared, so an extra or repeated call fails too. Target is null because
    // the level file gives Thing no such property.
    EXPECT_EQ(HostTestLog(), TArray<FString>({"Thing:PostInit(Target=null)", "Thing:BeginPlay"}));
}

TEST(HeadlessEngine, FramesRunAtTheFixedStepOfTheFrameRate)
{
    FHostTestRun Run;
    Run.WriteLevel("Main", R"({"name": "Main", "actors": []})");
    FPlayOptions Options;
    Options.Fps = 30;
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(90)) << *Run.Error.Message;

    EXPECT_EQ(Run.Engine.GetFramesPlayed(), 90);
    EXPECT_EQ(Run.Engine.GetWorld()->GetFrameNumber(), 90);
    EXPECT_FLOAT_EQ(Run.Engine.GetWorld()->GetDeltaSeconds(), 1.f / 30.f);
    // Adds the float step in a double, 90 times, because the comparison below is exact. 1.f / 30.f
    // is slightly more than a thirtieth, so the sum is about 3.0000002 and comparing with 3.0
    // would fail.
    double Expected = 0.0;
    for (int32 i = 0; i < 90; ++i) Expected += 1.f / 30.f;
    EXPECT_EQ(Run.Engine.GetWorld()->GetTimeSeconds(), Expected) << "game time is the sum of 90 fixed steps";
}

TEST(HeadlessEngine, ALevelChangeKeepsTheGameInstanceAndReplacesTheWorldAtTheEndOfTheFrame)
{
    FHostTestRun Run;
    Run.WriteConfig({{"gameInstanceClass", "HostTestGameInstance"}});
    Run.WriteLevel("Main", R"({"name": "Main", "actors": [
        {"class": "HostTestPortal", "name": "Portal", "properties": {"LevelToLoad": "Second", "TravelOnFrame": 3}},
        {"class": "HostTestActor", "name": "Thing"}]})");
    Run.WriteLevel("Second", R"({"name": "Second", "actors": [{"class": "HostTestActor", "name": "Arrival"}]})");
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;

    UGameInstance* GameInstance = Run.Engine.GetGameInstance();
    // The id is kept besides the pointer because a new object could be placed at the address of a
    // freed one.
    const int32 GameInstanceId = GameInstance->GetUniqueID();
    // Weak pointers can still be asked about their object after it is freed; a raw pointer to the
    // first world could not be used then.
    const TWeakObjectPtr<UWorld> FirstWorld(Run.Engine.GetWorld());
    const TWeakObjectPtr<AActor> Thing(FindObject<AActor>(FirstWorld->GetCurrentLevel(), "Thing"));

    // The portal travels on frame 3, so two frames must change nothing and the single frame after
    // them must bring the second level.
    ASSERT_TRUE(Run.Run(2));
    EXPECT_EQ(Run.Engine.GetWorld(), FirstWorld.Get()) << "no change before the portal asks";
    ASSERT_TRUE(Run.Run(1)) << *Run.Error.Message;

    UWorld* SecondWorld = Run.Engine.GetWorld();
    ASSERT_NE(SecondWorld, nullptr);
    EXPECT_EQ(SecondWorld->GetMapName(), FString("Second"));
    EXPECT_FALSE(FirstWorld.IsValid()) << "the first world is freed";
    EXPECT_FALSE(Thing.IsValid()) << "the first level's actors are freed";
    EXPECT_EQ(Run.Engine.GetGameInstance(), GameInstance) << "the game instance carries over";
    EXPECT_EQ(GameInstance->GetUniqueID(), GameInstanceId);
    EXPECT_EQ(Cast<UHostTestGameInstance>(GameInstance)->InitCalls, 1) << "the game instance is not made again";
    EXPECT_EQ(GameInstance->GetWorld(), SecondWorld);
    EXPECT_EQ(SecondWorld->GetGameInstance(), GameInstance);
    EXPECT_TRUE(GameInstance->PendingTravelLevel.IsNone());
    // Numbering starts at _0 again in the new world although the old one had the same names. The
    // pawn is a Pawn_0 here, as this config names no pawn class.
    EXPECT_EQ(LiveActorNames(SecondWorld), FNames({"Arrival", "GameMode_0", "PlayerController_0", "PlayerCameraManager_0", "Pawn_0"}));
    EXPECT_TRUE(SecondWorld->HasBegunPlay());

    ASSERT_TRUE(Run.Run(2));
    // The engine counts 2 + 1 + 2 = 5 frames. The second world counts only the 2 played since it
    // was made; the frame that asked for the change belongs to the first.
    EXPECT_EQ(Run.Engine.GetFramesPlayed(), 5) << "frames count across the level change";
    EXPECT_EQ(SecondWorld->GetFrameNumber(), 2);
}

TEST(HeadlessEngine, ShutDownEndsPlayWithQuitThenShutsTheGameInstanceDownAndFreesEverythingOfTheRun)
{
    // Plays a short run to its end; returns the number of objects left afterwards.
    auto PlayAndShutDown = [](bool bCheck) {
        // The counter is static and lasts from one run to the next, so it is reset for each.
        UHostTestGameInstance::ShutdownCalls = 0;
        FHostTestRun Run;
        Run.WriteConfig({{"gameInstanceClass", "HostTestGameInstance"}});
        Run.WriteLevel("Main", StartLevel);
        FPlayOptions Options;
        Options.bTrace = true;
        // EXPECT is used because the lambda returns a value: a failing ASSERT returns without one
        // and would not compile here.
        EXPECT_TRUE(Run.Start(Options)) << *Run.Error.Message;
        EXPECT_TRUE(Run.Run(10));
        const TWeakObjectPtr<UGameInstance> GameInstance(Run.Engine.GetGameInstance());
        const TWeakObjectPtr<UWorld> World(Run.Engine.GetWorld());

        // Started after the frames are played, so the captured lines come from the shut-down
        // alone. The trace itself has been on since Start, through bTrace.
        FLogCapture Capture;
        Run.Engine.Shutdown();
        if (bCheck)
        {
            EXPECT_TRUE(Capture.Contains("Event: Thing.ReceiveEndPlay(\"Quit\")")) << "the last level ends with Quit, not a level change";
            EXPECT_EQ(UHostTestGameInstance::ShutdownCalls, 1);
            EXPECT_FALSE(GameInstance.IsValid()) << "the game instance is freed";
            EXPECT_FALSE(World.IsValid()) << "the world is freed";
            EXPECT_EQ(Run.Engine.GetWorld(), nullptr);
            EXPECT_FALSE(FTrace::IsEnabled()) << "shut-down turns the trace off";
        }
        // The count is taken after Shutdown but while Run still exists, so the engine's own
        // shut-down must have freed the objects, not the destructor of Run.
        return FObjectTable::Get().GetObjectCount();
    };
    // The first run also makes what lives for the whole process (the engine object, class
    // defaults); a second run must leave exactly as many objects behind.
    const int32 AfterFirstRun = PlayAndShutDown(false);
    EXPECT_EQ(PlayAndShutDown(true), AfterFirstRun) << "a run left objects behind";
}

TEST(HeadlessEngine, LiveObjectsStayLevelOverAFixedRunOfTheDemoLevel)
{
    FHostTestRun Run;
    FPlayOptions Options;
    Options.Level = "Content/Levels/EngineDemo.json";
    Options.InputPath = "Content/Input/EngineDemo.json";
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    // One frame is played before the count is taken, so that objects made during the first frame
    // are part of the baseline.
    ASSERT_TRUE(Run.Run(1));
    const int32 AfterFirstFrame = FObjectTable::Get().GetObjectCount();
    // This ends at frame 1 + 1100 = 1101, before the Beacon's end at 20 s * 60 frames per second =
    // 1200.
    ASSERT_TRUE(Run.Run(1100));
    EXPECT_EQ(FObjectTable::Get().GetObjectCount(), AfterFirstFrame) << "objects grew or shrank while nothing was spawned or destroyed";
    // The demo's "Beacon" lives 20 s (until frame 1200): its actor and its shape go, nothing else.
    ASSERT_TRUE(Run.Run(900));
    // The run now stands at frame 2001, well past 1200. The difference of exactly 2 is the Beacon
    // and its shape.
    EXPECT_EQ(FObjectTable::Get().GetObjectCount(), AfterFirstFrame - 2);
}

TEST(HeadlessEngine, TwoRunsWithTheSameLevelSeedAndInputGiveIdenticalDumps)
{
    auto PlayOnce = [] {
        FHostTestRun Run;
        FPlayOptions Options;
        Options.Level = "Content/Levels/EngineDemo.json";
        Options.InputPath = "Content/Input/EngineDemo.json";
        Options.Seed = 1234;
        EXPECT_TRUE(Run.Start(Options)) << *Run.Error.Message;
        // 1300 frames take the run past frame 1200, where the Beacon ends, so the dumps also cover
        // a world that has lost an actor.
        EXPECT_TRUE(Run.Run(1300)) << *Run.Error.Message;
        return FormatStateDump(Run.Engine.BuildStateDump());
    };
    const std::string First = PlayOnce();
    const std::string Second = PlayOnce();
    // Two empty dumps would be equal as well, and the comparison below would then prove nothing.
    EXPECT_FALSE(First.empty());
    EXPECT_EQ(First, Second);
}

TEST(HeadlessEngine, ALevelChangeThatCannotBeMadeNamesTheLevelFileTheActorAndTheFieldThatAskedForIt)
{
    FHostTestRun Run;
    Run.WriteLevel("Main", R"({"name": "Main", "actors": [
        {"class": "HostTestPortal", "name": "Portal", "properties": {"LevelToLoad": "Second", "TravelOnFrame": 1}}]})");
    // The returned text is the level's path as error lines give it, and the messages below are
    // built from it. Gate is the second actor of the list and is therefore reported as actor 1.
    const std::string Second = Run.WriteLevel("Second", R"({"name": "Second", "actors": [
        {"class": "TargetPoint", "name": "A"}, {"class": "BasePortal", "name": "Gate", "properties": {"levelToLoad": "Main"}}]})");
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(1)) << *Run.Error.Message;
    UWorld* World = Run.Engine.GetWorld();
    ASSERT_EQ(World->GetMapName(), FString("Second")) << "the level reached by a level change is the one that is named";
    ABasePortal* Gate = FindObject<ABasePortal>(World->GetCurrentLevel(), "Gate");
    ASSERT_NE(Gate, nullptr);

    // A level set during play is known only when it is asked for; the line says who asked.
    Gate->levelToLoad = "Gone";
    UGameplayStatics::OpenLevel(Gate, Gate->levelToLoad);
    // OpenLevel itself reports nothing here; the failure shows when the next frame is run. The
    // world stays in use afterwards, and the two requests below are made from it in the same run.
    EXPECT_FALSE(Run.Run(1));
    EXPECT_EQ(Run.Error.GetExitCode(), 2);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with this text.
    EXPECT_EQ(Run.Error.Message.ToStdString().rfind(Second + ": actor 1 (Gate): property 'levelToLoad': OpenLevel: \"Gone\" has no level file (", 0),
              0u)
        << *Run.Error.Message;
    EXPECT_NE(Run.Error.Message.Find("no level is named \"Gone\""), INDEX_NONE) << *Run.Error.Message;

    // An actor spawned during play is named by its object name; anything else only as OpenLevel.
    auto* Spawned = Cast<ABasePortal>(World->SpawnActor(ABasePortal::StaticClass()));
    ASSERT_NE(Spawned, nullptr);
    // This name fails for its form, because it contains a folder, and not for a missing file. The
    // message has no further details after that, so it is compared whole.
    Spawned->levelToLoad = "../Gone";
    UGameplayStatics::OpenLevel(Spawned, Spawned->levelToLoad);
    EXPECT_FALSE(Run.Run(1));
    EXPECT_EQ(Run.Error.Message, FString(Second + ": actor \"" + Spawned->GetName().ToStdString() +
                                         "\" (spawned during play): property 'levelToLoad': OpenLevel: \"../Gone\" is not a level name (letters, "
                                         "digits, '_', '-' and '.'; no folders)"));
    // The game instance is no actor, so the line has no level file, actor or property to name and
    // must begin with "OpenLevel".
    UGameplayStatics::OpenLevel(Run.Engine.GetGameInstance(), "Gone");
    EXPECT_FALSE(Run.Run(1));
    EXPECT_EQ(Run.Error.Message.ToStdString().rfind("OpenLevel: \"Gone\" has no level file", 0), 0u) << *Run.Error.Message;
    Run.Engine.Shutdown();
}
