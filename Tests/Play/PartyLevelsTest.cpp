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
// Holds the outcome of one small level played in a separate process, and answers the tests'
// questions about it. PlayLevel writes the level and the key script to files, runs the game and
// fills in the log lines and the dump. The tests then follow the action through the frame numbers
// in the trace and check the final state in the dump. The exit code has to be checked first, since
// Dump stays null after a failed run. Script times turn into frames at 60 per second, and a key is
// read on the frame after its time: 3.0 s gives 180 + 1 = 181.
struct FLevelRun
{
    FProcessResult Process;
    FJson Dump;
    std::vector<std::string> Lines;

    bool Has(const std::string& Text) const
    {
        return std::any_of(Lines.begin(), Lines.end(), [&Text](const std::string& Line) { return Line.find(Text) != std::string::npos; });
    }
    // The frame of the first line from frame From on that holds Text; -1 when none does.
    int64 FrameOf(const std::string& Text, int64 From = 0) const
    {
        for (const std::string& Line : Lines)
        {
            // Only lines that open with a bracket carry a frame number; the rest of the log is
            // passed over.
            if (Line.size() < 2 || Line[0] != '[' || Line.find(Text) == std::string::npos) continue;
            // The number is read from just after the bracket up to the first character that is no
            // digit, so "[181]" gives 181. Text that does not start with a number there would make
            // stoll throw.
            const int64 Frame = std::stoll(Line.substr(1));
            if (Frame >= From) return Frame;
        }
        return -1;
    }
    // The result points into this run's Dump and is valid only as long as the run is kept. Null
    // means the actor was not in the level at the end.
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
    Run.Process = RunOstravine(
        {"play", LevelPath, "--input", InputPath, "--seconds", Seconds, "--save-dir", Dir.File("Saves"), "--trace", "--dump", Dir.File("dump.json")});
    // The output and the dump are taken into Run here because the temporary folder belongs to this
    // function.
    Run.Lines = SplitLines(Run.Process.Stdout);
    // A failed run may have written no dump, and parsing it would throw before the test could
    // report the exit code and the error output.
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
    // The trigger is held for 60 frames, so the charge is full before the release at frame 241.
    EXPECT_GT(Run.FrameOf("BP_FireBurst_0.ChargeFull()"), ChargeAt) << "about 30 skill points drain in under a second";
    // The release: the charge handed to the skill, the cast, its projectile.
    const int64 ReleaseAt = Run.FrameOf("Event: BP_Observer_0.ReleaseRight()");
    EXPECT_EQ(ReleaseAt, 241);
    EXPECT_TRUE(Run.Has("BP_FireBurst_0.Release(0.29")) << "a third of the maximum was drained";
    // The burst is cast and its projectile begins play in the very frame of the release, unlike a
    // bolt, which waits for its animation.
    EXPECT_EQ(Run.FrameOf("BP_FireBurst_0.CastSkill("), ReleaseAt);
    EXPECT_EQ(Run.FrameOf("Event: BP_FireShot_0.ReceiveBeginPlay()"), ReleaseAt);
    // The hit: fire against earth is HIGH, the charge adds to the damage, and the enemy falls.
    EXPECT_TRUE(Run.Has("Event: BP_FireShot_0.HandleDamage(19.19")) << "12 damage raised by the 0.3 charge: 1 + 2 x 0.3 times";
    EXPECT_TRUE(Run.Has("\"HIGH\")"));
    // The charge is just under 0.3, so 12 x 1.6 = 19.2 shows as 19.19, and HIGH doubles it to
    // 38.39. That is more than the enemy's 20 hit points, so one shot is enough.
    EXPECT_TRUE(Run.Has("BP_CombatText_0.ShowActualDamage(38.39"));
    const int64 KnockOutAt = Run.FrameOf("Event: Rock.KO()");
    EXPECT_GT(KnockOutAt, ReleaseAt);
    EXPECT_EQ(Run.FrameOf("Event: BP_FireMember_0.CreatureDefeated(\"EARTH_TYPE\")"), KnockOutAt) << "the kill is credited to the shooter";
    EXPECT_EQ(Run.FrameOf("Event: BP_FireShot_0.HitNotify(true)"), KnockOutAt);

    const FJson* Rock = Run.Actor("Rock");
    ASSERT_NE(Rock, nullptr);
    EXPECT_EQ((*Rock)["properties"]["IsKO"], true);
    // Hit points stop at zero: 20 - 38.39 would otherwise leave -18.39.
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
    // The walk ends at 2.0 s and the swap comes at 2.5 s, so the distance is measured on the fire
    // member, who led at that time.
    EXPECT_GT((*Fire)["location"][0].get<double>(), 500.0) << "W walked the leader along the camera's heading";
    EXPECT_EQ((*Observer)["properties"]["leaderIndex"], 1) << "Tab handed the lead to the water member";
    // Tab goes down and up at the same script time, and the press still counts: 2.5 x 60 + 1 =
    // 151.
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.SwapPlayer()"), 151);
    EXPECT_NEAR((*Observer)["location"][0].get<double>(), (*Water)["location"][0].get<double>(), 1e-3) << "the party pawn follows the new leader";

    // Both triggers reach the new leader: a tapped bolt and a charged burst, both fired.
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.CastLeft()"), 181);
    // The tap lasts 0.1 s, which is six frames: pressed at 181, released at 187.
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.ReleaseLeft()"), 187);
    EXPECT_EQ(Run.FrameOf("BP_WaterBolt_0.Release(0.0)"), 187) << "a tap drains nothing";
    // Only a later frame is asked for here, because the cast waits for the animation; the burst
    // below must match its release frame exactly.
    EXPECT_GT(Run.FrameOf("BP_WaterBolt_0.CastSkill("), 187) << "the bolt leaves with the attack animation";
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.CastRight()"), 211);
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.ReleaseRight()"), 241);
    EXPECT_EQ(Run.FrameOf("BP_WaterBurst_0.CastSkill("), 241) << "the burst leaves on release";
    EXPECT_FALSE(Run.Has("BP_FireBolt_0.CastSkill(")) << "the old leader no longer answers the triggers";
    // Two shots with different names show that the bolt and the burst each made a projectile of
    // their own.
    EXPECT_TRUE(Run.Has("Event: BP_WaterShot_0.ReceiveBeginPlay()"));
    EXPECT_TRUE(Run.Has("Event: BP_WaterShot_1.ReceiveBeginPlay()"));
}

TEST(PartyLevels, TheLeaderWalksIntoAnArenaItsGateClosesItsSpawnerReleasesEnemiesThePartyKnocksThemOutAndTheArenaGoes)
{
    std::string Taps;
    // Forty taps, half a second apart, run from 3.0 s to 22.5 s and leave the rest of the 30
    // seconds for the arena to close down. The party needs several hits, so the trigger is tapped
    // all through the fight. Each entry starts with a comma because the text is joined on after
    // the two events of the W key.
    for (int32 i = 0; i < 40; ++i)
    {
        const double At = 3.0 + 0.5 * i;
        Taps += ", {\"at\": " + std::to_string(At) + ", \"key\": \"Gamepad_LeftTrigger\", \"down\": true}";
        Taps += ", {\"at\": " + std::to_string(At + 0.1) + ", \"key\": \"Gamepad_LeftTrigger\", \"down\": false}";
    }
    // The boxes are given as half sizes: the gate covers 900 to 1000 along X and the arena 1000 to
    // 2600, so the leader, starting at 0, passes the gate's place before entering. The spawner at
    // 2300 lies inside. The arena finds its music, doors and spawners by their names in this
    // level.
    const FLevelRun Run =
        PlayLevel(R"({"name": "Pit", "actors": [
        {"class": "PlayerStart", "name": "Start", "location": [0, 0, 100]},
        {"class": "BP_Music", "name": "Music"},
        {"class": "BP_ArenaDoor", "name": "Gate", "location": [950, 0, 100], "components": {"Box": {"BoxExtent": [50, 900, 300]}}},
        {"class": "BP_ArenaSpawner", "name": "Spawner", "location": [2300, 0, 100], "rotation": [0, 180, 0],
         "properties": {"enemies": [{"enemyToSpawn": "BP_NeutralEnemy", "totalToSpawn": 2, "numPerSpawn": 2,
                                     "spawnDelay": 3.0, "spawnAtStart": true}]}},
        {"class": "BP_Arena", "name": "Arena", "location": [1800, 0, 100],
         "properties": {"Music": {"actor": "Music"}, "doors": [{"actor": "Gate"}], "spawners": [{"actor": "Spawner"}]},
         "components": {"Collider": {"BoxExtent": [800, 800, 300]}}}]})",
                  R"({"events": [{"at": 0.5, "key": "W", "down": true}, {"at": 2.5, "key": "W", "down": false})" + Taps + "]}", "30");
    ASSERT_EQ(Run.Process.ExitCode, 0) << Run.Process.Stderr;
    // The leader's arrival starts the battle: the gate goes up, the music changes, the spawner opens.
    const int64 StartAt = Run.FrameOf("Event: Arena.theBeginning()");
    // FrameOf gives -1 for an event that never came, and two missing events would compare as
    // equal. This stops the test before later checks use StartAt.
    ASSERT_GT(StartAt, 0) << "the leader walked in";
    EXPECT_EQ(Run.FrameOf("Effect: P_DoorField on Gate"), StartAt) << "the gate is raised at once";
    EXPECT_EQ(Run.FrameOf("Sound: S_BattleTheme"), StartAt);
    const int64 FirstEnemyAt = Run.FrameOf("Event: Arena.BPEnemyInit(\"BP_NeutralEnemy_0\")");
    EXPECT_EQ(FirstEnemyAt, StartAt + 1) << "the armed spawner releases its wave on the next frame, inside the arena";
    EXPECT_EQ(Run.FrameOf("Event: Arena.BPEnemyInit(\"BP_NeutralEnemy_1\")"), FirstEnemyAt) << "two at a time";
    // The party knocks both out; the battle ends, the gate and the spawner go, then the arena.
    const int64 EndAt = Run.FrameOf("Event: Arena.theEnd(0)");
    ASSERT_GT(EndAt, FirstEnemyAt) << "every enemy went down";
    EXPECT_LT(Run.FrameOf("Event: BP_NeutralEnemy_0.KO()"), EndAt);
    EXPECT_LT(Run.FrameOf("Event: BP_NeutralEnemy_1.KO()"), EndAt);
    // The spawner and the arena go in the frame the battle ends, while the gate may take longer
    // because it fades first.
    EXPECT_EQ(Run.FrameOf("Event: Spawner.ReceiveEndPlay(\"Destroyed\")"), EndAt);
    EXPECT_EQ(Run.FrameOf("Event: Arena.ReceiveEndPlay(\"Destroyed\")"), EndAt);
    EXPECT_GE(Run.FrameOf("Event: Gate.ReceiveEndPlay(\"Destroyed\")"), EndAt) << "the gate fades, then goes";
    // The search starts at StartAt because FrameOf returns the first match, and the field theme
    // can already have played before the battle.
    EXPECT_EQ(Run.FrameOf("Sound: S_FieldTheme at", StartAt), EndAt) << "the field music comes back with the end";

    EXPECT_EQ(Run.Actor("Arena"), nullptr);
    EXPECT_EQ(Run.Actor("Gate"), nullptr);
    EXPECT_EQ(Run.Actor("Spawner"), nullptr);
    // Removing the spawner and the arena does not take the enemies along; they stay in the level,
    // knocked out.
    for (const char* Name : {"BP_NeutralEnemy_0", "BP_NeutralEnemy_1"})
    {
        const FJson* Enemy = Run.Actor(Name);
        ASSERT_NE(Enemy, nullptr) << Name;
        EXPECT_EQ((*Enemy)["properties"]["IsKO"], true) << Name;
    }
    // These are the three active members; the lightning member is the reserve and is not looked
    // at.
    for (const char* Name : {"BP_FireMember_0", "BP_WaterMember_0", "BP_EarthMember_0"})
    {
        const FJson* Member = Run.Actor(Name);
        ASSERT_NE(Member, nullptr) << Name;
        EXPECT_EQ((*Member)["properties"]["inBattle"], false) << Name << " is out of battle again";
        // 1000 is the arena's near edge, 1800 - 800, so even members who were behind the leader
        // must have ended up inside.
        EXPECT_GT((*Member)["location"][0].get<double>(), 1000.0) << Name << " was brought into the arena past the gate";
    }
}

TEST(PartyLevels, InteractingAtTheSwapMarkerBringsTheReserveInAndSendsTheFirstFreeMemberToTheMarker)
{
    // The leader starts inside the marker's sphere (radius 32 scaled by 10).
    const FLevelRun Run = PlayLevel(R"({"name": "Camp", "actors": [
        {"class": "PlayerStart", "name": "Start", "location": [0, 0, 100]},
        {"class": "BasePlayerSwapActor", "name": "Marker", "location": [100, 0, 100]}]})",
                                    R"({"events": [{"at": 1.0, "key": "E", "down": true}, {"at": 1.0, "key": "E", "down": false}]})", "4");
    ASSERT_EQ(Run.Process.ExitCode, 0) << Run.Process.Stderr;
    // The key press, the choice of the swap and the exchange itself all happen in one frame, 1.0 x
    // 60 + 1 = 61.
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.Interact()"), 61);
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.SwapWithExtraPlayer()"), 61);
    EXPECT_EQ(Run.FrameOf("Event: BP_Observer_0.SwapFourth(\"BP_WaterMember_0\""), 61);
    const FJson* Observer = Run.Actor("BP_Observer_0");
    const FJson* Water = Run.Actor("BP_WaterMember_0");
    const FJson* Lightning = Run.Actor("BP_LightningMember_0");
    ASSERT_TRUE(Observer && Water && Lightning);
    EXPECT_EQ((*Observer)["properties"]["dontSwapPlayerTypeIndex"], 1) << "the water member is the reserve now";
    EXPECT_EQ((*Lightning)["properties"]["bHidden"], false) << "the old reserve came in";
    // A player index of -1 marks a member who holds no place in the active party.
    EXPECT_EQ((*Water)["properties"]["playerIndex"], -1);
    // The height is set to 0 on both sides, so only the distance along the ground counts.
    const FVector WaterAt((*Water)["location"][0].get<float>(), (*Water)["location"][1].get<float>(), 0.f);
    EXPECT_LT(FVector::Dist(WaterAt, FVector(100.f, 0.f, 0.f)), 400.f) << "the new reserve walked to the marker";
}
