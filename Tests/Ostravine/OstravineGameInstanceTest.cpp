// The game instance's twenty reflected defaults, its unreflected search radius and its thirteen
// loading-screen tips; the game mode that adds nothing.

#include "Source/Ostravine/OstravineGameInstance.h"

#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/OstravineGameMode.h"
#include "Source/Ostravine/OstravineSave.h"

#include <gtest/gtest.h>

namespace
{
// Tips are compared by position, so reordering, adding or rewording one in the game instance needs
// the same change here. Line breaks and the spaces around them are part of the expected text.
const char* const ExpectedTips[] = {
    "Look on the bright side of oranges",
    "Loading Brisavolta",
    "Press SHIFT to enable strafe mode!\nThis makes it easier to aim, but more awkward to move normally.",
    "Pay attention to the element wheel! Green means 'good against!'",
    "Cuddling foxes",
    "Don't get stuck using the same skill for everything!\n Level the others, you will need them",
    "My, you look positively strapping today.",
    "I don't believe in Pokemon.",
    "Press SPACE to dodge in the direction you're moving!\n(You can also dodge the intro cutscene, but that's a bit rude)",
    "Press W/A/S/D to press W/A/S/D!\nWait, that doesn't sound right...",
    "Press R to switch between members of your party!, \n you can even do that during battle you know !",
    "Pay attention to which element you are up against, \n use the correct force Luke",
    "Feeling extra foxy ?",
};

// Shared by the tests for a new instance, the class default object and a script subclass; the
// label tells their failures apart. It returns void because a fatal gtest assertion needs that,
// and such a failure leaves only this helper, so the calling test carries on.
void ExpectTheThirteenTips(const UOstravineGameInstance& Instance, const char* Which)
{
    // Fatal because the loop below is bounded by the instance's array: with 14 tips, index 13
    // would read past the 13 expected ones.
    ASSERT_EQ(Instance.LoadingScreenTooltipArray.Num(), static_cast<int32>(UE_ARRAY_COUNT(ExpectedTips))) << Which;
    for (int32 i = 0; i < Instance.LoadingScreenTooltipArray.Num(); ++i)
    {
        // Compares characters rather than pointers, so a difference in case, spacing or line
        // breaks fails and is reported with its tip index.
        EXPECT_STREQ(*Instance.LoadingScreenTooltipArray[i].ToString(), ExpectedTips[i]) << Which << ": tip " << i;
    }
}

// Each test's objects are freed when it ends.
class OstravineGameInstance : public ::testing::Test
{
protected:
    // Runs after the test body, even when a fatal assertion ended it early. Only unrooted objects
    // can be freed here, so a test that roots an object must unroot it first.
    void TearDown() override { CollectGarbage(); }
};
} // namespace

TEST_F(OstravineGameInstance, ReflectsTwentyPropertiesInOrderWithTheirTypesAndSpecifiers)
{
    // Rows follow the order in which the class reports its properties, so moving a property fails
    // the test just as renaming or retyping it does.
    const char* Expected[][2] = {
        {"CameraRotSpeed", "float"},
        {"FromLevel", "FString"},
        {"HPFactor", "float"},
        {"SPFactor", "float"},
        {"EnemiesPerUpgradeFactor", "float"},
        {"SkillXPFactor", "float"},
        {"BGMVolume", "float"},
        {"EffectsVolume", "float"},
        {"playTime", "float"},
        {"DamageMultiplier", "float"},
        {"SpeedMultiplier", "float"},
        {"NumPlayers", "int32"},
        {"showsplash", "bool"},
        {"isStrafing", "bool"},
        {"slotName", "FString"},
        {"slotIndex", "int32"},
        {"LoadedGame", "UOstravineSave*"},
        {"LoadingScreenTooltip", "FText"},
        {"LoadingScreenTooltipArray", "TArray<FText>"},
        {"LoadingScreenCurrentTopElement", "int32"},
    };
    UClass* Class = UOstravineGameInstance::StaticClass();
    const TArray<FProperty*>& Own = Class->GetOwnProperties();
    // Stops the test on a count mismatch, since the loop indexes Expected by the class's own
    // property count.
    ASSERT_EQ(Own.Num(), static_cast<int32>(UE_ARRAY_COUNT(Expected)));
    for (int32 i = 0; i < Own.Num(); ++i)
    {
        EXPECT_EQ(Own[i]->GetName(), FString(Expected[i][0])) << "property " << i;
        EXPECT_EQ(Own[i]->GetCPPType(), FString(Expected[i][1])) << Expected[i][0];
        // Tests the whole flag value for equality rather than masking bits, so an extra specifier
        // on a property fails as surely as a missing one.
        EXPECT_EQ(Own[i]->PropertyFlags, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite) << Expected[i][0];
        EXPECT_EQ(Own[i]->Access, EMemberAccess::Public) << Expected[i][0];
    }
    // The field still exists in C++, and its value of 3000 is checked on a new instance in the
    // next test; only the lookup by name must find nothing.
    EXPECT_EQ(Class->FindPropertyByName("NearbyEnemyRadius"), nullptr) << "the search radius is not reflected";
    EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());

    EXPECT_EQ(Class->GetSuperClass(), UGameInstance::StaticClass());
    EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine"));
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_EQ(Class->ClassConfigName, FName("Game"));
    // The registry is searched without the U prefix of the C++ class name, and must return the
    // very same class object.
    EXPECT_EQ(FClassRegistry::Get().FindClass("OstravineGameInstance"), Class);
}

TEST_F(OstravineGameInstance, ANewInstanceHasTheDefaultsAndTheThirteenTipsInOrder)
{
    auto* Instance = NewObject<UOstravineGameInstance>();
    // Exact float comparison works in these checks because the expected values are plain literals
    // and nothing is calculated; 1.2f equals 1.2f bit for bit.
    EXPECT_EQ(Instance->CameraRotSpeed, 3.0f);
    EXPECT_TRUE(Instance->FromLevel.IsEmpty());
    EXPECT_EQ(Instance->HPFactor, 1.2f);
    EXPECT_EQ(Instance->SPFactor, 1.2f);
    EXPECT_EQ(Instance->EnemiesPerUpgradeFactor, 1.5f);
    EXPECT_EQ(Instance->SkillXPFactor, 0.6f);
    EXPECT_EQ(Instance->BGMVolume, 1.0f);
    EXPECT_EQ(Instance->EffectsVolume, 1.0f);
    EXPECT_EQ(Instance->playTime, 0.0f);
    EXPECT_EQ(Instance->DamageMultiplier, 1.5f);
    EXPECT_EQ(Instance->SpeedMultiplier, 1.5f);
    EXPECT_EQ(Instance->NumPlayers, 3) << "a party of four: indices 0 to 3";
    EXPECT_TRUE(Instance->showsplash);
    EXPECT_FALSE(Instance->isStrafing);
    // The comparison asks for case sensitivity explicitly, so "defaultsaveslot" would not pass.
    EXPECT_TRUE(Instance->slotName.Equals("DefaultSaveSlot", ESearchCase::CaseSensitive));
    EXPECT_EQ(Instance->slotIndex, 0);
    EXPECT_EQ(Instance->LoadedGame, nullptr) << "no record until the first level with the party pawn loads one";
    EXPECT_TRUE(Instance->LoadingScreenTooltip.IsEmpty());
    EXPECT_EQ(Instance->LoadingScreenCurrentTopElement, 0);
    EXPECT_EQ(Instance->NearbyEnemyRadius, 3000.0f);
    ExpectTheThirteenTips(*Instance, "a new instance");
    // The class default object is checked as well because it is a separate object from the
    // instance above, with its own tip array.
    ExpectTheThirteenTips(*UOstravineGameInstance::StaticClass()->GetDefaultObject<UOstravineGameInstance>(), "the class default object");
}

TEST_F(OstravineGameInstance, AScriptSubclassOverridesDefaultsAndTheSaveRecordItHoldsSurvivesCollection)
{
    FScriptClassBuilder Builder("BP_TestGameInstance", UOstravineGameInstance::StaticClass());
    // The function edits the defaults of the script subclass, not those of the native class.
    // Anything it leaves alone, such as CameraRotSpeed, should come through from the native class.
    Builder.Defaults<UOstravineGameInstance>([](UOstravineGameInstance& GI) {
        GI.NumPlayers = 2;
        GI.slotName = "ScriptSlot";
    });
    // The class is chosen at run time by the argument, while the template type only fixes the
    // pointer type. The object is therefore an instance of the script subclass seen through its
    // native parent.
    auto* Instance = NewObject<UOstravineGameInstance>(nullptr, Builder.Build());
    // A local pointer is invisible to the collector. Without rooting, the instance could be freed
    // by the collection below, and its record along with it.
    Instance->AddToRoot();
    EXPECT_EQ(Instance->NumPlayers, 2);
    EXPECT_EQ(Instance->slotName, FString("ScriptSlot"));
    EXPECT_EQ(Instance->CameraRotSpeed, 3.0f) << "what the script does not set keeps the native default";
    ExpectTheThirteenTips(*Instance, "a script subclass");

    Instance->LoadedGame = NewObject<UOstravineSave>();
    // A weak pointer does not keep its target alive, so it can observe the record without
    // affecting the result. That leaves LoadedGame as the reference being tested.
    TWeakObjectPtr<UOstravineSave> Record = Instance->LoadedGame;
    CollectGarbage();
    EXPECT_TRUE(Record.IsValid()) << "the reflected LoadedGame keeps the record alive";
    // Undoes the rooting so that the collection in TearDown can free both the instance and its
    // record. No fatal assertion in the test body comes between the two calls, so this line is
    // reached even after a failed check.
    Instance->RemoveFromRoot();
}

// Uses no fixture, so nothing is collected automatically and the test has to clean up at its end.
TEST(OstravineGameMode, AddsNothingToTheEnginesGameModeAndInheritsItsSettings)
{
    UClass* Class = AOstravineGameMode::StaticClass();
    EXPECT_EQ(Class->GetSuperClass(), AGameMode::StaticClass());
    EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine"));
    // An empty list here covers only what the class itself declares; inherited settings such as
    // PlayerControllerClass are still present, as the spawned actor shows below.
    EXPECT_TRUE(Class->GetOwnProperties().IsEmpty());
    EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::NotPlaceable));
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::Config));
    EXPECT_EQ(Class->ClassConfigName, FName("Game"));

    UWorld* World = UWorld::CreateWorld("GameModeTestMap");
    auto* Mode = World->SpawnActor<AOstravineGameMode>(Class, FTransform::Identity);
    // Fatal because the next check dereferences the pointer.
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Mode->PlayerControllerClass.Get(), APlayerController::StaticClass()) << "the engine's defaults until config says otherwise";
    // The world is torn down before collecting, so that it no longer holds the spawned game mode
    // when the collector runs.
    World->DestroyWorld();
    CollectGarbage();
}
