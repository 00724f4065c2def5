// The save record: its fifteen reflected properties and defaults, and a round trip through a
// save slot that gives every field back exactly.

#include "Source/Ostravine/OstravineSave.h"

#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Another game's record: registered, so it loads, but it is not an UOstravineSave.
class UOtherGameSave : public USaveGame
{
    DECLARE_CLASS(UOtherGameSave, USaveGame)

public:
    UOtherGameSave() = default;
    int32 Score = 0;
};

// Compares the bytes, which is stricter than ==: 0.f and -0.f are equal under == but differ here,
// so a save format that rounds a value or loses its sign fails.
bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; }

// Derives a party entry from Seed, so the round trip can rebuild the expected values instead of
// keeping a copy. Entry(3) gives level 4, kills 9 and 56, and skill levels 5 and 6.
// leftSkillXPToAdd is 1/3 for Seed 0 and about 0.633 for Seed 3, fractions without an exact binary
// form that expose lost digits.
FPlayerSaveData Entry(int32 Seed)
{
    FPlayerSaveData D;
    D.creatureLevel = Seed + 1;
    D.creaturesKilled = Seed * 3;
    D.creaturesKilledTotal = Seed * 17 + 5;
    D.leftSkillLevel = Seed + 2;
    D.leftSkillXPToAdd = 0.1f * static_cast<float>(Seed) + 1.f / 3.f;
    D.rightSkillLevel = 9 - Seed;
    D.rightSkillXPToAdd = 12.75f / static_cast<float>(Seed + 7);
    return D;
}

// Records are plain objects nothing holds: each test's are freed when it ends.
class OstravineSave : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }
};
} // namespace

// Registers the class under a script package of its own. Score is registered as a property below,
// which the last test depends on to get its 5 back.
IMPLEMENT_CLASS(UOtherGameSave, TEXT("/Script/OstravineTests"))
void UOtherGameSave::RegisterReflection(FClassRegistrar& R) { R.Property("Score", &UOtherGameSave::Score, PropSpec::EditAnywhere); }

TEST_F(OstravineSave, ReflectsFifteenPropertiesInOrderWhichAreTheFileFormat)
{
    // Rows are matched by index, so a property inserted in the middle shifts the ones after it and
    // fails them too.
    const char* Expected[][2] = {
        {"slotIndex", "int32"},
        {"levelToLoad", "FString"},
        {"checkpointLevelName", "FString"},
        {"checkpoint", "FTransform"},
        {"playerSaveData", "TArray<FPlayerSaveData>"},
        {"leaderIndex", "int32"},
        {"backLeftIndex", "int32"},
        {"backRightIndex", "int32"},
        {"dontSwapIndex", "int32"},
        {"bossFlags", "TArray<bool>"},
        {"HasVisitedFlags", "TArray<bool>"},
        {"BGMVolume", "float"},
        {"EffectsVolume", "float"},
        {"TotalPlayTime", "float"},
        {"isStrafing", "bool"},
    };
    UClass* Class = UOstravineSave::StaticClass();
    const TArray<FProperty*>& Own = Class->GetOwnProperties();
    // Has to stop the test on a mismatch: the loop runs to Own.Num() and would read past Expected
    // if the class had a sixteenth property.
    ASSERT_EQ(Own.Num(), static_cast<int32>(UE_ARRAY_COUNT(Expected)));
    for (int32 i = 0; i < Own.Num(); ++i)
    {
        EXPECT_EQ(Own[i]->GetName(), FString(Expected[i][0])) << "property " << i;
        EXPECT_EQ(Own[i]->GetCPPType(), FString(Expected[i][1])) << Expected[i][0];
        // Compares the whole flag set, so an additional flag fails as much as a missing one.
        EXPECT_EQ(Own[i]->PropertyFlags, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite) << Expected[i][0];
        EXPECT_EQ(Own[i]->Access, EMemberAccess::Public) << Expected[i][0];
    }
    EXPECT_EQ(Class->GetSuperClass(), USaveGame::StaticClass());
    EXPECT_EQ(Class->GetPathName(), FString("/Script/Ostravine.OstravineSave"));
    EXPECT_EQ(Class->ClassConfigName, FName("Engine"));
    // HasAnyClassFlags is true if one of the three is set, so this single check rules out all of
    // them.
    EXPECT_FALSE(Class->HasAnyClassFlags(EClassFlags::Transient | EClassFlags::Abstract | EClassFlags::Config));
    EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
}

TEST_F(OstravineSave, ANewRecordHasTheDefaults)
{
    auto* Save = Cast<UOstravineSave>(UGameplayStatics::CreateSaveGameObject(UOstravineSave::StaticClass()));
    ASSERT_NE(Save, nullptr);
    EXPECT_EQ(Save->slotIndex, 0);
    // Asks for a case-sensitive match, so "Hub" would fail.
    EXPECT_TRUE(Save->levelToLoad.Equals("HUB", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Save->checkpointLevelName.IsEmpty());
    EXPECT_EQ(Save->checkpoint.Rotation, FQuat(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Save->checkpoint.Translation, FVector(0.f, 0.f, 0.f)) << "no checkpoint";
    EXPECT_EQ(Save->checkpoint.Scale3D, FVector(1.f, 1.f, 1.f));
    EXPECT_TRUE(Save->playerSaveData.IsEmpty());
    EXPECT_EQ(Save->leaderIndex, 0);
    EXPECT_EQ(Save->backLeftIndex, 1);
    EXPECT_EQ(Save->backRightIndex, 2);
    EXPECT_EQ(Save->dontSwapIndex, 3);
    EXPECT_EQ(Save->bossFlags, (TArray<bool>{false, false, false, false, false}));
    EXPECT_EQ(Save->HasVisitedFlags, (TArray<bool>{false, false, false, false, false}));
    EXPECT_EQ(Save->BGMVolume, 1.0f);
    EXPECT_EQ(Save->EffectsVolume, 1.0f);
    EXPECT_EQ(Save->TotalPlayTime, 0.0f);
    EXPECT_FALSE(Save->isStrafing);
}

TEST_F(OstravineSave, ARecordWrittenAndReadBackThroughASlotIsEqualFieldByField)
{
    FScopedSaveDir Saves;
    auto* Save = Cast<UOstravineSave>(UGameplayStatics::CreateSaveGameObject(UOstravineSave::StaticClass()));
    // Apart from dontSwapIndex and the checkpoint's scale, the values set here differ from a new
    // record's defaults, so a field skipped by the save or the load comes back as its default and
    // is caught.
    Save->slotIndex = 4;
    Save->levelToLoad = "Realm_Frost";
    Save->checkpointLevelName = "LEVEL_2";
    // A yaw of 37.5 degrees becomes a quaternion with Z about 0.321 and W about 0.947, the sine
    // and cosine of half the angle. Neither is a short decimal, so the rotation also tests that
    // floats are written with enough digits.
    Save->checkpoint = FTransform(FRotator(0.f, 37.5f, 0.f), FVector(1200.25f, -0.1f, 88.f), FVector(1.f, 1.f, 1.f));
    for (int32 i = 0; i < 4; ++i) Save->playerSaveData.Add(Entry(i));
    Save->leaderIndex = 2;
    Save->backLeftIndex = 0;
    Save->backRightIndex = 1;
    Save->dontSwapIndex = 3;
    Save->bossFlags = {true, false, true, false, false};
    // Six flags against the default five: a loader that filled the existing array without resizing
    // it would lose the last one.
    Save->HasVisitedFlags = {false, true, true, true, false, true};
    Save->BGMVolume = 0.3f;
    Save->EffectsVolume = 0.7f;
    Save->TotalPlayTime = 4321.123f;
    Save->isStrafing = true;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, "DefaultSaveSlot", 0));

    // Reads the file itself, because a writer and a reader changed in the same way would still
    // agree with each other while existing files stopped loading. Entry 4 is the fifth row of the
    // property table above.
    const FJson File = FJson::parse(FScopedSaveDir::Read(Saves.File("DefaultSaveSlot.0.json")));
    EXPECT_EQ(File["class"], "/Script/Ostravine.OstravineSave");
    EXPECT_EQ(File["properties"][4]["name"], "playerSaveData");
    EXPECT_EQ(File["properties"][4]["type"], "TArray<FPlayerSaveData>");

    auto* Loaded = Cast<UOstravineSave>(UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->slotIndex, 4);
    EXPECT_TRUE(Loaded->levelToLoad.Equals("Realm_Frost", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Loaded->checkpointLevelName.Equals("LEVEL_2", ESearchCase::CaseSensitive));
    // Steps through the rotation from a pointer to X, which relies on its four floats lying next
    // to each other. The expected bits come from Save, since the quaternion was computed from a
    // rotator and has no literal to compare with.
    const float* Stored = &Save->checkpoint.Rotation.X;
    const float* Read = &Loaded->checkpoint.Rotation.X;
    for (int32 i = 0; i < 4; ++i) EXPECT_TRUE(SameBits(Read[i], Stored[i])) << "checkpoint rotation component " << i;
    EXPECT_TRUE(SameBits(Loaded->checkpoint.Translation.X, 1200.25f) && SameBits(Loaded->checkpoint.Translation.Y, -0.1f) &&
                SameBits(Loaded->checkpoint.Translation.Z, 88.f));
    EXPECT_EQ(Loaded->checkpoint.Scale3D, FVector(1.f, 1.f, 1.f));
    // Stops here on a wrong count, since the loop below indexes entries 0 to 3.
    ASSERT_EQ(Loaded->playerSaveData.Num(), 4);
    for (int32 i = 0; i < 4; ++i)
    {
        const FPlayerSaveData& A = Loaded->playerSaveData[i];
        const FPlayerSaveData B = Entry(i);
        EXPECT_EQ(A.creatureLevel, B.creatureLevel) << "entry " << i;
        EXPECT_EQ(A.creaturesKilled, B.creaturesKilled) << "entry " << i;
        EXPECT_EQ(A.creaturesKilledTotal, B.creaturesKilledTotal) << "entry " << i;
        EXPECT_EQ(A.leftSkillLevel, B.leftSkillLevel) << "entry " << i;
        EXPECT_TRUE(SameBits(A.leftSkillXPToAdd, B.leftSkillXPToAdd)) << "entry " << i;
        EXPECT_EQ(A.rightSkillLevel, B.rightSkillLevel) << "entry " << i;
        EXPECT_TRUE(SameBits(A.rightSkillXPToAdd, B.rightSkillXPToAdd)) << "entry " << i;
    }
    EXPECT_EQ(Loaded->leaderIndex, 2);
    EXPECT_EQ(Loaded->backLeftIndex, 0);
    EXPECT_EQ(Loaded->backRightIndex, 1);
    EXPECT_EQ(Loaded->dontSwapIndex, 3);
    EXPECT_EQ(Loaded->bossFlags, (TArray<bool>{true, false, true, false, false}));
    EXPECT_EQ(Loaded->HasVisitedFlags, (TArray<bool>{false, true, true, true, false, true})) << "the stored array replaces the default whole";
    EXPECT_TRUE(SameBits(Loaded->BGMVolume, 0.3f));
    EXPECT_TRUE(SameBits(Loaded->EffectsVolume, 0.7f));
    EXPECT_TRUE(SameBits(Loaded->TotalPlayTime, 4321.123f));
    EXPECT_TRUE(Loaded->isStrafing);
}

TEST_F(OstravineSave, ARecordOfAnotherRegisteredSaveClassLoadsButIsNotAnOstravineSave)
{
    FScopedSaveDir Saves;
    auto* Other = Cast<UOtherGameSave>(UGameplayStatics::CreateSaveGameObject(UOtherGameSave::StaticClass()));
    Other->Score = 5;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Other, "DefaultSaveSlot", 0));
    USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot("DefaultSaveSlot", 0);
    // Separates two outcomes: a failed load would give the same null cast below as a record of
    // another class.
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Cast<UOstravineSave>(Loaded), nullptr) << "the game then keeps its default record";
    EXPECT_EQ(Cast<UOtherGameSave>(Loaded)->Score, 5);
}
