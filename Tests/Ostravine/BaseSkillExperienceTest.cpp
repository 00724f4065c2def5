// A skill's experience: what each hit, neutral hit, miss and scripted amount is worth in float,
// the level-ups it brings (several at once keep the remainder), who is told, and the gains that
// must not hang the game.
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
int32& LevelledUpCount()
{
    static int32 Count = 0;
    return Count;
}

std::vector<ABasePlayer*>& Notified()
{
    static std::vector<ABasePlayer*> Players;
    return Players;
}

int32& OverrideCalls()
{
    static int32 Count = 0;
    return Count;
}

// A party member that counts how often it hears of a skill's level-up.
UClass* LearningMemberClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_LearningMember", TestSkillMemberClass());
        B.Implement("SkillHasLevelledUp", [](FScriptFrame&) { ++LevelledUpCount(); });
        return B.Build();
    }();
    return Class;
}

// Stands in for the HUD: records every notifySkill.
UClass* HudListenerClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SkillHudListener", UObject::StaticClass());
        B.Function("OnSkillXP", {"InPlayer"}, [](FScriptFrame&, ABasePlayer* InPlayer) { Notified().push_back(InPlayer); });
        return B.Build();
    }();
    return Class;
}

// A skill whose level-up forgets to take the experience off.
UClass* StuckLevelUpSkillClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_StuckLevelUpSkill", TestSkillClass());
        B.Implement("LevelUp", [](FScriptFrame& F, bool) {
            ++OverrideCalls();
            ++F.GetSelf<UBaseSkill>()->SkillLevel;
        });
        return B.Build();
    }();
    return Class;
}

// A skill whose level-up script adds to the default body.
UClass* ExtendedLevelUpSkillClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_ExtendedLevelUpSkill", TestSkillClass());
        B.Implement("LevelUp", [](FScriptFrame& F, bool) {
            ++OverrideCalls();
            F.CallParent();
        });
        return B.Build();
    }();
    return Class;
}

class BaseSkillExperience : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LevelledUpCount() = 0;
        OverrideCalls() = 0;
        Notified().clear();
        Member = World.Spawn<ABasePlayer>(LearningMemberClass());
        ASSERT_NE(Member, nullptr);
        Hud = NewObject<UObject>(GetTransientPackage(), HudListenerClass());
        Hud->AddToRoot();
        Skill = MakeSkill(Member);
    }

    void TearDown() override { Hud->RemoveFromRoot(); }

    UBaseSkill* MakeSkill(ABaseCreature* Owner, UClass* Class = TestSkillClass())
    {
        UBaseSkill* S = NewObject<UBaseSkill>(Owner, Class);
        S->OwnerCreature = Owner;
        S->notifySkill.__Internal_AddDynamic(Hud, "OnSkillXP");
        Owner->Skills.Add(S); // kept alive by its creature, as in play
        return S;
    }

    static void Repeat(int32 Times, const std::function<void()>& Call)
    {
        for (int32 i = 0; i < Times; ++i) Call();
    }

    FGameTestWorld World;
    ABasePlayer* Member = nullptr;
    UObject* Hud = nullptr;
    UBaseSkill* Skill = nullptr;
};
} // namespace

TEST_F(BaseSkillExperience, EachCallIsWorthItsShareByKindAndNeutrality)
{
    enum class ECall
    {
        Hit,
        Miss,
        Amount2
    };
    const struct
    {
        const char* Name;
        ECall Call;
        float Gain;
    } Cases[] = {
        {"Fireball", ECall::Hit, 0.1f * 0.5f},
        {"Fireball", ECall::Miss, 0.1f * 0.005f},
        {"Fireball", ECall::Amount2, 2.f * 0.1f},
        {"Neutral Strike", ECall::Hit, 0.1f * 0.1f},
        {"Neutral Strike", ECall::Miss, 0.1f * 0.005f},
        {"Neutral Strike", ECall::Amount2, 2.f * 0.05f},
        {"BIG NEUTRAL BOLT", ECall::Hit, 0.1f * 0.1f},
        {"antineutrality", ECall::Hit, 0.1f * 0.1f},
        {"Neutra", ECall::Hit, 0.1f * 0.5f},
        {"", ECall::Amount2, 2.f * 0.1f},
    };
    for (const auto& Case : Cases)
    {
        Skill->Name = Case.Name;
        Skill->XPToNextLvel = 0.f;
        Notified().clear();
        switch (Case.Call)
        {
        case ECall::Hit: Skill->AddXP(true); break;
        case ECall::Miss: Skill->AddXP(false); break;
        case ECall::Amount2: Skill->AddSpecificXPAmount(2.f); break;
        }
        EXPECT_FLOAT_EQ(Skill->XPToNextLvel, Case.Gain) << "\"" << Case.Name << "\", call " << static_cast<int32>(Case.Call);
        EXPECT_EQ(Notified(), std::vector<ABasePlayer*>{Member}) << "the HUD hears of every gain";
    }
    EXPECT_EQ(Skill->SkillLevel, 0);
    EXPECT_EQ(LevelledUpCount(), 0);
}

TEST_F(BaseSkillExperience, HitsNeutralHitsAndMissesAddUpInFloatToALevelUp)
{
    // Twenty hits of 0.05 pass 1 in float.
    Repeat(19, [&] { Skill->AddXP(true); });
    EXPECT_EQ(Skill->SkillLevel, 0);
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, 0.950000167f);
    Skill->AddXP(true);
    EXPECT_EQ(Skill->SkillLevel, 1);
    EXPECT_EQ(LevelledUpCount(), 1);
    EXPECT_FLOAT_EQ(Skill->xpRate, 0.1f * 0.6f);
    // At 0.06 a hit is worth 0.03: 34 more for the next level.
    Repeat(33, [&] { Skill->AddXP(true); });
    EXPECT_EQ(Skill->SkillLevel, 1);
    Skill->AddXP(true);
    EXPECT_EQ(Skill->SkillLevel, 2);
    EXPECT_EQ(LevelledUpCount(), 2);

    // A hundred neutral hits of 0.01 stay just below 1 in float; the next one levels up.
    UBaseSkill* Neutral = MakeSkill(Member);
    Neutral->Name = "Neutral Jab";
    Repeat(100, [&] { Neutral->AddXP(true); });
    EXPECT_EQ(Neutral->SkillLevel, 0);
    EXPECT_FLOAT_EQ(Neutral->XPToNextLvel, 0.999999344f);
    Neutral->AddXP(true);
    EXPECT_EQ(Neutral->SkillLevel, 1);

    // Nineteen hits and a hundred misses of 0.0005.
    UBaseSkill* Mixed = MakeSkill(Member);
    Repeat(19, [&] { Mixed->AddXP(true); });
    Repeat(99, [&] { Mixed->AddXP(false); });
    EXPECT_EQ(Mixed->SkillLevel, 0);
    Mixed->AddXP(false);
    EXPECT_EQ(Mixed->SkillLevel, 1);
}

TEST_F(BaseSkillExperience, ExactlyOneIsNoLevelUpYet)
{
    Skill->XPToNextLvel = 0.5f;
    Skill->AddSpecificXPAmount(5.f);
    EXPECT_EQ(Skill->XPToNextLvel, 1.f);
    EXPECT_EQ(Skill->SkillLevel, 0);
    Skill->AddXP(false);
    EXPECT_EQ(Skill->SkillLevel, 1);
    EXPECT_EQ(LevelledUpCount(), 1);
}

TEST_F(BaseSkillExperience, AGainOfSeveralLevelsKeepsTheRemainderAndTellsOnce)
{
    Skill->AddSpecificXPAmount(25.f);
    EXPECT_EQ(Skill->SkillLevel, 2);
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, 0.5f);
    EXPECT_FLOAT_EQ(Skill->xpRate, 0.036f);
    EXPECT_EQ(LevelledUpCount(), 1);
    EXPECT_EQ(Notified(), std::vector<ABasePlayer*>{Member});

    // Past the maximum in one go; a script override of the level-up runs for each level.
    UBaseSkill* Extended = MakeSkill(Member, ExtendedLevelUpSkillClass());
    Extended->AddSpecificXPAmount(45.f);
    EXPECT_EQ(Extended->SkillLevel, 4);
    EXPECT_FLOAT_EQ(Extended->XPToNextLvel, 0.5f);
    EXPECT_EQ(OverrideCalls(), 4);
    EXPECT_EQ(LevelledUpCount(), 2);
}

TEST_F(BaseSkillExperience, AtTheMaximumLevelNothingIsGainedToldOrSaved)
{
    Skill->SkillLevel = 2;
    Skill->XPToNextLvel = 0.25f;
    FLogCapture Capture;
    Skill->AddXP(true);
    Skill->AddSpecificXPAmount(100.f);
    EXPECT_EQ(Skill->SkillLevel, 2);
    EXPECT_EQ(Skill->XPToNextLvel, 0.25f);
    EXPECT_TRUE(Notified().empty());
    EXPECT_EQ(Capture.CountContaining("Get observer failed."), 0) << "no save is asked for";
}

TEST_F(BaseSkillExperience, AnEnemysSkillTellsTheHudWithoutAPlayerAndStillAsksToSave)
{
    ABaseCreature* Enemy = World.Spawn(TestEnemyClass(), FVector(500.f, 0.f, 0.f));
    UBaseSkill* EnemySkill = MakeSkill(Enemy);
    EnemySkill->XPToNextLvel = 0.99f;

    FLogCapture Capture;
    EnemySkill->AddXP(true);
    EXPECT_EQ(EnemySkill->SkillLevel, 1);
    EXPECT_EQ(LevelledUpCount(), 0);
    EXPECT_EQ(Notified(), std::vector<ABasePlayer*>{nullptr});
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::LevelUp_Implementation - Get observer failed."), 1);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::AddXP - Get observer failed."), 1);
    EnemySkill->AddSpecificXPAmount(1.f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::AddSpecificXPAmount - Get observer failed."), 1);

    // With the party pawn in the level every request finds it.
    World->SpawnActor(ABaseObserver::StaticClass());
    Capture.Clear();
    EnemySkill->AddSpecificXPAmount(10.f);
    EXPECT_EQ(EnemySkill->SkillLevel, 2);
    EXPECT_EQ(Capture.CountContaining("Get observer failed."), 0);
}

TEST_F(BaseSkillExperience, TheDefaultLevelUpTakesOneOffAndSlowsLearning)
{
    FLogCapture Capture;
    Skill->LevelUp(false);
    EXPECT_EQ(Skill->SkillLevel, 1);
    EXPECT_EQ(Skill->XPToNextLvel, -1.f) << "until the caller sets it";
    EXPECT_FLOAT_EQ(Skill->xpRate, 0.06f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error"), 0) << "nothing to save, nothing missing";
    Skill->LevelUp(true);
    EXPECT_FLOAT_EQ(Skill->xpRate, 0.036f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::LevelUp_Implementation - Get observer failed."), 1);
    EXPECT_TRUE(Notified().empty()) << "a level-up alone tells no one";
    EXPECT_EQ(LevelledUpCount(), 0);

    // Without an owner the level and the rate still change; nothing is saved.
    Capture.Clear();
    UBaseSkill* Unowned = NewObject<UBaseSkill>(Member, TestSkillClass());
    Unowned->LevelUp(true);
    EXPECT_EQ(Unowned->SkillLevel, 1);
    EXPECT_FLOAT_EQ(Unowned->xpRate, 0.06f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::LevelUp_Implementation - Owner creature null."), 1);
    EXPECT_EQ(Capture.CountContaining("Get observer failed."), 0);

    // Without a world there is no game instance: the rate stays.
    Capture.Clear();
    UBaseSkill* Loose = NewObject<UBaseSkill>(GetTransientPackage(), TestSkillClass());
    Loose->LevelUp(false);
    EXPECT_EQ(Loose->SkillLevel, 1);
    EXPECT_FLOAT_EQ(Loose->xpRate, 0.1f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::LevelUp_Implementation - Get game instance failed."), 1);

    // A negative amount lowers the experience, unclamped.
    UBaseSkill* Fresh = MakeSkill(Member);
    Fresh->AddSpecificXPAmount(-10.f);
    EXPECT_FLOAT_EQ(Fresh->XPToNextLvel, -1.f);
}

TEST_F(BaseSkillExperience, GainsThatCouldNeverBeWorkedOffEndAtOnce)
{
    FLogCapture Capture;
    for (const float Amount :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        Skill->AddSpecificXPAmount(Amount);
    }
    EXPECT_EQ(Skill->XPToNextLvel, 0.f);
    EXPECT_EQ(Skill->SkillLevel, 0);
    EXPECT_TRUE(Notified().empty());
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::AddSpecificXPAmount - The experience gain of"), 3);

    // A rate made infinite by the game's factor: the hit is refused rather than looping.
    World.GameInstance()->SkillXPFactor = std::numeric_limits<float>::infinity();
    Skill->LevelUp(false);
    Skill->XPToNextLvel = 0.f;
    Skill->AddXP(true);
    EXPECT_EQ(Skill->XPToNextLvel, 0.f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::AddXP - The experience gain of"), 1);
    World.GameInstance()->SkillXPFactor = 0.6f;

    // Too large for taking 1 off to change it in float: one level, then the gain ends.
    UBaseSkill* Huge = MakeSkill(Member);
    Huge->maxSkillLevel = 1000;
    Huge->AddSpecificXPAmount(1e30f);
    EXPECT_EQ(Huge->SkillLevel, 1);
    EXPECT_TRUE(std::isfinite(Huge->XPToNextLvel));
    EXPECT_EQ(LevelledUpCount(), 1);

    // A level-up script that never takes the experience off ends the gain after one level.
    Capture.Clear();
    UBaseSkill* Stuck = MakeSkill(Member, StuckLevelUpSkillClass());
    Stuck->AddSpecificXPAmount(20.f);
    EXPECT_EQ(Stuck->SkillLevel, 1);
    EXPECT_EQ(OverrideCalls(), 1);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::AddSpecificXPAmount - A level-up of"), 1);
}
