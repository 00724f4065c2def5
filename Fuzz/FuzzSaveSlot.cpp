// Save slots: every input loads as a record or is set aside; a loaded record saves and loads
// again as the same record.

#include "Fuzz/FuzzTarget.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Platform/Object/GarbageCollection.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    FProjectSettings::Get().SaveDir = FString(GetFuzzFolder() + "/Saves");
    std::error_code Ignored;
    std::filesystem::remove_all(GetFuzzFolder() + "/Saves", Ignored);
    std::filesystem::create_directories(GetFuzzFolder() + "/Saves");
    WriteFuzzInput("Saves/Fuzz.0.json", Data, Size);

    USaveGame* Record = UGameplayStatics::LoadGameFromSlot("Fuzz", 0);
    const bool bSetAside = std::filesystem::exists(GetFuzzFolder() + "/Saves/Fuzz.0.unreadable-1.json");
    // Either a record, or the file moved out of the way: never neither, never both.
    if ((Record != nullptr) == bSetAside) std::abort();
    if (Record)
    {
        const FJson First = FSaveGameSlots::ToJson(*Record);
        if (!UGameplayStatics::SaveGameToSlot(Record, "Fuzz", 0)) std::abort();
        USaveGame* Again = UGameplayStatics::LoadGameFromSlot("Fuzz", 0);
        if (!Again || FSaveGameSlots::ToJson(*Again) != First) std::abort();
    }
    CollectGarbage();
    return 0;
}
