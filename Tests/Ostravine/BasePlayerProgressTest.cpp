/*
 * Checks how a party member earns levels from kills, shows them, and gets its progress back from a
 * save entry. GiveSave puts entries into the game instance, and a member spawned into an
 * observer's list afterwards reads the entry of its index in BeginPlay; other tests call
 * LoadPlayerData directly. A restore raises level-ups silently and then sets the counters and
 * skill experience over what they left, but a level the member cannot hold refuses the whole
 * entry. UpdateSave_PlayerData writes progress back and leaves a refused entry alone. The playback
 * log is shared, so tests that count sounds empty it first.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Effects/PlaybackLog.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Source/Ostravine/StaticFuncLib.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Killed is the count toward the next level and ends up in CurrentCreaturesDefeated, while Total
// is the running total. The left pair belongs to Skills[0] and the right pair to Skills[1]. Level
// values are taken as given, so tests can build damaged entries too.
FPlayerSaveData Entry(int32 Level, int32 Killed, int32 Total, int32 LeftLevel, float LeftXP, int32 RightLevel, float RightXP)
{
    FPlayerSaveData D;
    D.creatureLevel = Level;
    D.creaturesKilled = Killed;
    D.creaturesKilledTotal = Total;
    D.leftSkillLevel = LeftLevel;
    D.leftSkillXPToAdd = LeftXP;
    D.rightSkillLevel = RightLevel;
    D.rightSkillXPToAdd = RightXP;
    return D;
}

// The position in the list is the party index a member looks up. Call it before the member spawns,
// because the entry is read at its start of play and a record given later would be missed.
UOstravineSave* GiveSave(FGameTestWorld& World, std::initializer_list<FPlayerSaveData> Entries)
{
    auto* Save = NewObject<UOstravineSave>(World.GameInstance());
    for (const FPlayerSaveData& E : Entries) Save->playerSaveData.Add(E);
    World.GameInstance()->LoadedGame = Save;
    return Save;
}

// The tests take -1 to mean that no text has been shown; otherwise the value is an EDamageLevel.
int32 LastTextKind(ABasePlayer* Member) { return GetPropertyValue<int32>(Member->Combat_Text->GetUserWidgetObject(), "LastKind"); }

// A skill whose level-up raises nothing (a broken override).
UClass* StuckSkillClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_StuckSkill", UBaseSkill::StaticClass());
        // The empty body replaces the inherited level-up, so SkillLevel stays where it is. A
        // restore that looped until the saved level was reached would not end with this skill.
        B.Implement("LevelUp", [](FScriptFrame&, bool) {});
        return B.Build();
    }();
    return Class;
}
} // namespace

TEST(BasePlayerProgress, AMemberRestoresEverythingItSavedSilently)
{
    FGameTestWorld World;
    FPlaybackLog::Get().Clear();
    ABasePlayer* Member = SpawnMember(World);
    FMemberListener Listener(Member);
    // The member gets a sound to play, so an empty playback log shows that the restore kept quiet
    // and not that there was nothing to play.
    Member->lvlUpSound = NewObject<USoundBase>(GetTransientPackage(), "S_TestLvlUp");
    FPlayerSaveData Data = Entry(3, 4, 30, 2, 0.25f, 1, 0.5f);

    Member->LoadPlayerData(Data);
    const float HPFactor = World.GameInstance()->HPFactor;
    const float SPFactor = World.GameInstance()->SPFactor;
    EXPECT_EQ(Member->Level, 3);
    // Level 3 is two level-ups above the start, so the factor is applied twice to 50, and below
    // likewise to 100. Health and skill points come back full.
    EXPECT_FLOAT_EQ(Member->MaxHP, 50.f * HPFactor * HPFactor);
    EXPECT_EQ(Member->HP, Member->MaxHP);
    EXPECT_FLOAT_EQ(Member->MaxSP, 100.f * SPFactor * SPFactor);
    EXPECT_EQ(Member->SP, Member->MaxSP);
    // The steps fit a growth by half with the fraction dropped: 7 gives 10.5, kept as 10, and 10
    // gives 15. The saved 4 kills are set afterwards and stay below this cost.
    EXPECT_EQ(Member->CreaturesToNextLvl, 15) << "7, then 10, then 15";
    EXPECT_EQ(Member->CurrentCreaturesDefeated, 4);
    EXPECT_EQ(Member->TotalCreaturesDefeated, 30);
    EXPECT_EQ(Member->Skills[0]->SkillLevel, 2);
    EXPECT_EQ(Member->Skills[0]->XPToNextLvel, 0.25f) << "the saved experience replaces what the level-ups took";
    EXPECT_EQ(Member->Skills[1]->SkillLevel, 1);
    EXPECT_EQ(Member->Skills[1]->XPToNextLvel, 0.5f);

    // Silent means no particles, sound or text. The HUD event is still raised for both level-ups,
    // so the display can follow the new limits.
    EXPECT_EQ(Listener.Counts().AnyDamge, 2);
    EXPECT_FALSE(Member->LvlUpParticles->IsActive());
    EXPECT_TRUE(FPlaybackLog::Get().GetSounds().IsEmpty());
    EXPECT_EQ(LastTextKind(Member), -1);
}

TEST(BasePlayerProgress, ALevelOfOneOrLessRestoresNoLevelButTheRest)
{
    // The smallest int32 is included because the number of level-ups is one less than the saved
    // level, and taking one from it would overflow. Such a level must be turned away before the
    // subtraction.
    for (int32 SavedLevel : {0, 1, -5, std::numeric_limits<int32>::min()})
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        FPlayerSaveData Data = Entry(SavedLevel, 3, 9, 1, 0.1f, 0, 0.2f);
        Member->LoadPlayerData(Data);
        EXPECT_EQ(Member->Level, 1) << SavedLevel;
        EXPECT_EQ(Member->MaxHP, 50.f);
        EXPECT_EQ(Member->CreaturesToNextLvl, 7);
        EXPECT_EQ(Member->CurrentCreaturesDefeated, 3);
        EXPECT_EQ(Member->TotalCreaturesDefeated, 9);
        EXPECT_EQ(Member->Skills[0]->SkillLevel, 1);
        EXPECT_EQ(Member->Skills[1]->XPToNextLvel, 0.2f);
    }
}

TEST(BasePlayerProgress, AtStartOfPlayAMemberLoadsTheEntryOfItsPartyIndex)
{
    FGameTestWorld World;
    // The save is in place before the member spawns, and the two entries differ in level, kills
    // and skill, so reading index 0 instead of 1 would show.
    GiveSave(World, {Entry(1, 1, 1, 0, 0.f, 0, 0.f), Entry(2, 5, 12, 1, 0.75f, 0, 0.f)});
    ABaseObserver* Observer = SpawnObserver(World);
    ASSERT_NE(Observer, nullptr);
    ABasePlayer* Member = SpawnListedMember(World, Observer, 1);
    ASSERT_NE(Member, nullptr);
    ASSERT_EQ(Member->Skills.Num(), 2);
    EXPECT_EQ(Member->Level, 2);
    EXPECT_EQ(Member->CurrentCreaturesDefeated, 5);
    EXPECT_EQ(Member->TotalCreaturesDefeated, 12);
    EXPECT_EQ(Member->Skills[0]->SkillLevel, 1);
    EXPECT_EQ(Member->Skills[0]->XPToNextLvel, 0.75f);
}

TEST(BasePlayerProgress, AMemberWithoutASaveEntryLogsAndKeepsItsDefaults)
{
    enum class ECase
    {
        NotListed,
        BeyondTheEntries,
        NoRecord
    };
    for (ECase Case : {ECase::NotListed, ECase::BeyondTheEntries, ECase::NoRecord})
    {
        FGameTestWorld World;
        // An older record with one entry for a larger party.
        if (Case != ECase::NoRecord) GiveSave(World, {Entry(4, 2, 2, 1, 0.f, 1, 0.f)});
        ABaseObserver* Observer = SpawnObserver(World);
        // Capturing has to begin before the spawn, since the error is logged during the member's
        // start of play.
        FLogCapture Capture;
        ABasePlayer* Member = nullptr;
        if (Case == ECase::NotListed)
        {
            // The list has an entry, but it is null, and the member only has the observer as its
            // owner. The observer is therefore found while the search for the member in its list
            // fails.
            Observer->PlayerRefs.Add(nullptr);
            FActorSpawnParameters Params;
            Params.Owner = Observer;
            Member = Cast<ABasePlayer>(World->SpawnActor(TestMemberClass(), nullptr, nullptr, Params));
        }
        else
        {
            // Index 3 lies beyond the single saved entry. Index 0 would be valid, but in that case
            // no record was given at all.
            Member = SpawnListedMember(World, Observer, Case == ECase::BeyondTheEntries ? 3 : 0);
        }
        ASSERT_NE(Member, nullptr);
        EXPECT_TRUE(
            Capture.Contains("MyLog: Error: ABasePlayer::BeginPlay - Player not found in observer refs array or playerSaveData index invalid."))
            << static_cast<int>(Case);
        EXPECT_EQ(Member->Level, 1);
        EXPECT_EQ(Member->CurrentCreaturesDefeated, 0);
    }

    FGameTestWorld World;
    FLogCapture Capture;
    World.Spawn<ABasePlayer>(TestMemberClass());
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABasePlayer::BeginPlay - Get observer failed."));
}

TEST(BasePlayerProgress, ADamagedSkillRecordRestoresWhatItCanWithoutEndlessLoops)
{
    FGameTestWorld World;
    ABasePlayer* Member = SpawnMember(World, 1);
    FLogCapture Capture;
    // The member has one skill, so the right-hand values, level 3 and 0.5 experience, have no slot
    // to go to and are reported as slot 1. The left skill asks for a million levels and is stopped
    // at 100, and its NaN is dropped, leaving the experience at 0. The member's own level 2 is
    // restored regardless.
    FPlayerSaveData Data = Entry(2, 0, 0, 1000000, std::numeric_limits<float>::quiet_NaN(), 3, 0.5f);
    Member->LoadPlayerData(Data);

    EXPECT_EQ(Member->Level, 2);
    EXPECT_EQ(Member->Skills[0]->SkillLevel, 100) << "a hundred skill level-ups at the most";
    EXPECT_EQ(Member->Skills[0]->XPToNextLvel, 0.f) << "experience that is not a number is not taken";
    EXPECT_TRUE(Capture.Contains("is not a finite number"));
    EXPECT_TRUE(Capture.Contains("ABasePlayer::LoadPlayerData - Skill slot 1"));

    // A level-up that raises no level ends the restore of that skill.
    ABasePlayer* Other = SpawnMember(World, 0, FVector(600, 0, 0));
    UBaseSkill* Stuck = NewObject<UBaseSkill>(Other, StuckSkillClass());
    Other->Skills.Add(Stuck);
    // An empty second slot must be passed over without being read, although the entry asks for two
    // levels there.
    Other->Skills.Add(nullptr);
    FPlayerSaveData Second = Entry(1, 0, 0, 2, 0.5f, 2, 0.5f);
    Other->LoadPlayerData(Second);
    EXPECT_EQ(Stuck->SkillLevel, 0);
    EXPECT_EQ(Stuck->XPToNextLvel, 0.5f);
    EXPECT_TRUE(Capture.Contains("did not gain a level"));
}

TEST(BasePlayerProgress, ASavedLevelIsRestoredWholeWithTheStatsOfRaisingLvlUpThatManyTimes)
{
    // The stats a silent level-up leaves, bit for bit.
    struct FStats
    {
        int32 Level;
        float MaxHP, HP, MaxSP, SP;
        int32 CreaturesToNextLvl;
    };
    auto StatsOf = [](const ABasePlayer* M) { return FStats{M->Level, M->MaxHP, M->HP, M->MaxSP, M->SP, M->CreaturesToNextLvl}; };
    // Compares the bytes, which is stricter than EXPECT_FLOAT_EQ with its few units of rounding. A
    // restore that computed the power in one go instead of multiplying step by step could differ
    // in the last bits and would fail here.
    auto SameBits = [](float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; };
    const int32 Largest = std::numeric_limits<int32>::max();
    const struct
    {
        const char* Name;
        float HPFactor, SPFactor;
        int32 SavedLevel;
        // Level-ups the reference member raises one by one; fewer than the saved level asks for
        // where the stats repeat from early on (the rest change only the level).
        int32 ReferenceLevelUps;
        // With factors of 1 the kill cost alone still changes. Growing by half from 7, it passes
        // the largest int32 at the 49th level-up and is held there, so later level-ups change
        // nothing but the level and need not be raised one by one. That is why the expected number
        // is 49 for a level of over two billion.
        int32 LvlUpsRaised; // by the restore itself
    } Cases[] = {
        {"the game's factors, level 150", 1.2f, 1.2f, 150, 149, 149},
        {"the game's factors, level 102", 1.2f, 1.2f, 102, 101, 101},
        {"factors of 1, the largest level", 1.f, 1.f, Largest, 1000, 49},
        // Health swaps its sign with each level-up: an even count of level-ups ends positive.
        {"a factor of -1, an even count", -1.f, 1.f, Largest, 1000, 49},
        {"a factor of -1, an odd count", -1.f, 1.f, Largest - 1, 1001, 49},
        // Stats that change with every level-up: the first ten thousand are raised one by one,
        // the rest applied at once.
        {"a factor of 1.001, level 20000", 1.001f, 1.001f, 20000, 19999, 10000},
    };
    // The short reference has to keep the parity of the real count. The largest int32 is odd, so
    // reaching it takes an even number of level-ups and 1000 stands in for them; one level less
    // takes an odd number, hence 1001. With a factor of -1 the wrong parity would give health the
    // opposite sign.
    for (const auto& Case : Cases)
    {
        FGameTestWorld World;
        World.GameInstance()->HPFactor = Case.HPFactor;
        World.GameInstance()->SPFactor = Case.SPFactor;
        ABasePlayer* Restored = SpawnMember(World);
        ABasePlayer* Raised = SpawnMember(World, 2, FVector(600, 0, 0));
        FMemberListener Listener(Restored);
        FLogCapture Capture;
        FPlayerSaveData Data = Entry(Case.SavedLevel, 4, 40, 0, 0.f, 0, 0.f);
        Restored->LoadPlayerData(Data);
        // The reference takes the plain route, one silent level-up after another with nothing
        // saved, under the same factors from the shared game instance.
        for (int32 i = 0; i < Case.ReferenceLevelUps; ++i) Raised->LvlUp(false, false);

        const FStats A = StatsOf(Restored);
        const FStats B = StatsOf(Raised);
        EXPECT_EQ(A.Level, Case.SavedLevel) << Case.Name << ": the level in full";
        EXPECT_TRUE(SameBits(A.MaxHP, B.MaxHP)) << Case.Name << ": MaxHP " << A.MaxHP << " against " << B.MaxHP;
        EXPECT_TRUE(SameBits(A.HP, B.HP)) << Case.Name << ": HP " << A.HP << " against " << B.HP;
        EXPECT_TRUE(SameBits(A.MaxSP, B.MaxSP)) << Case.Name << ": MaxSP " << A.MaxSP << " against " << B.MaxSP;
        EXPECT_TRUE(SameBits(A.SP, B.SP)) << Case.Name << ": SP " << A.SP << " against " << B.SP;
        EXPECT_EQ(A.CreaturesToNextLvl, B.CreaturesToNextLvl) << Case.Name;
        EXPECT_TRUE(std::isfinite(A.MaxHP) && std::isfinite(A.MaxSP)) << Case.Name;
        EXPECT_EQ(Restored->CurrentCreaturesDefeated, 4) << Case.Name;
        EXPECT_FALSE(Restored->HasRefusedSavedEntry()) << Case.Name;
        EXPECT_FALSE(Capture.Contains("LoadPlayerData")) << Case.Name << ": nothing to report";
        // Each level-up that changes the stats is raised (and tells the HUD), up to ten thousand;
        // the level-ups past those tell it once more, all together.
        const int32 TailTold = Case.LvlUpsRaised < Case.SavedLevel - 1 ? 1 : 0;
        // Level 150 expects 149 events and no extra one. The largest level with factors of 1
        // expects 49 and one for the rest, so 50, and level 20000 expects 10000 and one, so 10001.
        EXPECT_EQ(Listener.Counts().AnyDamge, Case.LvlUpsRaised + TailTold) << Case.Name;
    }

    // The largest level can still take a level-up: it stays the largest.
    FGameTestWorld World;
    World.GameInstance()->HPFactor = 1.f;
    World.GameInstance()->SPFactor = 1.f;
    ABasePlayer* Member = SpawnMember(World);
    FPlayerSaveData Data = Entry(Largest, 0, 0, 0, 0.f, 0, 0.f);
    Member->LoadPlayerData(Data);
    // Adding one to the largest int32 would be signed overflow, which C++ leaves undefined, so the
    // level has to be checked before it is raised.
    Member->LvlUp(false, false);
    EXPECT_EQ(Member->Level, Largest) << "held, not wrapped";
}

TEST(BasePlayerProgress, ASavedLevelBeyondWhatTheMemberCanHoldIsRefusedWithOneLine)
{
    const struct
    {
        const char* Name;
        int32 SavedLevel;
        float HPFactor;
    } Cases[] = {
        {"the largest level", std::numeric_limits<int32>::max(), 1.2f},
        {"the first level whose skill points overflow", 463, 1.2f}, // 100 x 1.2^462 > the largest float
        {"health that is not a number", 2, std::numeric_limits<float>::quiet_NaN()},
    };
    // Level 463 takes 462 level-ups, and skill points overflow before health because they start at
    // 100 and health at 50. In the NaN case a single level-up is already too much. The level is
    // judged before anything is applied, so a refusal leaves the member as it was spawned.
    for (const auto& Case : Cases)
    {
        FGameTestWorld World;
        World.GameInstance()->HPFactor = Case.HPFactor;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        const float MaxHP = Member->MaxHP;
        FLogCapture Capture;
        FPlayerSaveData Data = Entry(Case.SavedLevel, 4, 40, 2, 0.5f, 1, 0.25f);
        Member->LoadPlayerData(Data);

        // Counted and not just searched for, so a restore that logged the refusal once for each
        // attempted level would fail.
        EXPECT_EQ(
            Capture.CountContaining(FString::Printf("MyLog: Error: ABasePlayer::LoadPlayerData - Field 'creatureLevel' of the saved entry of %s "
                                                    "holds %d, a level beyond what the member can hold",
                                                    *Member->GetName(), Case.SavedLevel)),
            1)
            << Case.Name;
        EXPECT_EQ(Member->Level, 1) << Case.Name << ": nothing of the entry is taken";
        EXPECT_EQ(Member->MaxHP, MaxHP) << Case.Name;
        EXPECT_EQ(Member->CurrentCreaturesDefeated, 0) << Case.Name;
        EXPECT_EQ(Member->Skills[0]->SkillLevel, 0) << Case.Name;
        EXPECT_EQ(Listener.Counts().AnyDamge, 0) << Case.Name << ": no level-up was raised";
        EXPECT_TRUE(Member->HasRefusedSavedEntry()) << Case.Name;
    }

    // One level below the overflow is held, and restored in full.
    FGameTestWorld World;
    // Level 462 takes 461 level-ups, and 100 x 1.2^461 is about 3.18e38, just under the largest
    // float of about 3.40e38. One more factor of 1.2 would give about 3.8e38.
    ABasePlayer* Member = SpawnMember(World);
    FPlayerSaveData Data = Entry(462, 0, 0, 0, 0.f, 0, 0.f);
    Member->LoadPlayerData(Data);
    EXPECT_EQ(Member->Level, 462);
    EXPECT_TRUE(std::isfinite(Member->MaxHP));
    EXPECT_FALSE(Member->HasRefusedSavedEntry());
}

TEST(BasePlayerProgress, ALevelOf150ComesBackFromTheRecordAndIsSavedBackAs150)
{
    // Declared before the world, so it is destroyed after it and the save directory is still in
    // place while the world is torn down.
    FScopedSaveDir Saves;
    FGameTestWorld World;
    GiveSave(World, {Entry(1, 0, 0, 0, 0.f, 0, 0.f), Entry(150, 3, 30, 1, 0.25f, 0, 0.f)});
    ABaseObserver* Observer = SpawnObserver(World);
    ABasePlayer* Member = SpawnListedMember(World, Observer, 1);
    ASSERT_NE(Member, nullptr);
    EXPECT_EQ(Member->Level, 150) << "not cut to 101";

    // The next save of the party's progress writes the member's level back as it is.
    UStaticFuncLib::UpdateSave_PlayerData(Observer);
    EXPECT_EQ(World.GameInstance()->LoadedGame->playerSaveData[1].creatureLevel, 150);
    // Loaded again from the slot, because the check above sees the object in memory and would pass
    // even if nothing had been written to storage.
    auto* Stored = Cast<UOstravineSave>(UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0));
    ASSERT_NE(Stored, nullptr);
    EXPECT_EQ(Stored->playerSaveData[1].creatureLevel, 150);
    EXPECT_EQ(Stored->playerSaveData[1].creaturesKilledTotal, 30);
}

TEST(BasePlayerProgress, SavingKeepsTheEntryAMemberRefusedAsItWas)
{
    FScopedSaveDir Saves;
    FGameTestWorld World;
    const FPlayerSaveData Damaged = Entry(std::numeric_limits<int32>::max(), 5, 50, 2, 0.5f, 1, 0.25f);
    GiveSave(World, {Entry(3, 0, 0, 0, 0.f, 0, 0.f), Damaged});
    ABaseObserver* Observer = SpawnObserver(World);
    ABasePlayer* First = SpawnListedMember(World, Observer, 0);
    ABasePlayer* Refusing = SpawnListedMember(World, Observer, 1);
    ASSERT_TRUE(First && Refusing);
    ASSERT_TRUE(Refusing->HasRefusedSavedEntry());

    // Both members are moved away from their saved or starting level, so a write to either entry
    // would be visible: the first turns 3 into 4, and the second would replace the damaged level
    // with 2.
    First->Level = 4;
    Refusing->Level = 2;
    UStaticFuncLib::UpdateSave_PlayerData(Observer);
    const FPlayerSaveData& Kept = World.GameInstance()->LoadedGame->playerSaveData[1];
    EXPECT_EQ(Kept.creatureLevel, Damaged.creatureLevel) << "the refused entry is not written over";
    EXPECT_EQ(Kept.creaturesKilledTotal, 50);
    EXPECT_EQ(Kept.leftSkillLevel, 2);
    EXPECT_EQ(World.GameInstance()->LoadedGame->playerSaveData[0].creatureLevel, 4) << "the others are saved as ever";
}

TEST(BasePlayerProgress, KillsAreCreditedByElement)
{
    struct FCase
    {
        EElementTypes Element;
        int32 Before;
        int32 LevelUps;
        int32 After;
    };
    const FCase Cases[] = {
        {EElementTypes::NEUTRAL_TYPE, 0, 0, 1},  {EElementTypes::FIRE_TYPE, 0, 0, 2},
        {EElementTypes::WATER_TYPE, 0, 0, 2},    {EElementTypes::EARTH_TYPE, 0, 0, 2},
        {EElementTypes::LIGHTING_TYPE, 0, 0, 2}, {EElementTypes::BOSS_TYPE, 0, 0, 4},
        {EElementTypes::FIRE_TYPE, 6, 1, 1},     {EElementTypes::BOSS_TYPE, 5, 1, 2},
        {EElementTypes::FIRE_TYPE, 15, 2, 0}, // 17 points: 7 for the first level, 10 for the second
    };
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        Member->CurrentCreaturesDefeated = Case.Before;
        Member->TotalCreaturesDefeated = 100;
        Member->CreatureDefeated(Case.Element);
        // Works out the points of the kill from the table by adding back what the level-ups cost.
        // A fire kill from 15 gives 0 - 15 + 7 + 10 = 2, and a boss kill from 5 gives 2 - 5 + 7 =
        // 4. The total must grow by the points alone, whatever was spent on levels.
        const int32 Points = Case.After - Case.Before + (Case.LevelUps >= 1 ? 7 : 0) + (Case.LevelUps >= 2 ? 10 : 0);
        EXPECT_EQ(Member->Level, 1 + Case.LevelUps) << "element " << static_cast<int>(Case.Element) << " from " << Case.Before;
        EXPECT_EQ(Member->CurrentCreaturesDefeated, Case.After) << "element " << static_cast<int>(Case.Element) << " from " << Case.Before;
        EXPECT_EQ(Member->TotalCreaturesDefeated, 100 + Points);
        EXPECT_EQ(Listener.Counts().HPDamageTrue, 1) << "once, after the loop";
        EXPECT_EQ(Listener.Counts().AnyDamge, Case.LevelUps) << "each level-up tells the HUD";
    }
}

TEST(BasePlayerProgress, KillCreditEndsWhateverTheLevelCostOrUpgradeFactor)
{
    struct FCase
    {
        int32 CreaturesToNextLvl;
        float Factor;
        int32 LevelUps;
        int32 NextCost;
    };
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    const FCase Cases[] = {
        {0, 1.5f, 2, 1},                   // a cost of 0 counts as 1 point
        {-3, 1.5f, 2, 1}, {2, 0.1f, 1, 1}, // a factor that truncates the cost to 0 leaves 1
        {2, NaN, 1, 1},   {2, Inf, 1, std::numeric_limits<int32>::max()},
    };
    // A fire kill is worth 2 points. At a cost of 0 or -3, taken as 1, they buy two levels, and 1
    // x 1.5 is cut back to 1 each time. At a cost of 2 they buy one level; then 2 x 0.1 is cut to
    // 0 and raised to 1, NaN also gives 1, and infinity is held at the largest int32.
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        World.GameInstance()->EnemiesPerUpgradeFactor = Case.Factor;
        ABasePlayer* Member = SpawnMember(World);
        Member->CreaturesToNextLvl = Case.CreaturesToNextLvl;
        Member->CreatureDefeated(EElementTypes::FIRE_TYPE);
        EXPECT_EQ(Member->Level, 1 + Case.LevelUps) << "cost " << Case.CreaturesToNextLvl << " factor " << Case.Factor;
        EXPECT_EQ(Member->CreaturesToNextLvl, Case.NextCost) << "cost " << Case.CreaturesToNextLvl << " factor " << Case.Factor;
        EXPECT_EQ(Member->CurrentCreaturesDefeated, 0);
    }

    // A damaged counter levels at most a hundred times per kill; the rest waits for later kills.
    FGameTestWorld World;
    World.GameInstance()->EnemiesPerUpgradeFactor = 1.f;
    ABasePlayer* Member = SpawnMember(World);
    Member->CreaturesToNextLvl = 1;
    // A boss kill adds 4, which would pass the largest int32, so both counters are held there
    // first. A hundred level-ups at 1 point each then take the current counter down by 100 and the
    // level from 1 to 101, while the total is not spent.
    Member->CurrentCreaturesDefeated = std::numeric_limits<int32>::max() - 1;
    Member->TotalCreaturesDefeated = std::numeric_limits<int32>::max() - 1;
    Member->CreatureDefeated(EElementTypes::BOSS_TYPE);
    EXPECT_EQ(Member->Level, 101);
    EXPECT_EQ(Member->TotalCreaturesDefeated, std::numeric_limits<int32>::max()) << "held, not wrapped";
    EXPECT_EQ(Member->CurrentCreaturesDefeated, std::numeric_limits<int32>::max() - 100);
}

TEST(BasePlayerProgress, AVisibleLevelUpShowsItselfAndAMissingEffectShowsNothing)
{
    {
        FGameTestWorld World;
        FPlaybackLog::Get().Clear();
        World.GameInstance()->EffectsVolume = 0.5f;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        Member->lvlUpSound = NewObject<USoundBase>(GetTransientPackage(), "S_TestLvlUp");
        FLogCapture Capture;
        Member->LvlUp(true, true);
        EXPECT_EQ(Member->Level, 2);
        EXPECT_TRUE(Capture.Contains("MyLog: Error: ABasePlayer::LvlUp_Implementation - Get observer failed.")) << "no party pawn: not saved";
        EXPECT_TRUE(Member->LvlUpParticles->IsActive());
        EXPECT_EQ(LastTextKind(Member), static_cast<int32>(EDamageLevel::LVLUP));
        ASSERT_EQ(FPlaybackLog::Get().GetSounds().Num(), 1);
        EXPECT_FLOAT_EQ(FPlaybackLog::Get().GetSounds()[0].Volume, 0.5f * 0.9f);
        EXPECT_TRUE(FPlaybackLog::Get().GetSounds()[0].bIs2D);
        EXPECT_EQ(Listener.Counts().AnyDamge, 1);
    }
    {
        FGameTestWorld World;
        ABasePlayer* Member = SpawnMember(World);
        FMemberListener Listener(Member);
        // The stats are raised before the effects are looked at, so level, health and kill cost
        // are right even without particles. The missing reference ends the visible part early, and
        // neither the text nor the HUD event follows.
        Member->LvlUpParticles = nullptr;
        FLogCapture Capture;
        Member->LvlUp(true, false);
        EXPECT_EQ(Member->Level, 2);
        EXPECT_FLOAT_EQ(Member->MaxHP, 50.f * World.GameInstance()->HPFactor);
        EXPECT_EQ(Member->CreaturesToNextLvl, 10);
        EXPECT_TRUE(Capture.Contains("MyLog: Error: ABasePlayer::LvlUp_Implementation - Level up particles ref not set."));
        EXPECT_EQ(LastTextKind(Member), -1);
        EXPECT_EQ(Listener.Counts().AnyDamge, 0);
    }
}

TEST(BasePlayerProgress, ASkillLevelUpPlaysItsEffectSoundAndText)
{
    FGameTestWorld World;
    FPlaybackLog::Get().Clear();
    World.GameInstance()->EffectsVolume = 0.5f;
    ABasePlayer* Member = SpawnMember(World);
    Member->lvlUpSound = NewObject<USoundBase>(GetTransientPackage(), "S_TestLvlUp");
    Member->SkillHasLevelledUp();
    EXPECT_TRUE(Member->SkillLvlUpParticles->IsActive());
    ASSERT_EQ(FPlaybackLog::Get().GetSounds().Num(), 1);
    EXPECT_FLOAT_EQ(FPlaybackLog::Get().GetSounds()[0].Volume, 0.5f) << "full effects volume";
    EXPECT_EQ(LastTextKind(Member), static_cast<int32>(EDamageLevel::SKILLLVLUP));
}

TEST(BasePlayerProgress, WithoutCombatTextLevelUpsAreReportedOncePerOperationAndGoOn)
{
    FGameTestWorld World;
    FPlaybackLog::Get().Clear();
    ABasePlayer* Member = SpawnMember(World);
    FMemberListener Listener(Member);
    Member->Combat_Text = nullptr;
    Member->lvlUpSound = NewObject<USoundBase>(GetTransientPackage(), "S_TestLvlUp");
    FLogCapture Capture;
    // Each round raises both kinds of level-up, giving three levels, three HUD events from LvlUp
    // and six sounds. An ensure reports once for its place in the code, so six missing texts leave
    // one report for each of the two methods.
    for (int32 i = 0; i < 3; ++i)
    {
        Member->LvlUp(true, false);
        Member->SkillHasLevelledUp();
    }
    EXPECT_EQ(Member->Level, 4);
    EXPECT_EQ(Listener.Counts().AnyDamge, 3);
    EXPECT_EQ(FPlaybackLog::Get().GetSounds().Num(), 6) << "the sounds still play";
    // One report per operation for the whole run; no other test takes the text away.
    EXPECT_EQ(Capture.CountContaining("Ensure condition failed: Combat_Text"), 2);
}
