// Save slots against hostile and damaged files, planted links, records of another class, and a
// writer killed at every step of a write.

#include "Platform/Framework/Save/SaveGameSlots.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Object/GarbageCollection.h"
#include "Platform/Object/JsonReader.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The defaults (7, 0.5, "Default title", no scores) differ from the values the tests store, so a
// field that was skipped on load can be told from one that was read.
class USlotTestRecord : public USaveGame
{
    DECLARE_CLASS(USlotTestRecord, USaveGame)

public:
    USlotTestRecord() = default;
    int32 Level = 7;
    float Ratio = 0.5f;
    FString Title = "Default title";
    TArray<int32> Scores;
};

// Makes the record through the same call the game uses and changes Level alone, leaving the other
// fields at their defaults. The caller gets a raw pointer that roots nothing, and TearDown
// collects garbage, so a record must not be kept beyond its test.
USlotTestRecord* NewRecord(int32 Level)
{
    auto* Record = Cast<USlotTestRecord>(UGameplayStatics::CreateSaveGameObject(USlotTestRecord::StaticClass()));
    Record->Level = Level;
    return Record;
}

// A slot file holding Properties (the "properties" array) for USlotTestRecord.
std::string RecordText(const std::string& Properties)
{
    // Properties is spliced in as it stands, brackets included, so a caller can put in text that
    // no serializer would produce. The class path must match the one registered with
    // IMPLEMENT_CLASS below, or the load fails on the class before it reaches a property.
    return R"({"class": "/Script/FrameworkTests.SlotTestRecord", "properties": )" + Properties + "}";
}

// Nested(3) is "[[[]]]". Depth must not be negative: the cast to size_t would turn it into a huge
// length and the string constructor would throw.
std::string Nested(int32 Depth) { return std::string(static_cast<size_t>(Depth), '[') + std::string(static_cast<size_t>(Depth), ']'); }

// The write hook, the piece size and the read limits are static state shared by every test in the
// process. The fixture copies the last two before a test body runs and puts them back afterwards,
// so a test may change them freely.
class SaveGameSlots : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference. A failed ASSERT returns from the
        // body with its hook still set, and the next save would then call into a dead stack frame;
        // googletest runs TearDown after such a return too.
        FSaveGameSlots::WriteStepHook = nullptr;
        FSaveGameSlots::WriteStepPieceBytes = SavedPieceBytes;
        FJsonReadLimits::Get() = SavedLimits;
        CollectGarbage();
    }
    // Initialised when googletest constructs the fixture, which it does anew for each test, so
    // this holds the limits from before the body changed them.
    FJsonReadLimits SavedLimits = FJsonReadLimits::Get();
    size_t SavedPieceBytes = FSaveGameSlots::WriteStepPieceBytes;
};
} // namespace

IMPLEMENT_CLASS(USlotTestRecord, TEXT("/Script/FrameworkTests"))
void USlotTestRecord::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("Level", &USlotTestRecord::Level, EditAnywhere);
    R.Property("Ratio", &USlotTestRecord::Ratio, EditAnywhere);
    R.Property("Title", &USlotTestRecord::Title, EditAnywhere);
    R.Property("Scores", &USlotTestRecord::Scores, EditAnywhere);
}

// Each case goes the same way: the load returns null, an error naming the path is logged, the file
// moves to a set-aside name with its bytes unchanged, and the slot is free for the next save.
TEST_F(SaveGameSlots, AHostileSlotIsSetAsideAndTheLoadGoesOnWithAFreshRecord)
{
    struct FCase
    {
        const char* What;
        std::string Contents;
        // A fragment of the logged error. It ties the refusal to the reason meant by the case, so
        // a file turned down for something else fails the test.
        const char* Problem;
    };
    // 1e400 is beyond the largest double, about 1.8e308. The doubled key names the right class
    // first and its base class second, so taking either one silently would load a record. In the
    // last case the escaped NUL follows a registered path: code that stopped at the NUL would see
    // a valid class, and the expected message shows the whole name with the escape written out.
    const FCase Cases[] = {
        {"values nested 10000 deep", RecordText(R"([{"name": "Scores", "type": "TArray<int32>", "value": )" + Nested(10000) + "}]"),
         "nested deeper than 256"},
        {"a number beyond a double", RecordText(R"([{"name": "Ratio", "type": "float", "value": 1e400}])"), "not valid JSON"},
        {"a key given twice", R"({"class": "/Script/FrameworkTests.SlotTestRecord", "class": "/Script/Engine.SaveGame", "properties": []})",
         "appears twice"},
        {"a class with a NUL in its path", "{\"class\": \"/Script/FrameworkTests.SlotTestRecord\\u0000x\", \"properties\": []}",
         "\"/Script/FrameworkTests.SlotTestRecord\\u0000x\", which is not a registered save-game class"},
    };
    for (const FCase& Case : Cases)
    {
        // A new directory for each case keeps the set-aside number at 1; in a shared one, the
        // files of earlier cases would already hold that name.
        FScopedSaveDir Saves;
        const std::filesystem::path Path = Saves.File("Hostile.0.json");
        FScopedSaveDir::Write(Path, Case.Contents);
        FLogCapture Capture;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Hostile", 0), nullptr) << Case.What;
        EXPECT_TRUE(Capture.Contains(FString::Printf("LogSaveGame: Error: %s: ", Path.c_str()))) << Case.What;
        EXPECT_TRUE(Capture.Contains(Case.Problem)) << Case.What << ": " << (Capture.Lines.IsEmpty() ? "" : *Capture.Lines.Last());
        EXPECT_FALSE(std::filesystem::exists(Path)) << Case.What << ": set aside";
        EXPECT_EQ(FScopedSaveDir::Read(Saves.File("Hostile.0.unreadable-1.json")), Case.Contents) << Case.What;

        // The game goes on: a fresh record saves and loads in the same slot.
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(3), "Hostile", 0)) << Case.What;
        auto* Loaded = Cast<USlotTestRecord>(UGameplayStatics::LoadGameFromSlot("Hostile", 0));
        ASSERT_NE(Loaded, nullptr) << Case.What;
        EXPECT_EQ(Loaded->Level, 3);
    }

    // A slot larger than the read limit is set aside unread.
    FScopedSaveDir Saves;
    // Lowered only after the loop, whose files are all longer than 64 bytes and would fail on size
    // instead of on their own problem. The 100 letters of the title alone exceed the limit here.
    FJsonReadLimits::Get().MaxFileBytes = 64;
    FScopedSaveDir::Write(Saves.File("Big.0.json"),
                          RecordText(R"([{"name": "Title", "type": "FString", "value": ")" + std::string(100, 'x') + "\"}]"));
    FLogCapture Capture;
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Big", 0), nullptr);
    EXPECT_TRUE(Capture.Contains("not readable (it is ")) << (Capture.Lines.IsEmpty() ? "" : *Capture.Lines.Last());
    EXPECT_TRUE(std::filesystem::exists(Saves.File("Big.0.unreadable-1.json")));
}

TEST_F(SaveGameSlots, StoredValuesThatDoNotFitTheirFieldAreSkippedNotWrapped)
{
    FScopedSaveDir Saves;
    FScopedSaveDir::Write(Saves.File("Values.0.json"), RecordText(R"([
        {"name": "Level\u0000x", "type": "int32", "value": 1},
        {"name": "Level", "type": "int32", "value": 18446744073709551615},
        {"name": "Ratio", "type": "float", "value": 1e39},
        {"name": "Scores", "type": "TArray<int32>", "value": [1, 4294967296]},
        {"name": "Title", "type": "FString", "value": "kept"}])"));
    FLogCapture Capture;
    auto* Loaded = Cast<USlotTestRecord>(UGameplayStatics::LoadGameFromSlot("Values", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Level, 7) << "neither the name with a NUL nor a value beyond int32 reaches Level";
    EXPECT_EQ(Loaded->Ratio, 0.5f) << "1e39 is no float";
    // One bad element drops the whole array: the valid 1 before it is not kept.
    EXPECT_TRUE(Loaded->Scores.IsEmpty());
    EXPECT_TRUE(Loaded->Title.Equals("kept"));
    EXPECT_TRUE(Capture.Contains("property 'Level\\u0000x' is not a property of SlotTestRecord; skipped"));
    EXPECT_TRUE(Capture.Contains("property 'Level' expects an int32, got 18446744073709551615; skipped"));
    EXPECT_TRUE(Capture.Contains("property 'Ratio' expects a float, got 1e+39, which does not fit a float; skipped"));
    EXPECT_TRUE(Capture.Contains("property 'Scores' element 1 expects an int32, got 4294967296; skipped"));
}

TEST_F(SaveGameSlots, ARecordOfAnotherClassThanTheOneAskedForIsSetAside)
{
    FScopedSaveDir Saves;
    // A well-formed record of a registered class, so the class asked for is the sole ground for
    // refusing it.
    const std::string Bare = R"({"class": "/Script/Engine.SaveGame", "properties": []})";
    FScopedSaveDir::Write(Saves.File("Slot.0.json"), Bare);
    FLogCapture Capture;
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Slot", 0, USlotTestRecord::StaticClass()), nullptr);
    EXPECT_TRUE(Capture.Contains("field 'class' names \"/Script/Engine.SaveGame\", which is not a record of class SlotTestRecord"));
    EXPECT_EQ(FScopedSaveDir::Read(Saves.File("Slot.0.unreadable-1.json")), Bare) << "the game's next save cannot replace it";

    // The right class, or any class without one asked for, loads.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(12), "Slot", 0));
    auto* Loaded = Cast<USlotTestRecord>(UGameplayStatics::LoadGameFromSlot("Slot", 0, USlotTestRecord::StaticClass()));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Level, 12);
    EXPECT_NE(UGameplayStatics::LoadGameFromSlot("Slot", 0, USaveGame::StaticClass()), nullptr) << "a derived class is of the class asked for";
}

TEST_F(SaveGameSlots, ALinkPlantedAtTheTemporaryFileIsNeverWrittenThrough)
{
    FScopedSaveDir Saves;
    // Beside the save directory but inside the temporary folder made for this test, so it is
    // removed along with it.
    const std::filesystem::path Outside = Saves.Path().parent_path() / "outside.txt";
    FScopedSaveDir::Write(Outside, "not yours");
    const FString SlotPath(Saves.File("Linked.0.json").string());
    // Nothing has been saved yet, so the directory does not exist, and a link cannot be created in
    // a missing one.
    std::filesystem::create_directories(Saves.Path());
    // The link sits at the very path the save uses for its temporary file. Opening that path for
    // writing in the ordinary way would follow the link and overwrite outside.txt.
    std::filesystem::create_symlink(Outside, FSaveGameSlots::GetTempPath(SlotPath).ToStdString());

    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(5), "Linked", 0));
    EXPECT_EQ(FScopedSaveDir::Read(Outside), "not yours") << "the link's target is untouched";
    EXPECT_FALSE(std::filesystem::is_symlink(SlotPath.ToStdString())) << "the slot is a file of its own";
    // symlink_status looks at the link itself. Plain exists on the path would follow it, and would
    // report a link with a missing target as absent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(FSaveGameSlots::GetTempPath(SlotPath).ToStdString())));
    EXPECT_EQ(Cast<USlotTestRecord>(UGameplayStatics::LoadGameFromSlot("Linked", 0))->Level, 5);
}

TEST_F(SaveGameSlots, AWriterKilledAtAnyStepLeavesTheOldOrTheNewRecordWhole)
{
    // A child process writes the new record and kills itself (SIGKILL) right after step K of the
    // write, for every K; the slot must then load as the old record or the new one, whole.
    FScopedSaveDir Saves;
    // Small pieces split a record over several steps, so that kills also fall in the middle of its
    // contents.
    FSaveGameSlots::WriteStepPieceBytes = 64;
    struct FSlot
    {
        const char* Name;
        int32 Scores; // size of the record: more scores, more pieces written
    };
    const FSlot Slots[] = {{"Small", 0}, {"Medium", 40}, {"Large", 400}};
    int32 Kills = 0, Checked = 0, Lost = 0, Corrupted = 0, Old = 0, New = 0, TempLeft = 0;
    for (const FSlot& Slot : Slots)
    {
        USlotTestRecord* NewRecordValue = NewRecord(2);
        NewRecordValue->Title = "new";
        for (int32 i = 0; i < Slot.Scores; ++i) NewRecordValue->Scores.Add(i);

        // How many steps a whole write has.
        int32 Steps = 0;
        // Counts the steps with the same record that the child will write. The count has to hold
        // for the child's save too: with fewer steps there, the last kills would not come and the
        // check on the exit status would fail.
        FSaveGameSlots::WriteStepHook = [&Steps](const char*, size_t) { ++Steps; };
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecordValue, "Counting", 0));
        // Steps is the bound of the loop below, which saves the old record on each pass. With the
        // hook left in place those saves would raise the bound and the loop would not end.
        FSaveGameSlots::WriteStepHook = nullptr;
        ASSERT_GT(Steps, 5);

        for (int32 KillAfter = 1; KillAfter <= Steps; ++KillAfter)
        {
            // Written again before every kill, since the last round may have left the new record
            // in the slot. This save also has to succeed over a temporary file left by a killed
            // writer.
            ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(NewRecord(1), Slot.Name, 0)) << "the old record";
            // The child gets a copy of the stdio buffers. Emptying them first means no pending
            // output can be printed by both processes.
            std::fflush(nullptr);
            const pid_t Child = ::fork();
            ASSERT_GE(Child, 0);
            if (Child == 0)
            {
                int32 Step = 0;
                // Set in the child's own memory only, so the parent goes on without a hook.
                // SIGKILL cannot be caught: no destructor, flush or cleanup runs after the chosen
                // step.
                FSaveGameSlots::WriteStepHook = [&Step, KillAfter](const char*, size_t) {
                    if (++Step == KillAfter) ::kill(::getpid(), SIGKILL);
                };
                // The child must not return into the test, where it would go on with the loop as a
                // second parent. If the save finishes, _exit ends it with a normal status and the
                // parent's check fails.
                UGameplayStatics::SaveGameToSlot(NewRecordValue, Slot.Name, 0);
                ::_exit(0);
            }
            int Status = 0;
            // Waiting here also makes sure the writer is gone before the slot is read.
            ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
            ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << "the child dies at step " << KillAfter;
            ++Kills;

            FLogCapture Capture;
            auto* Loaded = Cast<USlotTestRecord>(UGameplayStatics::LoadGameFromSlot(Slot.Name, 0));
            ++Checked;
            if (!Loaded)
            {
                ++Lost;
                continue;
            }
            // All three fields must agree. Level 2 with the title "Default title" matches neither
            // record and counts as corrupted.
            const bool bOld = Loaded->Level == 1 && Loaded->Title.Equals("Default title") && Loaded->Scores.IsEmpty();
            const bool bNew = Loaded->Level == 2 && Loaded->Title.Equals("new") && Loaded->Scores == NewRecordValue->Scores;
            if (!bOld && !bNew) ++Corrupted;
            Old += bOld;
            New += bNew;
            // The message is built only when the check fails, which means there is a first line to
            // index.
            EXPECT_TRUE(Capture.Lines.IsEmpty()) << Slot.Name << " after step " << KillAfter << ": " << *Capture.Lines[0];
            const FString TempPath = FSaveGameSlots::GetTempPath(FString(Saves.File(std::string(Slot.Name) + ".0.json").string()));
            // Counted for the report and not asserted: a writer killed before the rename may leave
            // its temporary file behind.
            TempLeft += std::filesystem::exists(TempPath.ToStdString());
        }
    }
    // Nothing the game reads is left but the slots: no set-aside files, no stray JSON.
    for (const auto& Entry : std::filesystem::directory_iterator(Saves.Path()))
    {
        const std::string Name = Entry.path().filename().string();
        EXPECT_TRUE(Name == "Small.0.json" || Name == "Medium.0.json" || Name == "Large.0.json" || Name == "Counting.0.json" ||
                    Entry.path().extension() == ".tmp")
            << Name;
    }
    std::printf("crash injection: %d kills, %d slots checked, %d lost, %d corrupted (%d old, %d new, %d with a temporary file left)\n", Kills,
                Checked, Lost, Corrupted, Old, New, TempLeft);
    // Guards against a run that passes because hardly any steps were tried.
    EXPECT_GT(Kills, 50);
    EXPECT_EQ(Lost, 0);
    EXPECT_EQ(Corrupted, 0);
    EXPECT_GT(Old, 0);
    EXPECT_GT(New, 0) << "kills after the rename leave the new record";
}
