/*
 * Exercises the library's pointer check, its class registration and its element functions. The
 * pointer tests share a fixture that captures the log and resets the on-screen messages and MyLog,
 * since a failed check can report to both places and each is tested apart from the other. The
 * element tests need no fixture: they compare pure results with tables and then look at how the
 * functions are registered.
 */
#include "Source/Ostravine/StaticFuncLib.h"

#include "Source/Ostravine/Ostravine.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with no screen lines, MyLog at its default verbosity and the log captured.
class StaticFuncLibValidatePointer : public ::testing::Test
{
protected:
    // The screen messages and the MyLog category outlive a test, so they are reset both before and
    // after: earlier tests cannot disturb this one, and it cannot disturb later ones.
    void SetUp() override
    {
        FOnScreenMessages::Get().Clear();
        MyLog.ResetVerbosity();
    }
    void TearDown() override
    {
        FOnScreenMessages::Get().Clear();
        MyLog.ResetVerbosity();
    }

    // Lines of the MyLog category (screen echoes are not log lines).
    TArray<FString> MyLogLines() const
    {
        TArray<FString> Lines;
        for (const FString& Line : Capture.GetLines())
        {
            // The prefix includes the colon and the space, so a category whose name merely begins
            // with MyLog is not counted.
            if (Line.StartsWith("MyLog: ", ESearchCase::CaseSensitive)) Lines.Add(Line);
        }
        return Lines;
    }
    // Returns the live list, not a copy, so lines added later are seen through the same reference.
    const TArray<FOnScreenMessage>& ScreenLines() const { return FOnScreenMessages::Get().GetMessages(); }

    FLogCapture Capture;
};

const char* const SpawnFailed = "ABaseObserver::BeginPlay - Spawn reticle failed.";
} // namespace

TEST_F(StaticFuncLibValidatePointer, ANonNullPointerPassesAndReportsNothing)
{
    // The value is zero on purpose: the check is about the address, not about what it points to.
    const int32 Target = 0;
    for (const bool bPrintToScreen : {false, true})
    {
        EXPECT_TRUE(UStaticFuncLib::ValidatePointer(&Target, SpawnFailed, bPrintToScreen));
    }
    EXPECT_TRUE(Capture.GetLines().IsEmpty()) << "nothing is logged or echoed for a pointer that is set";
    EXPECT_TRUE(ScreenLines().IsEmpty());
}

TEST_F(StaticFuncLibValidatePointer, ANullPointerLogsOneErrorLineAndNothingOnScreenWhenNotAsked)
{
    EXPECT_FALSE(UStaticFuncLib::ValidatePointer(nullptr, SpawnFailed, false));
    // Counts all captured lines and not just MyLog's, because a screen echo would show up here as
    // a second line.
    ASSERT_EQ(Capture.GetLines().Num(), 1) << "exactly one line, and no screen echo";
    EXPECT_EQ(Capture.GetLines()[0], FString("MyLog: Error: ABaseObserver::BeginPlay - Spawn reticle failed."));
    EXPECT_TRUE(ScreenLines().IsEmpty());
}

TEST_F(StaticFuncLibValidatePointer, ANullPointerShowsARedLineForFourSecondsEvenWithMyLogSilenced)
{
    // Fatal is stricter than Error, so the error line is dropped while the on-screen message must
    // still appear.
    MyLog.SetVerbosity(ELogVerbosity::Fatal);
    EXPECT_FALSE(UStaticFuncLib::ValidatePointer(nullptr, SpawnFailed, true));
    EXPECT_TRUE(MyLogLines().IsEmpty()) << "MyLog below Error writes no line";
    ASSERT_EQ(ScreenLines().Num(), 1);
    const FOnScreenMessage& Line = ScreenLines()[0];
    EXPECT_EQ(Line.Text, FString(SpawnFailed));
    // Key -1 marks a message that never replaces an earlier one.
    EXPECT_EQ(Line.Key, -1);
    // No frame passes between the call and this check, so the full display time is still left.
    EXPECT_EQ(Line.TimeRemaining, 4.0f);
    EXPECT_EQ(Line.Color, FColor(255, 0, 0, 255));
    EXPECT_EQ(Line.TextScale, FVector2D(1.f, 1.f));
}

TEST_F(StaticFuncLibValidatePointer, TwoFailuresShowTwoLinesWithTheNewerOnTop)
{
    EXPECT_FALSE(UStaticFuncLib::ValidatePointer(nullptr, "UFirst::Call - first failed.", true));
    EXPECT_FALSE(UStaticFuncLib::ValidatePointer(nullptr, "USecond::Call - second failed.", true));
    ASSERT_EQ(ScreenLines().Num(), 2) << "key -1 adds a line every time";
    // Index 0 is the top of the screen, so the later failure comes first.
    EXPECT_EQ(ScreenLines()[0].Text, FString("USecond::Call - second failed."));
    EXPECT_EQ(ScreenLines()[1].Text, FString("UFirst::Call - first failed."));
    EXPECT_EQ(MyLogLines().Num(), 2);
}

TEST_F(StaticFuncLibValidatePointer, MessagesAreLoggedLiterally)
{
    struct FMessageCase
    {
        const char* Message;
        const char* Line;
    };
    // Passing the message as a format string would read arguments that do not exist for %d and %s,
    // and would shorten %% to %. The text must come out unchanged. An empty and a null message
    // both give a line that ends after "Error: ".
    const FMessageCase Cases[] = {
        {"AThing::Do - slot %d not set.", "MyLog: Error: AThing::Do - slot %d not set."},
        {"AThing::Do - %s and %s%%.", "MyLog: Error: AThing::Do - %s and %s%%."},
        {"", "MyLog: Error: "},
        {nullptr, "MyLog: Error: "},
    };
    for (const FMessageCase& C : Cases)
    {
        // Each case expects exactly one line, so the previous case's line must go first.
        Capture.Clear();
        EXPECT_FALSE(UStaticFuncLib::ValidatePointer(nullptr, C.Message, false));
        // Streaming a null char pointer is not allowed, hence the replacement text.
        ASSERT_EQ(MyLogLines().Num(), 1) << (C.Message ? C.Message : "(null)");
        EXPECT_EQ(MyLogLines()[0], FString(C.Line));
    }
}

TEST(StaticFuncLib, IsRegisteredAsAnObjectClassOfTheGamePackage)
{
    // Classes are looked up without the U prefix of the C++ name.
    UClass* Class = FClassRegistry::Get().FindClass("StaticFuncLib");
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(Class, UStaticFuncLib::StaticClass());
    EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
    EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine"));
    EXPECT_EQ(Class->ClassConfigName, FName("Engine"));
    EXPECT_TRUE(EnumHasAllFlags(Class->ClassFlags, EClassFlags::Native | EClassFlags::Constructed));
    EXPECT_TRUE(Class->GetOwnProperties().IsEmpty());
    UStaticFuncLib* Object = NewObject<UStaticFuncLib>();
    ASSERT_NE(Object, nullptr);
    // Nothing refers to the object any more; marking it lets the collection below destroy it, so
    // creation and destruction both run.
    Object->MarkPendingKill();
    CollectGarbage();
}

TEST(StaticFuncLibElements, DamageLevelOfEveryElementPair)
{
    using E = EElementTypes;
    using L = EDamageLevel;
    // The position in this list is the row and column number of the table below, so the two must
    // be changed together.
    const E Elements[] = {E::NEUTRAL_TYPE, E::FIRE_TYPE, E::WATER_TYPE, E::EARTH_TYPE, E::LIGHTING_TYPE, E::BOSS_TYPE};
    // Rows: the causer; columns: the receiver, in the order above.
    const L Expected[6][6] = {
        {L::NORMAL, L::NORMAL, L::NORMAL, L::NORMAL, L::NORMAL, L::NORMAL}, {L::NORMAL, L::BUFF, L::LOW, L::HIGH, L::NORMAL, L::NORMAL},
        {L::NORMAL, L::HIGH, L::BUFF, L::NORMAL, L::LOW, L::NORMAL},        {L::NORMAL, L::LOW, L::NORMAL, L::BUFF, L::HIGH, L::NORMAL},
        {L::NORMAL, L::NORMAL, L::HIGH, L::LOW, L::BUFF, L::NORMAL},        {L::NORMAL, L::NORMAL, L::NORMAL, L::NORMAL, L::NORMAL, L::BUFF},
    };
    // Fire is HIGH against earth, earth against lighting, lighting against water and water against
    // fire; the reverse of each pair is LOW. An element against itself is BUFF, except neutral,
    // which is NORMAL. For example causer 1 and receiver 3 give HIGH, while causer 3 and receiver
    // 1 give LOW.
    for (int32 Causer = 0; Causer < 6; ++Causer)
    {
        for (int32 Receiver = 0; Receiver < 6; ++Receiver)
        {
            EXPECT_EQ(UStaticFuncLib::GetDamageLevel(Elements[Causer], Elements[Receiver]), Expected[Causer][Receiver])
                << "causer " << Causer << ", receiver " << Receiver;
        }
    }
}

TEST(StaticFuncLibElements, ColourOfEveryElementAndOfValuesOutsideTheEnumeration)
{
    struct FCase
    {
        // Kept as a plain number so that the table can hold 6 and 200, which name no element.
        // Those two must fall back to the same opaque black that elements 0 and 5 have.
        uint8 Element;
        FVector4 Colour;
    };
    const FCase Cases[] = {
        {0, {0.0f, 0.0f, 0.0f, 1.0f}}, {1, {1.0f, 0.1f, 0.1f, 1.0f}}, {2, {0.1f, 0.1f, 1.0f, 1.0f}}, {3, {0.1f, 0.7f, 0.0f, 1.0f}},
        {4, {1.0f, 1.0f, 0.0f, 1.0f}}, {5, {0.0f, 0.0f, 0.0f, 1.0f}}, {6, {0.0f, 0.0f, 0.0f, 1.0f}}, {200, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(UStaticFuncLib::GetColor(static_cast<EElementTypes>(C.Element)), C.Colour) << "element " << static_cast<int>(C.Element);
    }
}

TEST(StaticFuncLibElements, ElementFunctionsAreReflectedStaticsWithTheirPinNames)
{
    const UClass* Class = UStaticFuncLib::StaticClass();
    const UFunction* Level = Class->FindFunctionByName("GetDamageLevel");
    ASSERT_NE(Level, nullptr);
    EXPECT_EQ(Level->Kind, EFunctionKind::Static);
    EXPECT_EQ(Level->GetParams()[0]->GetName(), FString("damageCauser"));
    EXPECT_EQ(Level->GetParams()[1]->GetName(), FString("damageReceiver"));
    // The return value is listed after the inputs, so with two inputs it is at index 2.
    EXPECT_EQ(Level->GetParams()[2]->GetCPPType(), FString("EDamageLevel"));
    const UFunction* Colour = Class->FindFunctionByName("GetColor");
    EXPECT_TRUE(Colour->HasAnyFunctionFlags(EFunctionFlags::HasDefaults));
    const UFunction* Resolution = Class->FindFunctionByName("GetCurrentResolution");
    EXPECT_TRUE(Resolution->HasAnyFunctionFlags(EFunctionFlags::BlueprintPure | EFunctionFlags::BlueprintCallable));
    // This function has no inputs, so its return value is at index 0.
    EXPECT_EQ(Resolution->GetParams()[0]->GetCPPType(), FString("FVector2D"));
}
