// Levels with volumes of any finite size, crowds at one spot and many unnamed actors play as
// small ones do: the broad phase never walks cells in proportion to a size nor overflows a cell
// index, and naming and overlaps stay linear in what there is.
#include "Tests/Platform/Host/HostTestTypes.h"

#include "Platform/Framework/GameFramework.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// The level is the outer of its actors, so the search by name begins there.
AActor* FindActor(UWorld* World, const char* Name) { return FindObject<AActor>(World->GetCurrentLevel(), Name); }

// Two small spheres to tell where a volume reaches: one at the origin, one high above it.
FJson Probes()
{
    // With radius 50 and a million units between them, the probes cannot touch each other. A
    // volume overlaps the upper one only if it truly reaches that high.
    return FJson::array(
        {{{"class", "TriggerSphere"}, {"name", "Inside"}, {"location", {0, 0, 0}}, {"components", {{"CollisionComp", {{"SphereRadius", 50}}}}}},
         {{"class", "TriggerSphere"}, {"name", "Above"}, {"location", {0, 0, 1.0e6}}, {"components", {{"CollisionComp", {{"SphereRadius", 50}}}}}}});
}
} // namespace

TEST(LargeAndCrowdedLevels, VolumesOfAnyFiniteSizeOverlapWhatTheyReachAndPlayTheirFrames)
{
    struct FCase
    {
        const char* Name;
        FJson Volume;
        bool bReachesAbove;
    };
    // The sizes are chosen so that the answer can be worked out. The far box spans x from -2e11 -
    // 3e11 = -5e11 to -2e11 + 3e11 = 1e11, which includes the origin, but reaches only 100 up. The
    // sphere's radius of 1e7 exceeds the upper probe's height of 1e6, so it is the one case that
    // reaches both.
    const FCase Cases[] = {
        {"a flat box a billion units wide",
         {{"class", "TriggerBox"}, {"name", "Volume"}, {"location", {0, 0, 0}}, {"components", {{"CollisionComp", {{"BoxExtent", {1e9, 1e9, 1}}}}}}},
         false},
        {"a box scaled a hundred million times",
         {{"class", "TriggerBox"}, {"name", "Volume"}, {"location", {0, 0, 0}}, {"scale", {1e8, 1e8, 1}}},
         false},
        {"a box far out reaching back over the origin",
         {{"class", "TriggerBox"},
          {"name", "Volume"},
          {"location", {-2e11, 0, 0}},
          {"components", {{"CollisionComp", {{"BoxExtent", {3e11, 100, 100}}}}}}},
         false},
        {"a sphere of radius ten million",
         {{"class", "TriggerSphere"}, {"name", "Volume"}, {"location", {0, 0, 0}}, {"components", {{"CollisionComp", {{"SphereRadius", 1e7}}}}}},
         true},
    };
    for (const FCase& C : Cases)
    {
        // Each case gets its own run, so no world or level file carries over from the case before.
        FHostTestRun Run;
        FJson Actors = Probes();
        Actors.push_back(C.Volume);
        Run.WriteLevel("Large", FJson{{"name", "Large"}, {"actors", Actors}}.dump());
        FPlayOptions Options;
        Options.Level = "Large";
        Options.bQuiet = true;
        // The message is read only when Start has failed, because the streamed part of an
        // assertion is evaluated on failure alone.
        ASSERT_TRUE(Run.Start(Options)) << C.Name << ": " << *Run.Error.Message;
        ASSERT_TRUE(Run.Run(30)) << C.Name << ": " << *Run.Error.Message;
        UWorld* World = Run.Engine.GetWorld();
        AActor* Volume = FindActor(World, "Volume");
        ASSERT_NE(Volume, nullptr) << C.Name;
        EXPECT_TRUE(Volume->IsOverlappingActor(FindActor(World, "Inside"))) << C.Name;
        EXPECT_EQ(Volume->IsOverlappingActor(FindActor(World, "Above")), C.bReachesAbove) << C.Name;
        // The probes must stay apart even when one huge volume overlaps both of them.
        EXPECT_FALSE(FindActor(World, "Inside")->IsOverlappingActor(FindActor(World, "Above"))) << C.Name;
    }
}

TEST(LargeAndCrowdedLevels, ManyTriggersAtOneSpotAllOverlapAndManyUnnamedActorsGetTheirNamesInOrder)
{
    constexpr int32 Crowd = 300, Unnamed = 2000;
    FJson Actors = FJson::array();
    // All triggers share one location and the default radius, so each pair overlaps: 300 * 299 / 2
    // = 44850 pairs.
    for (int32 i = 0; i < Crowd; ++i)
        Actors.push_back({{"class", "TriggerSphere"}, {"name", "Trigger" + std::to_string(i)}, {"location", {500, 500, 0}}});
    // No name is given, so each of these gets a generated one. They lie far from the crowd and do
    // not disturb its overlap counts.
    for (int32 i = 0; i < Unnamed; ++i) Actors.push_back({{"class", "TargetPoint"}, {"location", {i * 10.0, -3000, 0}}});
    // One named in the middle of the generated sequence: the generated names go round it.
    Actors.push_back({{"class", "TargetPoint"}, {"name", "TargetPoint_7"}, {"location", {0, 9000, 0}}});
    FHostTestRun Run;
    Run.WriteLevel("Crowded", FJson{{"name", "Crowded"}, {"actors", Actors}}.dump());
    FPlayOptions Options;
    Options.Level = "Crowded";
    Options.bQuiet = true;
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(5)) << *Run.Error.Message;
    UWorld* World = Run.Engine.GetWorld();

    TArray<AActor*> Overlapping;
    FindActor(World, "Trigger0")->GetOverlappingActors(Overlapping);
    EXPECT_EQ(Overlapping.Num(), Crowd - 1) << "every trigger at the spot overlaps every other";
    // The array is reused without being emptied. The call has to replace its contents, or the
    // count would be 598 instead of 299.
    FindActor(World, "Trigger299")->GetOverlappingActors(Overlapping);
    EXPECT_EQ(Overlapping.Num(), Crowd - 1);

    TArray<AActor*> Points;
    World->GetActorsOfClass(ATargetPoint::StaticClass(), Points);
    // The 2000 unnamed points plus the one the file names.
    ASSERT_EQ(Points.Num(), Unnamed + 1);
    EXPECT_EQ(Points[0]->GetName(), FString("TargetPoint_0"));
    // Points come in file order. Indices 0 to 6 get the numbers 0 to 6, then 7 is taken, so index
    // 7 gets 8 and index 1999 gets 2000. The named point itself comes last, at index 2000.
    EXPECT_EQ(Points[7]->GetName(), FString("TargetPoint_8")) << "the name the file gives is skipped";
    EXPECT_EQ(Points[Unnamed - 1]->GetName(), FString("TargetPoint_2000"));
}
