// Level files: every input is read and checked whole, and either refused with one bad-input line
// naming the file or accepted. An accepted level is also spawned into a world that then begins play
// and is torn down (set OSTRAVINE_FUZZ_READ_ONLY in the environment to fuzz the reader alone).

#include "Fuzz/FuzzTarget.h"
#include "Platform/Core/QuotedText.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Host/LevelFile.h"
#include "Platform/Host/ProjectPaths.h"
#include "Platform/Object/GarbageCollection.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    const FString Path = WriteFuzzInput("Level.json", Data, Size);
    FLevelFile Level;
    FHostError Error;
    // Names of levels to open are checked against the project's own levels.
    static const FString ContentDir = FindContentDir();
    if (ReadLevelFile(Path, ContentDir, Level, Error))
    {
        static const bool bSpawn = std::getenv("OSTRAVINE_FUZZ_READ_ONLY") == nullptr;
        if (!bSpawn) return 0;
        UWorld* World = UWorld::CreateWorld("FuzzLevel");
        if (!SpawnLevelActors(World, Level, Error)) std::abort(); // a checked level spawns
        World->BeginPlay();
        World->DestroyWorld();
        CollectGarbage();
        return 0;
    }
    // A refusal is bad input, names the file and is one safe line.
    if (Error.Code != EHostExitCode::BadInput || !Error.Message.StartsWith(Path, ESearchCase::CaseSensitive)) std::abort();
    if (MakeSafeLine(Error.Message.ToStdString()) != Error.Message) std::abort();
    return 0;
}
