/*
 * Routes each log line to the console and then to the registered outputs. Categories, outputs and
 * console switches live in one shared state object. Logf formats a message and passes it to Emit,
 * while EmitRaw sends a line without a category; both write the console first. Verbosity filtering
 * happens before Logf, in the logging macro, so a direct call is always delivered.
 */
#include "Platform/Core/Log.h"

#include "Platform/Core/Assert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

DEFINE_LOG_CATEGORY(LogCore)
DEFINE_LOG_CATEGORY(LogOutputDevice)

namespace
{
struct FLogState
{
    std::vector<FLogCategoryBase*> Categories;
    std::vector<FOutputDevice*> Outputs;
    bool bStdoutEnabled = true;
    bool bQuiet = false;
    std::function<FString()> LinePrefix;

    // Built on first use, because categories register from their constructors during static
    // initialisation, in an order that is not fixed across source files. It is complete before the
    // first category's constructor ends, so it also outlives the static categories, whose
    // destructors use it.
    static FLogState& Get()
    {
        static FLogState State;
        return State;
    }
};

// Writes a line to stdout, or, while quiet, a warning or worse to stderr and nothing else.
void WriteConsole(const FString& Line, bool bWarningOrWorse)
{
    FLogState& State = FLogState::Get();
    // Quiet takes precedence over the stdout switch: a warning goes to stderr even with stdout
    // disabled, and a Display line goes nowhere. Without quiet, every level shares stdout.
    FILE* Stream = State.bQuiet ? (bWarningOrWorse ? stderr : nullptr) : (State.bStdoutEnabled ? stdout : nullptr);
    if (!Stream) return;
    const FString Prefix = State.LinePrefix ? State.LinePrefix() : FString();
    // Pushes out pending stdout text first, so the two streams appear in order when they share a
    // terminal.
    if (Stream == stderr) std::fflush(stdout);
    std::fprintf(Stream, "%s%s\n", *Prefix, *Line);
    std::fflush(Stream);
}
} // namespace

const TCHAR* ToString(ELogVerbosity Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::NoLogging: return "NoLogging";
    case ELogVerbosity::Fatal: return "Fatal";
    case ELogVerbosity::Error: return "Error";
    case ELogVerbosity::Warning: return "Warning";
    case ELogVerbosity::Display: return "Display";
    case ELogVerbosity::Log: return "Log";
    case ELogVerbosity::Verbose: return "Verbose";
    case ELogVerbosity::VeryVerbose: return "VeryVerbose";
    }
    // Reached only by a value cast from outside the enum; All equals VeryVerbose and is printed as
    // that.
    return "Unknown";
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InName, ELogVerbosity InDefaultVerbosity, ELogVerbosity InCompileTimeVerbosity)
    : Name(InName), Verbosity(InDefaultVerbosity), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity)
{
    // Applies the compile-time limit to the default as well, since the initialiser stores it
    // unchecked.
    SetVerbosity(InDefaultVerbosity);
    FLogState::Get().Categories.push_back(this);
}

FLogCategoryBase::~FLogCategoryBase()
{
    auto& Categories = FLogState::Get().Categories;
    Categories.erase(std::remove(Categories.begin(), Categories.end(), this), Categories.end());
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity NewVerbosity)
{
    // Larger numbers mean more detail. With a limit of Warning (3), asking for Log (5) gives
    // Warning, and asking for Error (2) is kept.
    Verbosity = static_cast<uint8>(NewVerbosity) > static_cast<uint8>(CompileTimeVerbosity) ? CompileTimeVerbosity : NewVerbosity;
}

void FLog::Logf(const FLogCategoryBase& Category, ELogVerbosity Verbosity, const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::PrintfV(Format, Args);
    va_end(Args);
    Emit(Category.GetCategoryName(), Verbosity, Message);
    // Checked after Emit, so the console and every output receive the fatal line before the
    // process exits.
    if (Verbosity == ELogVerbosity::Fatal)
    {
        FDebug::AssertFailed("Fatal log line", __FILE__, __LINE__, "%s: Fatal", Category.GetCategoryName());
    }
}

void FLog::Emit(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Message)
{
    // Lower values are more severe, so Fatal (1) to Warning (3) qualify. NoLogging is 0 and would
    // pass the comparison, hence the separate test.
    const bool bWarningOrWorse = Verbosity != ELogVerbosity::NoLogging && static_cast<uint8>(Verbosity) <= static_cast<uint8>(ELogVerbosity::Warning);
    WriteConsole(FString::Printf("%s: %s: %s", Category, ToString(Verbosity), *Message), bWarningOrWorse);
    // Deliver over a copy: an output may remove itself.
    const std::vector<FOutputDevice*> Outputs = FLogState::Get().Outputs;
    for (FOutputDevice* Output : Outputs) Output->Serialize(Category, Verbosity, Message);
}

void FLog::EmitRaw(const FString& Line)
{
    WriteConsole(Line, false);
    const std::vector<FOutputDevice*> Outputs = FLogState::Get().Outputs;
    // The null category marks a raw line, so an output must test it before use.
    for (FOutputDevice* Output : Outputs) Output->Serialize(nullptr, ELogVerbosity::Log, Line);
}

void FLog::AddOutputDevice(FOutputDevice* Device) { FLogState::Get().Outputs.push_back(Device); }

void FLog::RemoveOutputDevice(FOutputDevice* Device)
{
    auto& Outputs = FLogState::Get().Outputs;
    // Drops every registration of the device; one that was never added is ignored.
    Outputs.erase(std::remove(Outputs.begin(), Outputs.end(), Device), Outputs.end());
}

void FLog::SetStdoutEnabled(bool bEnabled) { FLogState::Get().bStdoutEnabled = bEnabled; }
bool FLog::IsStdoutEnabled() { return FLogState::Get().bStdoutEnabled; }
void FLog::SetQuiet(bool bQuiet) { FLogState::Get().bQuiet = bQuiet; }
bool FLog::IsQuiet() { return FLogState::Get().bQuiet; }
void FLog::SetLinePrefixProvider(std::function<FString()> Provider) { FLogState::Get().LinePrefix = std::move(Provider); }

FLogCategoryBase* FLog::FindCategory(const FString& Name)
{
    for (FLogCategoryBase* Category : FLogState::Get().Categories)
    {
        if (Name == FString(Category->GetCategoryName())) return Category;
    }
    return nullptr;
}

// The previous stdout setting is read before it is changed, so the destructor can put it back.
// Nested silencing captures must therefore end in reverse order.
FLogCapture::FLogCapture(bool bSilenceStdout) : bWasStdoutEnabled(FLog::IsStdoutEnabled()), bSilenced(bSilenceStdout)
{
    if (bSilenced) FLog::SetStdoutEnabled(false);
    FLog::AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
    FLog::RemoveOutputDevice(this);
    if (bSilenced) FLog::SetStdoutEnabled(bWasStdoutEnabled);
}

void FLogCapture::Serialize(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Message)
{
    // Rebuilds the console form of the line, but without the line prefix.
    Lines.Add(Category ? FString::Printf("%s: %s: %s", Category, ToString(Verbosity), *Message) : Message);
}

int32 FLogCapture::CountContaining(const FString& Text) const
{
    int32 Count = 0;
    for (const FString& Line : Lines)
    {
        // Counts lines, not occurrences: a line containing Text twice adds 1.
        if (Line.Find(Text, ESearchCase::CaseSensitive) != INDEX_NONE) ++Count;
    }
    return Count;
}
