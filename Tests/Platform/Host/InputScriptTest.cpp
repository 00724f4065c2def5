#include "Platform/Host/InputScript.h"

#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

struct FFrameCase
{
    double At;
    int32 Fps;
    int64 Frame;
};

TEST(InputScript, AnEventFallsInTheFirstFrameThatStartsAtOrAfterItsTime)
{
    const FFrameCase Cases[] = {
        {0.0, 60, 0},
        {1.5, 60, 90},
        {0.01, 60, 1},           // 0.6 of a frame: the next frame start
        {1.0 / 60.0, 60, 1},     // exactly the start of frame 1
        {0.0166666, 60, 1},      // just before frame 1 starts: still frame 1
        {0.01666667, 60, 1},     // a hair after frame 1's start, inside the tolerance
        {2.0000000001, 60, 120}, // rounding noise above a whole frame
        {0.5, 30, 15},
        {0.51, 30, 16},
        {10.0, 1, 10},
        {1e300, 60, INT64_MAX}, // never reached
    };
    for (const FFrameCase& Case : Cases)
    {
        EXPECT_EQ(GetInputEventFrame(Case.At, Case.Fps), Case.Frame) << "at " << Case.At << " s, " << Case.Fps << " fps";
    }
}

TEST(InputScript, EventsArriveAtTheStartOfTheirFrameInFileOrderWithinAFrame)
{
    FHostTestRun Run;
    Run.WriteConfig({{"playerControllerClass", "HostTestPlayerController"}});
    Run.WriteLevel("Main", R"({"name": "Main", "actors": []})");
    FPlayOptions Options;
    // Out of time order in the file; a press and a release in one frame; an axis value.
    Options.InputPath = FString(Run.WriteInput("Keys", R"({"events": [
        {"at": 0.5, "key": "W", "down": true},
        {"at": 0.5, "key": "W", "down": false},
        {"at": 0.02, "key": "Gamepad_LeftX", "value": 0.75},
        {"at": 0.0, "key": "SpaceBar", "down": true},
        {"at": 5.0, "key": "SpaceBar", "down": false}]})"));
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(60));
    // "<frames the world had ticked>:<key>:<event>": frame index n arrives before the world's frame n + 1.
    EXPECT_EQ(AHostTestPlayerController::Received(),
              TArray<FString>({"0:SpaceBar:pressed", "2:Gamepad_LeftX:0.75", "30:W:pressed", "30:W:released"}));
}
