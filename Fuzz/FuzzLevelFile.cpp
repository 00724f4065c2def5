// Level files: every input is read and checked whole, and either refused with one bad-input line
// naming the file or accepted.

#include "Fuzz/FuzzTarget.h"
#include "Platform/Core/QuotedText.h"
#include "Platform/Host/LevelFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    const FString Path = WriteFuzzInput("Level.json", Data, Size);
    FLevelFile Level;
    FHostError Error;
    if (ReadLevelFile(Path, Level, Error)) return 0;
    // A refusal is bad input, names the file and is one safe line.
    if (Error.Code != EHostExitCode::BadInput || !Error.Message.StartsWith(Path, ESearchCase::CaseSensitive)) std::abort();
    if (MakeSafeLine(Error.Message.ToStdString()) != Error.Message) std::abort();
    return 0;
}
