// The game's party content in a run of the project config: the party pawn counts the play time,
// notes a beaten party, and the game instance sums the run up when it ends.
#include "Tests/Platform/Host/HostTestTypes.h"

#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseDamageType.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/OstravineGameInstance.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// A run of the project config on a level with nothing but a start.
void StartField(FHostTestRun& Run)
{
    // The run reads the project's own config text, copied into the run's directory, while the
    // level is made up here. What the tests see of the party therefore comes from the config and
    // not from a level's actors.
    Run.Dir.Write("Content/Config/Game.json", ReadFileText("Content/Config/Game.json"));
    Run.WriteLevel("Field", R"({"name": "Field", "actors": [{"class": "PlayerStart", "name": "Start", "location": [0, 0, 100]}]})");
    FPlayOptions Options;
    Options.Level = "Field";
    Options.SaveDir = FString(Run.Dir.File("Saves"));
    Options.bQuiet = true;
    // A fatal assertion in a helper ends just the helper, and the calling test goes on. That is
    // why the tests check the game instance or the party pawn for null before they use it.
    ASSERT_TRUE(Run.Start(Options)) << *Run.Error.Message;
    ASSERT_TRUE(Run.Run(1));
}

// The lookup by class also finds actors of derived classes, so a pawn whose class is a script
// built on ABaseObserver counts. Gives null when the level holds none, and the first one found
// otherwise.
ABaseObserver* PartyPawn(FHostTestRun& Run)
{
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(Run.Engine.GetWorld(), ABaseObserver::StaticClass(), Found);
    return Found.IsEmpty() ? nullptr : Cast<ABaseObserver>(Found[0]);
}
} // namespace

TEST(PartyContent, ThePartyPawnCountsThePlayTimeOnTheGameInstance)
{
    FHostTestRun Run;
    StartField(Run);
    auto* GameInstance = Cast<UOstravineGameInstance>(Run.Engine.GetGameInstance());
    ASSERT_NE(GameInstance, nullptr);
    // StartField has already played a frame, so the counter need not be at zero here and the test
    // measures the difference.
    const float Before = GameInstance->playTime;
    ASSERT_TRUE(Run.Run(60));
    // Sixty steps of 1/60 s are added up in floats, so the sum is compared with a tolerance.
    EXPECT_NEAR(GameInstance->playTime - Before, 1.0f, 1e-3f) << "sixty frames are a second of play";
}

TEST(PartyContent, ABeatenPartyIsNotedAndTheSummarySaysTheBattleWasLost)
{
    FHostTestRun Run;
    StartField(Run);
    ABaseObserver* Observer = PartyPawn(Run);
    ASSERT_NE(Observer, nullptr);
    ASSERT_EQ(Observer->PlayerRefs.Num(), 4);
    // Every member but the held-back reserve falls.
    for (int32 i = 0; i < Observer->PlayerRefs.Num(); ++i)
    {
        // Skipping one of four leaves three members to fall, the number of "(down)" lines expected
        // below.
        if (i == Observer->dontSwapPlayerTypeIndex) continue;
        ABasePlayer* Member = Observer->PlayerRefs[i];
        ASSERT_NE(Member, nullptr);
        // One point more than the member has left: with 80 health it takes 81. No instigator or
        // causer is needed for the party to count as beaten.
        UGameplayStatics::ApplyDamage(Member, Member->HP + 1.f, nullptr, nullptr, UBaseDamageType::StaticClass());
    }
    UGameInstance* GameInstance = Run.Engine.GetGameInstance();
    EXPECT_TRUE(GetPropertyValue<bool>(GameInstance, "PartyDefeated")) << "the lose menu's event reached the party pawn's script";

    // The summary is logged while the engine shuts down, so the capture has to be open before that
    // call.
    FLogCapture Capture;
    Run.Engine.Shutdown();
    EXPECT_TRUE(Capture.Contains("Run summary: reached Field"));
    EXPECT_TRUE(Capture.Contains("Battle: lost, the party was knocked out"));
    EXPECT_EQ(Capture.CountContaining("(down)"), 3) << "the three fallen members are shown down";
    EXPECT_TRUE(Capture.Contains("Lightning member, reserve: level 1, health 80/80"));
}

// Fractions are cut off, not rounded: 59.9 shows 0:59. Hours appear from 3600 s on and grow
// without limit: 2147483648 s is 596523 h (2147482800 s) plus 848 s, hence 14:08. The digits for
// 1e30f are those of the nearest float, which lies slightly above 1e30.
TEST(PartyContent, TheSummaryShowsAnyPlayTimeInHoursMinutesAndSecondsAndAnythingElseAsWhatItIs)
{
    const struct
    {
        float PlayTime;
        const char* Shown;
    } Cases[] = {
        {0.f, "0:00"},
        {-0.f, "0:00"},
        {59.9f, "0:59"},
        {3599.5f, "59:59"},
        {3600.f, "1:00:00"},
        {86399.f, "23:59:59"},
        {2147483648.f, "596523:14:08"}, // beyond an int32 of seconds
        {3e9f, "833333:20:00"},
        {1e30f, "277777781957629505521302459:44:00"},
        {std::numeric_limits<float>::max(), "94522874066258016614362273190143590:24:00"},
        {-0.5f, "-0.5 (not a play time)"},
        {-1e30f, "-1e+30 (not a play time)"},
        {std::numeric_limits<float>::infinity(), "inf (not a play time)"},
        {-std::numeric_limits<float>::infinity(), "-inf (not a play time)"},
        {std::numeric_limits<float>::quiet_NaN(), "nan (not a play time)"},
    };
    for (const auto& Case : Cases)
    {
        FHostTestRun Run;
        StartField(Run);
        auto* GameInstance = Cast<UOstravineGameInstance>(Run.Engine.GetGameInstance());
        ASSERT_NE(GameInstance, nullptr);
        // Written after the start and with no frame played before the shutdown, so the pawn cannot
        // add to the value.
        GameInstance->playTime = Case.PlayTime;
        FLogCapture Capture;
        Run.Engine.Shutdown();
        ASSERT_EQ(Capture.CountContaining("Time played: "), 1) << Case.Shown;
        for (const FString& Line : Capture.GetLines())
        {
            if (!Line.Contains("Time played: ")) continue;
            // Prefix and line end together pin the whole text: 59.9 must not come out as "0:59.9".
            EXPECT_TRUE(Line.EndsWith(FString("Time played: ") + Case.Shown)) << *Line << "\n  expected " << Case.Shown;
        }
    }
}
