// Project configs: refused with one bad-input line naming the file, or accepted.

#include "Fuzz/FuzzTarget.h"
#include "Platform/Core/QuotedText.h"
#include "Platform/Host/GameConfig.h"

#include <cstdlib>

// Writes the fuzzer's bytes to a file and loads it, aborting on a broken promise: an accepted
// config must have both classes and a save directory that passes IsSafeRelativeDir, and a
// refusal's message must begin with the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    const FString Path = WriteFuzzInput("Game.json", Data, Size);
    FGameConfig Config;
    FHostError Error;
    if (LoadGameConfig(Path, Config, Error))
    {
        if (!Config.GameInstanceClass || !Config.GameModeClass || !IsSafeRelativeDir(Config.SaveDir)) std::abort();
        return 0;
    }
    if (Error.Code != EHostExitCode::BadInput || !Error.Message.StartsWith(Path, ESearchCase::CaseSensitive)) std::abort();
    if (MakeSafeLine(Error.Message.ToStdString()) != Error.Message) std::abort();
    return 0;
}
