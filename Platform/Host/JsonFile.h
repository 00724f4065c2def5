#pragma once
// Reading the host's JSON input files and writing its output files. Errors name the file.

#include "Platform/Host/HostError.h"
#include "Platform/Object/JsonFwd.h"

#include <initializer_list>
#include <string_view>

// Reads and parses the JSON file at Path with the limits of FJsonReadLimits (size, depth). False
// with a bad-input error naming the file when it is missing, unreadable, too large, too deep or
// not well-formed JSON (with the line and column of the fault).
bool ReadJsonFile(const FString& Path, FJson& OutJson, FHostError& OutError);

// True when every key of Object is among Known; otherwise false with the bad-input error
// "<Where>: <key>: unknown field" for the first other key (quoted when it is not plain text).
bool CheckKnownKeys(const FJson& Object, std::initializer_list<std::string_view> Known, const FString& Where, FHostError& OutError);

// Writes Contents to Path so that a reader sees either the old file or the whole new one: the text
// goes to a temporary file in the same folder, is flushed to disk, then renamed over Path.
// False with a bad-input error naming the file when the folder cannot be written.
bool WriteFileAtomically(const FString& Path, const std::string& Contents, FHostError& OutError);

// True when Path could be created or replaced as a file: its folder exists and Path is not a folder.
bool CanWriteFileAt(const FString& Path, FString& OutReason);
