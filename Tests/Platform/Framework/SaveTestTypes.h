#pragma once
// Helpers for tests that use save slots: a fresh temporary save directory per test, small file
// utilities, and the faults a slot file can meet (refused opens and moves, no file descriptor
// left).

#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGameSlots.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Makes each named step of the save slots ("open", "move aside") fail with its error on every
// slot file for the life of the object, as the system would fail it (refused permissions, a
// read-only or failing disk), whoever runs the test.
class FScopedSlotFault
{
public:
    FScopedSlotFault(std::initializer_list<std::pair<const char*, int>> Faults)
    {
        std::vector<std::pair<std::string, int>> Failing(Faults.begin(), Faults.end());
        FSaveGameSlots::FileFaultHook = [Failing](const char* At, const FString&) {
            for (const auto& [Step, Error] : Failing)
            {
                if (Step == At) return Error;
            }
            return 0;
        };
    }
    FScopedSlotFault(const char* Step, int Error) : FScopedSlotFault({{Step, Error}}) {}
    ~FScopedSlotFault() { FSaveGameSlots::FileFaultHook = nullptr; }
    FScopedSlotFault(const FScopedSlotFault&) = delete;
    FScopedSlotFault& operator=(const FScopedSlotFault&) = delete;
};

// For the life of the object the process may open no further file: the soft limit on file
// descriptors is lowered to those already open, so every open fails with EMFILE, a real failure
// even for a privileged user. Renames need no descriptor and still work.
class FNoFileDescriptorsLeft
{
public:
    FNoFileDescriptorsLeft()
    {
        ::getrlimit(RLIMIT_NOFILE, &Saved);
        const int Probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (Probe < 0) return;
        ::close(Probe);
        // The lowest free descriptor is Probe: allowing exactly Probe of them leaves none free.
        rlimit Lowered = Saved;
        Lowered.rlim_cur = static_cast<rlim_t>(Probe);
        bActive = ::setrlimit(RLIMIT_NOFILE, &Lowered) == 0;
    }
    ~FNoFileDescriptorsLeft()
    {
        if (bActive) ::setrlimit(RLIMIT_NOFILE, &Saved);
    }
    FNoFileDescriptorsLeft(const FNoFileDescriptorsLeft&) = delete;
    FNoFileDescriptorsLeft& operator=(const FNoFileDescriptorsLeft&) = delete;
    // False when the limit could not be lowered (the test then cannot rely on it).
    bool IsActive() const { return bActive; }

private:
    rlimit Saved{};
    bool bActive = false;
};
