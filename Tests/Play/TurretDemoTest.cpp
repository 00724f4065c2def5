// The turret demo, run as a process: a fire turret shoots enemies of four elements, each hit is
// scaled by its damage level, and every enemy ends knocked out.
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(TurretDemo, TheTurretKnocksOutEveryEnemyWithHitsOfTheirDamageLevels)
{
    FTempDir Dir;
    const FProcessResult Run =
        RunOstravine({"play", "TurretDemo", "--config", "Content/Config/Demos.json", "--seconds", "30", "--trace", "--dump", Dir.File("dump.json")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stdout.find(": Error: "), std::string::npos) << "the demo logs no failure";
    // Fire against fire, water, earth and lightning.
    for (const char* Level : {"\"BUFF\")", "\"LOW\")", "\"HIGH\")", "\"NORMAL\")"})
    {
        EXPECT_NE(Run.Stdout.find(std::string(".HandleDamage(12.0, ") + Level), std::string::npos) << Level;
    }
    const FJson Dump = FJson::parse(ReadFileText(Dir.File("dump.json")));
    int32 Enemies = 0;
    for (const FJson& Actor : Dump["actors"])
    {
        if (Actor["class"] != "BP_Enemy") continue;
        ++Enemies;
        EXPECT_EQ(Actor["properties"]["IsKO"], true) << Actor["name"];
        EXPECT_EQ(Actor["properties"]["HP"], 0.0) << Actor["name"];
        EXPECT_NE(Run.Stdout.find(Actor["name"].get<std::string>() + ".KO()"), std::string::npos);
    }
    EXPECT_EQ(Enemies, 4);
}

TEST(TurretDemo, OneSeedGivesOneDump)
{
    FTempDir Dir;
    for (const char* Name : {"a.json", "b.json"})
    {
        const FProcessResult Run = RunOstravine(
            {"play", "TurretDemo", "--config", "Content/Config/Demos.json", "--seconds", "10", "--seed", "5", "--quiet", "--dump", Dir.File(Name)});
        ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    }
    EXPECT_EQ(ReadFileText(Dir.File("a.json")), ReadFileText(Dir.File("b.json")));
}
