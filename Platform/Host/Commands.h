#pragma once
// The `ostravine` command:
//
//   ostravine play [LEVEL] [--config FILE] [--input FILE] [--seconds S | --frames N] [--fps N]
//                  [--seed N] [--save-dir DIR] [--trace] [--dump FILE] [--quiet]
//   ostravine reflect [--package NAME]
//
// play plays a level headless at a fixed step (60 fps and 60 s of game time unless told) and
// exits 0. LEVEL is a level name under Content/Levels or a path to a level file; without it the
// config's start map plays. --quiet silences the progress log and the trace on stdout; warnings
// and errors of every log category then go to stderr. --frames 0 (or too few seconds for one
// frame) loads the level, plays nothing and says so in a warning. reflect prints the
// reflection data as JSON (every package without --package). Bad arguments or files: one line on
// stderr naming the file and the field, exit code 2 (outside text in it quoted and escaped, the
// line bounded); a level name with no file lists the levels and the nearest name; an internal
// failure exits 1.

#include "Platform/Host/HeadlessEngine.h"

struct FPlayOptions
{
    // A level name or a path; empty for the config's start map.
    FString Level;
    // Empty for <content>/Config/Game.json.
    FString ConfigPath;
    // Empty for no input script.
    FString InputPath;
    // Game time to play, in seconds; ignored when Frames is 0 or more.
    double Seconds = 60.0;
    // Frames to play; -1 to play Seconds.
    int64 Frames = -1;
    int32 Fps = 60;
    uint64 Seed = 0;
    FString SaveDir;
    bool bTrace = false;
    FString DumpPath;
    bool bQuiet = false;
    // Where Content/ is; empty to look for it (see ProjectPaths.h). Not a command-line option.
    FString ContentDir;

    // The number of frames the run plays: Frames, or Seconds * Fps rounded to the nearest frame.
    int64 GetFrameCount() const;
};

struct FReflectOptions
{
    // Empty for every package.
    FString Package;
};

enum class EHostCommand : uint8
{
    // Nothing to run: help was printed.
    None,
    Play,
    Reflect,
};

struct FCommandLine
{
    EHostCommand Command = EHostCommand::None;
    FPlayOptions Play;
    FReflectOptions Reflect;
};

// Parses the arguments (argv[0] is the program). False with a bad-input error naming the
// argument. Help (--help) is printed to stdout and leaves Command at None.
bool ParseCommandLine(int32 Argc, const char* const* Argv, FCommandLine& OutCommandLine, FHostError& OutError);

// Reads and checks every file a run needs (config, level, input script) and the dump target, and
// gathers them into a setup. Needs the registered types built (FHeadlessEngine::Initialize).
bool PreparePlaySetup(const FPlayOptions& Options, FPlaySetup& OutSetup, FHostError& OutError);

// Runs `ostravine play`; returns the exit code. Errors are printed as one line on stderr.
int32 RunPlayCommand(const FPlayOptions& Options);
// Runs `ostravine reflect`; returns the exit code.
int32 RunReflectCommand(const FReflectOptions& Options);
// The whole command: parses the arguments and runs the command they ask for.
int32 RunCommandLine(int32 Argc, const char* const* Argv);
