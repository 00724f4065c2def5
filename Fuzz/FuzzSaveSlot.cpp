// Save slots: every input loads as a record or is set aside; a loaded record saves and loads
// again as the same record. Then the game loads the same input as its own record: it takes the
// record or sets the slot aside (another class, a formation that names no member), never both,
// and the run summary shows whatever play time it holds.

#include "Fuzz/FuzzTarget.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Platform/Object/GarbageCollection.h"
#include "Platform/Object/Registration.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace
{
// A save folder holding only the input, as the slot "Fuzz" of user 0.
void WriteSlot(const uint8_t* Data, size_t Size)
{
    std::error_code Ignored;
    std::filesystem::remove_all(GetFuzzFolder() + "/Saves", Ignored);
    std::filesystem::create_directories(GetFuzzFolder() + "/Saves");
    WriteFuzzInput("Saves/Fuzz.0.json", Data, Size);
}

bool Exists(const char* Name) { return std::filesystem::exists(GetFuzzFolder() + "/Saves/" + Name); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    FProjectSettings::Get().SaveDir = FString(GetFuzzFolder() + "/Saves");

    // The slots.
    WriteSlot(Data, Size);
    USaveGame* Record = UGameplayStatics::LoadGameFromSlot("Fuzz", 0);
    const bool bSetAside = Exists("Fuzz.0.unreadable-1.json");
    // Either a record, or the file moved out of the way: never neither, never both.
    if ((Record != nullptr) == bSetAside) std::abort();
    if (Record)
    {
        const FJson First = FSaveGameSlots::ToJson(*Record);
        if (!UGameplayStatics::SaveGameToSlot(Record, "Fuzz", 0)) std::abort();
        USaveGame* Again = UGameplayStatics::LoadGameFromSlot("Fuzz", 0);
        if (!Again || FSaveGameSlots::ToJson(*Again) != First) std::abort();
    }

    // The game's own load, and the end of a run with the loaded play time.
    WriteSlot(Data, Size);
    static UClass* const GameInstanceClass = FClassRegistry::Get().FindClass("BP_GameInstance");
    auto* GameInstance = NewObject<UOstravineGameInstance>(GetTransientPackage(), GameInstanceClass);
    GameInstance->AddToRoot();
    GameInstance->slotName = "Fuzz";
    UStaticFuncLib::InitializeSavedGame(GameInstance);
    // Loading writes nothing: the slot is where it was, or set aside, never both or neither.
    if (!GameInstance->LoadedGame || Exists("Fuzz.0.json") == Exists("Fuzz.0.unreadable-1.json")) std::abort();
    GameInstance->playTime = GameInstance->LoadedGame->TotalPlayTime;
    GameInstance->Shutdown();
    GameInstance->RemoveFromRoot();
    CollectGarbage();
    return 0;
}
