#include "Platform/Host/ProjectPaths.h"

#include <filesystem>

#ifndef OSTRAVINE_PROJECT_DIR
#define OSTRAVINE_PROJECT_DIR "."
#endif

FString FindContentDir()
{
    std::error_code Ignored;
    if (std::filesystem::is_directory("Content", Ignored)) return "Content";
    return FString(OSTRAVINE_PROJECT_DIR) + "/Content";
}

FString GetDefaultConfigPath(const FString& ContentDir) { return ContentDir + "/Config/Game.json"; }

bool IsSafeLevelName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 200 || Name[0] == '.') return false;
    for (int32 i = 0; i < Name.Len(); ++i)
    {
        const char C = Name[i];
        const bool bAllowed = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == '.';
        if (!bAllowed) return false;
    }
    return true;
}

FString GetLevelPathForName(const FString& ContentDir, const FString& Name) { return ContentDir + "/Levels/" + Name + ".json"; }

bool IsLevelPath(const FString& Level) { return Level.Contains("/") || Level.Contains("\\") || Level.EndsWith(".json"); }
