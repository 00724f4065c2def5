#pragma once
// What every fuzz target shares: the program's types registered once, the log kept off stdout,
// and a private folder where each input is written as the file a reader opens.

#include "Platform/Core/CoreMinimal.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Registers the classes and loads the game module, once per process; the log then prints nothing
// (warnings and errors are part of the expected answers to bad input).
void InitFuzzTarget();

// A folder of this process under the system's temporary folder, made on first use.
const std::string& GetFuzzFolder();

// Writes the input to <fuzz folder>/<Name> and returns the path.
FString WriteFuzzInput(const char* Name, const uint8_t* Data, size_t Size);
