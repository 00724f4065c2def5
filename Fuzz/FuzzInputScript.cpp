// Input scripts: refused with one bad-input line naming the file, or accepted with events in
// frame order.

#include "Fuzz/FuzzTarget.h"
#include "Platform/Core/QuotedText.h"
#include "Platform/Host/InputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitFuzzTarget();
    const FString Path = WriteFuzzInput("Input.json", Data, Size);
    FInputScript Script;
    FHostError Error;
    if (ReadInputScript(Path, 60, Script, Error))
    {
        for (int32 i = 1; i < Script.Events.Num(); ++i)
        {
            if (Script.Events[i - 1].Frame > Script.Events[i].Frame) std::abort();
        }
        return 0;
    }
    if (Error.Code != EHostExitCode::BadInput || !Error.Message.StartsWith(Path, ESearchCase::CaseSensitive)) std::abort();
    if (MakeSafeLine(Error.Message.ToStdString()) != Error.Message) std::abort();
    return 0;
}
