#pragma once
// The one reader of JSON that comes from outside the program (levels, input scripts, the config,
// save slots). It parses without recursion and refuses, with a one-line reason, what no file of
// the project needs and what could exhaust the program: a file larger than a limit, values nested
// deeper than a limit, a number beyond a double, a key given twice in one object, and text that
// is not UTF-8. Nothing of a refused document is handed back.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/JsonFwd.h"

#include <string_view>

struct FJsonReadLimits
{
    // Bytes a file may hold (64 MiB unless changed).
    int64 MaxFileBytes = 64ll * 1024 * 1024;
    // Levels of arrays and objects inside one another; the document's own value is level 1.
    int32 MaxDepth = 256;

    // The limits every read uses; a setting of the program (tests and tools may change them).
    static FJsonReadLimits& Get();
};

enum class EJsonReadResult : uint8
{
    Ok,
    // The file could not be opened or read (missing, a folder, no permission): it may be fine.
    CannotRead,
    // The file was read and its contents are refused (too large, malformed, too deep, ...).
    BadContent,
};

// Parses Text. False with OutProblem ("malformed JSON: syntax error at line 2, column 3: ...",
// "values nested deeper than 256 levels", ...), quoted outside text made safe for a message.
bool ParseJsonText(std::string_view Text, FJson& OutJson, FString& OutProblem);

// Reads the regular file at Path (at most FJsonReadLimits::MaxFileBytes) and parses it. Anything
// but Ok comes with OutProblem, without the path ("cannot open: No such file or directory",
// "it is 70000000 bytes, more than the 67108864 a file may hold", ...).
EJsonReadResult ReadJsonFromFile(const FString& Path, FJson& OutJson, FString& OutProblem);
