// The game's own battles, played through the whole program (content, game module and layer) at
// 60 fps: the demo run (HUB, the Realm arena battle, back to HUB) and the party of four against
// 100 and 1000 enemies released in waves inside one large arena. Reported as game seconds per
// wall second and as nanoseconds per creature-frame (wall time over the sum, frame by frame, of
// the creatures in the world).
#include "Platform/Framework/GameFramework.h"
#include "Platform/Host/Commands.h"
#include "Platform/Host/ProjectPaths.h"
#include "Source/Ostravine/BaseCreature.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// A scratch folder for the generated files and the save slots of one benchmark, removed after.
struct FScratch
{
    std::filesystem::path Root;
    explicit FScratch(const char* Name) : Root(std::filesystem::temp_directory_path() / Name) { std::filesystem::create_directories(Root); }
    ~FScratch()
    {
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }
    std::string Write(const char* File, const std::string& Text) const
    {
        const std::filesystem::path Path = Root / File;
        std::ofstream(Path, std::ios::binary) << Text;
        return Path.string();
    }
};

int32 CountCreatures(UWorld* World)
{
    int32 Count = 0;
    for (AActor* Actor : World->GetCurrentLevel()->Actors)
    {
        if (Actor && !Actor->IsPendingKill() && Actor->IsA(ABaseCreature::StaticClass())) ++Count;
    }
    return Count;
}

// Plays Options' run once per iteration, Frames frames each, and reports the two rates.
void PlayRuns(benchmark::State& State, FPlayOptions Options, int64 Frames)
{
    const bool bWasStdout = FLog::IsStdoutEnabled();
    FLog::SetStdoutEnabled(false);
    double WallSeconds = 0.0;
    double CreatureFrames = 0.0;
    int64 FramesPlayed = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        std::error_code Ignored;
        std::filesystem::remove_all(std::string(*Options.SaveDir), Ignored);
        FHeadlessEngine Engine;
        FHostError Error;
        FPlaySetup Setup;
        if (!Engine.Initialize(Error) || !PreparePlaySetup(Options, Setup, Error) || !Engine.StartPlay(Setup, Error))
        {
            State.SkipWithError(*Error.Message);
            break;
        }
        // Only the frames are timed: counting the creatures is the benchmark's own work.
        for (int64 Frame = 0; Frame < Frames; ++Frame)
        {
            const auto Start = std::chrono::steady_clock::now();
            State.ResumeTiming();
            const bool bPlayed = Engine.RunFrame(Error);
            State.PauseTiming();
            WallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
            if (!bPlayed)
            {
                State.SkipWithError(*Error.Message);
                break;
            }
            CreatureFrames += CountCreatures(Engine.GetWorld());
        }
        FramesPlayed += Frames;
        Engine.Shutdown();
        State.ResumeTiming();
    }
    FLog::SetStdoutEnabled(bWasStdout);
    if (WallSeconds <= 0.0) return;
    State.counters["game_s_per_wall_s"] = static_cast<double>(FramesPlayed) / 60.0 / WallSeconds;
    State.counters["ns_per_creature_frame"] = CreatureFrames > 0.0 ? WallSeconds * 1e9 / CreatureFrames : 0.0;
    State.counters["creatures_per_frame"] = CreatureFrames / static_cast<double>(FramesPlayed);
}

// One large arena east of the party's start, with ten spawners releasing Enemies in five waves
// of every element and the neutral one; the leader walks in, then taps the left trigger.
FPlayOptions WaveBattle(const FScratch& Scratch, int32 Enemies)
{
    using FJson = nlohmann::json;
    const char* Kinds[] = {"BP_FireEnemy", "BP_WaterEnemy", "BP_EarthEnemy", "BP_LightningEnemy", "BP_NeutralEnemy"};
    FJson Actors = FJson::array();
    Actors.push_back({{"class", "PlayerStart"}, {"name", "Start"}, {"location", {0, 0, 100}}});
    FJson Spawners = FJson::array();
    const int32 PerSpawner = Enemies / 10;
    for (int32 i = 0; i < 10; ++i)
    {
        const std::string Name = "Spawner" + std::to_string(i);
        const FJson Entry = {{"enemyToSpawn", Kinds[i % 5]},
                             {"totalToSpawn", PerSpawner},
                             {"numPerSpawn", std::max(1, PerSpawner / 5)},
                             {"spawnDelay", 4.0},
                             {"spawnAtStart", true}};
        Actors.push_back({{"class", "BP_ArenaSpawner"},
                          {"name", Name},
                          {"location", {2500 + 600 * (i % 5), i < 5 ? -1500 : 1500, 100}},
                          {"rotation", {0, 180, 0}},
                          {"properties", {{"enemies", FJson::array({Entry})}}}});
        Spawners.push_back({{"actor", Name}});
    }
    Actors.push_back({{"class", "BP_Arena"},
                      {"name", "Arena"},
                      {"location", {3500, 0, 100}},
                      {"properties", {{"spawners", Spawners}}},
                      {"components", {{"Collider", {{"BoxExtent", {3000, 3000, 400}}}}}}});
    const FJson Level = {{"name", "WaveBattle"}, {"actors", Actors}};

    FJson Events = FJson::array({{{"at", 0.2}, {"key", "W"}, {"down", true}}, {{"at", 1.5}, {"key", "W"}, {"down", false}}});
    for (double At = 2.0; At < 60.0; At += 0.5)
    {
        Events.push_back({{"at", At}, {"key", "Gamepad_LeftTrigger"}, {"down", true}});
        Events.push_back({{"at", At + 0.1}, {"key", "Gamepad_LeftTrigger"}, {"down", false}});
    }
    FPlayOptions Options;
    Options.Level = FString(Scratch.Write("WaveBattle.json", Level.dump()));
    Options.InputPath = FString(Scratch.Write("WaveInput.json", FJson({{"events", Events}}).dump()));
    Options.SaveDir = FString((Scratch.Root / "Saves").string());
    return Options;
}
} // namespace

// The demo run of `make play`: a minute of game time from HUB through the Realm battle and back.
static void BM_PartyDemoRun(benchmark::State& State)
{
    FScratch Scratch("ostravine-bench-demo");
    FPlayOptions Options;
    Options.InputPath = FindContentDir() + "/Input/PartyDemo.json";
    Options.SaveDir = FString((Scratch.Root / "Saves").string());
    PlayRuns(State, Options, 60 * 60);
}
BENCHMARK(BM_PartyDemoRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The party against Arg enemies in waves, 30 s of game time.
static void BM_PartyAgainstWaves(benchmark::State& State)
{
    FScratch Scratch("ostravine-bench-waves");
    PlayRuns(State, WaveBattle(Scratch, static_cast<int32>(State.range(0))), 30 * 60);
}
BENCHMARK(BM_PartyAgainstWaves)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
