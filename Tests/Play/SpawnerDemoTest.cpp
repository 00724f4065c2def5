// The spawner demo: a spawner releases enemies in waves behind a battle door that drops after a
// few seconds, the enemies go for the turret, and the turret knocks every one of them out. Its
// portal leads to the turret demo for party members and the player only.
#include "Tests/Platform/Host/HostTestTypes.h"

#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseCreature.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
// Checks the spawner demo in two ways. The wave test plays it for 40 seconds as a separate process
// and reads the trace and the dump, while the portal tests run the engine inside the test so that
// they can put an actor straight onto the portal. StartDemo prepares those runs and leaves them
// one frame into the level, with the first wave already out. Opening a level replaces the world,
// so pointers taken before the change must not be used after it.
constexpr int32 EnemiesInStock = 4;

// Searches only the current level of the given world and gives null when the name is not there.
// After a level change it has to be called again with the new world.
AActor* FindActor(UWorld* World, const char* Name) { return FindObject<AActor>(World->GetCurrentLevel(), Name); }

// A run of the demo in this process, from a content folder holding the two demo levels.
void StartDemo(FHostTestRun& Run, const FJson& ConfigOverrides = FJson::object())
{
    // The config and the levels must be in the run's folder before Start. The turret demo is
    // written too because the portal opens it.
    Run.WriteConfig(ConfigOverrides);
    Run.WriteLevel("SpawnerDemo", ReadFileText("Content/Levels/SpawnerDemo.json"));
    Run.WriteLevel("TurretDemo", ReadFileText("Content/Levels/TurretDemo.json"));
    FPlayOptions Options;
    Options.Level = "SpawnerDemo";
    Options.bQuiet = true;
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    // The first frame brings out the first wave, which the enemy test needs.
    ASSERT_TRUE(Run.Run(1)) << *Run.Error.Message;
    ASSERT_EQ(Run.Engine.GetWorld()->GetMapName(), FString("SpawnerDemo"));
}
} // namespace

TEST(SpawnerDemo, TheSpawnerReleasesItsStockInWavesAndTheTurretKnocksOutEveryEnemy)
{
    FTempDir Dir;
    const FProcessResult Run =
        RunOstravine({"play", "SpawnerDemo", "--config", "Content/Config/Demos.json", "--seconds", "40", "--trace", "--dump", Dir.File("dump.json")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stdout.find(": Error: "), std::string::npos) << "the demo logs no failure";
    EXPECT_EQ(Run.Stdout.find("Opening level"), std::string::npos) << "nothing reaches the portal";
    EXPECT_NE(Run.Stdout.find("Event: Door.ReceiveEndPlay(\"Destroyed\")"), std::string::npos) << "the door is lowered and removes itself";

    const FJson Dump = FJson::parse(ReadFileText(Dir.File("dump.json")));
    EXPECT_EQ(Dump["map"], "SpawnerDemo");
    std::vector<std::string> Enemies;
    for (const FJson& Actor : Dump["actors"])
    {
        if (Actor["name"] == "Spawner")
        {
            // Fatal, because the next line reads entry 0.
            ASSERT_EQ(Actor["properties"]["enemies"].size(), 1u);
            // The spawner counts this number down as it releases enemies, so 0 means nothing is
            // left to come.
            EXPECT_EQ(Actor["properties"]["enemies"][0]["totalToSpawn"], 0) << "the whole stock was spawned";
        }
        // The whole class name must match, so the turret, the door and the portal are passed over.
        if (Actor["class"] != "BP_Enemy") continue;
        const std::string Name = Actor["name"];
        Enemies.push_back(Name);
        EXPECT_EQ(Actor["properties"]["IsKO"], true) << Name;
        EXPECT_EQ(Actor["properties"]["HP"], 0.0) << Name;
        EXPECT_NE(Run.Stdout.find("Event: " + Name + ".KO()"), std::string::npos) << Name << " is knocked out";
    }
    ASSERT_EQ(Enemies.size(), size_t(EnemiesInStock)) << "the spawner spawns exactly its stock";

    // The dump lists actors in spawn order: the order in which the enemies first show in the trace.
    std::vector<size_t> FirstSeen;
    for (const std::string& Name : Enemies)
    {
        // The result is a position in the log text, so a smaller one means the enemy showed up
        // earlier. The dot after the name keeps an enemy numbered 1 from matching one numbered 10.
        const size_t At = Run.Stdout.find("Event: " + Name + ".");
        ASSERT_NE(At, std::string::npos) << Name << " never shows in the trace";
        FirstSeen.push_back(At);
    }
    EXPECT_TRUE(std::is_sorted(FirstSeen.begin(), FirstSeen.end())) << "the dump lists the enemies in spawn order";
}

TEST(SpawnerDemo, APartyMemberEnteringThePortalOpensTheTurretDemo)
{
    FHostTestRun Run;
    StartDemo(Run);
    UWorld* World = Run.Engine.GetWorld();
    AActor* Portal = FindActor(World, "Portal");
    AActor* Turret = FindActor(World, "Turret");
    ASSERT_NE(Portal, nullptr);
    ASSERT_NE(Turret, nullptr);

    // The turret stands in as the party member here: moving it onto the portal is enough to
    // trigger the level change in the next frame.
    Turret->SetActorLocation(Portal->GetActorLocation());
    ASSERT_TRUE(Run.Run(1)) << *Run.Error.Message;
    ASSERT_NE(Run.Engine.GetWorld(), nullptr);
    EXPECT_EQ(Run.Engine.GetWorld()->GetMapName(), FString("TurretDemo")) << "the level changes at the end of the frame";
    // The world is asked for anew, since World, Portal and Turret belong to the level that was
    // left.
    EXPECT_NE(FindActor(Run.Engine.GetWorld(), "LightningEnemy"), nullptr) << "the turret demo's actors are spawned";
}

TEST(SpawnerDemo, AnEnemyEnteringThePortalChangesNothing)
{
    FHostTestRun Run;
    StartDemo(Run);
    UWorld* World = Run.Engine.GetWorld();
    AActor* Portal = FindActor(World, "Portal");
    ASSERT_NE(Portal, nullptr);
    TArray<AActor*> Enemies;
    for (AActor* Actor : World->GetCurrentLevel()->Actors)
    {
        // Entries in the level's actor list can be null, so each is checked before its class is
        // read.
        if (Actor && Actor->GetClass()->GetName() == FString("BP_Enemy")) Enemies.Add(Actor);
    }
    ASSERT_FALSE(Enemies.IsEmpty()) << "the first wave comes on the first frame";

    Enemies[0]->SetActorLocation(Portal->GetActorLocation());
    // A level change comes at the end of the frame, so a second frame gives an unwanted one time
    // to show.
    ASSERT_TRUE(Run.Run(2)) << *Run.Error.Message;
    // Compares the world object itself and not just the map name.
    EXPECT_EQ(Run.Engine.GetWorld(), World) << "an enemy is no party member";
}

TEST(SpawnerDemo, ThePlayersPawnEnteringThePortalOpensTheTurretDemo)
{
    FHostTestRun Run;
    // The config override puts a plain test pawn in place of the configured one, so the portal is
    // tried with a player's pawn that is no party member.
    StartDemo(Run, {{"defaultPawnClass", "HostTestPawn"}});
    UWorld* World = Run.Engine.GetWorld();
    AActor* Portal = FindActor(World, "Portal");
    APawn* Pawn = World->GetFirstPlayerController()->GetPawn();
    ASSERT_NE(Portal, nullptr);
    ASSERT_NE(Pawn, nullptr);

    Pawn->SetActorLocation(Portal->GetActorLocation());
    ASSERT_TRUE(Run.Run(1)) << *Run.Error.Message;
    EXPECT_EQ(Run.Engine.GetWorld()->GetMapName(), FString("TurretDemo"));
}
