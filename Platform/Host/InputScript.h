#pragma once
// Input scripts: key events at given game times, played into the player controller.
//
//   {"events": [{"at": 1.5, "key": "W", "down": true}, {"at": 1.5, "key": "Gamepad_LeftX", "value": 0.5}]}
//
// "at" is in seconds from the start of the run; an event is delivered at the start of the first
// frame whose start time is at or after it: frame index ceil(at * fps), within 1e-6 of a whole
// frame counting as that frame. Events of one frame are delivered in file order, so a press and a
// release in one frame both arrive. "down" presses (true) or releases (false) a key; "value" sets
// a key's axis value, which holds until changed. Key names are the engine's; an unknown one is an error.

#include "Platform/Framework/Input/InputCoreTypes.h"
#include "Platform/Host/HostError.h"

class APlayerController;

struct FInputScriptEvent
{
    // The frame, from 0, at whose start the event is delivered.
    int64 Frame = 0;
    FKey Key;
    // A press or release when bIsAxis is false; an axis value otherwise.
    bool bIsAxis = false;
    bool bDown = false;
    float Value = 0.f;
};

struct FInputScript
{
    // Sorted by frame; events of one frame keep their file order.
    TArray<FInputScriptEvent> Events;
};

// Reads and checks an input script for a run at Fps frames per second. False with a bad-input
// error naming the file, the event (index) and the field at the first fault.
bool ReadInputScript(const FString& Path, int32 Fps, FInputScript& OutScript, FHostError& OutError);

// The frame index of an event at AtSeconds: ceil(AtSeconds * Fps) with a tolerance of 1e-6.
int64 GetInputEventFrame(double AtSeconds, int32 Fps);

// Plays a script frame by frame. Frames must be asked for in increasing order.
class FInputScriptPlayer
{
public:
    FInputScriptPlayer() = default;
    explicit FInputScriptPlayer(FInputScript InScript) : Script(std::move(InScript)) {}

    // Delivers the events of Frame (and any earlier ones not yet delivered) to Controller, in
    // order. Without a controller the events are dropped. Returns the number delivered.
    int32 DeliverFrame(int64 Frame, APlayerController* Controller);
    bool IsFinished() const { return Next >= Script.Events.Num(); }

private:
    FInputScript Script;
    int32 Next = 0;
};
