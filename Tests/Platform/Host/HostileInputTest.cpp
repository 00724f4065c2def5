// Damaged and hostile outside files and arguments: each gets exit code 2 and one safe line that
// names the file and the field, or a clear answer; nothing crashes, hangs or plays a wrong value.

#include "Platform/Core/QuotedText.h"
#include "Platform/Host/Commands.h"
#include "Platform/Host/LevelFile.h"
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace
{
// Works on its own copy of Text and swaps each From for To, left to right. From must not be empty:
// an empty string is found at every position, so the loop would not end.
std::string Replace(std::string Text, const std::string& From, const std::string& To)
{
    // The search resumes after the inserted text, not at its start, so a To that contains From is
    // not replaced again and the loop still ends.
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size())) Text.replace(At, From.size(), To);
    return Text;
}

// Depth opening brackets, Inner, then as many closing ones: Nested(2) gives "[[1]]". The brackets
// balance, so the text is well-formed JSON and its depth is the only thing to refuse. The cases
// use 10000, far beyond the limit of 256 that the expected messages quote.
std::string Nested(int32 Depth, const std::string& Inner = "1")
{
    return std::string(static_cast<size_t>(Depth), '[') + Inner + std::string(static_cast<size_t>(Depth), ']');
}

// What one in-process command left behind. ExitCode starts at -1, which is neither the 0 nor the 2
// the tests look for, so a result that was never filled in cannot pass.
struct FRun
{
    int32 ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

// Runs the command in this process with Args ("{dir}" replaced by the folder of the files).
FRun RunCommand(const FTempDir& Dir, const std::vector<std::string>& Args)
{
    // Full owns the argument strings and has to be complete before any pointer into it is taken: a
    // later push_back could move the strings and leave the pointers dangling. The first entry
    // stands where a program name goes in argv.
    std::vector<std::string> Full{"ostravine"};
    for (const std::string& Arg : Args) Full.push_back(Replace(Arg, "{dir}", Dir.Path()));
    std::vector<const char*> Argv;
    // These pointers stay valid because Full is neither changed nor destroyed until the command
    // has returned.
    for (const std::string& Arg : Full) Argv.push_back(Arg.c_str());
    FRun Run;
    // GoogleTest allows one capture per stream at a time, so both are opened just before the
    // command and closed right after it. Everything the command prints in between lands in Run
    // instead of the test's own output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Argv has no null entry after the last argument, so the count passed here is the only mark of
    // its end.
    Run.ExitCode = RunCommandLine(static_cast<int32>(Argv.size()), Argv.data());
    Run.Stderr = testing::internal::GetCapturedStderr();
    Run.Stdout = testing::internal::GetCapturedStdout();
    return Run;
}

// One row of the table below: the files to put in the folder, the command to run there and what
// its error line has to contain. "{dir}" is expanded in Args and Expected, but not in the contents
// of Files.
struct FHostileCase
{
    // Used only as the label in failure messages, since all rows run inside one test.
    const char* What;
    // File name in the folder -> contents; Level.json and Game.json have good defaults.
    std::vector<std::pair<std::string, std::string>> Files;
    // The arguments after the program name, which RunCommand adds.
    std::vector<std::string> Args;
    // Each fragment is looked for on its own as a plain substring of the error line, so neither
    // the order of the fragments nor the text between them is checked.
    std::vector<std::string> Expected;
};

// A level with nothing wrong in it. Input and config rows use it so that the refusal can only come
// from the other file.
const std::string GoodLevel = R"({"name": "Hostile", "actors": [{"class": "TargetPoint", "name": "A"}]})";

std::string Level(const std::string& Actors) { return R"({"name": "Hostile", "actors": [)" + Actors + "]}"; }
// The same wrapping for an input script: Events is the inside of the array, without its brackets.
std::string Input(const std::string& Events) { return R"({"events": [)" + Events + "]}"; }
} // namespace

TEST(HostileInput, EveryHostileFileGetsExitCodeTwoAndOneSafeLineNamingTheFileAndTheField)
{
    // Three frames keep the run short if a bad file is accepted by mistake, and the dump gives the
    // test a file whose presence would show that.
    const std::vector<std::string> PlayLevel{"play", "{dir}/Level.json", "--config", "{dir}/Game.json", "--frames", "3", "--dump", "{dir}/dump.json"};
    // PlayLevel with an input script added. It is separate because the rows without an Input.json
    // must not name one.
    const std::vector<std::string> PlayInput{
        "play", "{dir}/Level.json", "--config", "{dir}/Game.json", "--input", "{dir}/Input.json", "--frames", "3", "--dump", "{dir}/dump.json"};
    // 1 << 20 is 1048576 bytes, the count one row expects in its message and far above the 1023
    // bytes allowed for a name. A run of one letter makes shortening easy to see: the error must
    // show some Qs followed by \xe2\x80\xa6, the UTF-8 ellipsis.
    const std::string HugeName(1 << 20, 'Q');
    // The numbers pick the stage that has to refuse. 1e400 is beyond a double (about 1.8e308), so
    // the error concerns the JSON number itself. 1e39 fits a double but not a float (about
    // 3.4e38), so the error must name the field it was meant for. 2147483648 is one more than the
    // largest int32.
    const FHostileCase Cases[] = {
        // Level files.
        {"a level nested 10000 deep",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Others": )" + Nested(10000) + "}}")}},
         PlayLevel,
         {"{dir}/Level.json", "nested deeper than 256 levels"}},
        {"a level nested 10000 deep in a component value",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "components": {"Shape": {"SphereRadius": )" + Nested(10000) + "}}}")}},
         PlayLevel,
         {"{dir}/Level.json", "nested deeper than 256 levels"}},
        {"a location beyond a double",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "location": [1e400, 0, 0]})")}},
         PlayLevel,
         {"{dir}/Level.json", "beyond the range of a double", "1e400"}},
        {"an int32 given 2^64 - 1",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Count": 18446744073709551615}})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 0 (A)", "property 'Count'", "expects an int32, got 18446744073709551615"}},
        {"an int32 given 2^31",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Count": 2147483648}})")}},
         PlayLevel,
         {"property 'Count'", "expects an int32"}},
        {"a float given 1e39",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Speed": 1e39}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Speed'", "does not fit a float"}},
        {"a structure field given 1e39",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Stats": {"Health": -1e39}}})")}},
         PlayLevel,
         {"property 'Stats'", "field 'Health'", "does not fit a float"}},
        {"a location given 1e39",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "location": [0, 1e39, 0]})")}},
         PlayLevel,
         {"actor 0 (A)", "location", "element 1", "does not fit a float"}},
        {"a scale given 1e39",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "scale": [1, 1, 1e39]})")}},
         PlayLevel,
         {"actor 0 (A)", "scale", "does not fit a float"}},
        {"a vector property given 1e39",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Offset": [1e39, 0, 0]}})")}},
         PlayLevel,
         {"property 'Offset'", "does not fit a float"}},
        {"a class name of a megabyte",
         {{"Level.json", Level(R"({"class": ")" + HugeName + R"(", "name": "A"})")}},
         PlayLevel,
         {"actor 0 (A): class", "QQQQ\xe2\x80\xa6\"", "is not a registered class"}},
        {"a class name with a NUL",
         {{"Level.json", Level(R"({"class": "TargetPoint\u0000x", "name": "A"})")}},
         PlayLevel,
         {"actor 0 (A): class", "\"TargetPoint\\u0000x\" is not a registered class"}},
        {"a class name with a line separator",
         {{"Level.json", Level("{\"class\": \"Target\xe2\x80\xa8Point\", \"name\": \"A\"}")}},
         PlayLevel,
         {"\"Target\\u2028Point\" is not a registered class"}},
        {"an actor name with a NUL",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "Gate\u0000x"})")}},
         PlayLevel,
         {"actor 0: name", "\"Gate\\u0000x\" cannot name an actor"}},
        {"an actor name with control characters",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "Ga\u001b[31mte"})")}},
         PlayLevel,
         {"actor 0: name", "\"Ga\\u001B[31mte\""}},
        {"an unknown field with control characters",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "c\u0007l\nr": 1})")}},
         PlayLevel,
         {"actor 0 (A): \"c\\u0007l\\nr\": unknown field"}},
        {"raw invalid UTF-8",
         {{"Level.json", "{\"name\": \"Bad\xff\xfe\", \"actors\": []}"}},
         PlayLevel,
         {"{dir}/Level.json", "malformed JSON", "\\xFF"}},
        {"a key given twice",
         {{"Level.json", R"({"name": "A", "actors": [], "actors": []})"}},
         PlayLevel,
         {"{dir}/Level.json", "the key \"actors\" appears twice"}},
        {"a reference to an actor of the wrong class",
         {{"Level.json",
           Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Asset": {"actor": "B"}}}, {"class": "TargetPoint", "name": "B"})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Asset'", "actor \"B\" is a TargetPoint, not a HostTestAsset"}},
        {"an actor name of a megabyte",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": ")" + HugeName + R"("})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0: name", "QQQQ\xe2\x80\xa6\" cannot name an actor", "at most 1023 bytes"}},
        {"a map name of a megabyte",
         {{"Level.json", R"({"name": ")" + HugeName + R"(", "actors": []})"}},
         PlayLevel,
         {"{dir}/Level.json: name", "at most 1023 bytes", "QQQQ\xe2\x80\xa6\""}},
        {"a name value of a megabyte",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Tag": ")" + HugeName + R"("}})")}},
         PlayLevel,
         {"actor 0 (A): property 'Tag': expects a name of at most 1023 bytes", "(1048576 bytes)"}},
        {"an asset name of 2000 characters",
         {{"Level.json", Level(R"({"class": "BasePortal", "name": "Gate", "properties": {"triggerSound": ")" + std::string(2000, 'S') + R"("}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (Gate): property 'triggerSound': no asset named \"SSSS", "SSSS\xe2\x80\xa6\""}},
        {"an asset name with control characters",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Asset": "Red\u0007\n"}})")}},
         PlayLevel,
         {"actor 0 (A): property 'Asset': no asset named \"Red\\u0007\\n\""}},
        {"a portal to a level with no file",
         {{"Level.json", Level(R"({"class": "BasePortal", "name": "Gate", "properties": {"levelToLoad": "Nowhere"}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (Gate): property 'levelToLoad': \"Nowhere\" has no level file", "no level is named \"Nowhere\"",
          "levels: EngineDemo, HUB, Realm"}},
        {"a portal to a path",
         {{"Level.json", Level(R"({"class": "BasePortal", "name": "Gate", "properties": {"levelToLoad": "../Config/Game"}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (Gate): property 'levelToLoad': \"../Config/Game\" is not a level name"}},
        {"a portal to a level name of a megabyte",
         {{"Level.json", Level(R"({"class": "BP_PartyPortal", "name": "Gate", "properties": {"levelToLoad": ")" + HugeName + R"("}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (Gate): property 'levelToLoad': expects a name of at most 1023 bytes"}},
        // Input scripts.
        {"an input script nested 10000 deep",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": )" + Nested(10000) + "}")}},
         PlayInput,
         {"{dir}/Input.json", "nested deeper than 256 levels"}},
        {"an event time beyond a double",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1e400, "key": "W", "down": true})")}},
         PlayInput,
         {"{dir}/Input.json", "beyond the range of a double"}},
        {"an axis value given 1e39",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1, "key": "Gamepad_LeftX", "value": 1e39})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: value", "fits a float"}},
        {"a key name with a NUL",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1, "key": "W\u0000", "down": true})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: key", "\"W\\u0000\" is not a known key"}},
        // Configs.
        {"a config nested 10000 deep",
         {{"Level.json", GoodLevel}, {"Game.json", R"({"viewport": )" + Nested(10000) + "}"}},
         PlayLevel,
         {"{dir}/Game.json", "nested deeper than 256 levels"}},
        {"a config number beyond a double",
         {{"Level.json", GoodLevel}, {"Game.json", R"({"viewport": [1e400, 1]})"}},
         PlayLevel,
         {"{dir}/Game.json", "beyond the range of a double"}},
        {"a viewport of 2^64 - 1 pixels",
         {{"Level.json", GoodLevel}, {"Game.json", R"({"viewport": [18446744073709551615, 720]})"}},
         PlayLevel,
         {"{dir}/Game.json", "viewport"}},
        {"an axis scale given 1e39",
         {{"Level.json", GoodLevel}, {"Game.json", R"({"axisMappings": [{"axis": "Forward", "key": "W", "scale": 1e39}]})"}},
         PlayLevel,
         {"{dir}/Game.json", "axisMappings[0].scale", "fits a float"}},
        {"a start map with no level",
         {{"Game.json", R"({"startMap": "EngineDemoo"})"}},
         {"play", "--config", "{dir}/Game.json", "--frames", "1"},
         {"{dir}/Game.json: startMap", "\"EngineDemoo\" has no level file", "nearest: \"EngineDemo\"",
          "levels: EngineDemo, HUB, Realm, SpawnerDemo, TurretDemo"}},
        {"a class name with a NUL in the config",
         {{"Level.json", GoodLevel}, {"Game.json", R"({"gameModeClass": "GameMode\u0000x"})"}},
         PlayLevel,
         {"{dir}/Game.json", "gameModeClass", "\"GameMode\\u0000x\""}},
        // The command line.
        {"an unknown command", {}, {"plya", "EngineDemo"}, {"ostravine: \"plya\" is not a command", "play", "reflect"}},
        {"a frame rate of zero",
         {},
         {"play", "--fps", "0"},
         {"ostravine play: --fps: expects a whole number of frames per second from 1 to 1000, got \"0\""}},
        {"a frame rate above the limit", {}, {"play", "--fps", "1001"}, {"--fps", "from 1 to 1000", "\"1001\""}},
        {"a frame rate that is no number", {}, {"play", "--fps", "fast"}, {"--fps", "\"fast\""}},
        {"a level name that is close to one",
         {},
         {"play", "TurretDemmo", "--frames", "1"},
         {"Content/Levels/TurretDemmo.json: cannot open", "nearest: \"TurretDemo\""}},
    };

    for (const FHostileCase& Case : Cases)
    {
        // A new folder for each row, so no file or dump of one case can affect the next. It is
        // removed at the end of the pass, also when the ASSERT below leaves the test.
        FTempDir Dir;
        Dir.Write("Game.json", MakeTestConfig({{"playerControllerClass", "HostTestPlayerController"}}));
        Dir.Write("Level.json", GoodLevel);
        // Written after the two defaults, so a row's own Level.json or Game.json takes the place
        // of the good one. Written before them, it would be lost and the row would test a valid
        // file.
        for (const auto& [Path, Contents] : Case.Files) Dir.Write(Path, Contents);
        const FRun Run = RunCommand(Dir, Case.Args);
        // The quoted stderr is cut to 400 bytes, because a failing megabyte row could otherwise
        // flood the test log.
        EXPECT_EQ(Run.ExitCode, 2) << Case.What << ": " << Run.Stderr.substr(0, 400);
        const std::vector<std::string> Lines = SplitLines(Run.Stderr);
        // Fatal, because Lines[0] is read next and does not exist when stderr is empty. It ends
        // the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(Lines.size(), 1u) << Case.What << ": expected one line on stderr, got:\n" << Run.Stderr.substr(0, 2000);
        const std::string& Line = Lines[0];
        // A line that is already safe comes back from MakeSafeLine unchanged, so comparing it with
        // its own cleaned form finds whatever would have had to be escaped or cut.
        EXPECT_EQ(MakeSafeLine(Line).ToStdString(), Line) << Case.What << ": the line holds unsafe bytes or is too long";
        // Counts bytes, including the folder's path, so a megabyte name has to be shortened before
        // it is quoted.
        EXPECT_LT(Line.size(), 1000u) << Case.What;
        for (const std::string& Fragment : Case.Expected)
        {
            // The folder differs for each row, so the path can only be filled in here and not in
            // the table.
            const std::string Wanted = Replace(Fragment, "{dir}", Dir.Path());
            EXPECT_NE(Line.find(Wanted), std::string::npos) << Case.What << ": the error does not name " << Wanted << "\n  got: " << Line;
        }
        // PlayLevel and PlayInput ask for this file, so finding it would mean that a refused run
        // still went as far as writing its result.
        EXPECT_FALSE(FileExists(Dir.File("dump.json"))) << Case.What << ": a dump was written";
    }
}

// Main is valid and its portal asks for Deep on its second tick, so the broken file is met during
// play and not at the start. The refusal must carry the same exit code and name the same kind of
// fault as for a first level.
TEST(HostileInput, ALevelReachedByALevelChangeIsCheckedLikeTheFirst)
{
    FHostTestRun Run;
    Run.WriteLevel("Main", R"({"name": "Main", "actors": [
        {"class": "HostTestPortal", "name": "P", "properties": {"LevelToLoad": "Deep", "TravelOnFrame": 2}}]})");
    // The returned path is kept because the error must name this file and not Main, which was
    // playing when it was read.
    const std::string Deep =
        Run.WriteLevel("Deep", R"({"name": "Deep", "actors": [{"class": "TargetPoint", "name": "A", "location": )" + Nested(10000) + "}]}");
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;
    // Five frames reach past the portal's second tick, which leaves room for the level change to
    // be carried out and fail.
    EXPECT_FALSE(Run.Run(5));
    EXPECT_EQ(Run.Error.GetExitCode(), 2);
    EXPECT_NE(Run.Error.Message.Find(FString(Deep)), INDEX_NONE) << *Run.Error.Message;
    EXPECT_NE(Run.Error.Message.Find("nested deeper than 256 levels"), INDEX_NONE) << *Run.Error.Message;
    Run.Engine.Shutdown();
}

TEST(HostileInput, AWrongValueAnywhereRefusesTheLevelBeforeAnythingIsSpawned)
{
    // The bad value is in the last actor: the level is refused on reading, with no actor made.
    FTempDir Dir;
    // A and B are valid and only C gives a string where a float belongs. Actors are counted from
    // 0, so the error must say "actor 2 (C)".
    const std::string Path = Dir.Write("Late.json", Level(R"({"class": "HostTestActor", "name": "A"}, {"class": "HostTestActor", "name": "B"},
        {"class": "HostTestActor", "name": "C", "components": {"Shape": {"SphereRadius": "big"}}})"));
    // This test calls ReadLevelFile directly, with no command or engine start before it, so it
    // brings the class registry up to date itself before class names are looked up.
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    FLevelFile Read;
    FHostError Error;
    EXPECT_FALSE(ReadLevelFile(FString(Path), FString(Dir.Path()), Read, Error));
    // Compares the whole message, unlike the table above, so any change of wording in this error
    // has to be made here too.
    EXPECT_EQ(Error.Message, FString(Path + ": actor 2 (C): component 'Shape' property 'SphereRadius': expects a float, got \"big\""));
    EXPECT_TRUE(Read.Actors.IsEmpty()) << "nothing of a refused file is handed back";

    // A reference to an actor later in the file is fine, and names the actor it resolves to.
    const std::string Good = Dir.Write("Refs.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Target": {"actor": "B"}}},
        {"class": "TargetPoint", "name": "B"})"));
    // Read and Error are reused after the refusal, so the count of two below also shows that
    // nothing from the refused file was carried over.
    ASSERT_TRUE(ReadLevelFile(FString(Good), FString(Dir.Path()), Read, Error)) << *Error.Message;
    ASSERT_EQ(Read.Actors.Num(), 2);
    // Fatal like the check before it, since the next line indexes into both arrays.
    ASSERT_EQ(Read.Actors[0].Properties.Num(), 1);
    EXPECT_EQ(Read.Actors[0].Properties[0].Property->GetName(), FName("Target"));
}

// Asking for zero frames is a valid request: it ends with exit code 0 and a warning on stdout,
// where a bad argument gets 2 and a line on stderr.
TEST(HostileInput, NothingToPlayIsSaidPlainlyAndHelpNamesWhatEachValueIs)
{
    FTempDir Dir;
    Dir.Write("Game.json", MakeTestConfig());
    Dir.Write("Level.json", GoodLevel);
    // The element type is spelled out for both entries because it cannot be deduced from nested
    // braces in a range-based for.
    for (const std::vector<std::string>& Args : {std::vector<std::string>{"--frames", "0"}, std::vector<std::string>{"--seconds", "0"}})
    {
        std::vector<std::string> Full{"play", "{dir}/Level.json", "--config", "{dir}/Game.json"};
        Full.insert(Full.end(), Args.begin(), Args.end());
        const FRun Run = RunCommand(Dir, Full);
        EXPECT_EQ(Run.ExitCode, 0) << Run.Stderr;
        // The expected reason follows the option used. No --fps is passed, so the 60 in the second
        // text is the rate that applies without it.
        EXPECT_NE(Run.Stdout.find("LogHost: Warning: Nothing was played: " +
                                  (Args[0] == "--frames" ? std::string("--frames 0 asks for no frames") : std::string("--seconds 0 at 60 fps"))),
                  std::string::npos)
            << Run.Stdout;
    }

    // Help must succeed without a level or config being named, so none is passed.
    const FRun Help = RunCommand(Dir, {"play", "--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    for (const char* Shown :
         {"--seconds SECONDS", "--frames FRAMES", "--fps FPS", "--config FILE", "--input FILE", "--dump FILE", "--save-dir DIR", "LEVEL"})
    {
        // A missing entry prints the whole help text, so the failure shows what was listed
        // instead.
        EXPECT_NE(Help.Stdout.find(Shown), std::string::npos) << Shown << " in\n" << Help.Stdout;
    }
}
