/*
 * Checks the rules for names and paths that come from files and arguments: which level names and
 * save folders are accepted, when a level argument counts as a path, and how a level name becomes
 * a file path. The checks work on plain text, except the last, which looks for the content folder
 * from the working directory.
 */
#include "Platform/Host/ProjectPaths.h"

#include "Platform/Host/GameConfig.h"

#include <gtest/gtest.h>

struct FNameCase
{
    const char* Text;
    bool bSafe;
};

TEST(ProjectPaths, NamesAndFoldersFromFilesCannotReachOutsideTheirFolder)
{
    const FNameCase LevelNames[] = {
        {"HUB", true},          {"HUB_Demo", true}, {"Realm-2.v1", true},      {"", false},
        {"..", false},          {".hidden", false}, {"../Config/Game", false}, {"Levels/HUB", false},
        {"/etc/passwd", false}, {"a\\b", false},    {"HUB\n", false},          {"with space", false},
    };
    for (const FNameCase& Case : LevelNames) EXPECT_EQ(IsSafeLevelName(Case.Text), Case.bSafe) << "level name \"" << Case.Text << "\"";

    // Unlike a level name, a save folder may contain slashes and a leading "./", but it must stay
    // relative. "Saved/../../outside" is refused because it climbs two levels after going down
    // one.
    const FNameCase SaveDirs[] = {
        {"Saved/SaveGames", true},      {"Saves", true},      {"./Saves", true},    {"", false}, {"/tmp/saves", false}, {"../outside", false},
        {"Saved/../../outside", false}, {"Saved\x01", false}, {"C:\\Saves", false},
    };
    for (const FNameCase& Case : SaveDirs) EXPECT_EQ(IsSafeRelativeDir(Case.Text), Case.bSafe) << "save folder \"" << Case.Text << "\"";
}

TEST(ProjectPaths, ALevelArgumentIsAPathWhenItHasAFolderOrTheJsonExtension)
{
    EXPECT_FALSE(IsLevelPath("EngineDemo"));
    EXPECT_TRUE(IsLevelPath("Content/Levels/EngineDemo.json"));
    // Either sign is enough: this one has only the extension, the next only folders.
    EXPECT_TRUE(IsLevelPath("EngineDemo.json"));
    EXPECT_TRUE(IsLevelPath("/tmp/level"));
    EXPECT_EQ(GetLevelPathForName("Content", "HUB"), FString("Content/Levels/HUB.json"));
    EXPECT_EQ(FindContentDir(), FString("Content")) << "tests run in the source root, which has a Content folder";
}
