// A long battle (a party of four turrets, a hundred enemies, a spawner's waves and a battle door)
// played by the `ostravine` binary gives exactly the trace and dump recorded from a reference
// build (scripts/record-golden-battle): faster code must not change what a run shows.
#include "Tests/Platform/Host/HostTestTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace
{
const char* const LevelPath = "Tests/Play/Golden/GoldenBattle.json";
// A plain pawn and controller: the battle is the level's, not the player's.
const char* const ConfigPath = "Tests/Play/Golden/GoldenBattle.config.json";

uint64 Fnv1a64(const std::string& Text, uint64 Hash)
{
    for (unsigned char C : Text) Hash = (Hash ^ C) * 0x100000001b3ull;
    return Hash;
}

// One line per frame of the trace: "<frame> <lines> <FNV-1a 64 of the frame's lines>", as the
// recording script writes it. The closing "Played ..." line holds wall time and is left out.
std::vector<std::string> FrameDigests(const std::string& Stdout)
{
    std::vector<std::string> Out;
    long long CurrentFrame = -1;
    int Lines = 0;
    uint64 Hash = 0;
    auto Flush = [&] {
        if (CurrentFrame < 0) return;
        char Buffer[64];
        std::snprintf(Buffer, sizeof(Buffer), "%lld %d %016llx", CurrentFrame, Lines, static_cast<unsigned long long>(Hash));
        Out.push_back(Buffer);
    };
    for (const std::string& Line : SplitLines(Stdout))
    {
        if (Line.empty() || Line.find("LogHost: Log: Played ") != std::string::npos) continue;
        const long long Frame = Line.size() > 1 && Line[0] == '[' ? std::atoll(Line.c_str() + 1) : -1;
        if (Frame != CurrentFrame)
        {
            Flush();
            CurrentFrame = Frame;
            Lines = 0;
            Hash = 0xcbf29ce484222325ull;
        }
        ++Lines;
        Hash = Fnv1a64(Line + "\n", Hash);
    }
    Flush();
    return Out;
}
} // namespace

TEST(GoldenBattle, ALongBattleGivesTheRecordedTraceAndDumpByteForByte)
{
    FTempDir Dir;
    const FProcessResult Run =
        RunOstravine({"play", LevelPath, "--config", ConfigPath, "--seconds", "30", "--seed", "7", "--trace", "--dump", Dir.File("dump.json")});
    ASSERT_EQ(Run.ExitCode, 0) << Run.Stderr;
    EXPECT_EQ(Run.Stderr, "") << "the battle logs no failure";

    const std::vector<std::string> Expected = SplitLines(ReadFileText("Tests/Play/Golden/GoldenBattle.trace.txt"));
    const std::vector<std::string> Actual = FrameDigests(Run.Stdout);
    ASSERT_FALSE(Expected.empty());
    for (size_t i = 0; i < std::min(Expected.size(), Actual.size()); ++i)
    {
        // The first frame that differs is the one to look at: later ones follow from it.
        ASSERT_EQ(Actual[i], Expected[i]) << "the trace differs from frame " << Expected[i].substr(0, Expected[i].find(' ')) << " on";
    }
    EXPECT_EQ(Actual.size(), Expected.size()) << "frames in the trace";

    const std::string Dump = ReadFileText(Dir.File("dump.json"));
    const std::string ExpectedDump = ReadFileText("Tests/Play/Golden/GoldenBattle.dump.json");
    EXPECT_TRUE(Dump == ExpectedDump) << "the state dump differs from the recorded one";
}
