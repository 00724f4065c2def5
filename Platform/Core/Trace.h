#pragma once
// The trace (the host's --trace): what the run did, as lines a reader or an outside test can
// follow:
//
//   Event: <object name>.<event name>(<arguments>)
//   Sound: <asset> at (x, y, z) volume V pitch P
//   Effect: <asset> on <object name>
//
// The layers hand plain records to this sink while it is on; it is the one place that turns them
// into lines. Lines go through the log's raw output, so --quiet silences them on stdout and a log
// capture sees them. Off (the default), nothing is built or formatted: a caller checks IsEnabled,
// one load, before it makes a record.

#include "Platform/Core/Array.h"
#include "Platform/Core/Name.h"
#include "Platform/Core/String.h"
#include "Platform/Core/Vector.h"

// A raised event or a delegate broadcast.
struct FTraceEvent
{
    // The trace name of the object raising or broadcasting ("null" for none).
    FString ObjectName;
    // The event, or the delegate property broadcast.
    FName EventName;
    // Each argument as JSON text, in parameter order (the result is not shown).
    TArray<FString> Arguments;
};

// A sound played.
struct FTraceSound
{
    FString SoundName;
    // Units.
    FVector Location;
    float Volume = 1.f;
    float Pitch = 1.f;
};

// A particle effect activated.
struct FTraceEffect
{
    FString TemplateName;
    // The actor the effect plays on (or the component, for one outside an actor).
    FString ObjectName;
};

class FTrace
{
public:
    // Turns the trace on or off for the whole process.
    static void SetEnabled(bool bEnabled) { bEnabledFlag = bEnabled; }
    static bool IsEnabled() { return bEnabledFlag; }

    // Writes the record's line when the trace is on; nothing otherwise.
    static void Write(const FTraceEvent& Record);
    static void Write(const FTraceSound& Record);
    static void Write(const FTraceEffect& Record);

    // The record's line, without any frame prefix.
    static FString Format(const FTraceEvent& Record);
    static FString Format(const FTraceSound& Record);
    static FString Format(const FTraceEffect& Record);

    // Each number in its shortest form that reads back as the same float ("0.5", "3.0", "1e+20");
    // a vector as "(x, y, z)".
    static FString FormatFloat(float Value);
    static FString FormatVector(const FVector& V);

private:
    static inline bool bEnabledFlag = false;
};
