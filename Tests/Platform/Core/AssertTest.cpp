/*
 * Exercises the assertion macros and the on-screen message list, reading their text back through
 * FLogCapture. Ensure reports are counted in one capture that stays alive across the calls. The
 * fatal checks run as death tests, so the process they end is a child and the test run goes on.
 * The screen test works on the list that Get() hands out, so it clears that list before counting
 * lines.
 */
#include "Platform/Core/Assert.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ScreenMessages.h"

#include <gtest/gtest.h>

namespace
{
// Passing and failing calls share this single ensureMsgf, and so one call site; an ensure written
// out at each use would report separately.
bool EnsureAtOneSite(bool bCondition) { return ensureMsgf(bCondition, "value was %d", bCondition ? 1 : 0); }
} // namespace

TEST(Ensure, ReportsOncePerCallSiteAndReturnsTheCondition)
{
    FLogCapture Capture;
    EXPECT_TRUE(EnsureAtOneSite(true));
    EXPECT_FALSE(EnsureAtOneSite(false));
    EXPECT_FALSE(EnsureAtOneSite(false));
    EXPECT_EQ(Capture.CountContaining("Ensure condition failed: bCondition"), 1);
    EXPECT_EQ(Capture.CountContaining("value was 0"), 1);
    // Another call site reports on its own.
    const int* Missing = nullptr;
    EXPECT_FALSE(ensure(Missing));
    EXPECT_EQ(Capture.CountContaining("Ensure condition failed: Missing"), 1);
}

TEST(CheckDeathTest, FailedCheckStopsWithItsMessage)
{
    // The expected text is a regular expression, hence the escaped plus sign.
    EXPECT_EXIT(check(1 + 1 == 3), ::testing::ExitedWithCode(1), "Assertion failed: 1 \\+ 1 == 3");
    EXPECT_EXIT(checkf(false, "expected %d actors, found %d", 2, 3), ::testing::ExitedWithCode(1), "expected 2 actors, found 3");
}

TEST(ScreenMessages, KeyMinusOneStacksNewestOnTopAndOtherKeysReplace)
{
    FLogCapture Capture;
    FOnScreenMessages& Screen = FOnScreenMessages::Get();
    Screen.Clear();
    Screen.AddOnScreenDebugMessage(-1, 4.f, FColor::Red, "first");
    Screen.AddOnScreenDebugMessage(-1, 4.f, FColor::Red, "second", true, FVector2D(1.f, 1.f));
    Screen.AddOnScreenDebugMessage(7, 1.f, FColor::Green, "keyed");
    Screen.AddOnScreenDebugMessage(7, 1.f, FColor::Green, "keyed again");
    // Four adds leave three lines: the second add under key 7 replaced the first.
    ASSERT_EQ(Screen.GetMessages().Num(), 3);
    EXPECT_EQ(Screen.GetMessages()[0].Text, FString("keyed again"));
    EXPECT_EQ(Screen.GetMessages()[1].Text, FString("second"));
    EXPECT_EQ(Screen.GetMessages()[2].Text, FString("first"));
    EXPECT_EQ(Screen.GetMessages()[2].Color, FColor(255, 0, 0, 255));
    EXPECT_TRUE(Capture.Contains("Screen: first"));
    // Display time runs out: the keyed line (1 s) goes first, the others after 4 s.
    Screen.Tick(1.5f);
    EXPECT_EQ(Screen.GetMessages().Num(), 2);
    // The two 4 s lines have 2.5 s left here, so 3 s more ends both.
    Screen.Tick(3.f);
    EXPECT_EQ(Screen.GetMessages().Num(), 0);
}
