// Saving, loading and checkpoints: the record made or loaded once per run, the moments the slot is
// written (and those it is not), the formation indices, checkpoint validity and the strafe mode
// brought in line at the end of a cutscene.
//
// The fixture's world never begins play, so the party pawn and its members are plain actors
// whose fields the test sets: only the library functions under test run.

#include "Source/Ostravine/StaticFuncLib.h"

#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Input/PlayerInput.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BaseObserverController.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A party member class whose members start with 1e37 health: the game's factor lets it hold far
// fewer levels than the defaults do.
UClass* SturdyMemberClass()
{
    // The class is built on the first call and kept in a function static, so each later call
    // returns the same UClass. The level test relies on that when it compares the logged class
    // name with SturdyMemberClass()->GetName().
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SturdyMember", ABasePlayer::StaticClass());
        // A float ends near 3.4e38, so 1e37 leaves room for health to grow only about 34 times
        // before it overflows. In the level test that room is enough for level 20 but not for
        // level 150, while a plain ABasePlayer still holds level 150.
        B.Defaults<ABasePlayer>([](ABasePlayer& P) { P.MaxHP = 1e37f; });
        return B.Build();
    }();
    return Class;
}

// Matched as literal text, category and verbosity included, so a change to the library's wording
// has to be made here too.
const char* const FirstLoadLine = "MyLog: Error: UStaticFuncLib::InitializeSavedGame - Game not loaded. Creating new or loading from file.";

// A world of the game's game instance (a new one: a new run), with a party pawn and a party of
// NumPlayers + 1 members, each with two skill objects.
class FSaveWorld
{
public:
    // The default name contains "HUB", so a load takes this map as levelToLoad. The damaged slot
    // test depends on it when it expects "HUB_Test" in the new record.
    explicit FSaveWorld(const FString& MapName = "HUB_Test")
    {
        GI = NewObject<UOstravineGameInstance>(GetTransientPackage());
        // A raw C++ pointer does not keep an object alive for the garbage collector. Rooting the
        // game instance does, and the destructor has to undo it or every world built by a test
        // would leave its instance behind.
        GI->AddToRoot();
        World = UWorld::CreateWorld(MapName, GI);
        GI->SetCurrentWorld(World);
        Observer = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
        // NumPlayers is the highest party index and not a count, hence the <=. With the value 3
        // the loop spawns members 0 to 3. Tests that change NumPlayers later do not change the
        // number of members spawned here.
        for (int32 i = 0; i <= GI->NumPlayers; ++i)
        {
            auto* Member = Cast<ABasePlayer>(World->SpawnActor(ABasePlayer::StaticClass()));
            // The order matters: Skills[0] is saved as the left skill of the member's entry and
            // Skills[1] as the right one.
            for (int32 s = 0; s < 2; ++s) Member->Skills.Add(NewObject<UBaseSkill>(Member));
            Observer->PlayerRefs.Add(Member);
        }
    }
    ~FSaveWorld()
    {
        // The world goes first because it was created with the game instance, then the instance
        // loses its root, and only then does the collection run, so that it can take the objects
        // of this run. Several tests build many worlds one after another.
        World->DestroyWorld();
        GI->RemoveFromRoot();
        CollectGarbage();
    }

    // There is no range check, so Index must name an entry of PlayerRefs (0 to 3 here). The result
    // can be null once a test has cleared that entry.
    ABasePlayer* Member(int32 Index) const { return Observer->PlayerRefs[Index]; }

    UOstravineGameInstance* GI = nullptr;
    UWorld* World = nullptr;
    ABaseObserver* Observer = nullptr;
};

// Every test saves into a fresh directory.
class StaticFuncLibSave : public ::testing::Test
{
protected:
    // The file name is made of the slot name and the user index, the same pair that tests pass to
    // LoadGameFromSlot("DefaultSaveSlot", 0).
    std::filesystem::path Slot() const { return Saves.File("DefaultSaveSlot.0.json"); }
    // Asks the disk and not the record in memory, since a call may update LoadedGame without
    // writing it.
    bool SlotWritten() const { return std::filesystem::exists(Slot()); }
    // Removing a file that does not exist is no error, so loops can call this before their first
    // case as well.
    void RemoveSlot() const { std::filesystem::remove(Slot()); }

    // GoogleTest builds a new fixture object for each test, but all worlds inside one test share
    // this directory. That is how a second FSaveWorld plays the next run, and also why loops have
    // to clear the files of the case before.
    FScopedSaveDir Saves;
    // Lines add up over the whole test, so a count covers all worlds built so far unless the test
    // clears the capture or opens one of its own.
    FLogCapture Capture;
};
} // namespace

TEST_F(StaticFuncLibSave, TheFirstLoadOfARunMakesADefaultRecordAndLogsItsLineOnce)
{
    FSaveWorld W;
    EXPECT_EQ(W.GI->LoadedGame, nullptr);

    // Both values differ from a new record's, so finding 0 and false after the load shows that the
    // record was copied over them and that they were not merely left alone.
    W.GI->playTime = 99.f;
    W.GI->isStrafing = true;
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    UOstravineSave* Record = W.GI->LoadedGame;
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Capture.CountContaining(FirstLoadLine), 1);
    EXPECT_EQ(W.GI->EffectsVolume, 1.f);
    EXPECT_EQ(W.GI->BGMVolume, 1.f);
    EXPECT_EQ(W.GI->playTime, 0.f) << "the record's play time is copied into the game instance";
    EXPECT_FALSE(W.GI->isStrafing);

    // A second call in the run (the same level start, or a later level) reuses the record, logs
    // nothing, and copies the preferences again.
    Record->EffectsVolume = 0.25f;
    Record->isStrafing = true;
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    // Compares pointers: the second call has to keep the very object, because a reload would lose
    // the changes just made to it.
    EXPECT_EQ(W.GI->LoadedGame, Record);
    EXPECT_EQ(Capture.CountContaining(FirstLoadLine), 1) << "the first-load line comes once per run";
    EXPECT_EQ(W.GI->EffectsVolume, 0.25f);
    EXPECT_TRUE(W.GI->isStrafing);
    EXPECT_FALSE(SlotWritten()) << "loading never writes the slot";
}

TEST_F(StaticFuncLibSave, AHubOrRealmLevelBecomesTheLevelToLoadAndOtherLevelsLeaveIt)
{
    // The map name counts when it contains "hub" or "realm" in any letter case and at any place,
    // as in "DarkREALM", and it is stored as spelt. "Hu_b" and "Rea1m_Gate" break the word, so the
    // new record's default "HUB" stays.
    const struct
    {
        const char* Map;
        const char* Expected;
    } Cases[] = {
        {"hub_castle", "hub_castle"}, {"Hub_01", "Hub_01"}, {"hubworld", "hubworld"}, {"DarkREALM", "DarkREALM"},
        {"Realm", "Realm"},           {"Forest", "HUB"},    {"Hu_b", "HUB"},          {"Rea1m_Gate", "HUB"},
    };
    for (const auto& Case : Cases)
    {
        // Each case needs a new game instance, because a record already in LoadedGame would be
        // reused with the level of the case before. No file carries over either, as loading does
        // not write the slot.
        FSaveWorld W(Case.Map);
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer)) << Case.Map;
        EXPECT_EQ(W.GI->LoadedGame->levelToLoad, FString(Case.Expected)) << Case.Map;
    }
}

TEST_F(StaticFuncLibSave, OnlyTheWritingCallsWriteTheSlotAndProgressWaitsWhileTheLeaderIsInBattle)
{
    const FTransform Checkpoint(FQuat::Identity, FVector(10.f, 0.f, 0.f));
    const struct
    {
        const char* Name;
        // A plain function pointer, which lambdas without captures convert to. The checkpoint is
        // therefore passed as an argument to every call, and those that have no use for it leave
        // it unnamed.
        void (*Call)(ABaseObserver*, const FTransform&);
        bool bWritesOutOfBattle;
        bool bWritesInBattle;
    } Cases[] = {
        {"InitializeSavedGame",
         [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::InitializeSavedGame(Cast<UOstravineGameInstance>(O->GetGameInstance())); }, false,
         false},
        {"Load_BeginPlay", [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::Load_BeginPlay(O); }, false, false},
        {"CheckpointIsValid", [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::CheckpointIsValid(O); }, false, false},
        {"LoadAllSaveGames", [](ABaseObserver* O, const FTransform&) { EXPECT_TRUE(UStaticFuncLib::LoadAllSaveGames(O).IsEmpty()); }, false, false},
        {"SaveGame", [](ABaseObserver* O, const FTransform&) { EXPECT_TRUE(UStaticFuncLib::SaveGame(O)); }, true, true},
        {"UpdateSave_GameplayValues", [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::UpdateSave_GameplayValues(O); }, true, true},
        {"UpdateSave_Checkpoint", [](ABaseObserver* O, const FTransform& T) { UStaticFuncLib::UpdateSave_Checkpoint(O, T); }, true, true},
        {"UpdateSave_PlayerData", [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::UpdateSave_PlayerData(O); }, true, false},
        {"UpdateSave_PlayerLeader", [](ABaseObserver* O, const FTransform&) { UStaticFuncLib::UpdateSave_PlayerLeader(O); }, true, false},
    };
    for (const auto& Case : Cases)
    {
        for (const bool bInBattle : {false, true})
        {
            // Has to come before InitializeSavedGame as well as before the check: a slot left by
            // the previous case would be loaded as this case's record and would also make
            // SlotWritten true.
            RemoveSlot();
            FSaveWorld W;
            // The record exists before the call under test, so the updating calls have something
            // to fill. For the first two table rows this makes the call a repeated one, which
            // finds the record in place.
            UStaticFuncLib::InitializeSavedGame(W.GI);
            // Member 0 is the leader of a newly spawned pawn, and the flag is set on it alone.
            // Only the player data and leader updates heed it; SaveGame, the gameplay values and
            // the checkpoint are written during a battle too.
            W.Member(0)->inBattle = bInBattle;
            Case.Call(W.Observer, Checkpoint);
            EXPECT_EQ(SlotWritten(), bInBattle ? Case.bWritesInBattle : Case.bWritesOutOfBattle)
                << Case.Name << (bInBattle ? " with the leader in battle" : " out of battle");
        }
    }
}

TEST_F(StaticFuncLibSave, ProgressMadeInBattleStaysInTheRecordAndReachesTheSlotWithTheNextWrite)
{
    FSaveWorld W;
    UStaticFuncLib::InitializeSavedGame(W.GI);
    W.Member(0)->inBattle = true;
    W.Member(2)->Level = 7;
    UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
    EXPECT_EQ(W.GI->LoadedGame->playerSaveData[2].creatureLevel, 7) << "the record is updated in memory";
    EXPECT_FALSE(SlotWritten());

    // The battle's end writes the record as it stands.
    ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
    // Reads the file into a separate object, so the checks below see what was written to disk and
    // not the record still held in memory.
    auto* Back = Cast<UOstravineSave>(UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0));
    ASSERT_NE(Back, nullptr);
    ASSERT_EQ(Back->playerSaveData.Num(), 4);
    EXPECT_EQ(Back->playerSaveData[2].creatureLevel, 7);
}

// The indices after the leader are tried in order, wrapping at the party size and skipping the
// reserve; the first two left over are back left and back right. For leader 1 and reserve 3 that
// is 2, then 3 (skipped), then 0, so the pair is 2 and 0. For leader 2 and reserve 0 it is 3, then
// 0 (skipped), then 1, giving 3 and 1.
TEST_F(StaticFuncLibSave, TheMembersBehindTheLeaderAreTheNextTwoThatAreNotTheReserve)
{
    // Party of four: every leader and reserve pair.
    const struct
    {
        int32 Leader, Reserve, BackLeft, BackRight;
    } Cases[] = {
        {0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}, {0, 1, 2, 3}, {0, 2, 1, 3}, {1, 0, 2, 3},
        {1, 2, 3, 0}, {2, 0, 3, 1}, {2, 1, 3, 0}, {3, 0, 1, 2}, {3, 1, 0, 2}, {3, 2, 0, 1},
    };
    for (const auto& Case : Cases)
    {
        FSaveWorld W;
        UStaticFuncLib::InitializeSavedGame(W.GI);
        W.Observer->leaderIndex = Case.Leader;
        W.Observer->dontSwapPlayerTypeIndex = Case.Reserve;
        UStaticFuncLib::UpdateSave_PlayerLeader(W.Observer);
        const UOstravineSave* Record = W.GI->LoadedGame;
        EXPECT_EQ(Record->leaderIndex, Case.Leader);
        EXPECT_EQ(Record->dontSwapIndex, Case.Reserve);
        EXPECT_EQ(Record->backLeftIndex, Case.BackLeft) << "leader " << Case.Leader << ", reserve " << Case.Reserve;
        EXPECT_EQ(Record->backRightIndex, Case.BackRight) << "leader " << Case.Leader << ", reserve " << Case.Reserve;
    }
}

TEST_F(StaticFuncLibSave, AStrayPartySizeOrLeaderIndexGivesPartyIndicesAndNeverDividesByZero)
{
    // The party size is NumPlayers + 1, so these values give sizes of 1, 0 and -4. A size of 0
    // would be a division by zero in the wrap-around, and a negative size makes no valid list
    // length; both have to count as a party of one.
    for (const int32 NumPlayers : {0, -1, -5})
    {
        for (const int32 Leader : {0, -3, 9})
        {
            RemoveSlot();
            FSaveWorld W;
            UStaticFuncLib::InitializeSavedGame(W.GI);
            // Set after the world is built, so the pawn still has four members. The single entry
            // expected in playerSaveData shows that the size is taken from the game instance and
            // not from PlayerRefs.
            W.GI->NumPlayers = NumPlayers;
            W.Observer->leaderIndex = Leader;
            UStaticFuncLib::UpdateSave_PlayerLeader(W.Observer);
            UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
            const UOstravineSave* Record = W.GI->LoadedGame;
            EXPECT_EQ(Record->backLeftIndex, 0) << "a party of one has only index 0 (NumPlayers " << NumPlayers << ")";
            EXPECT_EQ(Record->backRightIndex, 0);
            EXPECT_EQ(Record->playerSaveData.Num(), 1);
            // With leader index -3 or 9 there is no member whose battle flag could be asked, and
            // the player data and leader updates must then write as they do out of battle.
            EXPECT_TRUE(SlotWritten()) << "a leader index outside the party does not hold the write back";
        }
    }
    // A negative leader index in a party of four wraps to a party index, never a negative one.
    FSaveWorld W;
    UStaticFuncLib::InitializeSavedGame(W.GI);
    // The size is 4 again here, and the candidates 0 and 1 do not meet the reserve, so both are
    // taken as they come.
    W.Observer->leaderIndex = -1;
    UStaticFuncLib::UpdateSave_PlayerLeader(W.Observer);
    EXPECT_EQ(W.GI->LoadedGame->backLeftIndex, 0) << "(-1 + 1) mod 4";
    EXPECT_EQ(W.GI->LoadedGame->backRightIndex, 1) << "(-1 + 2) mod 4";
}

TEST_F(StaticFuncLibSave, PlayerDataFillsOneEntryPerPartyIndexFromTheFirstTwoSkills)
{
    FSaveWorld W;
    UStaticFuncLib::InitializeSavedGame(W.GI);
    ABasePlayer* Second = W.Member(1);
    Second->Level = 4;
    Second->CurrentCreaturesDefeated = 2;
    Second->TotalCreaturesDefeated = 11;
    // The left and right values all differ, so a swapped slot or a level mixed up with its
    // experience would show in the checks.
    Second->Skills[0]->SkillLevel = 1;
    Second->Skills[0]->XPToNextLvel = 0.3f;
    Second->Skills[1]->SkillLevel = 2;
    Second->Skills[1]->XPToNextLvel = 0.7f;
    W.Observer->PlayerRefs[2] = nullptr; // an index without a member
    W.Member(3)->Skills.SetNum(1);       // a member with one skill object

    UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
    // A reference to the record's own array and not a copy, so the checks after the second update
    // below read the new contents. It stays valid when the array grows, because only the array's
    // storage moves.
    const TArray<FPlayerSaveData>& Data = W.GI->LoadedGame->playerSaveData;
    ASSERT_EQ(Data.Num(), 4) << "an empty list gets one entry per party index";
    EXPECT_EQ(Data[1].creatureLevel, 4);
    EXPECT_EQ(Data[1].creaturesKilled, 2);
    EXPECT_EQ(Data[1].creaturesKilledTotal, 11);
    EXPECT_EQ(Data[1].leftSkillLevel, 1);
    EXPECT_EQ(Data[1].leftSkillXPToAdd, 0.3f);
    EXPECT_EQ(Data[1].rightSkillLevel, 2);
    EXPECT_EQ(Data[1].rightSkillXPToAdd, 0.7f);
    EXPECT_EQ(Data[2].creatureLevel, 0) << "an index without a member keeps its zero-filled entry";
    EXPECT_EQ(Data[3].rightSkillLevel, 0) << "a missing second skill leaves the new entry's zero";

    // A record from a smaller party (an older or damaged file) grows to the party's size, and
    // its existing entries are overwritten, not shifted.
    W.GI->LoadedGame->playerSaveData.SetNum(2);
    // 42 is no member's level. It must give way to member 0's own level of 1, which would not
    // happen if the update only appended the missing entries or left the existing ones alone.
    W.GI->LoadedGame->playerSaveData[0].creatureLevel = 42;
    UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
    ASSERT_EQ(Data.Num(), 4);
    EXPECT_EQ(Data[0].creatureLevel, 1) << "member 0's own level";
    EXPECT_EQ(Data[3].creatureLevel, 1);
}

TEST_F(StaticFuncLibSave, PlayerDataKeepsTheStoredEntryOfASkillSlotTheMemberLacks)
{
    // An array that is too short and a slot that holds null are different conditions: the first
    // needs a length check, the second a pointer check. Both have to end in the stored values
    // being kept.
    enum class ELack
    {
        NoSecondSkillObject,
        EmptySecondSlot,
        EmptyFirstSlot,
        NoSkillsAtAll,
    };
    const struct
    {
        const char* Name;
        ELack Lack;
        // Kept means that the stored values survive: level 3 and 0.375 on the left, 4 and 0.625 on
        // the right. Otherwise the member's own 7 and 0.125, or 8 and 0.25, replace them. The two
        // sides are decided independently.
        bool bLeftKept, bRightKept;
    } Cases[] = {
        {"one skill object", ELack::NoSecondSkillObject, false, true},
        {"an empty second slot", ELack::EmptySecondSlot, false, true},
        {"an empty first slot", ELack::EmptyFirstSlot, true, false},
        {"no skill objects", ELack::NoSkillsAtAll, true, true},
    };
    for (const auto& Case : Cases)
    {
        RemoveSlot();
        FSaveWorld W;
        UStaticFuncLib::InitializeSavedGame(W.GI);
        // The entry as a record from an earlier run holds it.
        FPlayerSaveData Stored;
        Stored.creatureLevel = 5;
        Stored.leftSkillLevel = 3;
        // All fractions in this test are sums of powers of two (0.375 is 1/4 + 1/8), which a float
        // holds exactly, so they can be compared with EXPECT_EQ even after the trip through the
        // text file.
        Stored.leftSkillXPToAdd = 0.375f;
        Stored.rightSkillLevel = 4;
        Stored.rightSkillXPToAdd = 0.625f;
        W.GI->LoadedGame->playerSaveData.Init(Stored, 4);

        ABasePlayer* Member = W.Member(1);
        Member->Level = 6;
        Member->Skills[0]->SkillLevel = 7;
        Member->Skills[0]->XPToNextLvel = 0.125f;
        Member->Skills[1]->SkillLevel = 8;
        Member->Skills[1]->XPToNextLvel = 0.25f;
        switch (Case.Lack)
        {
        case ELack::NoSecondSkillObject: Member->Skills.SetNum(1); break;
        case ELack::EmptySecondSlot: Member->Skills[1] = nullptr; break;
        case ELack::EmptyFirstSlot: Member->Skills[0] = nullptr; break;
        case ELack::NoSkillsAtAll: Member->Skills.Empty(); break;
        }

        UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
        auto* Back = Cast<UOstravineSave>(UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0));
        ASSERT_NE(Back, nullptr) << Case.Name;
        // The same checks run on the record in memory and on the one read back from the slot, so a
        // value that is right in one and wrong in the other is caught.
        for (const FPlayerSaveData* Entry : {&W.GI->LoadedGame->playerSaveData[1], &Back->playerSaveData[1]})
        {
            EXPECT_EQ(Entry->creatureLevel, 6) << Case.Name << ": the member's own level";
            EXPECT_EQ(Entry->leftSkillLevel, Case.bLeftKept ? 3 : 7) << Case.Name;
            EXPECT_EQ(Entry->leftSkillXPToAdd, Case.bLeftKept ? 0.375f : 0.125f) << Case.Name;
            EXPECT_EQ(Entry->rightSkillLevel, Case.bRightKept ? 4 : 8) << Case.Name << (Case.bRightKept ? ": kept, not zeroed" : "");
            EXPECT_EQ(Entry->rightSkillXPToAdd, Case.bRightKept ? 0.625f : 0.25f) << Case.Name;
        }
    }
}

// The checks change one condition at a time: first the stored map name with the location left in
// place, then the location with the right name restored. A failure thus points at the condition
// that broke.
TEST_F(StaticFuncLibSave, ACheckpointIsValidOnlyOnItsOwnMapAndAwayFromTheOrigin)
{
    FSaveWorld W("Level_2");
    UStaticFuncLib::InitializeSavedGame(W.GI);
    UOstravineSave* Record = W.GI->LoadedGame;
    EXPECT_FALSE(UStaticFuncLib::CheckpointIsValid(W.Observer)) << "a new record holds no checkpoint";

    const FTransform Here(FRotator(0.f, 90.f, 0.f).Quaternion(), FVector(300.f, -50.f, 0.f), FVector(2.f, 2.f, 2.f));
    UStaticFuncLib::UpdateSave_Checkpoint(W.Observer, Here);
    EXPECT_EQ(Record->checkpointLevelName, FString("Level_2"));
    EXPECT_EQ(Record->checkpoint.GetTranslation(), Here.GetTranslation());
    EXPECT_EQ(Record->checkpoint.GetScale3D(), Here.GetScale3D());
    EXPECT_TRUE(SlotWritten());
    EXPECT_TRUE(UStaticFuncLib::CheckpointIsValid(W.Observer));

    Record->checkpointLevelName = "LEVEL_2";
    EXPECT_TRUE(UStaticFuncLib::CheckpointIsValid(W.Observer)) << "map names compare without regard to case";
    Record->checkpointLevelName = "Level_3";
    EXPECT_FALSE(UStaticFuncLib::CheckpointIsValid(W.Observer)) << "another map's checkpoint";
    Record->checkpointLevelName = "Level_2";
    // Only the translation is cleared. The rotation and the scale of 2 remain, so the location
    // alone decides that there is no checkpoint.
    Record->checkpoint.SetTranslation(FVector::ZeroVector);
    EXPECT_FALSE(UStaticFuncLib::CheckpointIsValid(W.Observer)) << "a checkpoint at the origin means none";

    // The editor's streaming prefix is dropped by its length; a name shorter than it gives "".
    W.World->StreamingLevelsPrefix = "UEDPIE_0_";
    // The prefix has nine characters and "Level_2" only seven, so cutting by length leaves
    // nothing. The name is not compared with the prefix first: the map name here does not start
    // with it and is still cut.
    UStaticFuncLib::UpdateSave_Checkpoint(W.Observer, Here);
    EXPECT_EQ(Record->checkpointLevelName, FString()) << "\"Level_2\" is shorter than the prefix";
}

TEST_F(StaticFuncLibSave, ARecordSavedInOneRunLoadsBackInTheNext)
{
    {
        // The inner block is the first run. Its world and game instance are gone at the closing
        // brace, so what the second world finds can only have come through the file.
        FSaveWorld W("Realm_1");
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
        W.Member(0)->Level = 3;
        W.Member(0)->Skills[1]->XPToNextLvel = 0.125f;
        W.Observer->leaderIndex = 2;
        // The preference is changed in the game instance, and UpdateSave_GameplayValues has to
        // carry it into the record before the slot can hold it.
        W.GI->EffectsVolume = 0.5f;
        UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
        UStaticFuncLib::UpdateSave_PlayerLeader(W.Observer);
        UStaticFuncLib::UpdateSave_GameplayValues(W.Observer);
        UStaticFuncLib::UpdateSave_Checkpoint(W.Observer, FTransform(FVector(1.f, 2.f, 3.f)));
    }
    // A new run: a new game instance, the same save directory.
    FSaveWorld W("Forest");
    // "Forest" is neither a hub nor a realm, so this load leaves levelToLoad as the file has it,
    // and "Realm_1" shows that the stored value came back.
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    const UOstravineSave* Record = W.GI->LoadedGame;
    EXPECT_EQ(Record->levelToLoad, FString("Realm_1"));
    EXPECT_EQ(Record->playerSaveData[0].creatureLevel, 3);
    EXPECT_EQ(Record->playerSaveData[0].rightSkillXPToAdd, 0.125f);
    EXPECT_EQ(Record->leaderIndex, 2);
    // Index 3, the next after leader 2, is the reserve, so the search wraps to 0.
    EXPECT_EQ(Record->backLeftIndex, 0);
    EXPECT_EQ(Record->checkpointLevelName, FString("Realm_1"));
    EXPECT_EQ(Record->checkpoint.GetTranslation(), FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(W.GI->EffectsVolume, 0.5f) << "the preferences come back into the game instance";
}

TEST_F(StaticFuncLibSave, AnUnreadableSlotIsKeptAsideAndPlayGoesOnFromANewRecord)
{
    FSaveWorld W;
    // The text stops inside the property list, so it is not complete JSON and the reader cannot
    // get a record from it.
    const std::string Damaged = "{\"class\": \"/Script/Ostravine.OstravineSave\", \"properties\": [";
    // The slot is read by Load_BeginPlay and not when the world is made, so writing the file
    // between the two is early enough.
    FScopedSaveDir::Write(Slot(), Damaged);

    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    ASSERT_NE(W.GI->LoadedGame, nullptr) << "never null after a load with a game instance";
    EXPECT_EQ(W.GI->LoadedGame->levelToLoad, FString("HUB_Test"));
    EXPECT_TRUE(Capture.Contains("holds no readable save record")) << "the game says it starts afresh";

    // The next write makes a new slot; the damaged file stays where the slots put it.
    ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
    EXPECT_EQ(FScopedSaveDir::Read(Saves.File("DefaultSaveSlot.0.unreadable-1.json")), Damaged);
}

TEST_F(StaticFuncLibSave, ASlotHoldingAnotherRecordClassIsKeptAsideAndNotOverwritten)
{
    FSaveWorld W;
    // This is complete JSON naming a class that exists, so it is refused for its class and not for
    // its syntax. Treating it as an empty slot would let the next save destroy it.
    const std::string Foreign = R"({"class": "/Script/Engine.SaveGame", "properties": []})";
    FScopedSaveDir::Write(Slot(), Foreign);

    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    ASSERT_NE(W.GI->LoadedGame, nullptr);
    EXPECT_TRUE(Capture.Contains("which is not a record of class OstravineSave"));
    ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
    EXPECT_EQ(FScopedSaveDir::Read(Saves.File("DefaultSaveSlot.0.unreadable-1.json")), Foreign) << "the game's write did not replace it";
}

namespace
{
// A slot holding only the given formation indices and a play time; everything else is default.
std::string FormationSlot(const std::vector<std::pair<std::string, int32>>& Indices)
{
    // The play time is the marker of the two formation tests: 754 in the loaded record means that
    // the slot's record was taken, 0 that a new one replaced it.
    std::string Properties = R"({"name": "TotalPlayTime", "type": "float", "value": 754.0})";
    // Each entry starts with its own comma, which is valid because the play time always stands
    // before it. For leaderIndex 4 the loop adds the name, the type int32 and the value 4 as one
    // more object.
    for (const auto& [Name, Value] : Indices)
        Properties += R"(, {"name": ")" + Name + R"(", "type": "int32", "value": )" + std::to_string(Value) + "}";
    return R"({"class": "/Script/Ostravine.OstravineSave", "properties": [)" + Properties + "]}";
}
} // namespace

TEST_F(StaticFuncLibSave, ARecordWhoseFormationNamesNoMemberIsKeptAsideAndPlayGoesOnFromANewRecord)
{
    const struct
    {
        std::vector<std::pair<std::string, int32>> Indices;
        // The shorter texts end with the comma after the number, so "is 4," cannot be satisfied by
        // a longer number such as 40. In the last case leaderIndex 2 is a valid index, and the
        // line has to name the second field.
        const char* Problem;
    } Cases[] = {
        {{{"leaderIndex", -1}}, "property 'leaderIndex' is -1, which names no member of the party of 4 (0 to 3)"},
        {{{"leaderIndex", 100}}, "property 'leaderIndex' is 100, which names no member of the party of 4 (0 to 3)"},
        {{{"leaderIndex", 4}}, "property 'leaderIndex' is 4,"},
        {{{"backLeftIndex", -1}}, "property 'backLeftIndex' is -1,"},
        {{{"backRightIndex", 100}}, "property 'backRightIndex' is 100,"},
        {{{"dontSwapIndex", 5}}, "property 'dontSwapIndex' is 5, which names no member of the party of 4 (0 to 3, or -1 or 4 for none held back)"},
        {{{"dontSwapIndex", -2}}, "property 'dontSwapIndex' is -2,"},
        {{{"leaderIndex", 2}, {"backLeftIndex", 7}}, "property 'backLeftIndex' is 7,"},
    };
    for (const auto& Case : Cases)
    {
        const std::string Fixture = FormationSlot(Case.Indices);
        FScopedSaveDir::Write(Slot(), Fixture);
        // All cases use the same slot path, so lines from earlier cases would spoil the count of
        // one below.
        Capture.Clear();
        {
            FSaveWorld W;
            ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer)) << Case.Problem;
            const UOstravineSave* Record = W.GI->LoadedGame;
            ASSERT_NE(Record, nullptr);
            EXPECT_EQ(Record->leaderIndex, 0) << Case.Problem << ": play goes on from a new record";
            EXPECT_EQ(Record->dontSwapIndex, 3) << Case.Problem;
            EXPECT_EQ(Record->TotalPlayTime, 0.f) << Case.Problem << ": nothing of the refused record is taken";

            // One line, naming the slot file, the field and where the file went.
            const FString SlotPath(Slot().string());
            // The path ends in "DefaultSaveSlot.0.json", which the name of the moved file does not
            // contain. The count therefore covers only lines that name the slot itself.
            EXPECT_EQ(Capture.CountContaining(SlotPath), 1) << Case.Problem;
            EXPECT_TRUE(Capture.Contains(SlotPath + ": " + Case.Problem)) << Case.Problem;
            EXPECT_TRUE(Capture.Contains(FString::Printf("the file was moved to %s", Saves.File("DefaultSaveSlot.0.unreadable-1.json").c_str())))
                << Case.Problem;

            // The first write makes a new slot; the refused file is kept whole beside it.
            ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
            EXPECT_EQ(FScopedSaveDir::Read(Saves.File("DefaultSaveSlot.0.unreadable-1.json")), Fixture) << Case.Problem;
        }
        // Every case expects its refused file under the same "unreadable-1" name, so the name has
        // to be free again. The slot needs no removal, as the next case writes over it.
        std::filesystem::remove(Saves.File("DefaultSaveSlot.0.unreadable-1.json"));
    }
}

TEST_F(StaticFuncLibSave, AFormationTheGameCanPlayIsTakenIncludingAReserveOfNoneAndTheDefaultsOfASmallParty)
{
    // For a party of two the valid indices are 0 and 1, yet a new record's back right index 2 and
    // reserve 3 lie outside. They must pass as defaults, or a small party could not load a slot it
    // had saved itself. In the last case the reserve 2 equals the party size and so means none.
    const struct
    {
        int32 NumPlayers;
        std::vector<std::pair<std::string, int32>> Indices;
    } Cases[] = {
        {3, {{"leaderIndex", 3}, {"backLeftIndex", 0}, {"backRightIndex", 1}, {"dontSwapIndex", 2}}},
        {3, {{"dontSwapIndex", -1}}}, // no member held back, as the reserve swap writes it
        {3, {{"dontSwapIndex", 4}}},  // the party size: no member held back either
        {1, {{"leaderIndex", 1}}},    // a party of two keeps the defaults 2 and 3, which name nobody
        {1, {{"dontSwapIndex", 2}}},
    };
    for (const auto& Case : Cases)
    {
        const std::string Fixture = FormationSlot(Case.Indices);
        FScopedSaveDir::Write(Slot(), Fixture);
        Capture.Clear();
        FSaveWorld W;
        // Must be set before the load, since the load judges the indices against this party size.
        W.GI->NumPlayers = Case.NumPlayers;
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
        const UOstravineSave* Record = W.GI->LoadedGame;
        ASSERT_NE(Record, nullptr);
        EXPECT_EQ(Record->TotalPlayTime, 754.f) << Fixture << ": the slot's record was taken";
        // Gives the value the case wrote for a field, or the given default when the slot does not
        // mention it. The defaults passed below are a new record's formation: leader 0, back left
        // 1, back right 2, reserve 3.
        const auto Stored = [&](const char* Name, int32 Default) {
            for (const auto& [Field, Value] : Case.Indices)
            {
                if (Field == Name) return Value;
            }
            return Default;
        };
        EXPECT_EQ(Record->leaderIndex, Stored("leaderIndex", 0)) << Fixture;
        EXPECT_EQ(Record->backLeftIndex, Stored("backLeftIndex", 1)) << Fixture;
        EXPECT_EQ(Record->backRightIndex, Stored("backRightIndex", 2)) << Fixture;
        EXPECT_EQ(Record->dontSwapIndex, Stored("dontSwapIndex", 3)) << Fixture;
        EXPECT_FALSE(std::filesystem::exists(Saves.File("DefaultSaveSlot.0.unreadable-1.json"))) << Fixture;
        EXPECT_EQ(FScopedSaveDir::Read(Slot()), Fixture) << "loading never writes the slot";
    }
}

TEST_F(StaticFuncLibSave, ARecordWithALevelThePartyCannotHoldIsRefusedAndItsFileKeptWhole)
{
    const int32 Largest = std::numeric_limits<int32>::max();
    enum class EParty
    {
        // The three ways a load learns which class each member has. InitializeSavedGame receives
        // only the game instance and so cannot ask a pawn for its party classes.
        Unknown,       // InitializeSavedGame alone: members are judged by the party member class
        PartyPawn,     // Load_BeginPlay with a party pawn whose party classes have the defaults
        SturdyClasses, // the party pawn's classes start with far more health
    };
    const struct
    {
        const char* Name;
        EParty Party;
        int32 Level;
        bool bRefused;
    } Cases[] = {
        {"the largest level, no party pawn", EParty::Unknown, Largest, true},
        {"the largest level", EParty::PartyPawn, Largest, true},
        {"level 150", EParty::PartyPawn, 150, false},
        {"level 150 for a class with 1e37 health", EParty::SturdyClasses, 150, true},
        {"level 20 for that class", EParty::SturdyClasses, 20, false},
    };
    for (const auto& Case : Cases)
    {
        RemoveSlot();
        // The directory serves all cases of the test, so both the slot and a file set aside by an
        // earlier case have to go. Otherwise the check that nothing was set aside would fail for
        // the accepted levels.
        std::filesystem::remove(Saves.File("DefaultSaveSlot.0.unreadable-1.json"));
        // A record of an earlier run with the level at party index 2.
        {
            FSaveWorld First;
            ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(First.Observer));
            // Saving takes any level as it is; the limit is applied when the record is loaded.
            // This lets the library itself write the file that the second run has to refuse.
            First.Member(2)->Level = Case.Level;
            UStaticFuncLib::UpdateSave_PlayerData(First.Observer);
        }
        const std::string Earlier = FScopedSaveDir::Read(Slot());
        ASSERT_FALSE(Earlier.empty());

        FSaveWorld W;
        // The load goes by the pawn's party classes and not by its spawned members, which are
        // plain ABasePlayer here. They have to be in place before Load_BeginPlay.
        if (Case.Party == EParty::SturdyClasses) W.Observer->PlayerTypes.Init(SturdyMemberClass(), 4);
        // A capture of its own, opened after the first run, so the count of one below cannot
        // include lines of that run or of earlier cases.
        FLogCapture Lines;
        if (Case.Party == EParty::Unknown) UStaticFuncLib::InitializeSavedGame(W.GI);
        else ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
        ASSERT_NE(W.GI->LoadedGame, nullptr);
        const std::filesystem::path Aside = Saves.File("DefaultSaveSlot.0.unreadable-1.json");
        if (!Case.bRefused)
        {
            ASSERT_EQ(W.GI->LoadedGame->playerSaveData.Num(), 4) << Case.Name;
            EXPECT_EQ(W.GI->LoadedGame->playerSaveData[2].creatureLevel, Case.Level) << Case.Name << ": the record is used";
            EXPECT_FALSE(std::filesystem::exists(Aside)) << Case.Name;
            // An accepted record leaves no file aside, so the checks from here on apply to refused
            // levels only.
            continue;
        }
        // The message names the class by which member 2 was judged. Without a party pawn, or with
        // its default classes, that is BasePlayer, since class names carry no A prefix.
        const FString Class = Case.Party == EParty::SturdyClasses ? SturdyMemberClass()->GetName() : FString("BasePlayer");
        EXPECT_EQ(Lines.CountContaining(FString::Printf("LogSaveGame: Error: %s: property 'playerSaveData[2].creatureLevel' is %d, a level beyond "
                                                        "what party member 2 (%s) can hold",
                                                        Slot().c_str(), Case.Level, *Class)),
                  1)
            << Case.Name << ": one line naming the slot file and the field";
        EXPECT_TRUE(Lines.Contains(FString::Printf("the file was moved to %s", Aside.c_str()))) << Case.Name;
        EXPECT_TRUE(W.GI->LoadedGame->playerSaveData.IsEmpty()) << Case.Name << ": play goes on from a new record";
        EXPECT_EQ(FScopedSaveDir::Read(Aside), Earlier) << Case.Name << ": the file is kept byte for byte";

        // No save of the run writes over it.
        UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
        UStaticFuncLib::UpdateSave_GameplayValues(W.Observer);
        ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
        EXPECT_EQ(FScopedSaveDir::Read(Aside), Earlier) << Case.Name << ": and survives the run's saves";
        EXPECT_TRUE(SlotWritten()) << Case.Name << ": which go to a new slot file";
    }
}

TEST_F(StaticFuncLibSave, ASlotThatCannotBeOpenedIsKeptAsideAndItsBytesSurviveTheNextSave)
{
    // A record saved in an earlier run, which this run is refused to open.
    std::string Earlier;
    {
        FSaveWorld First;
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(First.Observer));
        First.Member(1)->Level = 9;
        UStaticFuncLib::UpdateSave_PlayerData(First.Observer);
        Earlier = FScopedSaveDir::Read(Slot());
    }
    ASSERT_FALSE(Earlier.empty());

    FSaveWorld W;
    {
        // The fault lasts only for this block, so the load is refused while the saves and reads
        // after it work normally. EACCES is the error whose system text, "Permission denied", is
        // looked for below.
        FScopedSlotFault Refused("open", EACCES);
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    }
    ASSERT_NE(W.GI->LoadedGame, nullptr);
    EXPECT_TRUE(W.GI->LoadedGame->playerSaveData.IsEmpty()) << "play goes on from a new record";
    const std::filesystem::path Aside = Saves.File("DefaultSaveSlot.0.unreadable-1.json");
    EXPECT_TRUE(
        Capture.Contains(FString::Printf("cannot open: Permission denied; no record was loaded, and the file was moved to %s", Aside.c_str())));
    EXPECT_TRUE(Capture.Contains("holds no readable save record")) << "the game says it starts afresh";

    // The run's saves write a new slot; the earlier record's bytes stay whole beside it.
    UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
    ASSERT_TRUE(UStaticFuncLib::SaveGame(W.Observer));
    EXPECT_EQ(FScopedSaveDir::Read(Aside), Earlier);
    // The earlier run stored level 9 for member 1 and this run has a new party, so equal bytes
    // would mean that the old record had found its way back into the slot.
    EXPECT_NE(FScopedSaveDir::Read(Slot()), Earlier) << "the slot holds this run's record";
}

TEST_F(StaticFuncLibSave, ASlotThatCanBeNeitherOpenedNorMovedAsideIsNeverWrittenOverInTheRun)
{
    {
        FSaveWorld First;
        ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(First.Observer));
        ASSERT_TRUE(UStaticFuncLib::SaveGame(First.Observer));
    }
    const std::string Earlier = FScopedSaveDir::Read(Slot());
    // Both faults last to the end of the test, unlike the single one above, so each save meets
    // them again. EROFS is the error of a read-only file system and keeps the file from being
    // moved out of the way.
    FScopedSlotFault Faults({{"open", EACCES}, {"move aside", EROFS}});
    FSaveWorld W;
    // The load still succeeds, because play can go on from a new record in memory; it is the
    // writing that has to be held back.
    ASSERT_TRUE(UStaticFuncLib::Load_BeginPlay(W.Observer));
    EXPECT_FALSE(UStaticFuncLib::SaveGame(W.Observer)) << "the write is refused";
    UStaticFuncLib::UpdateSave_GameplayValues(W.Observer);
    UStaticFuncLib::UpdateSave_PlayerData(W.Observer);
    EXPECT_EQ(FScopedSaveDir::Read(Slot()), Earlier) << "the file is kept as it was";
    // One line for each of the three attempts: SaveGame and the two updates. The updates give no
    // result that is checked here, so the log is where their refusal shows.
    EXPECT_EQ(Capture.CountContaining("the record was not saved: cannot open: Permission denied, and the file cannot be moved aside"), 3);
}

TEST_F(StaticFuncLibSave, TheEndOfACutsceneSetsStrafeFromTheStrafeKeyAndKeepsTheModeInStep)
{
    // The settings are shared by the whole process. The copy is put back at the end so that tests
    // running later see the project's own key mappings.
    FProjectSettings Saved = FProjectSettings::Get();
    // Two keys are mapped to one action, so the test can hold the second and show that the library
    // looks beyond the first mapping.
    FProjectSettings::Get().ActionMappings = {{"Toggle_Strafe_Mode", FKey("LeftShift")}, {"Toggle_Strafe_Mode", FKey("Gamepad_LeftShoulder")}};
    {
        FSaveWorld W;
        UStaticFuncLib::HandleEndCutsceneStrafe(nullptr);
        UStaticFuncLib::HandleEndCutsceneStrafe(W.Observer);
        EXPECT_EQ(Capture.CountContaining("UStaticFuncLib::HandleEndCutsceneStrafe - Observer parameter NULL."), 2)
            << "no observer, and an observer without its player controller, give the same line";

        auto* Controller = Cast<ABaseObserverController>(W.World->SpawnActor(ABaseObserverController::StaticClass()));
        W.World->AddPlayerController(Controller);
        // Possession links the pawn to its controller, through which the strafe keys are read.
        // Before this step the same call could only log its line.
        Controller->Possess(W.Observer);

        // No key held: strafing goes off; already off stays off.
        W.Observer->InStrafeMode = true;
        UStaticFuncLib::HandleEndCutsceneStrafe(W.Observer);
        EXPECT_FALSE(W.Observer->InStrafeMode);
        // The repeated call shows that the mode is set from the key's state and not toggled; a
        // toggle would turn strafing back on here.
        UStaticFuncLib::HandleEndCutsceneStrafe(W.Observer);
        EXPECT_FALSE(W.Observer->InStrafeMode);

        // The second mapped key held: strafing comes on; already on stays on.
        Controller->InputKey(FKey("Gamepad_LeftShoulder"), IE_Pressed);
        // A tick lets the controller's input take up the press, and the assertion confirms that
        // the key counts as held before the library is asked. The key is not released, so it is
        // still down for the second call.
        W.World->Tick(1.f / 60.f);
        ASSERT_TRUE(Controller->IsInputKeyDown(FKey("Gamepad_LeftShoulder")));
        UStaticFuncLib::HandleEndCutsceneStrafe(W.Observer);
        EXPECT_TRUE(W.Observer->InStrafeMode);
        UStaticFuncLib::HandleEndCutsceneStrafe(W.Observer);
        EXPECT_TRUE(W.Observer->InStrafeMode);
    }
    FProjectSettings::Get() = Saved;
}
