/*
 * Checks which messages a log category lets through and where the printed lines go. Two categories
 * with different compile-time limits are written to with UE_LOG, and the result is read back
 * through FLogCapture or, for quiet mode, through gtest's capture of stdout and stderr. Verbosity
 * and the quiet flag outlive a single test, so the tests that change LogTestCategory or FLog put
 * them back before they end.
 */
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

// The second argument is the verbosity a category starts with, the third the most detailed level
// it can be raised to. All leaves LogTestCategory free to go up to Verbose, while Warning caps
// LogCompiledOut below its own default.
DECLARE_LOG_CATEGORY_STATIC(LogTestCategory, Log, All)
DECLARE_LOG_CATEGORY_STATIC(LogCompiledOut, Log, Warning)

TEST(Log, DefaultVerbosityPrintsLogAndAboveButNotVerbose)
{
    FLogCapture Capture;
    UE_LOG(LogTestCategory, Error, "e");
    UE_LOG(LogTestCategory, Warning, "w");
    UE_LOG(LogTestCategory, Display, "d");
    UE_LOG(LogTestCategory, Log, "l");
    UE_LOG(LogTestCategory, Verbose, "v");
    UE_LOG(LogTestCategory, VeryVerbose, "vv");
    // Verbose and VeryVerbose are more detailed than the default of Log, so four of the six calls
    // leave a line.
    ASSERT_EQ(Capture.GetLines().Num(), 4);
    EXPECT_EQ(Capture.GetLines()[0], FString("LogTestCategory: Error: e"));
    EXPECT_EQ(Capture.GetLines()[1], FString("LogTestCategory: Warning: w"));
    EXPECT_EQ(Capture.GetLines()[2], FString("LogTestCategory: Display: d"));
    EXPECT_EQ(Capture.GetLines()[3], FString("LogTestCategory: Log: l"));
}

TEST(Log, RunTimeVerbosityCanBeRaisedAndLowered)
{
    FLogCapture Capture;
    LogTestCategory.SetVerbosity(ELogVerbosity::Verbose);
    UE_LOG(LogTestCategory, Verbose, "now printed");
    LogTestCategory.SetVerbosity(ELogVerbosity::Fatal);
    UE_LOG(LogTestCategory, Error, "silenced");
    // Without this reset the category would stay at Fatal and swallow the errors that later tests
    // expect.
    LogTestCategory.ResetVerbosity();
    ASSERT_EQ(Capture.GetLines().Num(), 1);
    EXPECT_EQ(Capture.GetLines()[0], FString("LogTestCategory: Verbose: now printed"));
}

TEST(Log, CompileTimeVerbosityCapsTheRunTimeOne)
{
    FLogCapture Capture;
    LogCompiledOut.SetVerbosity(ELogVerbosity::VeryVerbose);
    // The request for VeryVerbose is clamped when it is set, so the getter already shows the
    // limit.
    EXPECT_EQ(LogCompiledOut.GetVerbosity(), ELogVerbosity::Warning);
    UE_LOG(LogCompiledOut, Log, "compiled out");
    UE_LOG(LogCompiledOut, Warning, "kept");
    ASSERT_EQ(Capture.GetLines().Num(), 1);
}

TEST(Log, PercentInAnArgumentIsPrintedLiterally)
{
    FLogCapture Capture;
    // The percent signs come in as an argument. Formatting the finished line a second time would
    // read them as new placeholders.
    UE_LOG(LogTestCategory, Error, "%s", "100%s %d done");
    ASSERT_EQ(Capture.GetLines().Num(), 1);
    EXPECT_EQ(Capture.GetLines()[0], FString("LogTestCategory: Error: 100%s %d done"));
}

TEST(Log, CategoriesAreFoundByName)
{
    EXPECT_EQ(FLog::FindCategory("logtestcategory"), &LogTestCategory);
    EXPECT_EQ(FLog::FindCategory("NoSuchCategory"), nullptr);
}

TEST(Log, QuietHidesProgressButSendsWarningsAndErrorsOfEveryCategoryToStderr)
{
    FLog::SetQuiet(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    UE_LOG(LogTestCategory, Log, "progress");
    UE_LOG(LogTestCategory, Display, "shown progress");
    FLog::EmitRaw("Event: Someone.Tick(0.1)");
    UE_LOG(LogTestCategory, Warning, "a warning");
    UE_LOG(LogCore, Error, "an error");
    // Both captures end and quiet mode is switched off before the expectations run, so a failure
    // message can still reach the console.
    const std::string Err = testing::internal::GetCapturedStderr();
    const std::string Out = testing::internal::GetCapturedStdout();
    FLog::SetQuiet(false);
    EXPECT_EQ(Out, "");
    EXPECT_EQ(Err, "LogTestCategory: Warning: a warning\nLogCore: Error: an error\n");

    // A capture that silences stdout does not silence errors while quiet.
    FLog::SetQuiet(true);
    testing::internal::CaptureStderr();
    {
        FLogCapture Capture;
        UE_LOG(LogTestCategory, Error, "still an error");
        EXPECT_TRUE(Capture.Contains("LogTestCategory: Error: still an error"));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogTestCategory: Error: still an error\n");
    FLog::SetQuiet(false);
}
