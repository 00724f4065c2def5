/*
 * Prepares the fuzz process once and turns each input into a file on disk. Types are registered
 * before the module loads, and the folder is chosen on the first request and reused for every
 * later input; failing to create it or to open a file aborts the run.
 */
#include "Fuzz/FuzzTarget.h"

#include "Platform/Core/ModuleManager.h"
#include "Platform/Object/Registration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

void InitFuzzTarget()
{
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    FModuleManager::Get().LoadModule(FName("Ostravine"));
    FLog::SetStdoutEnabled(false);
}

const std::string& GetFuzzFolder()
{
    static const std::string Folder = [] {
        std::string Template = (std::filesystem::temp_directory_path() / "ostravine-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the returned string is the real folder name.
        if (!::mkdtemp(Template.data())) std::abort();
        return Template;
    }();
    return Folder;
}

FString WriteFuzzInput(const char* Name, const uint8_t* Data, size_t Size)
{
    const std::string Path = GetFuzzFolder() + "/" + Name;
    FILE* File = std::fopen(Path.c_str(), "wb");
    if (!File) std::abort();
    if (Size > 0 && std::fwrite(Data, 1, Size, File) != Size) std::abort();
    std::fclose(File);
    return FString(Path);
}
