// A save-slot round trip of the game's record with a full party (4 playerSaveData entries): the
// whole slot (temporary file, flush to disk, rename, read back) and, apart, the format alone
// (record to text and back), so a slow disk and a slow format can be told apart.
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Source/Ostravine/OstravineSave.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace
{
// The record is rooted because the benchmarks collect garbage while they still use it; the caller
// must call RemoveFromRoot when done.
UOstravineSave* MakePartyRecord()
{
    auto* Save = Cast<UOstravineSave>(UGameplayStatics::CreateSaveGameObject(UOstravineSave::StaticClass()));
    Save->AddToRoot();
    Save->levelToLoad = "HUB_Castle";
    Save->checkpointLevelName = "HUB_Castle";
    Save->checkpoint = FTransform(FRotator(0.f, 90.f, 0.f), FVector(1234.5f, -678.25f, 90.f));
    for (int32 i = 0; i < 4; ++i)
    {
        // D refers into the array, and a later add may move the elements, so it is fetched anew
        // for each entry.
        FPlayerSaveData& D = Save->playerSaveData[Save->playerSaveData.AddDefaulted()];
        D.creatureLevel = 5 + i;
        D.creaturesKilled = 3 * i;
        D.creaturesKilledTotal = 40 + i;
        D.leftSkillLevel = 2;
        D.leftSkillXPToAdd = 0.1f * static_cast<float>(i + 1);
        D.rightSkillLevel = 3;
        // Gives 1/3, 1/4, 1/5 and 1/6, so the text has to carry long fractions as well as round
        // numbers.
        D.rightSkillXPToAdd = 1.f / static_cast<float>(i + 3);
    }
    Save->TotalPlayTime = 3600.5f;
    return Save;
}

// Frees the records that loading made, outside the timed region, every so often.
void CollectNowAndThen(benchmark::State& State, int64& Count)
{
    // Count belongs to the caller and runs across iterations: calls 256, 512 and so on collect. A
    // loaded record is not rooted here, so its pointer must not be used after this call.
    if (++Count % 256 != 0) return;
    State.PauseTiming();
    CollectGarbage();
    State.ResumeTiming();
}
} // namespace

static void BM_SaveSlotRoundTripOfAFullParty(benchmark::State& State)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    std::string Template = (std::filesystem::temp_directory_path() / "ostravine-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here on Template holds the real
    // folder name. Leaving on failure is fine at this point, as the settings have not been changed
    // yet.
    if (!::mkdtemp(Template.data()))
    {
        State.SkipWithError("no temporary directory");
        return;
    }
    // The save folder is a setting shared by the whole process, so the old value is kept and put
    // back after the loop for whatever runs next.
    const FString SavedDir = FProjectSettings::Get().SaveDir;
    FProjectSettings::Get().SaveDir = FString(Template);
    UOstravineSave* Save = MakePartyRecord();
    int64 Count = 0;
    for (auto _ : State)
    {
        const bool bSaved = UGameplayStatics::SaveGameToSlot(Save, "BenchSlot", 0);
        USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot("BenchSlot", 0);
        if (!bSaved || !Loaded) State.SkipWithError("the round trip failed");
        benchmark::DoNotOptimize(Loaded);
        CollectNowAndThen(State, Count);
    }
    // Unrooting has to come before the collection, or the party record would survive it.
    Save->RemoveFromRoot();
    CollectGarbage();
    FProjectSettings::Get().SaveDir = SavedDir;
    std::error_code Error;
    std::filesystem::remove_all(Template, Error);
}
BENCHMARK(BM_SaveSlotRoundTripOfAFullParty)->Unit(benchmark::kMicrosecond);

// Works in memory only, so it needs no save folder; subtracting its time from the slot benchmark's
// gives a rough cost of the file work.
static void BM_SaveFormatRoundTripOfAFullParty(benchmark::State& State)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    UOstravineSave* Save = MakePartyRecord();
    int64 Count = 0;
    FString Error;
    for (auto _ : State)
    {
        // The text is made afresh in each iteration, so the timing covers both writing and parsing
        // it.
        const std::string Text = FSaveGameSlots::ToJson(*Save).dump(2);
        USaveGame* Loaded = FSaveGameSlots::FromJson(FJson::parse(Text), "bench", Error);
        benchmark::DoNotOptimize(Loaded);
        CollectNowAndThen(State, Count);
    }
    Save->RemoveFromRoot();
    CollectGarbage();
}
BENCHMARK(BM_SaveFormatRoundTripOfAFullParty)->Unit(benchmark::kMicrosecond);
