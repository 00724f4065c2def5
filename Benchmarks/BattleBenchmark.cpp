// Sizing a battle: a party of four against 10, 100, 1000 and 10 000 enemies in one large arena
// (Benchmarks/BattleLevel.h), played by the headless engine exactly as `ostravine play` plays it.
// Each iteration is one frame at 60 fps, measured after a few seconds of play so the enemies
// are on their way and the first ones fighting. Counters:
//   game_s_per_wall_s   game seconds played per second of (CPU) time: the real-time factor
//   creature_frame      time per creature per frame (a cost linear in creatures keeps it flat)
// and a wave of 300 enemies spawned at one spot in one frame (the frame's time is the figure).
#include "Benchmarks/BattleLevel.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/Commands.h"
#include "Platform/Host/HeadlessEngine.h"
#include "Platform/Object/GarbageCollection.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 PartySize = 4;
// Frames played before the timed ones: five seconds of game time.
constexpr int64 WarmUpFrames = 300;

// The engine playing a battle level; the log stays off stdout while it plays.
class FBattleRun
{
public:
    FBattleRun(int32 Enemies, int32 WaveSize)
    {
        bWasStdoutEnabled = FLog::IsStdoutEnabled();
        FLog::SetStdoutEnabled(false);
        FPlayOptions Options;
        Options.Level = BattleLevel::WriteLevelFile(FString::Printf("Battle_%d_%d", Enemies, WaveSize), Enemies, WaveSize);
        Options.ConfigPath = BattleLevel::WriteConfigFile();
        FPlaySetup Setup;
        bStarted = !Options.Level.IsEmpty() && !Options.ConfigPath.IsEmpty() && Engine.Initialize(Error) && PreparePlaySetup(Options, Setup, Error) &&
                   Engine.StartPlay(Setup, Error);
    }
    ~FBattleRun()
    {
        Engine.Shutdown();
        CollectGarbage();
        FLog::SetStdoutEnabled(bWasStdoutEnabled);
    }
    bool Ok(benchmark::State& State) const
    {
        if (!bStarted || Error.IsSet()) State.SkipWithError(Error.Message.IsEmpty() ? "the battle level did not start" : *Error.Message);
        return bStarted && !Error.IsSet();
    }

    FHeadlessEngine Engine;
    FHostError Error;
    bool bStarted = false;
    bool bWasStdoutEnabled = true;
};
} // namespace

static void BM_BattleOfAPartyAgainstEnemies(benchmark::State& State)
{
    const int32 Enemies = static_cast<int32>(State.range(0));
    FBattleRun Run(Enemies, 0);
    if (!Run.Ok(State) || !Run.Engine.RunFrames(WarmUpFrames, Run.Error) || !Run.Ok(State)) return;
    for (auto _ : State)
    {
        if (!Run.Engine.RunFrame(Run.Error)) break;
    }
    if (!Run.Ok(State)) return;
    const double Creatures = static_cast<double>(Enemies + PartySize);
    State.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(Run.Engine.GetFixedDeltaSeconds()), benchmark::Counter::kIsIterationInvariantRate);
    State.counters["creature_frame"] = benchmark::Counter(Creatures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Few frames for the large battles, so a run of the suite stays affordable.
BENCHMARK(BM_BattleOfAPartyAgainstEnemies)->Arg(10)->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleOfAPartyAgainstEnemies)->Arg(100)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleOfAPartyAgainstEnemies)->Arg(1000)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleOfAPartyAgainstEnemies)->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond);

// The first frame of a level whose spawner releases a wave of 300 enemies at one spot, next to a
// party of four: every enemy is placed clear of the others, possessed and begins play.
static void BM_WaveOf300EnemiesSpawnedInOneFrame(benchmark::State& State)
{
    constexpr int32 WaveSize = 300;
    for (auto _ : State)
    {
        State.PauseTiming();
        {
            FBattleRun Run(0, WaveSize);
            if (!Run.Ok(State)) return;
            State.ResumeTiming();
            Run.Engine.RunFrame(Run.Error);
            State.PauseTiming();
            if (!Run.Ok(State)) return;
        }
        State.ResumeTiming();
    }
}
BENCHMARK(BM_WaveOf300EnemiesSpawnedInOneFrame)->Iterations(5)->Unit(benchmark::kMillisecond);
