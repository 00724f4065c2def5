/*
 * Reads timed key and axis events from JSON, turns their times into frame indexes and feeds them
 * to a player controller frame by frame. ReadInputScript sorts the events by frame, and
 * DeliverFrame relies on that order, since it walks the list with a single cursor. Times are
 * converted with the Fps given at reading, so the run has to play at the same rate.
 */
#include "Platform/Host/InputScript.h"

#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Host/JsonFile.h"
#include "Platform/Object/Property.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

// Picks the first frame starting at or after the time: at 60 frames per second, 0.5 s gives 30 and
// 0.51 s (30.6) gives 31. Taking off 1e-6 keeps a rounding error such as 30.0000000001 from
// becoming 31.
int64 GetInputEventFrame(double AtSeconds, int32 Fps)
{
    const double Frame = std::ceil(AtSeconds * static_cast<double>(Fps) - 1e-6);
    if (Frame <= 0.0) return 0;
    // Beyond any run: such an event is never delivered.
    if (Frame >= 9.0e18) return INT64_MAX;
    // Below 9.0e18 the value fits an int64, whose limit is about 9.22e18; casting a larger double
    // would be undefined.
    return static_cast<int64>(Frame);
}

bool ReadInputScript(const FString& Path, int32 Fps, FInputScript& OutScript, FHostError& OutError)
{
    FJson Root;
    if (!ReadJsonFile(Path, Root, OutError)) return false;
    auto Fail = [&](const FString& Where, const FString& Problem) { return FailInput(OutError, Path + ": " + Where, Problem); };
    if (!Root.is_object()) return Fail("events", FString::Printf("expects an object {\"events\": [...]}, got %s", *DescribeJson(Root)));
    if (!CheckKnownKeys(Root, {"events"}, Path, OutError)) return false;
    if (!Root.contains("events") || !Root["events"].is_array())
    {
        return Fail("events",
                    FString::Printf("expects an array of events, got %s", Root.contains("events") ? *DescribeJson(Root["events"]) : "nothing"));
    }

    FInputScript Script;
    const FJson& Events = Root["events"];
    for (size_t i = 0; i < Events.size(); ++i)
    {
        const FString Where = FString::Printf("event %d", static_cast<int32>(i));
        const FJson& Entry = Events[i];
        if (!Entry.is_object())
            return Fail(Where, FString::Printf("expects an object {\"at\", \"key\", \"down\" or \"value\"}, got %s", *DescribeJson(Entry)));
        if (!CheckKnownKeys(Entry, {"at", "key", "down", "value"}, Path + ": " + Where, OutError)) return false;

        // The tests run left to right, so get<double>() is reached only for a number; it throws on
        // other types.
        if (!Entry.contains("at") || !Entry["at"].is_number() || !std::isfinite(Entry["at"].get<double>()) || Entry["at"].get<double>() < 0.0)
        {
            return Fail(Where + ": at", FString::Printf("expects a time in seconds (a number, 0 or more), got %s",
                                                        Entry.contains("at") ? *DescribeJson(Entry["at"]) : "nothing"));
        }
        if (!Entry.contains("key") || !Entry["key"].is_string())
        {
            return Fail(Where + ": key",
                        FString::Printf("expects a key name, got %s", Entry.contains("key") ? *DescribeJson(Entry["key"]) : "nothing"));
        }
        const FName KeyName(Entry["key"].get<std::string>());
        if (!EKeys::IsKnown(KeyName)) return Fail(Where + ": key", FString::Printf("%s is not a known key", *DescribeJson(Entry["key"])));

        FInputScriptEvent Event;
        Event.Frame = GetInputEventFrame(Entry["at"].get<double>(), Fps);
        Event.Key = FKey(KeyName);
        const bool bHasDown = Entry.contains("down");
        const bool bHasValue = Entry.contains("value");
        // Equal flags mean that both fields are given or neither is.
        if (bHasDown == bHasValue) return Fail(Where, "expects exactly one of \"down\" (a press or release) and \"value\" (an axis value)");
        if (bHasDown)
        {
            if (!Entry["down"].is_boolean()) return Fail(Where + ": down", FString::Printf("expects a bool, got %s", *DescribeJson(Entry["down"])));
            Event.bDown = Entry["down"].get<bool>();
        }
        else
        {
            if (!JsonNumberToFloat(Entry["value"], Event.Value))
            {
                return Fail(Where + ": value", FString::Printf("expects a number that fits a float, got %s", *DescribeJson(Entry["value"])));
            }
            Event.bIsAxis = true;
        }
        Script.Events.Add(Event);
    }
    // By frame; a stable sort keeps the file order within a frame.
    std::stable_sort(Script.Events.begin(), Script.Events.end(),
                     [](const FInputScriptEvent& A, const FInputScriptEvent& B) { return A.Frame < B.Frame; });
    OutScript = std::move(Script);
    return true;
}

// Hands over every event due up to Frame and returns how many were delivered. The cursor never
// moves back, so an event goes out at most once. If frame 5 is asked for right after frame 2, the
// events of 3, 4 and 5 go out together.
int32 FInputScriptPlayer::DeliverFrame(int64 Frame, APlayerController* Controller)
{
    int32 Delivered = 0;
    while (Next < Script.Events.Num() && Script.Events[Next].Frame <= Frame)
    {
        const FInputScriptEvent& Event = Script.Events[Next++];
        // The cursor has already moved on, so an event without a valid controller is dropped
        // uncounted, not kept for later.
        if (!IsValid(Controller)) continue;
        if (Event.bIsAxis) Controller->InputAxisKey(Event.Key, Event.Value);
        else Controller->InputKey(Event.Key, Event.bDown ? IE_Pressed : IE_Released);
        ++Delivered;
    }
    return Delivered;
}
