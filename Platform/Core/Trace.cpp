/*
 * Turns trace records into single text lines and hands them to the log's raw output. Each Write
 * overload tests the process-wide flag first, then passes its record to the matching Format, which
 * builds the line with FormatFloat and FormatVector where it holds numbers. Format itself ignores
 * the flag, so it also works while the trace is off.
 */
#include "Platform/Core/Trace.h"

#include "Platform/Core/Log.h"

#include <charconv>

FString FTrace::FormatFloat(float Value)
{
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    // to_chars writes no terminating zero, so the text is bounded by Result.ptr.
    std::string Text(Buffer, Result.ptr);
    // A whole number such as 3 comes out as "3" and becomes "3.0". Text with a point or an
    // exponent stays as it is, and the "n" keeps "inf" and "nan" from gaining a suffix.
    if (Text.find_first_of(".eEn") == std::string::npos) Text += ".0";
    return FString(Text);
}

FString FTrace::FormatVector(const FVector& V) { return "(" + FormatFloat(V.X) + ", " + FormatFloat(V.Y) + ", " + FormatFloat(V.Z) + ")"; }

FString FTrace::Format(const FTraceEvent& Record)
{
    std::string Line = "Event: ";
    Line += Record.ObjectName.ToStdString();
    Line += '.';
    Line += Record.EventName.ToStdString();
    Line += '(';
    for (int32 i = 0; i < Record.Arguments.Num(); ++i)
    {
        if (i > 0) Line += ", ";
        Line += Record.Arguments[i].ToStdString();
    }
    Line += ')';
    return FString(std::move(Line));
}

FString FTrace::Format(const FTraceSound& Record)
{
    return "Sound: " + Record.SoundName + " at " + FormatVector(Record.Location) + " volume " + FormatFloat(Record.Volume) + " pitch " +
           FormatFloat(Record.Pitch);
}

FString FTrace::Format(const FTraceEffect& Record) { return "Effect: " + Record.TemplateName + " on " + Record.ObjectName; }

void FTrace::Write(const FTraceEvent& Record)
{
    if (IsEnabled()) FLog::EmitRaw(Format(Record));
}

void FTrace::Write(const FTraceSound& Record)
{
    if (IsEnabled()) FLog::EmitRaw(Format(Record));
}

void FTrace::Write(const FTraceEffect& Record)
{
    if (IsEnabled()) FLog::EmitRaw(Format(Record));
}
