// The game itself, run as `make play` runs it: the party starts in HUB, walks through the portal
// into Realm, fights the arena's battle with both triggers, wins, and walks back to HUB; its
// progress stays in the save slot for the next run.
#include "Tests/Platform/Host/HostTestTypes.h"

#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// The path is relative, as are the Content paths below, so the tests must run from the folder that
// holds Content. It serves both as a command line argument and as an in-process option.
const std::string DemoInput = "Content/Input/PartyDemo.json";
// Game seconds of the demo input: by BattleOverAt the Realm battle is won and the party has not
// yet left for HUB; by FullRun it is back in HUB.
constexpr const char* BattleOverAt = "47";
// Both times are text because PlayDemo puts them straight into the argument list of the process.
constexpr const char* FullRun = "60";

// Returns the first actor with exactly this name, or nullptr if there is none; the tests use the
// null result to show that an actor was removed. The pointer refers into Dump, so Dump must
// outlive it.
const FJson* FindActor(const FJson& Dump, const std::string& Name)
{
    for (const FJson& Actor : Dump["actors"])
    {
        if (Actor["name"] == Name) return &Actor;
    }
    return nullptr;
}

// The dump's actors whose class name ends with Suffix ("Enemy", "Member").
std::vector<const FJson*> ActorsOfKind(const FJson& Dump, const std::string& Suffix)
{
    // The result keeps the order of the dump, and the tests rely on that when they pair the i-th
    // member with the i-th saved entry. The pointers refer into Dump and end with it.
    std::vector<const FJson*> Out;
    for (const FJson& Actor : Dump["actors"])
    {
        const std::string Class = Actor["class"];
        // The size check must come first: for a class shorter than Suffix the unsigned subtraction
        // would wrap and compare would throw. For "BP_Enemy" and "Enemy" it is 8 - 5 = 3, so the
        // five characters from index 3 are compared.
        if (Class.size() >= Suffix.size() && Class.compare(Class.size() - Suffix.size(), Suffix.size(), Suffix) == 0) Out.push_back(&Actor);
    }
    return Out;
}

// A stored property of a save slot file, by name.
FJson SavedValue(const FJson& Slot, const std::string& Name)
{
    // The value is returned as a copy, so callers may pass a slot parsed in the same expression.
    for (const FJson& Property : Slot["properties"])
    {
        if (Property["name"] == Name) return Property["value"];
    }
    // An unknown name gives a JSON null, whose size is 0 and which equals no number or string, so
    // a missing property fails the caller's check.
    return FJson();
}

// Saves must be the folder given to the run as --save-dir.
std::string SlotFile(const FTempDir& Saves) { return Saves.File("DefaultSaveSlot.0.json"); }

// Rewrites the slot with Level as the saved level of party index Index; the slot's new text.
std::string SetSavedLevel(const FTempDir& Saves, size_t Index, int64_t Level)
{
    // The file must already exist, so a run has to save into this folder first. Everything but the
    // one level is carried over from the parsed slot.
    FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
    for (FJson& Property : Slot["properties"])
    {
        // Index has to name an existing entry: a non-const nlohmann array grows when it is indexed
        // past its end, which would add a member instead of changing one.
        if (Property["name"] == "playerSaveData") Property["value"][Index]["creatureLevel"] = Level;
    }
    const std::string Text = Slot.dump(2);
    // The temporary stream is flushed and closed at the end of this statement, so the next process
    // reads the complete file. The returned text is what was written, which lets a test compare
    // the file with it later.
    std::ofstream(SlotFile(Saves)) << Text;
    return Text;
}

// Runs with the same Saves share one slot, so a second call continues from the first one's
// progress; a new folder gives a new game. Dump is a full path, and Extra goes after the fixed
// arguments.
FProcessResult PlayDemo(const FTempDir& Saves, const char* Seconds, const std::string& Dump, std::vector<std::string> Extra = {})
{
    std::vector<std::string> Args{"play", "--input", DemoInput, "--seconds", Seconds, "--save-dir", Saves.Path(), "--dump", Dump};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    return RunOstravine(Args);
}
} // namespace

TEST(PartyGame, TheDemoWinsTheRealmBattleRemovesTheArenaAndKeepsThePartysProgressInTheSlot)
{
    FTempDir Saves;
    // The "Event:" lines looked up below are asked for with --trace. The run stops at BattleOverAt
    // because a full run would end in HUB, and its dump would no longer show Realm's actors.
    const FProcessResult Run = PlayDemo(Saves, BattleOverAt, Saves.File("dump.json"), {"--trace"});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_NE(Run.Stdout.find("LogHost: Log: Opening level Realm"), std::string::npos) << "the party walked through HUB's portal";
    EXPECT_NE(Run.Stdout.find("Event: Arena.theBeginning()"), std::string::npos) << "the leader's arrival started the battle";
    EXPECT_NE(Run.Stdout.find("Event: Arena.theEnd(1)"), std::string::npos) << "every enemy went down";
    EXPECT_NE(Run.Stdout.find("Event: Arena.ReceiveEndPlay(\"Destroyed\")"), std::string::npos);

    const FJson Dump = FJson::parse(ReadFileText(Saves.File("dump.json")));
    ASSERT_EQ(Dump["map"], "Realm");
    EXPECT_EQ(FindActor(Dump, "Arena"), nullptr) << "the arena removed itself";
    EXPECT_EQ(FindActor(Dump, "SpawnerNorth"), nullptr) << "with its spawners";
    EXPECT_EQ(FindActor(Dump, "SpawnerSouth"), nullptr);
    // Knocked-out enemies stay in the level, so the dump can still be used to count them and to
    // check each one's state.
    const std::vector<const FJson*> Enemies = ActorsOfKind(Dump, "Enemy");
    EXPECT_EQ(Enemies.size(), 10u) << "both spawners released their whole stock";
    for (const FJson* Enemy : Enemies) EXPECT_EQ((*Enemy)["properties"]["IsKO"], true) << (*Enemy)["name"];

    // Levels and kill points were gained, and the slot holds exactly the party's progress.
    const std::vector<const FJson*> Members = ActorsOfKind(Dump, "Member");
    // This check and the one on Saved are assertions because the loop below indexes both lists
    // with the same i.
    ASSERT_EQ(Members.size(), 4u);
    const FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
    const FJson Saved = SavedValue(Slot, "playerSaveData");
    ASSERT_EQ(Saved.size(), 4u) << "one entry per party index";
    int32 LevelsGained = 0, KillPoints = 0;
    for (size_t i = 0; i < Members.size(); ++i)
    {
        const FJson& Properties = (*Members[i])["properties"];
        // A member of a new game starts at level 1, so the level less one is what it gained:
        // levels 2, 1, 1 and 3 would add up to 3.
        LevelsGained += Properties["Level"].get<int32>() - 1;
        KillPoints += Properties["TotalCreaturesDefeated"].get<int32>();
        EXPECT_EQ(Saved[i]["creatureLevel"], Properties["Level"]) << (*Members[i])["name"];
        EXPECT_EQ(Saved[i]["creaturesKilledTotal"], Properties["TotalCreaturesDefeated"]) << (*Members[i])["name"];
    }
    EXPECT_GE(LevelsGained, 1) << "the battle's kills levelled a member up";
    EXPECT_GE(KillPoints, 10) << "every knock-out by the party is credited";
    // Pending experience and skill levels are added together, so the check holds whether a hit's
    // experience is still waiting or has already become a level.
    double SkillExperience = 0.0;
    for (const FJson& Entry : Saved)
        SkillExperience += Entry["leftSkillXPToAdd"].get<double>() + Entry["rightSkillXPToAdd"].get<double>() +
                           Entry["leftSkillLevel"].get<double>() + Entry["rightSkillLevel"].get<double>();
    EXPECT_GT(SkillExperience, 0.0) << "hits earned skill experience";
    EXPECT_EQ(SavedValue(Slot, "levelToLoad"), "Realm");
}

// This test drives the engine inside the test process, since only there can it compare object
// addresses across the level change; a dump would show equal values but not the same object.
TEST(PartyGame, RealmIsLoadedWithTheGameInstanceAndSaveRecordThatStartedInHUB)
{
    FHostTestRun Run;
    // The game configuration and both levels are copied into the run's own folder. Realm has to be
    // there too, because the portal opens it during the run.
    Run.Dir.Write("Content/Config/Game.json", ReadFileText("Content/Config/Game.json"));
    Run.WriteLevel("HUB", ReadFileText("Content/Levels/HUB.json"));
    Run.WriteLevel("Realm", ReadFileText("Content/Levels/Realm.json"));
    FPlayOptions Options;
    Options.InputPath = FString(DemoInput);
    Options.SaveDir = FString(Run.Dir.File("Saves"));
    Options.bQuiet = true;
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(1));
    ASSERT_EQ(Run.Engine.GetWorld()->GetMapName(), FString("HUB"));
    auto* GameInstance = Cast<UOstravineGameInstance>(Run.Engine.GetGameInstance());
    ASSERT_NE(GameInstance, nullptr);
    // The address is kept to be compared with the record in use after the level change.
    UOstravineSave* Record = GameInstance->LoadedGame;
    ASSERT_NE(Record, nullptr) << "the party pawn made the record at the start of HUB";
    EXPECT_EQ(Record->levelToLoad, FString("HUB"));

    // Walk to the portal: at most ten seconds.
    for (int32 Frame = 0; Frame < 600 && Run.Engine.GetWorld()->GetMapName() == FString("HUB"); ++Frame) ASSERT_TRUE(Run.Run(1));
    // The loop above ends on a change of map or after 600 frames; this assertion tells an arrival
    // from a walk that ran out of time.
    ASSERT_EQ(Run.Engine.GetWorld()->GetMapName(), FString("Realm"));
    // Realm gets one frame of its own before the record is checked.
    ASSERT_TRUE(Run.Run(1));
    EXPECT_EQ(Run.Engine.GetGameInstance(), GameInstance) << "one game instance for the whole run";
    EXPECT_EQ(GameInstance->LoadedGame, Record) << "the record is loaded once per run and reused";
    EXPECT_EQ(Record->levelToLoad, FString("Realm"));
    EXPECT_EQ(Record->checkpointLevelName, FString("HUB")) << "HUB's checkpoint was passed on the way";
    EXPECT_GT(Record->TotalPlayTime, 1.f) << "the portal saved the play time before the level changed";
    // The running play time may be ahead of the saved one, since the game went on after the
    // portal's save, but it must not be behind it.
    EXPECT_GE(GameInstance->playTime, Record->TotalPlayTime);
}

// The first run plays the whole demo to fill the slot. The second takes no input and lasts one
// frame, so its dump shows the restored state before the party can walk or fight.
TEST(PartyGame, ASecondRunWithTheSameSaveFolderStartsFromTheSavedProgressAndCheckpoint)
{
    FTempDir Saves;
    const FProcessResult First = PlayDemo(Saves, FullRun, Saves.File("first.json"));
    ASSERT_EQ(First.ExitCode, 0) << First.Stderr;
    const FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
    const FJson Saved = SavedValue(Slot, "playerSaveData");
    ASSERT_EQ(Saved.size(), 4u);
    // The position check below needs this: it looks for the checkpoint in the dump of HUB, so the
    // saved checkpoint has to belong to that level.
    ASSERT_EQ(SavedValue(Slot, "checkpointLevelName"), "HUB");

    const FProcessResult Second = RunOstravine({"play", "--frames", "1", "--save-dir", Saves.Path(), "--quiet", "--dump", Saves.File("second.json")});
    ASSERT_EQ(Second.ExitCode, 0) << Second.Stderr;
    const FJson Dump = FJson::parse(ReadFileText(Saves.File("second.json")));
    EXPECT_EQ(Dump["map"], "HUB");
    const std::vector<const FJson*> Members = ActorsOfKind(Dump, "Member");
    ASSERT_EQ(Members.size(), 4u);
    for (size_t i = 0; i < Members.size(); ++i)
    {
        const FJson& Properties = (*Members[i])["properties"];
        EXPECT_EQ(Properties["Level"], Saved[i]["creatureLevel"]) << (*Members[i])["name"] << " starts at its saved level";
        EXPECT_EQ(Properties["TotalCreaturesDefeated"], Saved[i]["creaturesKilledTotal"]) << (*Members[i])["name"];
    }
    const FJson* Checkpoint = FindActor(Dump, "Checkpoint");
    ASSERT_NE(Checkpoint, nullptr);
    // The saved leader index selects from the members in dump order, so it must lie between 0 and
    // 3 here.
    const FJson& Leader = *Members[static_cast<size_t>(SavedValue(Slot, "leaderIndex").get<int32>())];
    // Only the two horizontal coordinates are compared, each within one unit; the height is left
    // out.
    EXPECT_NEAR(Leader["location"][0].get<double>(), (*Checkpoint)["location"][0].get<double>(), 1.0) << "the leader starts at the checkpoint";
    EXPECT_NEAR(Leader["location"][1].get<double>(), (*Checkpoint)["location"][1].get<double>(), 1.0);
    // The frame of the second run may already have added its time, so equality would be too
    // strict.
    EXPECT_GE(Dump["gameInstance"]["playTime"].get<double>(), SavedValue(Slot, "TotalPlayTime").get<double>()) << "the play time goes on";
}

TEST(PartyGame, ASavedLevelAboveAHundredComesBackWholeAndTheNextRunSavesItWhole)
{
    FTempDir Saves;
    ASSERT_EQ(PlayDemo(Saves, FullRun, Saves.File("first.json"), {"--quiet"}).ExitCode, 0);
    // The water member's entry as a long game would have left it.
    SetSavedLevel(Saves, 1, 150);

    // A full demo rather than a single frame, so that the restored level also goes through a
    // battle, two level changes and the saves made on the way.
    const FProcessResult Second = PlayDemo(Saves, FullRun, Saves.File("second.json"), {"--quiet"});
    ASSERT_EQ(Second.ExitCode, 0) << Second.Stderr;
    const FJson Dump = FJson::parse(ReadFileText(Saves.File("second.json")));
    const std::vector<const FJson*> Members = ActorsOfKind(Dump, "Member");
    ASSERT_EQ(Members.size(), 4u);
    // The exact match also means that the kills of a whole demo do not lift this member beyond
    // 150.
    EXPECT_EQ((*Members[1])["properties"]["Level"], 150) << "restored whole, not cut";
    const FJson Saved = SavedValue(FJson::parse(ReadFileText(SlotFile(Saves))), "playerSaveData");
    ASSERT_EQ(Saved.size(), 4u);
    EXPECT_EQ(Saved[1]["creatureLevel"], 150) << "the run's saves of the party's progress write it back whole";
}

TEST(PartyGame, ASavedLevelBeyondWhatTheGameCanHoldRefusesTheRecordAndKeepsItsFile)
{
    FTempDir Saves;
    ASSERT_EQ(PlayDemo(Saves, FullRun, Saves.File("first.json"), {"--quiet"}).ExitCode, 0);
    // 2147483647 is the largest 32-bit signed integer, so the number itself can still be read as
    // an int32 and the refusal has to come from the limit on levels. Damaged keeps the exact text
    // for the comparison with the file set aside.
    const std::string Damaged = SetSavedLevel(Saves, 1, 2147483647);

    // The run is not quiet, since the error is looked for in its output. It must still exit with
    // 0: a refused record is logged and does not end the run.
    const FProcessResult Second = RunOstravine({"play", "--frames", "2", "--save-dir", Saves.Path(), "--dump", Saves.File("second.json")});
    ASSERT_EQ(Second.ExitCode, 0) << Second.Stderr;
    const std::string Aside = Saves.File("DefaultSaveSlot.0.unreadable-1.json");
    // The index in the message counts from 0, so entry 1 is the second member, the one changed
    // above.
    const std::string Line =
        "LogSaveGame: Error: " + SlotFile(Saves) +
        ": property 'playerSaveData[1].creatureLevel' is 2147483647, a level beyond what party member 1 (BP_WaterMember) can hold";
    EXPECT_NE(Second.Stdout.find(Line), std::string::npos) << Second.Stdout.substr(0, 2000);
    EXPECT_EQ(ReadFileText(Aside), Damaged) << "the refused record's file is kept byte for byte";
    // Reading the slot under its usual name shows that the refused file made way for a new one.
    EXPECT_NE(ReadFileText(SlotFile(Saves)), Damaged) << "the run saved a new record in the slot";
    const FJson Dump = FJson::parse(ReadFileText(Saves.File("second.json")));
    // Level 1 for each member shows that nothing of the refused record was applied, not even the
    // entries that were in order.
    for (const FJson* Member : ActorsOfKind(Dump, "Member")) EXPECT_EQ((*Member)["properties"]["Level"], 1) << (*Member)["name"];
}

TEST(PartyGame, TheSameRunTwiceGivesIdenticalDumpsAndSaves)
{
    // Each run needs a folder of its own: in a shared one the second run would load the first
    // one's progress and could not give the same result.
    FTempDir First, Second;
    ASSERT_EQ(PlayDemo(First, FullRun, First.File("dump.json"), {"--quiet"}).ExitCode, 0);
    ASSERT_EQ(PlayDemo(Second, FullRun, Second.File("dump.json"), {"--quiet"}).ExitCode, 0);
    const std::string Dump = ReadFileText(First.File("dump.json"));
    // Two empty texts would be equal as well, so the comparison means something only once one side
    // is known to hold content. The same goes for the slot below.
    EXPECT_FALSE(Dump.empty());
    EXPECT_EQ(Dump, ReadFileText(Second.File("dump.json")));
    const std::string Slot = ReadFileText(SlotFile(First));
    EXPECT_FALSE(Slot.empty());
    EXPECT_EQ(Slot, ReadFileText(SlotFile(Second)));
}

TEST(PartyGame, TheRunEndsInHUBWithASummaryOfTheBattleTheMembersAndThePlayTime)
{
    FTempDir Saves;
    const FProcessResult Run = PlayDemo(Saves, FullRun, Saves.File("dump.json"));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_NE(Run.Stdout.find("LogHost: Log: Opening level HUB"), std::string::npos) << "the party came back through Realm's portal";
    const std::vector<std::string> Lines = SplitLines(Run.Stdout);
    // Looks for the text within single lines, so a match cannot run across a line break.
    auto Has = [&Lines](const std::string& Text) {
        return std::any_of(Lines.begin(), Lines.end(), [&Text](const std::string& Line) { return Line.find(Text) != std::string::npos; });
    };
    EXPECT_TRUE(Has("Screen: Run summary: reached HUB"));
    EXPECT_TRUE(Has("Screen: Battle: won (1 arena cleared)"));
    for (const char* Member : {"Screen:   Fire member", "Screen:   Water member", "Screen:   Earth member", "Screen:   Lightning member, reserve"})
    {
        EXPECT_TRUE(Has(Member)) << Member;
    }
    EXPECT_TRUE(Has("knock-out")) << "each member's knock-outs";
    // The first text matches 0:50 to 0:59 and the second 1:00 to 1:09, so a 60 second run passes
    // on either side of the full minute.
    EXPECT_TRUE(Has("Screen: Time played: 0:5") || Has("Screen: Time played: 1:0")) << "about a minute of play";
    const FJson Dump = FJson::parse(ReadFileText(Saves.File("dump.json")));
    EXPECT_EQ(Dump["map"], "HUB");
}

TEST(PartyGame, ASavedReserveIndexThatNamesNoMemberLoadsAndTheWholeDemoPlaysWithTheFullParty)
{
    // A neutral or boss member swapped out leaves -1 or the party size in the slot.
    for (const int32 Reserve : {-1, 4})
    {
        FTempDir Saves;
        // One frame is enough for the game to write a complete slot, which is then edited, so
        // everything but the reserve index is as the game saved it.
        ASSERT_EQ(RunOstravine({"play", "--frames", "1", "--save-dir", Saves.Path(), "--quiet"}).ExitCode, 0);
        FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
        bool bSet = false;
        for (FJson& Property : Slot["properties"])
        {
            if (Property["name"] != "dontSwapIndex") continue;
            Property["value"] = Reserve;
            bSet = true;
        }
        // Without this check a slot that lacks the property would go through unchanged, and the
        // test would pass without trying the index.
        ASSERT_TRUE(bSet);
        Saves.Write("DefaultSaveSlot.0.json", Slot.dump(2));

        const FProcessResult Run = PlayDemo(Saves, FullRun, Saves.File("dump.json"));
        ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
        EXPECT_NE(Run.Stdout.find("Screen: Battle: won (1 arena cleared)"), std::string::npos) << "reserve " << Reserve;
        const FJson Dump = FJson::parse(ReadFileText(Saves.File("dump.json")));
        EXPECT_EQ(Dump["map"], "HUB");
        const std::vector<const FJson*> Members = ActorsOfKind(Dump, "Member");
        ASSERT_EQ(Members.size(), 4u);
        // With no valid reserve index, all four members must be visible.
        for (const FJson* Member : Members) EXPECT_EQ((*Member)["properties"]["bHidden"], false) << (*Member)["name"] << " is not held back";
        EXPECT_EQ(SavedValue(FJson::parse(ReadFileText(SlotFile(Saves))), "dontSwapIndex"), Reserve) << "written back as it was";
    }
}

namespace
{
// A small slot fixture: the game's record with only the listed properties stored.
std::string SlotWith(const std::string& Properties)
{
    // Properties is the inside of the array: JSON objects separated by commas, without the
    // brackets. An empty text gives a record that stores nothing.
    return R"({"class": "/Script/Ostravine.OstravineSave", "properties": [)" + Properties + "]}\n";
}

// The lines of Text that contain Part.
std::vector<std::string> LinesWith(const std::string& Text, const std::string& Part)
{
    // A line counts once however often it contains Part, so the size of the result tells whether a
    // message was logged exactly once.
    std::vector<std::string> Out;
    for (const std::string& Line : SplitLines(Text))
    {
        if (Line.find(Part) != std::string::npos) Out.push_back(Line);
    }
    return Out;
}
} // namespace

TEST(PartyGame, ASavedPlayTimeOfAnySizeIsShownAndKeptAndOneThatIsNoPlayTimeIsShownAsWhatItIs)
{
    // 3e9 seconds is more than a 32-bit signed integer holds: 833333 hours take 2999998800
    // seconds, and the 1200 left over are 20 minutes, hence 833333:20:00. The negative value has
    // no clock form and is shown as a number.
    const struct
    {
        const char* Stored;
        const char* Shown;
    } Cases[] = {
        {"3e9", "Screen: Time played: 833333:20:00"},
        {"-1e30", "Screen: Time played: -1e+30 (not a play time)"},
    };
    for (const auto& Case : Cases)
    {
        FTempDir Saves;
        Saves.Write("DefaultSaveSlot.0.json", SlotWith(std::string(R"({"name": "TotalPlayTime", "type": "float", "value": )") + Case.Stored + "}"));
        const FProcessResult Run = RunOstravine({"play", "--frames", "2", "--save-dir", Saves.Path()});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
        EXPECT_EQ(LinesWith(Run.Stdout, "Time played: ").size(), 1u) << Run.Stdout;
        EXPECT_EQ(LinesWith(Run.Stdout, Case.Shown).size(), 1u) << "expected " << Case.Shown << " in\n" << Run.Stdout;
        const FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
        // The comparison is exact even though the run lasted two frames: 32-bit floats near 3e9
        // are 256 apart, so a fraction of a second does not change the stored value.
        EXPECT_EQ(SavedValue(Slot, "TotalPlayTime").get<double>(), std::stod(Case.Stored)) << "the slot keeps the play time it held";
        EXPECT_FALSE(FileExists(Saves.File("DefaultSaveSlot.0.unreadable-1.json"))) << "a play time is no reason to set a slot aside";
    }
}

TEST(PartyGame, ASlotWhoseLeaderIsNoMemberIsSetAsideWithOneLineAndTheRunPlaysFromANewRecord)
{
    FTempDir Saves;
    // The play time of 600 is valid by itself and serves as a marker: if any of the refused record
    // were used, it would show up in the new slot at the end.
    const std::string Fixture = SlotWith(R"({"name": "leaderIndex", "type": "int32", "value": 100}, )"
                                         R"({"name": "TotalPlayTime", "type": "float", "value": 600.0})");
    Saves.Write("DefaultSaveSlot.0.json", Fixture);
    const FProcessResult Run = RunOstravine({"play", "--frames", "2", "--save-dir", Saves.Path(), "--dump", Saves.File("dump.json")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;

    // The path of the file set aside does not contain the slot's path, so a line that names only
    // the former is not counted.
    const std::vector<std::string> Lines = LinesWith(Run.Stdout, SlotFile(Saves));
    // Besides requiring a single report, this guards the access to Lines[0] below.
    ASSERT_EQ(Lines.size(), 1u) << Run.Stdout;
    EXPECT_NE(Lines[0].find("LogSaveGame: Error: " + SlotFile(Saves) +
                            ": property 'leaderIndex' is 100, which names no member of the party of 4 (0 to 3); no record was loaded, and "
                            "the file was moved to " +
                            Saves.File("DefaultSaveSlot.0.unreadable-1.json")),
              std::string::npos)
        << Lines[0];
    EXPECT_EQ(ReadFileText(Saves.File("DefaultSaveSlot.0.unreadable-1.json")), Fixture) << "the refused slot is kept whole";

    // The run had a leader, and the slot now holds the new record's formation.
    EXPECT_EQ(LinesWith(Run.Stdout, "Screen:   Fire member, leader:").size(), 1u) << Run.Stdout;
    const FJson Slot = FJson::parse(ReadFileText(SlotFile(Saves)));
    EXPECT_EQ(SavedValue(Slot, "leaderIndex"), 0);
    // Two frames take far less than a second, while the refused record would have brought at least
    // 600.
    EXPECT_LT(SavedValue(Slot, "TotalPlayTime").get<double>(), 1.0) << "the new record's play time, not the refused one's";
}
