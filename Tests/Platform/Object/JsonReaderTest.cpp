/*
 * Tests reading JSON from text and from files, under depth and size limits held in one shared
 * FJsonReadLimits. Both readers fill a document and a problem text that the caller passes in;
 * parsing returns a bool, file reading an EJsonReadResult. The fixture puts the shared limits back
 * after each test, so a test may lower them.
 */
#include "Platform/Object/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace
{
// Nested(2, "[", "]") gives [[1]]. The text is built in loops, so a million levels cost the test
// itself no stack.
std::string Nested(int32 Depth, const char* Open, const char* Close, const char* Inner = "1")
{
    std::string Text;
    for (int32 i = 0; i < Depth; ++i) Text += Open;
    Text += Inner;
    for (int32 i = 0; i < Depth; ++i) Text += Close;
    return Text;
}

// A fresh folder, removed with its contents when the object goes.
class FScratchFolder
{
public:
    FScratchFolder()
    {
        std::string Template = (std::filesystem::temp_directory_path() / "ostravine-json-XXXXXX").string();
        // mkdtemp overwrites the X's in Template's own buffer, so on success Template already
        // holds the real path; on failure it returns null and Root is left empty.
        Root = ::mkdtemp(Template.data()) ? Template : std::string();
    }
    ~FScratchFolder()
    {
        // The overload taking an error_code reports file system errors without throwing, which
        // matters in a destructor.
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }
    std::string Write(const std::string& Name, const std::string& Contents) const
    {
        const std::string Path = Root + "/" + Name;
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a reader gets its path.
        std::ofstream(Path, std::ios::binary) << Contents;
        return Path;
    }
    std::string Root;
};

// Restores the read limits a test changed.
class JsonReader : public ::testing::Test
{
protected:
    void TearDown() override { FJsonReadLimits::Get() = Saved; }
    // Copied while the fixture is built, before the test body can change anything. TearDown runs
    // even when a failed ASSERT leaves the body early.
    FJsonReadLimits Saved = FJsonReadLimits::Get();
};

// One document that must be refused. Problem is a fragment to find in the reported reason, not the
// whole text; What only labels the case in failure output.
struct FRefusedCase
{
    const char* What;
    std::string Text;
    const char* Problem;
};
} // namespace

TEST_F(JsonReader, DeepNestingIsRefusedWithoutRecursionAtAnyDepth)
{
    const int32 Limit = FJsonReadLimits::Get().MaxDepth;
    EXPECT_EQ(Limit, 256);
    FJson Json;
    FString Problem;
    ASSERT_TRUE(ParseJsonText(Nested(Limit, "[", "]"), Json, Problem)) << *Problem;
    // The inner [] counts as a level too: 255 objects around one empty array make exactly the 256
    // allowed.
    ASSERT_TRUE(ParseJsonText(Nested(Limit - 1, "{\"a\":", "}", "[]"), Json, Problem)) << *Problem;

    // One level more, and depths that used to exhaust the stack, are refused with a reason.
    for (const int32 Depth : {Limit + 1, 10000, 1000000})
    {
        EXPECT_FALSE(ParseJsonText(Nested(Depth, "[", "]"), Json, Problem)) << Depth;
        EXPECT_NE(Problem.Find("nested deeper than 256 levels"), INDEX_NONE) << *Problem;
        EXPECT_FALSE(ParseJsonText(Nested(Depth, "{\"k\":", "}"), Json, Problem)) << Depth;
        EXPECT_NE(Problem.Find("nested deeper than 256 levels"), INDEX_NONE) << *Problem;
    }
    // An unclosed deep prefix, as a truncated file has it.
    EXPECT_FALSE(ParseJsonText(std::string(200000, '['), Json, Problem));
}

TEST_F(JsonReader, ValuesNoFileNeedsAreRefusedWithAOneLineReason)
{
    // The largest finite double is about 1.8e308, which 1e400 exceeds in either sign.
    const FRefusedCase Cases[] = {
        {"a number beyond a double", R"({"x": 1e400})", "beyond the range of a double"},
        {"a negative number beyond a double", R"([-1e400])", "beyond the range of a double"},
        {"a key given twice", R"({"name": "A", "name": "B"})", "the key \"name\" appears twice"},
        {"invalid UTF-8 in a string", "{\"name\": \"bad\xff\"}", "malformed JSON"},
        {"trailing text", R"({} {})", "malformed JSON"},
        {"nothing at all", "", "malformed JSON"},
    };
    for (const FRefusedCase& Case : Cases)
    {
        FJson Json = FJson::object();
        Json["untouched"] = true;
        FString Problem;
        EXPECT_FALSE(ParseJsonText(Case.Text, Json, Problem)) << Case.What;
        EXPECT_NE(Problem.Find(Case.Problem), INDEX_NONE) << Case.What << ": " << *Problem;
        EXPECT_EQ(Problem.Find("\n"), INDEX_NONE) << Case.What;
        EXPECT_EQ(Problem.Find("\xff"), INDEX_NONE) << Case.What << ": raw bytes are escaped";
        EXPECT_TRUE(Json.contains("untouched")) << Case.What << ": nothing of a refused document is handed back";
    }
}

TEST_F(JsonReader, ADocumentKeepsItsKeysInFileOrderAndItsNumbersExact)
{
    FJson Json;
    FString Problem;
    ASSERT_TRUE(ParseJsonText(R"({"z": 1, "a": [true, null, "s", 18446744073709551615, -9223372036854775808, 0.1], "m": {}})", Json, Problem))
        << *Problem;
    std::string Keys;
    for (auto It = Json.begin(); It != Json.end(); ++It) Keys += It.key();
    // Sorted keys would read "amz".
    EXPECT_EQ(Keys, "zam");
    // A double has 53 significant bits, so 18446744073709551615 passed through one would become
    // 18446744073709551616. The reader has to keep it as an unsigned integer.
    EXPECT_EQ(Json["a"][3].get<uint64>(), UINT64_MAX);
    EXPECT_EQ(Json["a"][4].get<int64>(), INT64_MIN);
    EXPECT_EQ(Json["a"][5].get<double>(), 0.1);
    EXPECT_EQ(Json.dump(), R"({"z":1,"a":[true,null,"s",18446744073709551615,-9223372036854775808,0.1],"m":{}})");
}

TEST_F(JsonReader, AFileIsReadOnlyWhenItIsARegularFileWithinTheSizeLimit)
{
    FScratchFolder Folder;
    FJson Json;
    FString Problem;
    EXPECT_EQ(ReadJsonFromFile(FString(Folder.Write("Good.json", R"({"a": 1})")), Json, Problem), EJsonReadResult::Ok) << *Problem;
    EXPECT_EQ(Json["a"], 1);

    EXPECT_EQ(ReadJsonFromFile(FString(Folder.Root + "/Missing.json"), Json, Problem), EJsonReadResult::CannotRead);
    EXPECT_NE(Problem.Find("cannot open"), INDEX_NONE) << *Problem;
    EXPECT_EQ(ReadJsonFromFile(FString(Folder.Root), Json, Problem), EJsonReadResult::CannotRead);
    EXPECT_NE(Problem.Find("folder"), INDEX_NONE) << *Problem;

    // A pipe would block a plain read for ever; it is refused at once.
    const std::string Pipe = Folder.Root + "/Pipe.json";
    // Nothing ever writes to this pipe, and an ordinary open for reading waits until a writer
    // appears.
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadJsonFromFile(FString(Pipe), Json, Problem), EJsonReadResult::CannotRead);
    EXPECT_NE(Problem.Find("not a regular file"), INDEX_NONE) << *Problem;

    // The size limit is a setting.
    FJsonReadLimits::Get().MaxFileBytes = 16;
    // Big.json holds 25 bytes, over the limit of 16; Small.json below holds 8 and passes. An
    // oversized file is BadContent, while the paths above that are no regular file give
    // CannotRead.
    EXPECT_EQ(ReadJsonFromFile(FString(Folder.Write("Big.json", R"({"a": "0123456789abcdef"})")), Json, Problem), EJsonReadResult::BadContent);
    EXPECT_NE(Problem.Find("more than the 16"), INDEX_NONE) << *Problem;
    EXPECT_EQ(ReadJsonFromFile(FString(Folder.Write("Small.json", R"({"a": 2})")), Json, Problem), EJsonReadResult::Ok) << *Problem;
    // A newly built FJsonReadLimits carries the defaults, whatever was set on the shared one.
    EXPECT_EQ(FJsonReadLimits().MaxFileBytes, 64ll * 1024 * 1024) << "the default is 64 MiB";
}
