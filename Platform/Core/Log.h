#pragma once
// Log categories and UE_LOG. A line is "<Category>: <Verbosity>: <message>". A category prints a
// line when the line's verbosity is at or above the category's run-time verbosity (Error is more
// severe than Log) and was not compiled out by the category's compile-time verbosity.
// Lines go to every registered output; the default output writes them to stdout.

#include "Platform/Core/Array.h"
#include "Platform/Core/CoreTypes.h"
#include "Platform/Core/String.h"

#include <functional>

enum class ELogVerbosity : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
};

const TCHAR* ToString(ELogVerbosity Verbosity);

class FLogCategoryBase
{
public:
    FLogCategoryBase(const TCHAR* InName, ELogVerbosity InDefaultVerbosity, ELogVerbosity InCompileTimeVerbosity);
    ~FLogCategoryBase();
    FLogCategoryBase(const FLogCategoryBase&) = delete;
    FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

    const TCHAR* GetCategoryName() const { return Name; }
    ELogVerbosity GetVerbosity() const { return Verbosity; }
    ELogVerbosity GetDefaultVerbosity() const { return DefaultVerbosity; }
    ELogVerbosity GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }
    // Sets the run-time verbosity; it cannot rise above the compile-time verbosity.
    void SetVerbosity(ELogVerbosity NewVerbosity);
    void ResetVerbosity() { SetVerbosity(DefaultVerbosity); }
    // True when a line of this verbosity would not be printed.
    bool IsSuppressed(ELogVerbosity LineVerbosity) const
    {
        return LineVerbosity == ELogVerbosity::NoLogging || static_cast<uint8>(LineVerbosity) > static_cast<uint8>(Verbosity);
    }

private:
    const TCHAR* Name;
    ELogVerbosity Verbosity;
    ELogVerbosity DefaultVerbosity;
    ELogVerbosity CompileTimeVerbosity;
};

template <ELogVerbosity InDefaultVerbosity, ELogVerbosity InCompileTimeVerbosity>
class FLogCategory : public FLogCategoryBase
{
public:
    static constexpr ELogVerbosity CompileTimeVerbosity = InCompileTimeVerbosity;
    explicit FLogCategory(const TCHAR* InName) : FLogCategoryBase(InName, InDefaultVerbosity, InCompileTimeVerbosity) {}
};

// A receiver of log lines.
class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    // Category is the category's name; Message is the formatted text without the prefix.
    virtual void Serialize(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Message) = 0;
};

class FLog
{
public:
    // Formats and delivers one line. Fatal lines stop the program after delivery.
    static void Logf(const FLogCategoryBase& Category, ELogVerbosity Verbosity, const TCHAR* Format, ...) __attribute__((format(printf, 3, 4)));
    static void Emit(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Message);

    // Outputs are held by pointer; remove one before it is destroyed.
    static void AddOutputDevice(FOutputDevice* Device);
    static void RemoveOutputDevice(FOutputDevice* Device);

    // Whether the standard output device prints (the host's --quiet turns it off).
    static void SetStdoutEnabled(bool bEnabled);
    static bool IsStdoutEnabled();
    // Quiet (the host's --quiet): progress lines (Display, Log, Verbose and raw lines such as the
    // trace) are not printed at all, and warnings, errors and fatal lines of every category go to
    // stderr instead of stdout, whether stdout is enabled or not. Outputs still get every line.
    static void SetQuiet(bool bQuiet);
    static bool IsQuiet();
    // A prefix written before every stdout line ("[<frame>] "); empty for none.
    static void SetLinePrefixProvider(std::function<FString()> Provider);

    // Finds a registered category by name (case-insensitive), or null.
    static FLogCategoryBase* FindCategory(const FString& Name);

    // Writes a raw line (no category) to stdout and the outputs, e.g. "Screen: ..." or "Event: ...".
    static void EmitRaw(const FString& Line);
};

// Collects every line (formatted "<Category>: <Verbosity>: <message>") while it lives. Lines still
// reach stdout unless bSilenceStdout is set.
class FLogCapture : public FOutputDevice
{
public:
    explicit FLogCapture(bool bSilenceStdout = true);
    ~FLogCapture() override;
    void Serialize(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Message) override;

    const TArray<FString>& GetLines() const { return Lines; }
    // Lines that contain Text.
    int32 CountContaining(const FString& Text) const;
    bool Contains(const FString& Text) const { return CountContaining(Text) > 0; }
    void Clear() { Lines.Empty(); }

    TArray<FString> Lines;

private:
    bool bWasStdoutEnabled;
    bool bSilenced;
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                \
    extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
    {                                                                                                                                    \
        FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                              \
    } CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define DECLARE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                \
    static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
    {                                                                                                                                    \
        FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                                              \
    } CategoryName;

// UE_LOG(Category, Verbosity, Format, ...): printf-style. Lines above the category's compile-time
// verbosity are removed at compile time; the rest are tested against the run-time verbosity.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                                    \
    do {                                                                                                                                \
        if constexpr (static_cast<uint8>(ELogVerbosity::Verbosity) <= static_cast<uint8>(decltype(CategoryName)::CompileTimeVerbosity)) \
        {                                                                                                                               \
            if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                                   \
            {                                                                                                                           \
                FLog::Logf(CategoryName, ELogVerbosity::Verbosity, Format, ##__VA_ARGS__);                                              \
            }                                                                                                                           \
        }                                                                                                                               \
    } while (false)

#define UE_LOG_ACTIVE(CategoryName, Verbosity) (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))

// The layer's own categories.
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogOutputDevice, Log, All)
