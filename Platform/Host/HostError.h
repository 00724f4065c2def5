#pragma once
// What the host reports when it cannot go on: bad input from the user (arguments, config, level,
// input script) or an internal failure. The `ostravine` command prints Message as one line on
// stderr and exits with the code.

#include "Platform/Core/CoreMinimal.h"

enum class EHostExitCode : int32
{
    Success = 0,
    InternalFailure = 1,
    BadInput = 2,
};

struct FHostError
{
    EHostExitCode Code = EHostExitCode::Success;
    // One line, naming the file and the field ("Content/Levels/Demo.json: actor 2 (Door): class ...").
    FString Message;

    bool IsSet() const { return Code != EHostExitCode::Success; }
    int32 GetExitCode() const { return static_cast<int32>(Code); }

    static FHostError BadInput(const FString& InMessage) { return FHostError{EHostExitCode::BadInput, InMessage}; }
    static FHostError Internal(const FString& InMessage) { return FHostError{EHostExitCode::InternalFailure, InMessage}; }
};

// Records a fault of an outside input as one bad-input line "<Where>: <Problem>" (Where names the
// file and, when there is one, the entry and the field) and returns false, so that a reader can
// end with `return FailInput(OutError, Where, Problem);`.
inline bool FailInput(FHostError& OutError, const FString& Where, const FString& Problem)
{
    OutError = FHostError::BadInput(Where + ": " + Problem);
    return false;
}
