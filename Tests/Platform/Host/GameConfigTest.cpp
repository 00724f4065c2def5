/*
 * Loads JSON game configs and checks the values that come out, then applies one and checks that
 * the shared project settings and the viewport follow it. The first test reads the project's own
 * config by a relative path, so it depends on the working directory; the others write a file into
 * a temporary directory first. Loading fills an FGameConfig and nothing is applied until
 * ApplyGameConfig is called, which is why the two steps are checked apart.
 */
#include "Platform/Host/GameConfig.h"

#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/GameMode.h"
#include "Platform/Object/Registration.h"
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

namespace
{
class GameConfig : public ::testing::Test
{
protected:
    // The tests find classes by name or compare them with StaticClass(), so pending registrations
    // are processed before each one.
    void SetUp() override { FClassRegistry::Get().ProcessNewlyLoadedObjects(); }
};

bool HasAction(const FGameConfig& Config, const char* Name)
{
    return Config.ActionMappings.ContainsByPredicate([Name](const FInputActionKeyMapping& M) { return M.ActionName == FName(Name); });
}
bool HasAxis(const FGameConfig& Config, const char* Name)
{
    return Config.AxisMappings.ContainsByPredicate([Name](const FInputAxisKeyMapping& M) { return M.AxisName == FName(Name); });
}
} // namespace

TEST_F(GameConfig, TheProjectConfigMapsEveryInputNameThePartyPawnBindsToKeyboardAndGamepad)
{
    FGameConfig Config;
    FHostError Error;
    ASSERT_TRUE(LoadGameConfig("Content/Config/Game.json", Config, Error)) << *Error.Message;
    const char* const Axes[] = {"Forward", "Right", "LookUp", "LookRight"};
    const char* const Actions[] = {"Swap_Y_Triangle",  "Interact_A_Cross",  "Pause",          "Inventory",      "Toggle_Strafe_Mode",
                                   "Cast1LeftTrigger", "Cast2RightTrigger", "CycleCast1Left", "CycleCast2Left", "CycleCast1Right",
                                   "CycleCast2Right",  "PrintDebugToScreen"};
    for (const char* Axis : Axes) EXPECT_TRUE(HasAxis(Config, Axis)) << "no axis mapping for " << Axis;
    for (const char* Action : Actions) EXPECT_TRUE(HasAction(Config, Action)) << "no action mapping for " << Action;
    for (const char* Name : Actions)
    {
        bool bKeyboard = false, bGamepad = false;
        // An action has one entry per key, so the whole list is walked and the flags gather what
        // was seen. A key that is not a gamepad key counts as keyboard.
        for (const FInputActionKeyMapping& M : Config.ActionMappings)
        {
            if (M.ActionName != FName(Name)) continue;
            (M.Key.IsGamepadKey() ? bGamepad : bKeyboard) = true;
        }
        EXPECT_TRUE(bKeyboard && bGamepad) << Name << " needs a keyboard and a gamepad key";
    }
    EXPECT_FALSE(Config.StartMap.IsEmpty());
    // Looked up by name, so no header of the game is needed here; the assertion stops a null class
    // from reaching IsChildOf.
    const UClass* GameInstanceClass = FClassRegistry::Get().FindClass("OstravineGameInstance");
    ASSERT_NE(GameInstanceClass, nullptr);
    EXPECT_TRUE(Config.GameInstanceClass->IsChildOf(GameInstanceClass))
        << "the game's own game instance (or a script class of it), got " << *Config.GameInstanceClass->GetName();
    EXPECT_EQ(Config.GameModeClass->GetName(), FString("OstravineGameMode")) << "the game's own game mode";
}

TEST_F(GameConfig, ApplyingTheConfigFillsTheProjectSettingsAndSizesTheViewport)
{
    FTempDir Dir;
    // Overrides replace whole top-level keys: this axis list takes the place of the base config's
    // "Forward" entry, while the untouched action list keeps its one entry, Pause on P. Hence one
    // mapping of each kind below.
    const std::string Path = Dir.Write(
        "Game.json",
        MakeTestConfig({{"saveDir", "Saves/Here"}, {"viewport", {800, 600}}, {"axisMappings", FJson::parse(R"([{"axis": "Right", "key": "D"}])")}}));
    FGameConfig Config;
    FHostError Error;
    ASSERT_TRUE(LoadGameConfig(FString(Path), Config, Error)) << *Error.Message;

    // An empty second argument leaves the config's own save directory in force.
    ApplyGameConfig(Config, "");
    const FProjectSettings& Settings = FProjectSettings::Get();
    EXPECT_TRUE(Settings.SaveDir.Equals("Saves/Here"));
    EXPECT_EQ(Settings.ViewportSize, FIntPoint(800, 600));
    EXPECT_EQ(GEngine->GameViewport->Viewport->GetSizeXY(), FIntPoint(800, 600));
    ASSERT_EQ(Settings.ActionMappings.Num(), 1);
    EXPECT_EQ(Settings.ActionMappings[0].ActionName, FName("Pause"));
    EXPECT_EQ(Settings.ActionMappings[0].Key, FKey("P"));
    ASSERT_EQ(Settings.AxisMappings.Num(), 1);
    EXPECT_EQ(Settings.AxisMappings[0].Key, FKey("D"));
    EXPECT_FLOAT_EQ(Settings.AxisMappings[0].Scale, 1.f) << "the scale defaults to 1";

    ApplyGameConfig(Config, "/tmp/chosen-on-the-command-line");
    EXPECT_TRUE(FProjectSettings::Get().SaveDir.Equals("/tmp/chosen-on-the-command-line")) << "--save-dir wins over the config";
}

TEST_F(GameConfig, AFieldLeftOutKeepsItsDefault)
{
    FTempDir Dir;
    FGameConfig Config;
    FHostError Error;
    // An empty object is a valid config, so leaving out every field must load without an error.
    ASSERT_TRUE(LoadGameConfig(FString(Dir.Write("Game.json", "{}")), Config, Error)) << *Error.Message;
    EXPECT_EQ(Config.GameInstanceClass, UGameInstance::StaticClass());
    EXPECT_EQ(Config.GameModeClass, AGameMode::StaticClass());
    EXPECT_EQ(Config.DefaultPawnClass, nullptr);
    EXPECT_EQ(Config.PlayerControllerClass, nullptr);
    EXPECT_TRUE(Config.StartMap.IsEmpty());
    EXPECT_TRUE(Config.SaveDir.Equals("Saved/SaveGames"));
    EXPECT_EQ(Config.ViewportSize, FIntPoint(1280, 720));
}
