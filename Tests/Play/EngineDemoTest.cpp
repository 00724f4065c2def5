// The `ostravine` binary, run as a process the way a user runs it, on the engine demo level and its
// config (Content/Config/Demos.json: the layer's plain pawn and player controller, no party).
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Keeps the order of the array, which the actor list check relies on. An entry without a name
// makes at() throw, which fails the test.
std::vector<std::string> Names(const FJson& Array)
{
    std::vector<std::string> Out;
    for (const FJson& Entry : Array) Out.push_back(Entry.at("name").get<std::string>());
    return Out;
}

// Compares whole strings, so a trace line has to match in full, frame number and arguments
// included.
bool Contains(const std::vector<std::string>& List, const std::string& Item) { return std::find(List.begin(), List.end(), Item) != List.end(); }
} // namespace

TEST(EngineDemo, TheDemoLevelPlaysAFixedNumberOfFramesAndExitsZero)
{
    FTempDir Dir;
    const FProcessResult Run =
        RunOstravine({"play", "EngineDemo", "--config", "Content/Config/Demos.json", "--frames", "120", "--dump", Dir.File("dump.json")});
    // Stops here on failure, since the dump read below may not have been written.
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stderr, "");
    EXPECT_NE(Run.Stdout.find("LogHost: Log: Playing EngineDemo"), std::string::npos) << Run.Stdout;

    const FJson Dump = FJson::parse(ReadFileText(Dir.File("dump.json")));
    EXPECT_EQ(Dump["map"], "EngineDemo");
    EXPECT_EQ(Dump["frame"], 120);
    // 120 frames of 1/60 s make 2.0 s; the tolerance absorbs rounding in the summed frame times.
    EXPECT_NEAR(Dump["time"].get<double>(), 2.0, 1e-4);
    // Order is part of the check: the level's own actors come first, then the game mode,
    // controller, camera manager and pawn. The checks below use positions 8 and 9 of this list.
    EXPECT_EQ(Names(Dump["actors"]),
              std::vector<std::string>({"Start", "WaypointNorth", "WaypointEast", "TargetPoint_0", "Arena", "Beacon", "Pillar", "FarMarker",
                                        "OstravineGameMode_0", "PlayerController_0", "PlayerCameraManager_0", "Pawn_0"}));
    ASSERT_EQ(Dump["actors"][9]["name"], "PlayerController_0");
    EXPECT_EQ(Dump["actors"][9]["properties"]["Pawn"], "Pawn_0") << "the player controller possesses the default pawn";
    EXPECT_EQ(Dump["actors"][8]["class"], "OstravineGameMode") << "the configured game mode";
    EXPECT_EQ(Dump["gameInstance"]["slotName"], "DefaultSaveSlot") << "the configured game instance's properties";
}

TEST(EngineDemo, WithoutALevelTheConfigsStartMapPlaysSixtySeconds)
{
    FTempDir Dir;
    // Neither a level nor a frame count is given, so both the map and the length of the run come
    // from defaults.
    const FProcessResult Run = RunOstravine({"play", "--config", "Content/Config/Demos.json", "--quiet", "--dump", Dir.File("dump.json")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stdout, "") << "--quiet prints nothing on stdout";
    const FJson Dump = FJson::parse(ReadFileText(Dir.File("dump.json")));
    EXPECT_EQ(Dump["map"], "EngineDemo");
    // 60 s at 60 frames per second.
    EXPECT_EQ(Dump["frame"], 3600);
    // The beacon's life span (20 s) and the pillar's (45 s) have run out.
    EXPECT_FALSE(Contains(Names(Dump["actors"]), "Beacon"));
    // At 60 frames per second the two life spans end in frames 1200 and 2700, both before the run
    // stops at 3600. Arena has to outlast them.
    EXPECT_FALSE(Contains(Names(Dump["actors"]), "Pillar"));
    EXPECT_TRUE(Contains(Names(Dump["actors"]), "Arena"));
}

TEST(EngineDemo, TwoRunsWithOneSeedGiveByteIdenticalDumps)
{
    FTempDir Dir;
    // Both runs share every argument except the dump path. Their 1500 frames, 25 s, go past the
    // end of the beacon's life span in frame 1200, so its removal is covered too.
    const std::vector<std::string> Args{
        "play",     "EngineDemo", "--config", "Content/Config/Demos.json", "--input", "Content/Input/EngineDemo.json", "--seed", "42",
        "--frames", "1500",       "--quiet"};
    std::vector<std::string> First = Args, Second = Args;
    First.insert(First.end(), {"--dump", Dir.File("first.json")});
    Second.insert(Second.end(), {"--dump", Dir.File("second.json")});
    ASSERT_EQ(RunOstravine(First).ExitCode, 0);
    ASSERT_EQ(RunOstravine(Second).ExitCode, 0);
    const std::string A = ReadFileText(Dir.File("first.json"));
    // Without this, two empty dumps would compare equal and the test would pass.
    EXPECT_FALSE(A.empty());
    // The raw text is compared, not parsed JSON, so key order and number formatting have to repeat
    // as well.
    EXPECT_EQ(A, ReadFileText(Dir.File("second.json")));
}

TEST(EngineDemo, TheTracePrintsEventsAndQuietSilencesItButNotErrors)
{
    // 1300 frames are enough to reach the beacon's end in frame 1200 and leave a distinct last
    // frame for the quit events.
    const FProcessResult Traced = RunOstravine({"play", "EngineDemo", "--config", "Content/Config/Demos.json", "--frames", "1300", "--trace"});
    ASSERT_EQ(Traced.ExitCode, 0) << Traced.Stderr;
    const std::vector<std::string> Lines = SplitLines(Traced.Stdout);
    // The number in brackets is the frame. Begin-play events and the overlaps present at the start
    // belong to frame 0, and the first tick is looked for in frame 1.
    EXPECT_TRUE(Contains(Lines, "[0] Event: Start.ReceiveBeginPlay()"));
    EXPECT_TRUE(Contains(Lines, "[0] Event: Arena.OnActorBeginOverlap(\"Beacon\")"));
    // The argument is 1/60 printed as a float, so a change in float formatting breaks this line.
    EXPECT_TRUE(Contains(Lines, "[1] Event: PlayerController_0.ReceiveTick(0.016666668)"));
    EXPECT_TRUE(Contains(Lines, "[1200] Event: Beacon.ReceiveEndPlay(\"Destroyed\")")) << "the beacon's 20 s life span ends in frame 1200";
    EXPECT_TRUE(Contains(Lines, "[1300] Event: Arena.ReceiveEndPlay(\"Quit\")"));

    // With both flags given, --quiet wins over --trace.
    const FProcessResult Quiet =
        RunOstravine({"play", "EngineDemo", "--config", "Content/Config/Demos.json", "--frames", "10", "--trace", "--quiet"});
    EXPECT_EQ(Quiet.ExitCode, 0);
    EXPECT_EQ(Quiet.Stdout, "");

    const FProcessResult Failing = RunOstravine({"play", "NoSuchLevel", "--config", "Content/Config/Demos.json", "--quiet"});
    EXPECT_EQ(Failing.ExitCode, 2);
    EXPECT_EQ(Failing.Stdout, "");
    // The whole message is compared, including the list of level names, so adding or renaming a
    // level has to be followed here.
    EXPECT_EQ(Failing.Stderr, "Content/Levels/NoSuchLevel.json: cannot open: No such file or directory; no level is named \"NoSuchLevel\"; nearest: "
                              "\"EngineDemo\"; levels: EngineDemo, HUB, Realm, SpawnerDemo, TurretDemo\n");
}

TEST(EngineDemo, ABadLevelFileGivesOneLineOnStderrAndExitCodeTwoAndWritesNoDump)
{
    FTempDir Dir;
    // Gate is the faulty actor: its BoxExtent is a string where a vector is expected. Actors are
    // counted from 0, so the message calls it actor 1.
    const std::string Level = Dir.Write("Broken.json", R"({"name": "Broken", "actors": [
        {"class": "PlayerStart", "name": "Start"},
        {"class": "TriggerBox", "name": "Gate", "components": {"CollisionComp": {"BoxExtent": "wide"}}}]})");
    // The level is passed as a file path here, where other tests pass a name.
    const FProcessResult Run = RunOstravine({"play", "--config", "Content/Config/Demos.json", Level, "--dump", Dir.File("dump.json")});
    EXPECT_EQ(Run.ExitCode, 2);
    EXPECT_EQ(Run.Stderr,
              Level + ": actor 1 (Gate): component 'CollisionComp' property 'BoxExtent': expects a vector (an array of 3 numbers), got \"wide\"\n");
    // The level is rejected before any frame is played, so not even a partial dump may be left
    // behind.
    EXPECT_FALSE(FileExists(Dir.File("dump.json")));
}

TEST(EngineDemo, ReflectListsTheClassesEnumsStructsAndSignaturesOfAPackage)
{
    // Naming a package prints a single JSON object; without one, as further below, the output is
    // an array with an object per package.
    const FProcessResult Engine = RunOstravine({"reflect", "--package", "/Script/Engine"});
    ASSERT_EQ(Engine.ExitCode, 0) << Engine.Stderr;
    const FJson EngineDump = FJson::parse(Engine.Stdout);
    EXPECT_EQ(EngineDump["package"], "/Script/Engine");
    EXPECT_TRUE(Contains(Names(EngineDump["classes"]), "TriggerBox"));
    EXPECT_TRUE(Contains(Names(EngineDump["enums"]), "EEndPlayReason"));
    EXPECT_TRUE(Contains(Names(EngineDump["enums"]), "ECollisionEnabled"));
    EXPECT_TRUE(Contains(Names(EngineDump["signatures"]), "ActorBeginOverlapSignature__DelegateSignature"));

    // The exit code is not looked at: parse throws on text that is not JSON, which already fails
    // the test.
    const FJson Core = FJson::parse(RunOstravine({"reflect", "--package", "/Script/CoreUObject"}).Stdout);
    EXPECT_TRUE(Contains(Names(Core["structs"]), "Vector"));
    EXPECT_TRUE(Contains(Names(Core["structs"]), "Rotator"));

    const FJson Game = FJson::parse(RunOstravine({"reflect", "--package", "/Script/Ostravine"}).Stdout);
    EXPECT_TRUE(Contains(Names(Game["enums"]), "EElementTypes"));
    EXPECT_TRUE(Contains(Names(Game["structs"]), "PlayerSaveData"));

    const FJson All = FJson::parse(RunOstravine({"reflect"}).Stdout);
    ASSERT_TRUE(All.is_array());
    std::vector<std::string> Packages;
    for (const FJson& Package : All) Packages.push_back(Package["package"]);
    EXPECT_TRUE(Contains(Packages, "/Script/Engine"));
    EXPECT_TRUE(Contains(Packages, "/Script/Ostravine"));

    const FProcessResult Unknown = RunOstravine({"reflect", "--package", "/Script/Nowhere"});
    EXPECT_EQ(Unknown.ExitCode, 2);
    // Exactly one line is allowed, and it has to name the package that was asked for.
    EXPECT_EQ(SplitLines(Unknown.Stderr).size(), 1u);
    EXPECT_NE(Unknown.Stderr.find("/Script/Nowhere"), std::string::npos);
}

TEST(EngineDemo, HelpIsPrintedOnStdoutAndExitsZero)
{
    // Requested help counts as success, so it goes to stdout and leaves stderr empty.
    const FProcessResult Help = RunOstravine({"play", "--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_NE(Help.Stdout.find("--frames"), std::string::npos);
    EXPECT_EQ(Help.Stderr, "");
}
