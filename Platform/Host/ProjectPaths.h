#pragma once
// Where the host finds the project's content: Content/ under the working directory when there is
// one, else under the source tree the program was built from (OSTRAVINE_PROJECT_DIR).
//
//   Content/Config/Game.json   the default config
//   Content/Levels/<name>.json levels, by name
//   Content/Input/*.json       input scripts

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Host/HostError.h"

// "Content" when the working directory has one, else "<build's source root>/Content".
FString FindContentDir();

// The default config file of a content folder.
FString GetDefaultConfigPath(const FString& ContentDir);

// True when Name can name a level file under Content/Levels: letters, digits, '_', '-' and '.',
// not starting with '.'. Names from files and from the game (OpenLevel) are refused otherwise, so
// that they cannot reach outside the levels folder (no separators, "..", absolute paths or
// control characters).
bool IsSafeLevelName(const FString& Name);

// The file of the level named Name.
FString GetLevelPathForName(const FString& ContentDir, const FString& Name);

// A command-line LEVEL is a path when it contains a separator or ends in ".json"; else a name.
bool IsLevelPath(const FString& Level);

// The names of the levels under ContentDir/Levels (files "<name>.json" whose name is a safe level
// name), sorted.
TArray<FString> ListLevelNames(const FString& ContentDir);

// What to tell a user who named a level that has no file: "no level is named \"Hubb\"; nearest:
// \"HUB\"; levels: HUB, Realm" (the nearest by edit distance, ignoring case; at most 20 names
// listed, then "and <n> more"; "there are no levels in <folder>" when there are none).
FString DescribeMissingLevel(const FString& ContentDir, const FString& Name);

// True when a level change (OpenLevel) to Name can find a level: Name is a level name and
// <ContentDir>/Levels/<Name>.json exists. Otherwise false with what is wrong, to follow the field
// that holds the name: "\"../x\" is not a level name (...)" or "\"Hubb\" has no level file
// (<file> does not exist); " and DescribeMissingLevel's text.
bool CheckLevelToOpen(const FString& ContentDir, const FString& Name, FString& OutProblem);

// True when the level named Name has a file; otherwise false with the bad-input error
// "<level file>: cannot open: No such file or directory; no level is named ..." (see DescribeMissingLevel).
bool CheckNamedLevelExists(const FString& ContentDir, const FString& Name, FHostError& OutError);
