/*
 * Checks the game module by loading and unloading it by name through the module manager with the
 * log verbosity compared before and after, and separately checks how MyLog filters and that the
 * debug print flag starts off.
 */
#include "Source/Ostravine/Ostravine.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(OstravineModule, LoadsByNameAsAGameModuleAndStartUpChangesNothing)
{
    FModuleManager& Modules = FModuleManager::Get();
    ASSERT_TRUE(Modules.IsModuleRegistered("Ostravine"));
    // Taken before the load, so the two later comparisons catch a change made by loading or by
    // unloading.
    const ELogVerbosity Before = MyLog.GetVerbosity();
    IModuleInterface* Module = Modules.LoadModule("Ostravine");
    ASSERT_NE(Module, nullptr);
    EXPECT_TRUE(Module->IsGameModule());
    EXPECT_TRUE(Module->SupportsDynamicReloading());
    EXPECT_TRUE(Module->SupportsAutomaticShutdown());
    EXPECT_EQ(Modules.LoadModule("Ostravine"), Module);
    EXPECT_EQ(MyLog.GetVerbosity(), Before);
    EXPECT_TRUE(Modules.UnloadModule("Ostravine"));
    EXPECT_FALSE(Modules.IsModuleLoaded("Ostravine"));
    EXPECT_EQ(MyLog.GetVerbosity(), Before);
    EXPECT_STREQ(GInternalGameName, "Ostravine");
    EXPECT_EQ(Modules.GetPrimaryGameModuleName(), FName("Ostravine")) << "the host loads the module the game marks as primary";
}

TEST(OstravineModule, LogCategoryIsMyLogAtLogVerbosity)
{
    EXPECT_STREQ(MyLog.GetCategoryName(), "MyLog");
    EXPECT_EQ(MyLog.GetDefaultVerbosity(), ELogVerbosity::Log);
    EXPECT_EQ(MyLog.GetCompileTimeVerbosity(), ELogVerbosity::All);
    FLogCapture Capture;
    UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Spawn reticle failed."));
    // Verbose is more detailed than the default Log, so it is dropped at run time although the
    // compile-time limit of All keeps the statement in; only the Error line is captured.
    UE_LOG(MyLog, Verbose, TEXT("not shown"));
    ASSERT_EQ(Capture.GetLines().Num(), 1);
    EXPECT_EQ(Capture.GetLines()[0], FString("MyLog: Error: ABaseObserver::BeginPlay - Spawn reticle failed."));
}

TEST(OstravineModule, TheDebugPrintFlagStartsOff)
{
    EXPECT_FALSE(bPrintDebugToScreen) << "screen copies of failure reports are off until the debug toggle";
}
