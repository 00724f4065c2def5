// Small levels of the game's content played as a user plays them (the project config, an input
// script of keys, the trace and the dump): a member's charged shot knocking an enemy out, the
// party walking, swapping its leader and firing both triggers, and an arena battle from the
// leader's arrival to the arena's removal.
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
struct FLevelRun
{
    FProcessResult Process;
    FJson Dump;
    std::vector<std::string> Lines;

    bool Has(const std::string& Text) const
    {
        return std::any_of(Lines.begin(), Lines.end(), [&Text](const std::string& Line) { return Line.find(Text) != std::string::npos; });
    }
    // The frame of the first line holding Text; -1 when none does.
    int64 FrameOf(const std::string& Text) const
    {
        for (const std::string& Line : Lines)
        {
            if (Line.find(Text) != std::string::npos && Line.size() > 1 && Line[0] == '[') return std::stoll(Line.substr(1));
        }
        return -1;
    }
    const FJson* Actor(const std::string& Name) const
    {
        for (const FJson& Entry : Dump["actors"])
        {
            if (Entry["name"] == Name) return &Entry;
        }
        return nullptr;
    }
};

// Plays Level with Input (both JSON texts) for Seconds with the trace on, from a fresh save.
FLevelRun PlayLevel(const std::string& Level, const std::string& Input, const char* Seconds)
{
    FTempDir Dir;
    const std::string LevelPath = Dir.Write("Level.json", Level);
    const std::string InputPath = Dir.Write("Input.json", Input);
    FLevelRun Run;
    Run.Process = RunOstravine({"play", LevelPath, "--input", InputPath, "--seconds", Seconds, "--save-dir", Dir.File("Saves"), "--trace", "--dump",
                                Dir.File("dump.json")});
    Run.Lines = SplitLines(Run.Process.Stdout);
    if (Run.Process.ExitCode == 0) Run.Dump = FJson::parse(ReadFileText(Dir.File("dump.json")));
    return Run;
}
} // namespace

TEST(PartyLevels, TheLeadersChargedBurstFliesAtTheSoftLockedEnemyAndKnocksItOut)
{
    // An earth enemy standing still ahead of the fire leader; the right trigger held for a second.
    const FLevelRun Run = PlayLevel(R"({"name": "Duel", "actors": [
        {"class": "PlayerStart", "name": "Start", "location": [0, 0, 100]},
        {"class": "BP_EarthEnemy", "name": "Rock", "location": [1200, 0, 100], "rotation": [0, 180, 0],
         "properties": {"MaxHP": 20, "Behavior": "BT_Idle"}}]})",
                                    R"({"events": [{"at": 3.0, "key": "Gamepad_RightTrigger", "down": true},
                                                   {"at": 4.0, "key": "Gamepad_RightTrigger", "down": false}]})",
                                    "6");
    ASSERT_EQ(Run.Process.ExitCode, 0) << Run.Process.Stderr;
    // The charge: the effect, the skill told, skill points drained to empty.
    const int64 ChargeAt = Run.FrameOf("Event: BP_Observer_0.CastRight()");
    EXPECT_EQ(ChargeAt, 181) << "the trigger is read at the start of the frame after 3.0 s";
    EXPECT_EQ(Run.FrameOf("Event: BP_FireMember_0.ActivateChargeEffect()"), ChargeAt);
    EXPECT_EQ(Run.FrameOf("BP_FireBurst_0.Activate()"), ChargeAt);
    EXPECT_GT(Run.FrameOf("BP_FireBurst_0.ChargeFull()"), ChargeAt) << "about 30 skill points drain in under a second";
    // The release: the charge handed to the skill, the cast, its projectile.
    const int64 ReleaseAt = Run.FrameOf("Event: BP_Observer_0.ReleaseRight()");
    EXPECT_EQ(ReleaseAt, 241);
    EXPECT_TRUE(Run.Has("BP_FireBurst_0.Release(0.29")) << "a third of the maximum was drained";
    EXPECT_EQ(Run.FrameOf("BP_FireBurst_0.CastSkill("), ReleaseAt);
    EXPECT_EQ(Run.FrameOf("Event: BP_FireShot_0.ReceiveBeginPlay()"), ReleaseAt);
    // The hit: fire against earth is HIGH, the charge adds to the damage, and the enemy falls.
    EXPECT_TRUE(Run.Has("Event: BP_FireShot_0.HandleDamage(15.99")) << "10 damage raised by the 0.3 charge";
    EXPECT_TRUE(Run.Has("\"HIGH\")"));
    EXPECT_TRUE(Run.Has("Event: BP_CombatText_0.ShowActualDamage(31.99"));
    const int64 KnockOutAt = Run.FrameOf("Event: Rock.KO()");
    EXPECT_GT(KnockOutAt, ReleaseAt);
    EXPECT_EQ(Run.FrameOf("Event: BP_FireMember_0.CreatureDefeated(\"EARTH_TYPE\")"), KnockOutAt) << "the kill is credited to the shooter";
    EXPECT_EQ(Run.FrameOf("Event: BP_FireShot_0.HitNotify(true)"), KnockOutAt);

    const FJson* Rock = Run.Actor("Rock");
    ASSERT_NE(Rock, nullptr);
    EXPECT_EQ((*Rock)["properties"]["IsKO"], true);
    EXPECT_EQ((*Rock)["properties"]["HP"], 0.0);
    const FJson* Leader = Run.Actor("BP_FireMember_0");
    ASSERT_NE(Leader, nullptr);
    EXPECT_EQ((*Leader)["properties"]["TotalCreaturesDefeated"], 2) << "an elemental enemy is worth two kill points";
}

TEST(PartyLevels, ThePartyWalksSwapsItsLeaderAndTheNewLeaderFiresBothTriggers)
{
    const FLevelRun Run = PlayLevel(R"({"name": "Field", "actors": [{"class": "PlayerStart", "name": "Start", "location": [0, 0, 100]}]})",
                                    R"({"events": [
        {"at": 0.5, "key": "W", "down": true}, {"at": 2.0, "key": "W", "down": false},
        {"at": 2.5, "key": "Tab", "down": true}, {"at": 2.5, "key": "Tab", "down": false},
        {"at": 3.0, "key": "LeftMouseButton", "down": true}, {"at": 3.1, "key": "LeftMouseButton", "down": false},
        {"at": 3.5, "key": "Gamepad_RightTrigger", "down": true}, {"at": 4.0, "key": "Gamepad_RightTrigger", "down": false}]})",
                                    "5");
    ASSERT_EQ(Run.Process.ExitCode, 0) << Run.Process.Stderr;
    const FJson* Fire = Run.Actor("BP_FireMember_0");
    const FJson* Water = Run.Actor("BP_WaterMember_0");
    const FJson* Observer = Run.Actor("BP_Observer_0");
    ASSERT_TRUE(Fire && Water && Observer);
    EXPECT_GT((*Fire)["location"][0].get<double>(), 500.0) << "W walked the leader along the camera's heading";
    EXPECT_EQ((*Observer)["properties"]["leaderIndex"], 1) << "Tab handed the lead to the water member";
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.SwapPlayer()"), 151);
    EXPECT_NEAR((*Observer)["location"][0].get<double>(), (*Water)["location"][0].get<double>(), 1e-3) << "the party pawn follows the new leader";

    // Both triggers reach the new leader: a tapped bolt and a charged burst, both fired.
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.CastLeft()"), 181);
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.ReleaseLeft()"), 187);
    EXPECT_EQ(Run.FrameOf("Event: BP_WaterBolt_0.Release(0.0)"), 187) << "a tap drains nothing";
    EXPECT_GT(Run.FrameOf("Event: BP_WaterBolt_0.CastSkill("), 187) << "the bolt leaves with the attack animation";
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.CastRight()"), 211);
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.ReleaseRight()"), 241);
    EXPECT_EQ(Run.FrameOf("Event: BP_WaterBurst_0.CastSkill("), 241) << "the burst leaves on release";
    EXPECT_FALSE(Run.Has("BP_FireBolt_0.CastSkill(")) << "the old leader no longer answers the triggers";
    EXPECT_TRUE(Run.Has("Event: BP_WaterShot_0.ReceiveBeginPlay()"));
    EXPECT_TRUE(Run.Has("Event: BP_WaterShot_1.ReceiveBeginPlay()"));
}
