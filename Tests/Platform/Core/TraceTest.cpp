// The trace sink: each kind of record becomes its line, and nothing is written while it is off.

#include "Platform/Core/Trace.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

// Format builds the line without writing it, so this test needs neither a capture nor the trace
// switched on.
TEST(Trace, EachRecordIsFormattedAsItsLine)
{
    struct FCase
    {
        FString Line;
        FString Expected;
    };
    // Event arguments arrive as finished text, quotes included, and are joined with a comma and a
    // space; an empty list still leaves its parentheses. Whole numbers gain ".0", while 1e20 stays
    // in exponent form.
    const FCase Cases[] = {
        {FTrace::Format(FTraceEvent{"Door", "Open", {}}), "Event: Door.Open()"},
        {FTrace::Format(FTraceEvent{"Pawn_2.Anim_0", "BlueprintUpdateAnimation", {"0.016666668"}}),
         "Event: Pawn_2.Anim_0.BlueprintUpdateAnimation(0.016666668)"},
        {FTrace::Format(FTraceEvent{"Victim", "OnTakeAnyDamage", {"\"Victim\"", "12.5", "null"}}),
         "Event: Victim.OnTakeAnyDamage(\"Victim\", 12.5, null)"},
        {FTrace::Format(FTraceSound{"S_Hit", FVector(100.f, -50.f, 0.f), 0.9f, 1.f}), "Sound: S_Hit at (100.0, -50.0, 0.0) volume 0.9 pitch 1.0"},
        {FTrace::Format(FTraceSound{"S_Far", FVector(1e20f, 0.1f, -2.f), 0.36f, 2.f}), "Sound: S_Far at (1e+20, 0.1, -2.0) volume 0.36 pitch 2.0"},
        {FTrace::Format(FTraceEffect{"P_Fire", "Turret"}), "Effect: P_Fire on Turret"},
    };
    for (const FCase& Case : Cases) EXPECT_EQ(Case.Line, Case.Expected);
}

TEST(Trace, RecordsReachTheLogOnlyWhileTheTraceIsOn)
{
    FLogCapture Capture;
    // This write counts on the trace being off when the test starts.
    FTrace::Write(FTraceEffect{"P_Early", "Turret"});
    FTrace::SetEnabled(true);
    FTrace::Write(FTraceEffect{"P_Fire", "Turret"});
    FTrace::Write(FTraceSound{"S_Hit", FVector(1.f, 2.f, 3.f), 1.f, 1.f});
    FTrace::Write(FTraceEvent{"Door", "Open", {}});
    // Switching off again proves that P_Late is dropped and keeps trace lines out of the tests
    // that follow.
    FTrace::SetEnabled(false);
    FTrace::Write(FTraceEffect{"P_Late", "Turret"});
    // Comparing the whole array checks the number and order of the lines as well as their text.
    EXPECT_EQ(Capture.Lines,
              TArray<FString>({"Effect: P_Fire on Turret", "Sound: S_Hit at (1.0, 2.0, 3.0) volume 1.0 pitch 1.0", "Event: Door.Open()"}));
}
