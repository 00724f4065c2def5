#pragma once
// Helpers for tests that use save slots: a fresh temporary save directory per test, and small
// file utilities.

#include "Platform/Framework/Game/ProjectSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Points the project's save directory at a new, empty temporary directory for the life of the
// object, then removes it and restores the previous setting.
class FScopedSaveDir
{
public:
    FScopedSaveDir() : Saved(FProjectSettings::Get().SaveDir)
    {
        std::string Template = (std::filesystem::temp_directory_path() / "ostravine-saves-XXXXXX").string();
        Dir = ::mkdtemp(Template.data()) ? std::filesystem::path(Template) / "SaveGames" : std::filesystem::path();
        FProjectSettings::Get().SaveDir = FString(Dir.string());
    }
    ~FScopedSaveDir()
    {
        FProjectSettings::Get().SaveDir = Saved;
        std::error_code Error;
        if (!Dir.empty()) std::filesystem::remove_all(Dir.parent_path(), Error);
    }
    FScopedSaveDir(const FScopedSaveDir&) = delete;
    FScopedSaveDir& operator=(const FScopedSaveDir&) = delete;

    // The save directory (it does not exist until something is saved).
    const std::filesystem::path& Path() const { return Dir; }
    std::filesystem::path File(const std::string& Name) const { return Dir / Name; }

    static void Write(const std::filesystem::path& Path, const std::string& Contents)
    {
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path, std::ios::binary) << Contents;
    }
    static std::string Read(const std::filesystem::path& Path)
    {
        std::ifstream In(Path, std::ios::binary);
        std::ostringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }

private:
    FString Saved;
    std::filesystem::path Dir;
};
