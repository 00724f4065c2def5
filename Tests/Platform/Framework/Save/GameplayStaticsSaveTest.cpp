// Save-game slots: round trips, loading over defaults, unreadable and unopenable files set aside
// (or kept, and every save refused, when they cannot be moved), refused slot names and the atomic
// write.

#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace
{
// A record with a property of each kind a save holds, and defaults that are not zero.
class UTestSaveRecord : public USaveGame
{
    DECLARE_CLASS(UTestSaveRecord, USaveGame)

public:
    // The defaults are deliberately unlike zeroed members: a property that loading skips still
    // shows 7, 0.5 or {1, 2}, so a test can tell "left alone" from "wiped to zero". Several tests
    // compare against these exact numbers, so changing one here means changing them too.
    UTestSaveRecord()
    {
        Samples = {1.f, 2.f};
        Flags = {true, false, true};
        Checkpoint.SetTranslation(FVector(1.f, 2.f, 3.f));
    }
    // Also serves as the marker of a fresh record: 7 means a record made by NewRecord and saved
    // unchanged, while ValidRecordText stores 99.
    int32 Level = 7;
    float Ratio = 0.5f;
    bool bFlag = true;
    FString Title = "Default title";
    FText Note = FText::FromString("Default note");
    FName Tag = "DefaultTag";
    FVector Spot = FVector(4.f, 5.f, 6.f);
    FTransform Checkpoint;
    TArray<float> Samples;
    TArray<bool> Flags;
};

// Compares the stored bytes because == is too lenient here: 0.f == -0.f is true, although a round
// trip that dropped the sign would have changed the value.
bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; }

// Goes through the same creation call that game code uses. Callers own nothing: the pointer is
// good for the length of the test, and the collection in TearDown frees the record.
UTestSaveRecord* NewRecord() { return Cast<UTestSaveRecord>(UGameplayStatics::CreateSaveGameObject(UTestSaveRecord::StaticClass())); }

// The slot file of a record written with values that are not the defaults.
std::string ValidRecordText()
{
    // Builds the text in memory without touching a slot. Level 99 makes it differ from anything
    // NewRecord would save, so a test that finds these bytes knows they are the old file and not a
    // newer default record.
    UTestSaveRecord* Record = NewRecord();
    Record->Level = 99;
    return FSaveGameSlots::ToJson(*Record).dump(2);
}

// Records are plain objects nothing holds: each test's are freed when it ends.
class GameplayStaticsSave : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }
};

// A way a slot file cannot be opened: an injected error, or (Error 0) no file descriptor left.
struct FOpenFault
{
    const char* Name;
    // An errno value to inject into the "open" step. 0 is not an error but a switch: the test then
    // uses up the file descriptors instead.
    int Error;
    // Holds the system's own wording for the error after "cannot open: ", so it has to match what
    // the platform prints for that errno.
    const char* Problem; // as the error line gives it
};

// The real fault comes last: while it lasts nothing may open a file, not even a sanitizer's
// first check of a type, and the rows before it have run the same code.
const FOpenFault OpenFaults[] = {
    {"refused permissions", EACCES, "cannot open: Permission denied"},
    {"a failing disk", EIO, "cannot open: Input/output error"},
    {"no file descriptor left", 0, "cannot open: Too many open files"},
};
} // namespace

IMPLEMENT_CLASS(UTestSaveRecord, TEXT("/Script/FrameworkTests"))
void UTestSaveRecord::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // The strings become the names in the slot file, and the order of these calls is the order of
    // its entries. The round-trip test checks both against its own table, so a property added,
    // renamed or moved here has to change there as well.
    R.Property("Level", &UTestSaveRecord::Level, EditAnywhere);
    R.Property("Ratio", &UTestSaveRecord::Ratio, EditAnywhere);
    R.Property("bFlag", &UTestSaveRecord::bFlag, EditAnywhere);
    R.Property("Title", &UTestSaveRecord::Title, EditAnywhere);
    R.Property("Note", &UTestSaveRecord::Note, EditAnywhere);
    R.Property("Tag", &UTestSaveRecord::Tag, EditAnywhere);
    R.Property("Spot", &UTestSaveRecord::Spot, EditAnywhere);
    R.Property("Checkpoint", &UTestSaveRecord::Checkpoint, EditAnywhere);
    R.Property("Samples", &UTestSaveRecord::Samples, EditAnywhere);
    R.Property("Flags", &UTestSaveRecord::Flags, EditAnywhere);
}

TEST_F(GameplayStaticsSave, ARoundTripGivesEveryPropertyBackWithFloatsBitExact)
{
    FScopedSaveDir Saves;
    UTestSaveRecord* Record = NewRecord();
    ASSERT_NE(Record, nullptr);
    // Each value breaks a different shortcut in writing floats as text. 0.1 and 1/3 have no exact
    // binary form, -0 has only its sign to lose, 1e-45 rounds to the smallest subnormal, and
    // FLT_MAX overflows if rounded up. 16777217 is 2^24 + 1, which a float cannot hold, so the
    // array really stores 16777216 and that is what must return.
    const float Tricky[] = {0.1f, 1.f / 3.f, -0.f, 1e-45f, FLT_MAX, -123456.789f, 16777217.f};
    // Every property gets a value other than its default; otherwise one that was never stored or
    // never read would still compare equal after loading.
    Record->Level = -3;
    Record->Ratio = 0.1f;
    Record->bFlag = false;
    // The line break and the quotes must be escaped in JSON, so this fails if the text is written
    // raw.
    Record->Title = "Line one\nline \"two\"";
    Record->Note = FText::FromString("A note");
    Record->Tag = "Stored";
    Record->Spot = FVector(1.f / 3.f, -0.f, 1e-45f);
    Record->Checkpoint = FTransform(FRotator(10.f, 20.f, 30.f), FVector(0.1f, 0.2f, 0.3f), FVector(2.f, 2.f, 2.f));
    // The pointer and count copy all seven values, so the sample loop below covers every tricky
    // float inside an array as well as the single ones above.
    Record->Samples = TArray<float>(Tricky, UE_ARRAY_COUNT(Tricky));
    Record->Flags = {false, true};
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, "RoundTrip", 2));
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist("RoundTrip", 2));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("RoundTrip", 0)) << "the user index is part of the slot";

    auto* Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("RoundTrip", 2));
    ASSERT_NE(Loaded, nullptr);
    // If loading handed back the same object, all the comparisons below would compare the record
    // with itself and pass without reading the file.
    ASSERT_NE(Loaded, Record) << "loading makes a fresh record";
    EXPECT_EQ(Loaded->Level, -3);
    EXPECT_TRUE(SameBits(Loaded->Ratio, 0.1f));
    EXPECT_FALSE(Loaded->bFlag);
    EXPECT_TRUE(Loaded->Title.Equals(Record->Title, ESearchCase::CaseSensitive));
    EXPECT_EQ(Loaded->Note.ToString(), FString("A note"));
    EXPECT_EQ(Loaded->Tag, FName("Stored"));
    EXPECT_TRUE(SameBits(Loaded->Spot.X, Record->Spot.X) && SameBits(Loaded->Spot.Y, -0.f) && SameBits(Loaded->Spot.Z, 1e-45f));
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // Reads X, Y and Z as A[0], A[1] and A[2] from the address of X, which relies on the
        // vector keeping its three floats next to each other in that order.
        const float* A = &Loaded->Checkpoint.Translation.X;
        const float* B = &Record->Checkpoint.Translation.X;
        EXPECT_TRUE(SameBits(A[Axis], B[Axis])) << "checkpoint translation axis " << Axis;
    }
    EXPECT_TRUE(SameBits(Loaded->Checkpoint.Rotation.X, Record->Checkpoint.Rotation.X) &&
                SameBits(Loaded->Checkpoint.Rotation.W, Record->Checkpoint.Rotation.W));
    // Stops the test on a wrong length, because the loop below runs to the loaded count and would
    // index past the end of Tricky if there were more.
    ASSERT_EQ(Loaded->Samples.Num(), static_cast<int32>(UE_ARRAY_COUNT(Tricky)));
    for (int32 i = 0; i < Loaded->Samples.Num(); ++i) EXPECT_TRUE(SameBits(Loaded->Samples[i], Tricky[i])) << "sample " << i;
    // Two flags were stored over a default of three; a merge would leave a third element behind.
    EXPECT_EQ(Loaded->Flags, (TArray<bool>{false, true})) << "arrays are replaced whole, not merged with the defaults";

    // The file: the class path, then every property by name, type and value in declaration order.
    const FJson File = FJson::parse(FScopedSaveDir::Read(Saves.File("RoundTrip.2.json")));
    // The stored path has the class name without its leading U: UTestSaveRecord is written as
    // TestSaveRecord.
    EXPECT_EQ(File["class"], "/Script/FrameworkTests.TestSaveRecord");
    const char* Expected[][2] = {{"Level", "int32"},
                                 {"Ratio", "float"},
                                 {"bFlag", "bool"},
                                 {"Title", "FString"},
                                 {"Note", "FText"},
                                 {"Tag", "FName"},
                                 {"Spot", "FVector"},
                                 {"Checkpoint", "FTransform"},
                                 {"Samples", "TArray<float>"},
                                 {"Flags", "TArray<bool>"}};
    // Asserted before the loop, which indexes the file's entries by i and needs one for each row
    // of the table.
    ASSERT_EQ(File["properties"].size(), UE_ARRAY_COUNT(Expected));
    for (size_t i = 0; i < UE_ARRAY_COUNT(Expected); ++i)
    {
        EXPECT_EQ(File["properties"][i]["name"], Expected[i][0]);
        EXPECT_EQ(File["properties"][i]["type"], Expected[i][1]);
    }
}

TEST_F(GameplayStaticsSave, LoadingWritesStoredValuesOverAFreshRecordAndSkipsWhatDoesNotFitWithAWarning)
{
    FScopedSaveDir Saves;
    const std::filesystem::path Path = Saves.File("Partial.0.json");
    // Six entries, each a case of its own. Title is good; Level has the wrong type; Removed is
    // unknown to the class; Samples fails at element 1 after a good element 0; Ratio has neither
    // type nor value; and Flags is a valid empty array. Tag, Spot and the others are absent
    // altogether. The bad entries stand between good ones, so Flags also shows that reading goes
    // on after a failure.
    FScopedSaveDir::Write(Path, R"({"class": "/Script/FrameworkTests.TestSaveRecord", "properties": [
        {"name": "Title", "type": "FString", "value": "Loaded title"},
        {"name": "Level", "type": "float", "value": 3.5},
        {"name": "Removed", "type": "int32", "value": 1},
        {"name": "Samples", "type": "TArray<float>", "value": [1.0, "two"]},
        {"name": "Ratio"},
        {"name": "Flags", "type": "TArray<bool>", "value": []}
    ]})");
    FLogCapture Capture;
    auto* Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Partial", 0));
    ASSERT_NE(Loaded, nullptr) << "a readable record with some bad entries still loads";
    EXPECT_EQ(Loaded->Title, FString("Loaded title"));
    // An empty array is a value like any other: it replaces the three default flags and is not
    // taken for a missing one.
    EXPECT_TRUE(Loaded->Flags.IsEmpty());
    EXPECT_EQ(Loaded->Level, 7) << "stored with another type: the default stands";
    EXPECT_EQ(Loaded->Samples, (TArray<float>{1.f, 2.f})) << "a value that fails half-way leaves the default whole";
    // The entry names the property but gives no type or value, so the default stands.
    EXPECT_EQ(Loaded->Ratio, 0.5f);
    EXPECT_EQ(Loaded->Tag, FName("DefaultTag")) << "not stored: the default stands";

    const FString File(Path.string());
    EXPECT_TRUE(Capture.Contains(
        FString::Printf("LogSaveGame: Warning: %s: property 'Level' is stored as float, but TestSaveRecord has it as int32; skipped", *File)));
    EXPECT_TRUE(
        Capture.Contains(FString::Printf("LogSaveGame: Warning: %s: property 'Removed' is not a property of TestSaveRecord; skipped", *File)));
    EXPECT_TRUE(
        Capture.Contains(FString::Printf("LogSaveGame: Warning: %s: property 'Samples' element 1 expects a float, got \"two\"; skipped", *File)));
    // The malformed Ratio entry is reported by its position, counted from zero: it is the fifth in
    // the array.
    EXPECT_TRUE(Capture.Contains(FString::Printf("LogSaveGame: Warning: %s: properties[4]", *File)));
    EXPECT_TRUE(std::filesystem::exists(Path)) << "a readable slot stays where it is";
}

TEST_F(GameplayStaticsSave, AnUnreadableSlotGivesNoRecordAnErrorNamingTheFileAndIsSetAside)
{
    const std::string Valid = ValidRecordText();
    struct FCase
    {
        const char* Name;
        // A std::string and not a C string, because the garbage row contains a zero byte in its
        // middle.
        std::string Contents;
        const char* Problem;
    };
    // The garbage row passes its length because a plain C string would end at the zero byte, after
    // 11 bytes. The 18 bytes are the 17 written out plus the literal's own closing zero. The rows
    // after the empty one are valid JSON but no usable record, and each must give its own reason.
    const FCase Cases[] = {
        {"truncated", Valid.substr(0, Valid.size() / 2), "not valid JSON"},
        {"garbage", std::string("\x01\xff garbage \x00 here", 18), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"an unregistered class", R"({"class": "/Script/Elsewhere.ForeignSave", "properties": []})",
         "field 'class' names \"/Script/Elsewhere.ForeignSave\", which is not a registered save-game class"},
        {"a class that is not a save record", R"({"class": "/Script/Engine.Actor", "properties": []})",
         "field 'class' names \"/Script/Engine.Actor\", which is not a registered save-game class"},
        {"not an object", "[1, 2, 3]", "expects a save record"},
        {"no properties", R"({"class": "/Script/FrameworkTests.TestSaveRecord"})", "field 'properties' is missing"},
        {"no class", R"({"properties": []})", "field 'class' is missing"},
    };
    for (const FCase& Case : Cases)
    {
        // A new save directory for every row, so the set-aside numbers start at 1 again each time.
        FScopedSaveDir Saves;
        const std::filesystem::path Path = Saves.File("Slot.0.json");
        FScopedSaveDir::Write(Path, Case.Contents);
        FLogCapture Capture;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Slot", 0), nullptr) << Case.Name;
        // The set-aside name puts "unreadable-" and a number before the extension: Slot.0.json
        // becomes Slot.0.unreadable-1.json.
        const FString Aside(Saves.File("Slot.0.unreadable-1.json").string());
        EXPECT_TRUE(Capture.Contains(FString::Printf("LogSaveGame: Error: %s: %s", Path.c_str(), Case.Problem))) << Case.Name;
        EXPECT_TRUE(Capture.Contains(FString::Printf("the file was moved to %s", *Aside))) << Case.Name;
        EXPECT_FALSE(std::filesystem::exists(Path)) << Case.Name << ": the unreadable file is out of the way";
        EXPECT_EQ(FScopedSaveDir::Read(Aside.ToStdString()), Case.Contents) << Case.Name << ": and kept byte for byte";

        // The next save cannot harm it; a second unreadable slot gets the next number.
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Slot", 0));
        // Overwrites the good slot just saved with the bad bytes again. Number 1 is taken by then,
        // so the load below has to pick 2 and leave the first file as it was.
        FScopedSaveDir::Write(Path, Case.Contents);
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Slot", 0), nullptr);
        EXPECT_EQ(FScopedSaveDir::Read(Saves.File("Slot.0.unreadable-2.json")), Case.Contents) << Case.Name;
        EXPECT_EQ(FScopedSaveDir::Read(Aside.ToStdString()), Case.Contents) << Case.Name;
    }
}

TEST_F(GameplayStaticsSave, ASlotThatCannotBeOpenedIsSetAsideBeforeAnythingTakesItsPlace)
{
    const std::string Valid = ValidRecordText();
    for (const FOpenFault& Fault : OpenFaults)
    {
        FScopedSaveDir Saves;
        const std::filesystem::path Path = Saves.File("Slot.0.json");
        const FString Aside(Saves.File("Slot.0.unreadable-1.json").string());
        FScopedSaveDir::Write(Path, Valid);
        FLogCapture Capture;
        ASSERT_TRUE(UGameplayStatics::DoesSaveGameExist("Slot", 0)) << Fault.Name;
        // Declared outside the block so that the result outlives the fault and can be checked once
        // files open again.
        USaveGame* Loaded = nullptr;
        {
            // Only one of the two is filled, and both end with this block. The fault must be gone
            // before the checks that follow, since they read files themselves; only the load runs
            // under it.
            std::optional<FScopedSlotFault> Injected;
            std::optional<FNoFileDescriptorsLeft> NoDescriptors;
            if (Fault.Error) Injected.emplace("open", Fault.Error);
            else NoDescriptors.emplace();
            Loaded = UGameplayStatics::LoadGameFromSlot("Slot", 0);
        }
        EXPECT_EQ(Loaded, nullptr) << Fault.Name;
        EXPECT_TRUE(Capture.Contains(
            FString::Printf("LogSaveGame: Error: %s: %s; no record was loaded, and the file was moved to %s", Path.c_str(), Fault.Problem, *Aside)))
            << Fault.Name;
        EXPECT_FALSE(std::filesystem::exists(Path)) << Fault.Name << ": out of the way before any save";
        EXPECT_EQ(FScopedSaveDir::Read(Aside.ToStdString()), Valid) << Fault.Name << ": kept byte for byte";

        // The next save makes a new slot and leaves the kept bytes alone.
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Slot", 0)) << Fault.Name;
        EXPECT_EQ(FScopedSaveDir::Read(Aside.ToStdString()), Valid) << Fault.Name << ": the bytes survive the next save";
        ASSERT_NE(Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Slot", 0)), nullptr);
        // 7 is the default record just saved. 99 would mean that the old, set-aside contents had
        // come back.
        EXPECT_EQ(Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Slot", 0))->Level, 7) << Fault.Name << ": the new record";
    }
}

TEST_F(GameplayStaticsSave, ASaveMovesAsideASlotFileThatExistsButCannotBeOpened)
{
    // Nobody loaded this slot in the run: the save itself finds the file it cannot open.
    FScopedSaveDir Saves;
    const std::string Valid = ValidRecordText();
    const std::filesystem::path Path = Saves.File("Slot.0.json");
    FScopedSaveDir::Write(Path, Valid);
    FLogCapture Capture;
    {
        // Only the open step fails. Moving the file and writing the new record still work, so the
        // save is expected to succeed even while the fault lasts.
        FScopedSlotFault Refused("open", EACCES);
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Slot", 0));
    }
    const FString Aside(Saves.File("Slot.0.unreadable-1.json").string());
    EXPECT_TRUE(Capture.Contains(
        FString::Printf("LogSaveGame: Error: %s: cannot open: Permission denied; the file was moved to %s before the save", Path.c_str(), *Aside)));
    EXPECT_EQ(FScopedSaveDir::Read(Aside.ToStdString()), Valid);
    // The slot now holds the new record with Level 7, while the file moved aside keeps the one
    // with 99.
    EXPECT_EQ(Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Slot", 0))->Level, 7);

    // A slot file that opens is simply replaced, as always.
    Capture.Clear();
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Slot", 0));
    // The capture was just cleared, so a count of 0 means that this save logged nothing at all,
    // not even a warning.
    EXPECT_EQ(Capture.GetLines().Num(), 0);
    EXPECT_FALSE(std::filesystem::exists(Saves.File("Slot.0.unreadable-2.json")));
}

TEST_F(GameplayStaticsSave, ASlotThatCanBeNeitherOpenedNorMovedAsideRefusesEverySaveAndKeepsItsFile)
{
    const std::string Valid = ValidRecordText();
    const struct
    {
        const char* Name;
        // With 240 letters the slot file name has 247 characters (".0.json" adds 7) and the
        // set-aside name 260 (".0.unreadable-1.json" adds 20). Linux file systems commonly allow
        // 255, so only the second is too long.
        std::string Slot;
        const char* MoveError;
        // The move fails by a fault while it lasts; without one it fails for real, for ever: the
        // set-aside name of a slot named this long is longer than a file name may be, while the
        // slot and its temporary file still have names.
        bool bInjectedMoveFault;
    } Cases[] = {
        {"a read-only folder", "Slot", "Read-only file system", true},
        {"a set-aside name too long", std::string(240, 's'), "File name too long", false},
    };
    for (const auto& Case : Cases)
    {
        FScopedSaveDir Saves;
        const FString Slot(Case.Slot);
        const std::filesystem::path Path = Saves.File(Case.Slot + ".0.json");
        FScopedSaveDir::Write(Path, Valid);
        // Makes the fault afresh for each attempt, so that it ends with the attempt's scope. Error
        // 0 injects nothing, which leaves the long-name row to its real failure.
        auto MoveFault = [&Case] { return std::make_unique<FScopedSlotFault>("move aside", Case.bInjectedMoveFault ? EROFS : 0); };
        FLogCapture Capture;
        {
            // Both steps have to fail during the load: the open makes the slot unreadable and the
            // move keeps it in place. When the block ends the file can be opened again, but the
            // slot is still remembered as one that no save may replace.
            FScopedSlotFault Faults({{"open", EACCES}, {"move aside", Case.bInjectedMoveFault ? EROFS : 0}});
            EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Case.Name;
        }
        EXPECT_TRUE(Capture.Contains(
            FString::Printf("LogSaveGame: Error: %s: cannot open: Permission denied; no record was loaded, and the file could not be "
                            "moved aside (%s), so no save replaces it in this run",
                            Path.c_str(), Case.MoveError)))
            << Case.Name;
        EXPECT_EQ(FScopedSaveDir::Read(Path), Valid) << Case.Name << ": the file stays where it is";

        // Every save is refused with a line and the file kept whole, even now that it opens.
        for (int32 Attempt = 0; Attempt < 2; ++Attempt)
        {
            const auto During = MoveFault();
            // No open fault is active here, so the refusal comes from what the load found earlier
            // and not from a new failure to open. Trying twice shows that a refused save does not
            // clear that state.
            EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(NewRecord(), Slot, 0)) << Case.Name << ", attempt " << Attempt;
            EXPECT_EQ(FScopedSaveDir::Read(Path), Valid) << Case.Name << ", attempt " << Attempt;
        }
        // One line for each of the two attempts. The load's own error has different words and is
        // not counted.
        EXPECT_EQ(Capture.CountContaining(FString::Printf("LogSaveGame: Error: %s: the record was not saved: cannot open: Permission denied, and the "
                                                          "file cannot be moved aside (%s); it is kept as it is",
                                                          Path.c_str(), Case.MoveError)),
                  2)
            << Case.Name;
        // A refused save must not leave a temporary file next to the slot either.
        EXPECT_FALSE(std::filesystem::exists(FSaveGameSlots::GetTempPath(FString(Path.string())).ToStdString())) << Case.Name;

        if (Case.bInjectedMoveFault)
        {
            // Once the folder takes the move again, the next save moves the file aside first.
            ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), Slot, 0)) << Case.Name;
            // The file would open by now, yet the save still moves it aside before writing, so the
            // bytes that could not be read earlier are kept.
            EXPECT_EQ(FScopedSaveDir::Read(Saves.File(Case.Slot + ".0.unreadable-1.json")), Valid) << Case.Name;
            EXPECT_EQ(Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot(Slot, 0))->Level, 7) << Case.Name;
            continue;
        }
        // Only deleting the slot, the caller's own choice, frees its name.
        EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot(Slot, 0));
        // The set-aside name is still too long in this row, so this save succeeds only because
        // deleting the slot removed the file and lifted the refusal.
        EXPECT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), Slot, 0)) << Case.Name;
    }
}

TEST_F(GameplayStaticsSave, SlotNamesThatCouldLeaveTheSaveDirectoryAreRefused)
{
    // Covers parent steps, both kinds of slash, an absolute path, a drive colon, control
    // characters and the empty name. "a..b" has no separator and could not leave the folder by
    // itself, but two dots in a row are refused wherever they stand; the single dot in
    // "Default.Slot-2_b" below is accepted.
    const char* Names[] = {"../escape", "..", "a..b", "sub/slot", "/tmp/absolute", "back\\slash", "C:drive", "line\nbreak", "tab\tname", ""};
    for (const char* Name : Names)
    {
        FScopedSaveDir Saves;
        FLogCapture Capture;
        EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(NewRecord(), Name, 0)) << "saving to \"" << Name << "\"";
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Name, 0), nullptr);
        EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Name, 0));
        EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot(Name, 0));
        EXPECT_EQ(Capture.CountContaining("LogSaveGame: Error: SaveGameToSlot: save slot name \""), 1) << Name;
        // One refusal for each of the four calls above: save, load, exists and delete all check
        // the name themselves.
        EXPECT_EQ(Capture.CountContaining("is refused because"), 4) << Name;
        // The save directory is not made until something is written to it, so its absence shows
        // that the refusal came before any work on disk.
        EXPECT_FALSE(std::filesystem::exists(Saves.Path())) << "nothing was written for \"" << Name << "\"";
        // Where "../escape" with user index 0 would have ended up: one level above the save
        // directory.
        EXPECT_FALSE(std::filesystem::exists(Saves.Path().parent_path() / "escape.0.json"));
    }
    // Ordinary names, dots included, are fine.
    FScopedSaveDir Saves;
    EXPECT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Default.Slot-2_b", 0));
    EXPECT_TRUE(std::filesystem::exists(Saves.File("Default.Slot-2_b.0.json")));
}

TEST_F(GameplayStaticsSave, ACrashBetweenTheTemporaryFileAndTheRenameLeavesTheOldRecordWhole)
{
    FScopedSaveDir Saves;
    UTestSaveRecord* Old = NewRecord();
    Old->Level = 11;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Old, "Crash", 0));
    const std::string OldText = FScopedSaveDir::Read(Saves.File("Crash.0.json"));

    // The new record got as far as half a temporary file when the process died.
    const FString SlotPath(Saves.File("Crash.0.json").string());
    const std::string NewText = ValidRecordText();
    // Imitates the crash by putting the first half of a valid record at the temporary path. That
    // text comes from a record with Level 99, so it cannot be confused with the 11 in the slot.
    FScopedSaveDir::Write(FSaveGameSlots::GetTempPath(SlotPath).ToStdString(), NewText.substr(0, NewText.size() / 2));

    auto* Loaded = Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Crash", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Level, 11) << "the old record is whole";
    // Loading must neither read the leftover temporary file nor change the slot because of it.
    EXPECT_EQ(FScopedSaveDir::Read(SlotPath.ToStdString()), OldText);

    // The next save replaces the stale temporary file and then the slot.
    Old->Level = 12;
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Old, "Crash", 0));
    EXPECT_FALSE(std::filesystem::exists(FSaveGameSlots::GetTempPath(SlotPath).ToStdString()));
    EXPECT_EQ(Cast<UTestSaveRecord>(UGameplayStatics::LoadGameFromSlot("Crash", 0))->Level, 12);

    // The write really goes through the temporary file: when it cannot be made, the slot is
    // untouched and the save reports failure.
    const std::string SavedText = FScopedSaveDir::Read(SlotPath.ToStdString());
    // A folder at the temporary path stops a file from being created there. The slot itself could
    // still be written, so a save that bypassed the temporary file would succeed and fail this
    // test.
    std::filesystem::create_directories(FSaveGameSlots::GetTempPath(SlotPath).ToStdString());
    Old->Level = 13;
    FLogCapture Capture;
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Old, "Crash", 0));
    EXPECT_TRUE(Capture.Contains(
        FString::Printf("LogSaveGame: Error: %s: the record was not saved: cannot create %s", *SlotPath, *FSaveGameSlots::GetTempPath(SlotPath))));
    // The slot still holds the bytes with Level 12; the 13 never reached it.
    EXPECT_EQ(FScopedSaveDir::Read(SlotPath.ToStdString()), SavedText);
}

TEST_F(GameplayStaticsSave, AFailedWriteReportsTheFileAndChangesNothing)
{
    FScopedSaveDir Saves;
    // The save directory cannot be made: a file stands where its parent should be.
    FScopedSaveDir::Write(Saves.File("Blocker"), "a file, not a folder");
    // SaveDir is a setting shared by the whole process, so it is kept here and put back below. The
    // checks in between are EXPECT and not ASSERT because a failed ASSERT returns at once and
    // would leave the changed directory in place for later tests.
    const FString Saved = FProjectSettings::Get().SaveDir;
    // The path runs through "Blocker", which is a file, so no folder can be made beneath it,
    // whatever the permissions.
    FProjectSettings::Get().SaveDir = FString((Saves.File("Blocker") / "Inner").string());
    FLogCapture Capture;
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(NewRecord(), "Blocked", 0));
    EXPECT_TRUE(
        Capture.Contains(FString::Printf("LogSaveGame: Error: %s/Blocked.0.json: the record was not saved", *FProjectSettings::Get().SaveDir)));
    FProjectSettings::Get().SaveDir = Saved;
    EXPECT_EQ(FScopedSaveDir::Read(Saves.File("Blocker")), "a file, not a folder");
}

TEST_F(GameplayStaticsSave, RecordsAreMadeByClassAndSlotsExistUntilDeleted)
{
    FScopedSaveDir Saves;
    // Without a class there is nothing to make, and the caller gets null instead of a record.
    EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(nullptr), nullptr);
    UTestSaveRecord* Record = NewRecord();
    EXPECT_EQ(Record->Level, 7) << "a new record has its class's defaults";
    // A null record is refused with false, the same answer as a failed write.
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, "Nothing", 0));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("Slot", 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Slot", 0), nullptr) << "a missing slot loads nothing";
    // Deleting reports whether there was a slot to remove, so a missing one gives false; the same
    // call gives true below, once the slot has been saved.
    EXPECT_FALSE(UGameplayStatics::DeleteGameInSlot("Slot", 0));

    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, "Slot", 0));
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist("Slot", 0));
    EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot("Slot", 0));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("Slot", 0));
}
