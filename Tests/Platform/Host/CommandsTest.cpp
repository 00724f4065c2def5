/*
 * Tests the host's command line in two ways. The first two tests pass arguments to
 * ParseCommandLine through a small helper and read back the options it fills in. The last test is
 * a table of bad inputs: for every row it writes the row's files to a new folder, runs the whole
 * command in this process through RunCommandLine with stderr captured, and compares the exit code
 * and the single error line with what the row expects. The folder is known only once a row runs,
 * so rows write "{dir}" and the loop puts the real path in.
 */
#include "Platform/Host/Commands.h"

#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Takes the arguments as a user would type them after the program name, and returns what
// ParseCommandLine returns. Argv holds bare pointers into the strings of Args, so they are good
// only until this function returns. No null pointer closes the array; its length is passed as the
// count.
bool Parse(std::vector<std::string> Args, FCommandLine& Out, FHostError& Error)
{
    // The program name takes place 0, as in a real argv. It has to go in before the pointers below
    // are taken, because inserting moves the strings and would leave earlier pointers dangling.
    Args.insert(Args.begin(), "ostravine");
    std::vector<const char*> Argv;
    for (const std::string& Arg : Args) Argv.push_back(Arg.c_str());
    return ParseCommandLine(static_cast<int32>(Argv.size()), Argv.data(), Out, Error);
}

// Replaces every occurrence of From, working left to right: "{dir}/a {dir}/b" with "{dir}" and
// "/tmp/x" becomes "/tmp/x/a /tmp/x/b". From must not be empty, since an empty string is found at
// every position and the loop would never end.
std::string Replace(std::string Text, const std::string& From, const std::string& To)
{
    // The search goes on after the inserted text, so a To that itself contains From is not
    // replaced again.
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size())) Text.replace(At, From.size(), To);
    return Text;
}
} // namespace

TEST(Commands, PlayWithoutOptionsPlaysTheStartMapForSixtySecondsAtSixtyFrames)
{
    FCommandLine CommandLine;
    FHostError Error;
    ASSERT_TRUE(Parse({"play"}, CommandLine, Error)) << *Error.Message;
    EXPECT_EQ(CommandLine.Command, EHostCommand::Play);
    const FPlayOptions& Play = CommandLine.Play;
    EXPECT_TRUE(Play.Level.IsEmpty());
    EXPECT_EQ(Play.Fps, 60);
    EXPECT_EQ(Play.Seed, 0u);
    EXPECT_FALSE(Play.bTrace);
    EXPECT_FALSE(Play.bQuiet);
    // With neither --seconds nor --frames the length is 60 s, and 60 s at 60 frames per second
    // make 3600 frames.
    EXPECT_EQ(Play.GetFrameCount(), 3600);
}

TEST(Commands, EveryPlayOptionIsRead)
{
    FCommandLine CommandLine;
    FHostError Error;
    // The seed is 2^64 - 1, the largest 64-bit unsigned value. It would not survive being read as
    // a signed integer or through a double, so the exact comparison below covers the whole range.
    ASSERT_TRUE(Parse({"play", "HUB", "--config", "c.json", "--input", "i.json", "--seconds", "2.5", "--fps", "30", "--seed", "18446744073709551615",
                       "--save-dir", "Saves", "--trace", "--dump", "d.json", "--quiet"},
                      CommandLine, Error))
        << *Error.Message;
    const FPlayOptions& Play = CommandLine.Play;
    EXPECT_TRUE(Play.Level.Equals("HUB"));
    EXPECT_TRUE(Play.ConfigPath.Equals("c.json"));
    EXPECT_TRUE(Play.InputPath.Equals("i.json"));
    // The count comes from both options together: 2.5 * 30 = 75. A fraction of a second must
    // therefore not be cut off before it is multiplied, which would give 60.
    EXPECT_EQ(Play.GetFrameCount(), 75) << "2.5 s at 30 fps";
    EXPECT_EQ(Play.Seed, 18446744073709551615ull);
    EXPECT_TRUE(Play.SaveDir.Equals("Saves"));
    EXPECT_TRUE(Play.bTrace);
    EXPECT_TRUE(Play.DumpPath.Equals("d.json"));
    EXPECT_TRUE(Play.bQuiet);

    // CommandLine still holds the values of the parse above. Getting 7 here, and not 75, shows
    // that the earlier --seconds and --fps do not decide the length of a later command line.
    ASSERT_TRUE(Parse({"play", "--frames", "7"}, CommandLine, Error));
    EXPECT_EQ(CommandLine.Play.GetFrameCount(), 7);
    ASSERT_TRUE(Parse({"reflect", "--package", "/Script/Engine"}, CommandLine, Error));
    EXPECT_EQ(CommandLine.Command, EHostCommand::Reflect);
    EXPECT_TRUE(CommandLine.Reflect.Package.Equals("/Script/Engine"));
}

// One case of bad input: the files it writes (paths relative to a fresh folder, "{dir}" in texts
// standing for that folder), the arguments after `ostravine`, and what the error line must name.
struct FBadInputCase
{
    // Labels the case in failure messages. The loop below also compares it with "a missing config"
    // to decide on the files, so that one label is more than text.
    const char* What;
    // Name and contents of each file, written in this order. An entry called "Game.json" takes the
    // place of the config the loop would otherwise write.
    std::vector<std::pair<std::string, std::string>> Files;
    // For "play" the loop adds --quiet, and also --dump unless the case has its own.
    std::vector<std::string> Args;
    // Each fragment must occur somewhere in the error line, after "{dir}" is replaced. Their order
    // in the line is not checked.
    std::vector<std::string> Expected;
};

// Each row should break one thing only and keep the rest valid, so that the error can come from
// nowhere else. A new row normally needs no change to the loop.
TEST(Commands, EveryBadInputGivesOneLineNamingTheFileAndTheFieldAndExitCodeTwoBeforeAnythingIsWritten)
{
    // The valid config that a case gets when it lists no Game.json itself.
    const std::string Config = MakeTestConfig({{"playerControllerClass", "HostTestPlayerController"}});
    // Actors is pasted between the brackets as it stands, so it must be zero or more JSON objects
    // separated by commas. Level(R"({"class": "Dor"})") gives {"name": "BadLevel", "actors":
    // [{"class": "Dor"}]}.
    const auto Level = [](const std::string& Actors) { return R"({"name": "BadLevel", "actors": [)" + Actors + "]}"; };
    // Works like Level, for the events of an input script.
    const auto Input = [](const std::string& Event) { return R"({"events": [)" + Event + "]}"; };
    // The level and config paths are those the loop writes to. A run of 5 frames reaches past the
    // TravelOnFrame of 2 in the portal cases and stays short if a case should wrongly be accepted.
    const std::vector<std::string> PlayLevel{"play", "{dir}/Level.json", "--config", "{dir}/Game.json", "--frames", "5"};
    const std::vector<std::string> PlayInput{"play",    "{dir}/Level.json", "--config", "{dir}/Game.json",
                                             "--input", "{dir}/Input.json", "--frames", "5"};
    // A level without faults, for the cases whose mistake is in the config, the input script or
    // the arguments.
    const std::string GoodLevel = Level(R"({"class": "TargetPoint", "name": "A"})");

    // Positions in the expected texts count from 0: in "an unknown class" the faulty actor is the
    // second of the list, so the error must say "actor 1 (Door)". An actor without a name is
    // reported as "(unnamed)". The repeated name is written "A" and then "a", so names that differ
    // only in case count as the same, and the error must point at both actors.
    const FBadInputCase Cases[] = {
        // Level files.
        {"malformed JSON", {{"Level.json", R"({"name": "Bad", "actors": [})"}}, PlayLevel, {"{dir}/Level.json", "malformed JSON", "line 1"}},
        {"a missing level file", {}, PlayLevel, {"{dir}/Level.json", "cannot open"}},
        {"a level name with no file", {}, {"play", "NoSuchLevel", "--config", "{dir}/Game.json"}, {"Content/Levels/NoSuchLevel.json", "cannot open"}},
        {"an unknown class",
         {{"Level.json", Level(R"({"class": "TargetPoint"}, {"class": "Dor", "name": "Door"})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 1 (Door)", "class", "\"Dor\""}},
        {"a class that is no actor",
         {{"Level.json", Level(R"({"class": "GameInstance", "name": "A"})")}},
         PlayLevel,
         {"actor 0 (A)", "class", "not an actor class"}},
        {"an abstract class", {{"Level.json", Level(R"({"class": "TriggerBase", "name": "A"})")}}, PlayLevel, {"actor 0 (A)", "class", "abstract"}},
        {"a class that cannot be placed",
         {{"Level.json", Level(R"({"class": "PlayerController"})")}},
         PlayLevel,
         {"actor 0 (unnamed)", "class", "cannot be placed"}},
        {"an unknown property",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Sped": 1}})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 0 (A)", "property 'Sped'", "no property"}},
        {"a value of the wrong type",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"bArmed": "yes"}})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 0 (A)", "property 'bArmed'", "expects a bool, got \"yes\""}},
        {"a structure field of the wrong type",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Stats": {"Level": 1.5}}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Stats'", "field 'Level'", "int32"}},
        {"an unknown enumeration entry",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Mode": "Sleep"}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Mode'", "Idle, Patrol, Guard", "\"Sleep\""}},
        {"a reference to no actor",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Target": {"actor": "Ghost"}}})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 0 (A)", "property 'Target'", "\"Ghost\""}},
        {"an unknown asset",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Asset": "HostTestAsset_Blue"}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Asset'", "no asset named \"HostTestAsset_Blue\""}},
        {"an unknown class as a value",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"SpawnClass": "Nope"}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'SpawnClass'", "\"Nope\""}},
        {"a repeated actor name",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A"}, {"class": "TargetPoint", "name": "a"})")}},
         PlayLevel,
         {"{dir}/Level.json", "actor 1 (a)", "name", "actor 0"}},
        {"an unknown actor field",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "colour": 1})")}},
         PlayLevel,
         {"actor 0 (A)", "colour", "unknown field"}},
        {"an unknown level field",
         {{"Level.json", R"({"name": "BadLevel", "actorz": []})"}},
         PlayLevel,
         {"{dir}/Level.json", "actorz", "unknown field"}},
        {"a location that is no vector",
         {{"Level.json", Level(R"({"class": "TargetPoint", "name": "A", "location": [1, 2]})")}},
         PlayLevel,
         {"actor 0 (A)", "location", "3 numbers"}},
        {"an unknown component",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "components": {"Mesh": {}}})")}},
         PlayLevel,
         {"actor 0 (A)", "component 'Mesh'", "no component"}},
        {"an unknown component property",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "components": {"Shape": {"Radius": 3}}})")}},
         PlayLevel,
         {"actor 0 (A)", "component 'Shape' property 'Radius'"}},
        {"a property a level may not set",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"Owner": null}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'Owner'", "not editable"}},
        {"an event property",
         {{"Level.json", Level(R"({"class": "HostTestActor", "name": "A", "properties": {"OnDestroyed": []}})")}},
         PlayLevel,
         {"actor 0 (A)", "property 'OnDestroyed'", "event"}},
        {"a map name another object has",
         {{"Level.json", R"({"name": "GameEngine", "actors": []})"}},
         PlayLevel,
         {"{dir}/Level.json", "name", "\"GameEngine\""}},
        // Config files.
        {"a config naming no class",
         {{"Game.json", MakeTestConfig({{"gameModeClass", "NoMode"}})}, {"Level.json", GoodLevel}},
         PlayLevel,
         {"{dir}/Game.json", "gameModeClass", "\"NoMode\""}},
        {"a config class of the wrong kind",
         {{"Game.json", MakeTestConfig({{"defaultPawnClass", "TargetPoint"}})}, {"Level.json", GoodLevel}},
         PlayLevel,
         {"{dir}/Game.json", "defaultPawnClass", "derived from Pawn"}},
        {"a config with an unknown key",
         {{"Game.json", MakeTestConfig({{"actionMappings", FJson::parse(R"([{"action": "Pause", "key": "Pauze"}])")}})}, {"Level.json", GoodLevel}},
         PlayLevel,
         {"{dir}/Game.json", "actionMappings[0].key", "\"Pauze\""}},
        {"a config with an unknown field",
         {{"Game.json", MakeTestConfig({{"startmapp", "Main"}})}, {"Level.json", GoodLevel}},
         PlayLevel,
         {"{dir}/Game.json", "startmapp", "unknown field"}},
        {"a save folder outside the working directory",
         {{"Game.json", MakeTestConfig({{"saveDir", "../outside"}})}, {"Level.json", GoodLevel}},
         PlayLevel,
         {"{dir}/Game.json", "saveDir", "\"../outside\""}},
        {"a malformed config", {{"Game.json", "{\"startMap\": }"}, {"Level.json", GoodLevel}}, PlayLevel, {"{dir}/Game.json", "malformed JSON"}},
        {"a missing config", {{"Level.json", GoodLevel}}, PlayLevel, {"{dir}/Game.json", "cannot open"}},
        {"no level and no start map", {{"Game.json", "{}"}}, {"play", "--config", "{dir}/Game.json"}, {"{dir}/Game.json", "startMap"}},
        // Input scripts.
        {"an unknown key",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1, "key": "Wq", "down": true})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: key", "\"Wq\""}},
        {"an input value of the wrong type",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1, "key": "W", "down": 1})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: down", "expects a bool"}},
        {"an event that both presses and sets a value",
         {{"Level.json", GoodLevel},
          {"Input.json", Input(R"({"at": 1, "key": "W", "down": true}, {"at": 1, "key": "W", "down": true, "value": 1})")}},
         PlayInput,
         {"{dir}/Input.json", "event 1", "exactly one"}},
        {"an event before the start",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": -1, "key": "W", "down": true})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: at"}},
        {"an unknown event field",
         {{"Level.json", GoodLevel}, {"Input.json", Input(R"({"at": 1, "key": "W", "down": true, "when": 2})")}},
         PlayInput,
         {"{dir}/Input.json", "event 0: when", "unknown field"}},
        {"a missing input script", {{"Level.json", GoodLevel}}, PlayInput, {"{dir}/Input.json", "cannot open"}},
        // Arguments.
        {"a frame rate of zero", {{"Level.json", GoodLevel}}, {"play", "{dir}/Level.json", "--config", "{dir}/Game.json", "--fps", "0"}, {"--fps"}},
        {"seconds and frames together",
         {{"Level.json", GoodLevel}},
         {"play", "{dir}/Level.json", "--seconds", "1", "--frames", "10"},
         {"--seconds", "--frames"}},
        {"seconds that are no number", {}, {"play", "--seconds", "soon"}, {"--seconds", "\"soon\""}},
        {"a negative frame count", {}, {"play", "--frames", "-3"}, {"--frames", "\"-3\""}},
        {"a negative seed", {}, {"play", "--seed", "-1"}, {"--seed"}},
        {"an unknown option", {}, {"play", "--speed", "2"}, {"--speed"}},
        {"no command", {}, {}, {"ostravine"}},
        {"a level argument that is neither name nor path", {}, {"play", "bad name", "--config", "{dir}/Game.json"}, {"LEVEL", "\"bad name\""}},
        {"a dump into a missing folder",
         {{"Level.json", GoodLevel}},
         {"play", "{dir}/Level.json", "--config", "{dir}/Game.json", "--dump", "{dir}/no/such/dump.json"},
         {"{dir}/no/such/dump.json", "--dump"}},
        // Level changes asked for by the game.
        {"a level change to a name that leaves the levels folder",
         {{"Level.json", Level(R"({"class": "HostTestPortal", "name": "P", "properties": {"LevelToLoad": "../Config/Game", "TravelOnFrame": 2}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (P): property 'LevelToLoad': OpenLevel: \"../Config/Game\" is not a level name"}},
        {"a level change to a level with no file",
         {{"Level.json", Level(R"({"class": "HostTestPortal", "name": "P", "properties": {"LevelToLoad": "NoSuchLevel", "TravelOnFrame": 2}})")}},
         PlayLevel,
         {"{dir}/Level.json: actor 0 (P): property 'LevelToLoad': OpenLevel: \"NoSuchLevel\" has no level file",
          "Content/Levels/NoSuchLevel.json does not exist", "no level is named \"NoSuchLevel\""}},
    };

    // The folder belongs to one pass of the loop, so a config or dump of one case cannot affect
    // the next. For "an unknown class" the command becomes: ostravine play <dir>/Level.json
    // --config <dir>/Game.json --frames 5 --dump <dir>/dump.json --quiet, where <dir> is the
    // folder of that pass.
    for (const FBadInputCase& Case : Cases)
    {
        FTempDir Dir;
        // Writes the valid config unless the case brings its own, so rows about levels need not
        // repeat it.
        if (std::none_of(Case.Files.begin(), Case.Files.end(), [](const auto& File) { return File.first == "Game.json"; }))
        {
            // This case is about the file not being there, and is recognised by its label.
            // Changing the label in the table alone would give it a config, and the "cannot open"
            // error it expects would not come.
            if (std::string(Case.What) != "a missing config") Dir.Write("Game.json", Config);
        }
        for (const auto& [Path, Contents] : Case.Files) Dir.Write(Path, Replace(Contents, "{dir}", Dir.Path()));
        std::vector<std::string> Args{"ostravine"};
        for (const std::string& Arg : Case.Args) Args.push_back(Replace(Arg, "{dir}", Dir.Path()));
        // The "no command" case has no arguments at all, so emptiness is tested before the first
        // one is read. That case also gets no added options, and its command line stays just
        // "ostravine".
        const bool bPlays = !Case.Args.empty() && Case.Args[0] == "play";
        const bool bHasDump = std::find(Case.Args.begin(), Case.Args.end(), "--dump") != Case.Args.end();
        // Asking for a dump gives the last check of the loop something to look for: a run that got
        // through despite the bad input would leave dump.json behind. A case with its own --dump
        // keeps that path.
        if (bPlays && !bHasDump)
        {
            Args.push_back("--dump");
            Args.push_back(Dir.File("dump.json"));
        }
        if (bPlays) Args.push_back("--quiet");
        // Taken only when Args is complete, because a later push_back could move the strings these
        // pointers refer to.
        std::vector<const char*> Argv;
        for (const std::string& Arg : Args) Argv.push_back(Arg.c_str());

        // Starting and collecting the capture must stay paired around the call: GoogleTest allows
        // only one stderr capture at a time, and the next case starts another.
        testing::internal::CaptureStderr();
        const int32 ExitCode = RunCommandLine(static_cast<int32>(Argv.size()), Argv.data());
        const std::string Stderr = testing::internal::GetCapturedStderr();

        EXPECT_EQ(ExitCode, 2) << Case.What << ": " << Stderr;
        const std::vector<std::string> Lines = SplitLines(Stderr);
        // Must be an ASSERT, because Lines[0] is read below and does not exist when stderr is
        // empty. A failure here leaves the whole test, so the cases after this one are not run.
        ASSERT_EQ(Lines.size(), 1u) << Case.What << ": expected one line on stderr, got:\n" << Stderr;
        for (const std::string& Fragment : Case.Expected)
        {
            // Expected paths get the same replacement as the arguments, so the line must name the
            // file by the path the command was given.
            const std::string Wanted = Replace(Fragment, "{dir}", Dir.Path());
            EXPECT_NE(Lines[0].find(Wanted), std::string::npos) << Case.What << ": the error does not name " << Wanted << "\n  got: " << Lines[0];
        }
        EXPECT_FALSE(FileExists(Dir.File("dump.json"))) << Case.What << ": a dump was written";
    }
}
