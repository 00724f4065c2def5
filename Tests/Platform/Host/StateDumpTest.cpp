/*
 * Runs small levels through the host engine and checks the state dump it builds. Each test writes
 * a level, starts the run and parses the text of FormatStateDump back into JSON, so building and
 * formatting are checked together. One test follows the layout: which actors are listed, in what
 * order, and how references, enumerations and objects are spelled. The other sends awkward floats
 * through the text and compares their bits.
 */
#include "Platform/Host/StateDump.h"

#include "Tests/Platform/Host/HostTestTypes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Copies the bytes, since reading a float through an integer pointer is undefined in C++.
// Comparing bits also tells 0 from -0, which == does not.
uint32 FloatBits(float Value)
{
    uint32 Bits;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    return Bits;
}

// Keeps the object's own iteration order, which the layout checks rely on.
std::vector<std::string> Keys(const FJson& Object)
{
    std::vector<std::string> Out;
    for (auto It = Object.begin(); It != Object.end(); ++It) Out.push_back(It.key());
    return Out;
}
} // namespace

TEST(StateDump, ListsEveryLiveActorInSpawnOrderWithControllersAndEveryInheritedProperty)
{
    FHostTestRun Run;
    // Keeper names Doomed before the level lists it, so the reference has to be resolved across
    // entries.
    Run.WriteLevel("Main", R"({"name": "Main", "actors": [
        {"class": "HostTestActor", "name": "Keeper", "location": [1, 2, 3], "properties": {"Target": {"actor": "Doomed"}}},
        {"class": "HostTestActor", "name": "Doomed"}]})");
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(3));
    FindObject<AActor>(Run.Engine.GetWorld()->GetCurrentLevel(), "Doomed")->Destroy();
    // One more frame after the Destroy, before the dump is taken; it also makes the frame number
    // below 3 + 1 = 4.
    ASSERT_TRUE(Run.Run(1));

    const FJson Dump = FJson::parse(FormatStateDump(Run.Engine.BuildStateDump()));
    EXPECT_EQ(Keys(Dump), std::vector<std::string>({"map", "time", "frame", "actors", "gameInstance"}));
    EXPECT_EQ(Dump["map"], "Main");
    EXPECT_EQ(Dump["frame"], 4);
    // Exact equality on purpose: the time must survive the trip through text without rounding.
    EXPECT_EQ(Dump["time"].get<double>(), Run.Engine.GetWorld()->GetTimeSeconds());
    std::vector<std::string> Names;
    for (const FJson& Actor : Dump["actors"]) Names.push_back(Actor["name"]);
    // The level's own actors come first, then those added by starting the game.
    EXPECT_EQ(Names, std::vector<std::string>({"Keeper", "GameMode_0", "PlayerController_0", "PlayerCameraManager_0", "Pawn_0"}))
        << "a destroyed actor is not listed";

    const FJson& Keeper = Dump["actors"][0];
    EXPECT_EQ(Keys(Keeper), std::vector<std::string>({"name", "class", "location", "rotation", "properties"}));
    EXPECT_EQ(Keeper["class"], "HostTestActor");
    EXPECT_EQ(Keeper["location"], FJson::parse("[1.0, 2.0, 3.0]"));
    const std::vector<std::string> PropertyNames = Keys(Keeper["properties"]);
    ASSERT_FALSE(PropertyNames.empty());
    EXPECT_EQ(PropertyNames.front(), "InitialLifeSpan") << "inherited properties come first";
    EXPECT_EQ(PropertyNames.back(), "Shape");
    // The key remains with a null value; the property is not dropped.
    EXPECT_EQ(Keeper["properties"]["Target"], nullptr) << "a reference to a freed actor reads as null";
    EXPECT_EQ(Keeper["properties"]["Mode"], "Idle") << "enumerations by entry name";
    EXPECT_EQ(Keeper["properties"]["RootComponent"], "Shape") << "objects by name";

    // Index 2 follows from the list of names checked above: Keeper, GameMode_0,
    // PlayerController_0.
    const FJson& Controller = Dump["actors"][2];
    ASSERT_EQ(Controller["name"], "PlayerController_0");
    EXPECT_EQ(Controller["class"], "PlayerController");
    EXPECT_EQ(Controller["properties"]["Pawn"], "Pawn_0");
    EXPECT_EQ(Dump["gameInstance"]["CurrentWorld"], "Main");
}

TEST(StateDump, FloatsReadBackBitExact)
{
    FHostTestRun Run;
    Run.WriteLevel("Main", R"({"name": "Main", "actors": [{"class": "HostTestActor", "name": "Odd"}]})");
    ASSERT_TRUE(Run.Start()) << *Run.Error.Message;
    auto* Odd = Cast<AHostTestActor>(FindObject<AActor>(Run.Engine.GetWorld()->GetCurrentLevel(), "Odd"));
    // Values that short decimal output would damage: fractions with no finite binary form, a very
    // small one and one near the end of the float range. The last literal, 2^24 + 1, is already
    // rounded to 16777216 when it becomes a float.
    const float Values[] = {0.1f, 1e-7f, 123456.789f, -3.4e38f, 1.f / 3.f, 16777217.f};
    // The values are spread over a plain property, a vector, a nested struct and the actor's
    // location, since each takes its own way into the dump.
    Odd->Speed = Values[0];
    Odd->Offset = FVector(Values[1], Values[2], Values[3]);
    Odd->Stats.Health = Values[4];
    Odd->SetActorLocation(FVector(Values[5], Values[4], Values[0]));

    const FJson Dump = FJson::parse(FormatStateDump(Run.Engine.BuildStateDump()));
    const FJson& Properties = Dump["actors"][0]["properties"];
    const FJson& Location = Dump["actors"][0]["location"];
    // Listed in the order of Values, so that index i means the same number in both arrays. JSON
    // numbers are read as double and then narrowed to float.
    const float ReadBack[] = {
        static_cast<float>(Properties["Speed"].get<double>()),           static_cast<float>(Properties["Offset"][0].get<double>()),
        static_cast<float>(Properties["Offset"][1].get<double>()),       static_cast<float>(Properties["Offset"][2].get<double>()),
        static_cast<float>(Properties["Stats"]["Health"].get<double>()), static_cast<float>(Location[0].get<double>())};
    for (int32 i = 0; i < 6; ++i) EXPECT_EQ(FloatBits(ReadBack[i]), FloatBits(Values[i])) << "value " << i << " did not read back bit-exact";
}
