/*
 * Writes small level files into a temporary folder, reads each with ReadLevelFile into an
 * FLevelFile, spawns the result with SpawnLevelActors and checks the actors that come out. The
 * fixture's Load does all of this and leaves its results in Level and World, which the tests and
 * Find then use, so Load has to come before Find. The levels meant to be refused go straight to
 * ReadLevelFile and get no world.
 */
#include "Platform/Host/LevelFile.h"

#include "Platform/Framework/Collision/TriggerBase.h"
#include "Platform/Object/GarbageCollection.h"
#include "Source/Ostravine/BasePortal.h"
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Reads a level from text and spawns it into a fresh world that has not begun play.
class LevelFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Level files name their classes as text, so the registry has to be up to date before one
        // is read.
        FClassRegistry::Get().ProcessNewlyLoadedObjects();
        // The log outlives a single test, and one test compares the whole of it, so entries left
        // by an earlier test would make that one fail.
        HostTestLog().Empty();
    }
    void TearDown() override
    {
        // World is still null when a test never got past reading its level. Otherwise the world is
        // torn down first, so that the collection below can free what belonged to it.
        if (World) World->DestroyWorld();
        CollectGarbage();
    }

    // Reads and spawns; fails the test on any error.
    void Load(const std::string& Json)
    {
        // The file lies in Levels under the same folder that is passed as the content folder. Its
        // name matters too: the test of a level without a name expects "Test" from it.
        const std::string Path = Dir.Write("Levels/Test.json", Json);
        FHostError Error;
        // ASSERT_TRUE returns from the function it stands in, which is why Load returns void.
        ASSERT_TRUE(ReadLevelFile(FString(Path), FString(Dir.Path()), Level, Error)) << *Error.Message;
        World = UWorld::CreateWorld(Level.MapName);
        ASSERT_TRUE(SpawnLevelActors(World, Level, Error)) << *Error.Message;
    }
    // Gives null both when no actor has the name and when the actor is not a T.
    template <typename T>
    T* Find(const char* Name) const
    {
        return Cast<T>(FindObject<AActor>(World->GetCurrentLevel(), Name));
    }

    FTempDir Dir;
    FLevelFile Level;
    UWorld* World = nullptr;
};
} // namespace

TEST_F(LevelFile, EveryKindOfValueIsReadByItsReflectedType)
{
    // The field's type decides what a JSON string becomes: here a name, a string, an enum value,
    // an asset or a class. Target refers to an actor further down the file, and Others holds A
    // itself and a null.
    Load(R"({"name": "Values", "actors": [
        {"class": "HostTestActor", "name": "A", "properties": {
            "Speed": 2.5, "bArmed": true, "Count": -7, "Tag": "Gate", "Label": "North gate", "Mode": "Guard",
            "Offset": [1, 2, 3], "Stats": {"Level": 4, "Health": 99.5}, "Target": {"actor": "B"},
            "Others": [{"actor": "B"}, {"actor": "A"}, null], "Asset": "HostTestAsset_Red", "SpawnClass": "TriggerBox"}},
        {"class": "TriggerSphere", "name": "B"}]})");
    auto* A = Find<AHostTestActor>("A");
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(World->GetMapName(), FString("Values"));
    EXPECT_FLOAT_EQ(A->Speed, 2.5f);
    EXPECT_TRUE(A->bArmed);
    EXPECT_EQ(A->Count, -7);
    EXPECT_EQ(A->Tag, FName("Gate"));
    EXPECT_TRUE(A->Label.Equals("North gate"));
    EXPECT_EQ(A->Mode, EHostTestMode::Guard);
    EXPECT_EQ(A->Offset, FVector(1, 2, 3));
    EXPECT_EQ(A->Stats.Level, 4);
    EXPECT_FLOAT_EQ(A->Stats.Health, 99.5f);
    EXPECT_EQ(A->Target, Find<AActor>("B"));
    // The null element keeps its place, so the array has three entries, not two.
    EXPECT_EQ(A->Others, TArray<AActor*>({Find<AActor>("B"), A, nullptr}));
    ASSERT_NE(A->Asset, nullptr);
    EXPECT_TRUE(A->Asset->Colour.Equals("red"));
    EXPECT_EQ(A->SpawnClass.Get(), ATriggerBox::StaticClass());
}

TEST_F(LevelFile, ActorsAreAllConstructedThenGivenTheirValuesThenFinishedInFileOrder)
{
    // A refers to B, which comes later in the file, and B back to A: both are set before either
    // is post-initialised.
    Load(R"({"name": "Order", "actors": [
        {"class": "HostTestActor", "name": "A", "properties": {"Target": {"actor": "B"}}},
        {"class": "HostTestActor", "name": "B", "properties": {"Target": {"actor": "A"}}}]})");
    // A's line already shows Target=B although B is finished after it, so the values of both were
    // set before the first PostInit. Comparing the whole log also shows that each ran once.
    EXPECT_EQ(HostTestLog(), TArray<FString>({"A:PostInit(Target=B)", "B:PostInit(Target=A)"}));
    EXPECT_TRUE(Find<AActor>("A")->bPlacedInLevel);
    EXPECT_FALSE(Find<AActor>("A")->HasActorBegunPlay()) << "play begins later, in the begin-play pass";
}

TEST_F(LevelFile, NamelessActorsGetClassNamesThatNoOtherActorOfTheFileUses)
{
    Load(R"({"name": "Names", "actors": [
        {"class": "TargetPoint"}, {"class": "TargetPoint", "name": "TargetPoint_0"}, {"class": "TargetPoint"}]})");
    TArray<FString> Names;
    for (const AActor* Actor : World->GetCurrentLevel()->Actors) Names.Add(Actor->GetName());
    // The second actor claims TargetPoint_0 by name, so the nameless one before it gets
    // TargetPoint_1 and the last one TargetPoint_2.
    EXPECT_EQ(Names, TArray<FString>({"TargetPoint_1", "TargetPoint_0", "TargetPoint_2"}));
}

TEST_F(LevelFile, TheTransformPlacesTheRootAndComponentValuesReachTheNamedSubObject)
{
    Load(R"({"name": "Shapes", "actors": [
        {"class": "TriggerSphere", "name": "Ball", "location": [10, 20, 30], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": {"CollisionComp": {"SphereRadius": 120, "bGenerateOverlapEvents": false}}},
        {"class": "HostTestActor", "name": "Thing", "components": {"Shape": {"SphereRadius": 75}}}]})");
    auto* Ball = Find<ATriggerSphere>("Ball");
    ASSERT_NE(Ball, nullptr);
    auto* Sphere = Cast<USphereComponent>(Ball->GetCollisionComponent());
    ASSERT_NE(Sphere, nullptr);
    EXPECT_EQ(Ball->GetActorLocation(), FVector(10, 20, 30));
    // The yaw is the second number of the file's rotation.
    EXPECT_NEAR(Ball->GetActorRotation().Yaw, 90.f, 1e-3f);
    EXPECT_EQ(Ball->GetActorScale3D(), FVector(2, 2, 2));
    EXPECT_FLOAT_EQ(Sphere->GetUnscaledSphereRadius(), 120.f);
    // The file sets the unscaled radius; the actor's scale of 2 then makes 120 into 240.
    EXPECT_FLOAT_EQ(Sphere->GetScaledSphereRadius(), 240.f);
    EXPECT_FALSE(Sphere->GetGenerateOverlapEvents());
    EXPECT_FLOAT_EQ(Find<AHostTestActor>("Thing")->Shape->GetUnscaledSphereRadius(), 75.f);
}

TEST_F(LevelFile, ALevelWithoutANameIsNamedAfterItsFile)
{
    Load(R"({"actors": [{"class": "TargetPoint", "name": "Only"}]})");
    EXPECT_EQ(Level.MapName, FString("Test"));
    EXPECT_EQ(World->GetMapName(), FString("Test"));
}

TEST_F(LevelFile, APortalsLevelIsCheckedAgainstTheLevelsOfTheContentFolderWhenTheLevelIsRead)
{
    // Written before Load, because the portal's level is looked up during the read.
    Dir.Write("Levels/Elsewhere.json", R"({"name": "Elsewhere", "actors": []})");
    // A level that exists, and no level at all (the portal then opens nothing), are read.
    Load(R"({"name": "Gates", "actors": [
        {"class": "BasePortal", "name": "ToElsewhere", "properties": {"levelToLoad": "Elsewhere"}},
        {"class": "BasePortal", "name": "ToNothing", "properties": {"levelToLoad": ""}},
        {"class": "HostTestActor", "name": "Tagged", "properties": {"Tag": "Missing"}}]})");
    auto* Portal = Find<ABasePortal>("ToElsewhere");
    ASSERT_NE(Portal, nullptr);
    EXPECT_EQ(Portal->levelToLoad, FName("Elsewhere"));
    EXPECT_TRUE(Find<ABasePortal>("ToNothing")->levelToLoad.IsNone());
    EXPECT_EQ(Find<AHostTestActor>("Tagged")->Tag, FName("Missing")) << "a name that opens no level is not looked up";

    // A level that has no file, or a name that is no level name, is refused with the file, the
    // actor and the field; nothing of the level is handed back.
    const struct
    {
        const char* Level;
        // The part of the message that follows the file's path and a colon; more text may come
        // after it. Actors are counted from 0, so Gate, the second, is actor 1. The "elsewhere"
        // case is refused although Elsewhere.json exists: upper and lower case must match.
        std::string Expected;
    } Cases[] = {
        {"Missing", "actor 1 (Gate): property 'levelToLoad': \"Missing\" has no level file (" + Dir.File("Levels/Missing.json") +
                        " does not exist); no level is named \"Missing\""},
        {"elsewhere", "actor 1 (Gate): property 'levelToLoad': \"elsewhere\" has no level file"},
        {"../Levels/Elsewhere", "actor 1 (Gate): property 'levelToLoad': \"../Levels/Elsewhere\" is not a level name"},
    };
    for (const auto& Case : Cases)
    {
        // A valid actor stands before the portal, so a read that kept what it had parsed so far
        // would show up in Read.Actors.
        const std::string Path = Dir.Write("Bad.json", std::string(R"({"name": "Bad", "actors": [{"class": "TargetPoint", "name": "A"},
            {"class": "BP_PartyPortal", "name": "Gate", "properties": {"levelToLoad": ")") +
                                                           Case.Level + R"("}}]})");
        // Fresh for each case, so neither actors nor an error can carry over from the case before.
        FLevelFile Read;
        FHostError Error;
        EXPECT_FALSE(ReadLevelFile(FString(Path), FString(Dir.Path()), Read, Error)) << Case.Level;
        EXPECT_EQ(Error.GetExitCode(), 2) << Case.Level;
        EXPECT_NE(Error.Message.ToStdString().find(Path + ": " + Case.Expected), std::string::npos) << *Error.Message;
        EXPECT_TRUE(Read.Actors.IsEmpty()) << Case.Level;
        std::filesystem::remove(Path);
    }
}
