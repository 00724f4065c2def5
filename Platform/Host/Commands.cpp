#include "Platform/Host/Commands.h"

#include "Platform/Core/QuotedText.h"

#include "Platform/Host/JsonFile.h"
#include "Platform/Host/ProjectPaths.h"
#include "Platform/Host/ReflectionDump.h"
#include "Platform/Host/StateDump.h"
#include "Platform/Object/ObjectTable.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

// CLI11 has member functions named check; the layer's check() macro would rewrite them. This file
// makes no assertions of its own.
#undef check
#include <CLI/CLI.hpp>

namespace
{
// Game time a run may ask for: a little over 30 years at 1000 fps still fits the frame counter.
constexpr double MaxSeconds = 1.0e9;

// Digits only ("0" to Max); false for a sign, a fraction, other text or a value above Max.
template <typename T>
bool ParseWholeNumber(const std::string& Text, uint64 Max, T& OutValue)
{
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long Value = std::strtoull(Text.c_str(), nullptr, 10);
    if (errno == ERANGE || Value > Max) return false;
    OutValue = static_cast<T>(Value);
    return true;
}

// A finite number of seconds from 0 to MaxSeconds.
bool ParseSeconds(const std::string& Text, double& OutSeconds)
{
    char* End = nullptr;
    const double Value = std::strtod(Text.c_str(), &End);
    if (Text.empty() || *End != '\0' || !std::isfinite(Value) || Value < 0.0 || Value > MaxSeconds) return false;
    OutSeconds = Value;
    return true;
}

int32 Report(const FHostError& Error)
{
    std::fflush(stdout);
    // The last guard: whatever a message quotes, the line holds no raw control bytes or invalid
    // UTF-8 and has a bounded length.
    std::fprintf(stderr, "%s\n", *MakeSafeLine(Error.Message.ToStdString()));
    std::fflush(stderr);
    return Error.GetExitCode();
}

// Keeps the log quiet (--quiet: no progress lines, warnings and errors on stderr) for the life of
// a command.
class FScopedQuiet
{
public:
    explicit FScopedQuiet(bool bQuiet) : bWasQuiet(FLog::IsQuiet())
    {
        if (bQuiet) FLog::SetQuiet(true);
    }
    ~FScopedQuiet() { FLog::SetQuiet(bWasQuiet); }

private:
    bool bWasQuiet;
};

// Finds the level file a run plays. A level named (not given as a path) must have a file; when
// it has none the error lists the levels there are, and names the config's startMap when the name
// came from there.
bool ResolveLevelPath(const FPlayOptions& Options, const FGameConfig& Config, const FString& ContentDir, FString& OutPath, FHostError& OutError)
{
    if (!Options.Level.IsEmpty())
    {
        if (IsLevelPath(Options.Level))
        {
            OutPath = Options.Level;
            return true;
        }
        if (!IsSafeLevelName(Options.Level))
        {
            return FailInput(OutError, "LEVEL",
                             FString::Printf("%s is neither a level name (letters, digits, '_', '-', '.') nor a path to a level file",
                                             *QuoteText(Options.Level.ToStdString())));
        }
        OutPath = GetLevelPathForName(ContentDir, Options.Level);
        return CheckNamedLevelExists(ContentDir, Options.Level, OutError);
    }
    if (Config.StartMap.IsEmpty()) return FailInput(OutError, Config.FilePath + ": startMap", "no level was given and the config names no start map");
    OutPath = GetLevelPathForName(ContentDir, Config.StartMap);
    std::error_code Ignored;
    if (!std::filesystem::exists(OutPath.ToStdString(), Ignored))
    {
        return FailInput(OutError, Config.FilePath + ": startMap",
                         FString::Printf("%s has no level file (%s does not exist); %s", *QuoteText(Config.StartMap.ToStdString()), *OutPath,
                                         *DescribeMissingLevel(ContentDir, Config.StartMap)));
    }
    return true;
}

// What a command line that names no known command is told.
constexpr const char* CommandList = "the commands are play (play a level headless) and reflect (print the reflection data as JSON)";
} // namespace

int64 FPlayOptions::GetFrameCount() const
{
    if (Frames >= 0) return Frames;
    return static_cast<int64>(std::llround(Seconds * static_cast<double>(Fps)));
}

bool ParseCommandLine(int32 Argc, const char* const* Argv, FCommandLine& OutCommandLine, FHostError& OutError)
{
    FCommandLine Parsed;
    std::string Level, ConfigPath, InputPath, SaveDir, DumpPath, Package;

    CLI::App App{"Plays Ostravine levels headless and prints the reflection data.", "ostravine"};
    App.require_subcommand(1, 1);

    CLI::App* Play = App.add_subcommand("play", "Play a level headless at a fixed step.");
    Play->add_option("LEVEL", Level, "A level name under Content/Levels or a path to a level file (default: the config's start map)")->type_name("");
    Play->add_option("--config", ConfigPath, "The project config file (default: Content/Config/Game.json)")->type_name("FILE");
    Play->add_option("--input", InputPath, "An input script file to play")->type_name("FILE");
    // Numbers are read as text and checked below, for clearer messages than the parser's own.
    std::string SecondsText, FramesText, FpsText;
    CLI::Option* Seconds = Play->add_option("--seconds", SecondsText, "Game time to play, in seconds (default 60)")->type_name("SECONDS");
    CLI::Option* Frames = Play->add_option("--frames", FramesText, "Frames to play, a whole number (instead of --seconds)")->type_name("FRAMES");
    Seconds->excludes(Frames);
    Play->add_option("--fps", FpsText, "Frames per second of game time, 1 to 1000 (default 60)")->type_name("FPS");
    std::string SeedText;
    Play->add_option("--seed", SeedText, "Seed of the run's random numbers, a whole number (default 0)")->type_name("N");
    Play->add_option("--save-dir", SaveDir, "The folder where save slots are kept (default: the config's saveDir)")->type_name("DIR");
    Play->add_flag("--trace", Parsed.Play.bTrace, "Print every raised event and delegate broadcast");
    Play->add_option("--dump", DumpPath, "Write the state of the world at the end of the run to FILE")->type_name("FILE");
    Play->add_flag("--quiet", Parsed.Play.bQuiet, "Print no progress on stdout (warnings and errors still go to stderr)");

    CLI::App* Reflect = App.add_subcommand("reflect", "Print the reflection data as JSON.");
    Reflect->add_option("--package", Package, "Only this package (\"/Script/Ostravine\")")->type_name("NAME");

    // A first word that is no command and no option: say so, rather than what the parser says.
    if (Argc >= 2 && Argv[1] && Argv[1][0] != '-' && std::string(Argv[1]) != "play" && std::string(Argv[1]) != "reflect")
    {
        return FailInput(OutError, "ostravine", FString::Printf("%s is not a command; %s (see --help)", *QuoteText(Argv[1]), CommandList));
    }

    try
    {
        App.parse(Argc, Argv);
    }
    catch (const CLI::CallForHelp&)
    {
        std::fputs(App.help().c_str(), stdout);
        OutCommandLine = FCommandLine();
        return true;
    }
    catch (const CLI::CallForAllHelp&)
    {
        std::fputs(App.help("", CLI::AppFormatMode::All).c_str(), stdout);
        OutCommandLine = FCommandLine();
        return true;
    }
    catch (const CLI::ParseError& Error)
    {
        const char* Where = Play->parsed() ? "ostravine play" : Reflect->parsed() ? "ostravine reflect" : "ostravine";
        if (!Play->parsed() && !Reflect->parsed())
            return FailInput(OutError, Where, FString::Printf("no command given; %s (see --help)", CommandList));
        return FailInput(OutError, Where, FString::Printf("%s (see --help)", *MakeSafeLine(Error.what())));
    }

    // Numbers are read here rather than by the parser, for messages that say what is expected.
    auto Refuse = [&OutError](const char* Option, const char* Expected, const std::string& Got) {
        return FailInput(OutError, FString("ostravine play: ") + Option, FString::Printf("expects %s, got %s", Expected, *QuoteText(Got)));
    };
    if (Play->count("--seconds") && !ParseSeconds(SecondsText, Parsed.Play.Seconds))
    {
        return Refuse("--seconds", "a number of seconds from 0 to 1000000000", SecondsText);
    }
    if (Play->count("--frames") && !ParseWholeNumber(FramesText, INT64_MAX, Parsed.Play.Frames))
    {
        return Refuse("--frames", "a whole number of frames, 0 or more", FramesText);
    }
    if (Play->count("--fps") && (!ParseWholeNumber(FpsText, 1000, Parsed.Play.Fps) || Parsed.Play.Fps < 1))
    {
        return Refuse("--fps", "a whole number of frames per second from 1 to 1000", FpsText);
    }
    uint64 Seed = 0;
    if (Play->count("--seed") && !ParseWholeNumber(SeedText, UINT64_MAX, Seed)) return Refuse("--seed", "a whole number, 0 or more", SeedText);
    Parsed.Play.Seed = Seed;
    Parsed.Command = Play->parsed() ? EHostCommand::Play : EHostCommand::Reflect;
    Parsed.Play.Level = FString(Level);
    Parsed.Play.ConfigPath = FString(ConfigPath);
    Parsed.Play.InputPath = FString(InputPath);
    Parsed.Play.SaveDir = FString(SaveDir);
    Parsed.Play.DumpPath = FString(DumpPath);
    Parsed.Reflect.Package = FString(Package);
    if (Play->count("--save-dir") && SaveDir.empty())
    {
        return FailInput(OutError, "ostravine play: --save-dir", "expects a folder, got an empty path");
    }
    if (Play->count("--dump") && DumpPath.empty())
    {
        return FailInput(OutError, "ostravine play: --dump", "expects a file, got an empty path");
    }
    OutCommandLine = std::move(Parsed);
    return true;
}

bool PreparePlaySetup(const FPlayOptions& Options, FPlaySetup& OutSetup, FHostError& OutError)
{
    FPlaySetup Setup;
    Setup.ContentDir = Options.ContentDir.IsEmpty() ? FindContentDir() : Options.ContentDir;
    Setup.Fps = Options.Fps;
    Setup.Seed = Options.Seed;
    Setup.SaveDirOverride = Options.SaveDir;
    Setup.bTrace = Options.bTrace;

    const FString ConfigPath = Options.ConfigPath.IsEmpty() ? GetDefaultConfigPath(Setup.ContentDir) : Options.ConfigPath;
    if (!LoadGameConfig(ConfigPath, Setup.Config, OutError)) return false;

    FString LevelPath;
    if (!ResolveLevelPath(Options, Setup.Config, Setup.ContentDir, LevelPath, OutError)) return false;
    if (!ReadLevelFile(LevelPath, Setup.ContentDir, Setup.FirstLevel, OutError)) return false;

    if (!Options.InputPath.IsEmpty() && !ReadInputScript(Options.InputPath, Options.Fps, Setup.Input, OutError)) return false;

    // Checked now, so a run that could not write its dump is refused before it plays.
    FString Reason;
    if (!Options.DumpPath.IsEmpty() && !CanWriteFileAt(Options.DumpPath, Reason))
    {
        return FailInput(OutError, Options.DumpPath + ": --dump", "cannot write: " + Reason);
    }
    OutSetup = std::move(Setup);
    return true;
}

int32 RunPlayCommand(const FPlayOptions& Options)
{
    FScopedQuiet Quiet(Options.bQuiet);
    FHostError Error;
    FHeadlessEngine Engine;
    if (!Engine.Initialize(Error)) return Report(Error);
    FPlaySetup Setup;
    if (!PreparePlaySetup(Options, Setup, Error)) return Report(Error);
    if (!Engine.StartPlay(Setup, Error)) return Report(Error);

    // Play, watching the number of live objects: after the first frame it should stay level.
    const int64 FrameCount = Options.GetFrameCount();
    if (FrameCount == 0)
    {
        const FString Asked = Options.Frames == 0 ? FString("--frames 0 asks for no frames")
                                                  : FString::Printf("--seconds %g at %d fps is less than half a frame", Options.Seconds, Options.Fps);
        UE_LOG(LogHost, Warning, "Nothing was played: %s; the level was loaded and no frame ran", *Asked);
    }
    const auto WallStart = std::chrono::steady_clock::now();
    int32 ObjectsAfterFirstFrame = 0;
    if (FrameCount > 0)
    {
        if (!Engine.RunFrame(Error)) return Report(Error);
        ObjectsAfterFirstFrame = FObjectTable::Get().GetObjectCount();
        if (!Engine.RunFrames(FrameCount - 1, Error)) return Report(Error);
    }
    const double WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - WallStart).count();
    const double GameSeconds = static_cast<double>(Engine.GetFramesPlayed()) * Engine.GetFixedDeltaSeconds();
    UE_LOG(LogHost, Log,
           "Played %lld frames (%.3f s of game time) in %.3f s of wall time (%.0fx real time); live objects: %d after the first frame, %d at the end",
           static_cast<long long>(Engine.GetFramesPlayed()), GameSeconds, WallSeconds, WallSeconds > 0.0 ? GameSeconds / WallSeconds : 0.0,
           ObjectsAfterFirstFrame, FObjectTable::Get().GetObjectCount());

    FJson Dump;
    if (!Options.DumpPath.IsEmpty()) Dump = Engine.BuildStateDump();
    Engine.Shutdown();
    if (!Options.DumpPath.IsEmpty() && !WriteStateDump(Options.DumpPath, Dump, Error)) return Report(Error);
    return 0;
}

int32 RunReflectCommand(const FReflectOptions& Options)
{
    FHostError Error;
    FHeadlessEngine Engine;
    if (!Engine.Initialize(Error)) return Report(Error);
    const FJson Dump = Options.Package.IsEmpty() ? DumpAllReflection() : DumpReflection(Options.Package);
    if (Dump.is_null())
        return Report(
            FHostError::BadInput(FString::Printf("ostravine reflect: --package: no package is named %s", *QuoteText(Options.Package.ToStdString()))));
    const std::string Text = Dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int32 RunCommandLine(int32 Argc, const char* const* Argv)
{
    // The layer reports bad input through FHostError; anything thrown past it (a library fault,
    // memory exhausted) is an internal failure, still reported as one line.
    try
    {
        FCommandLine CommandLine;
        FHostError Error;
        if (!ParseCommandLine(Argc, Argv, CommandLine, Error)) return Report(Error);
        switch (CommandLine.Command)
        {
        case EHostCommand::Play: return RunPlayCommand(CommandLine.Play);
        case EHostCommand::Reflect: return RunReflectCommand(CommandLine.Reflect);
        case EHostCommand::None: break;
        }
        return 0;
    }
    catch (const std::exception& Exception)
    {
        return Report(FHostError::Internal(FString::Printf("ostravine: internal failure: %s", Exception.what())));
    }
}
