/*
 * Turns file problems into the host's bad-input errors, on reading as on writing. Output goes
 * through a path check first, so an unusable target is refused before any temporary file is made;
 * the finished temporary then replaces the target in one rename. The functions share no state.
 */
#include "Platform/Host/JsonFile.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Object/JsonReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool ReadJsonFile(const FString& Path, FJson& OutJson, FHostError& OutError)
{
    FString Problem;
    if (ReadJsonFromFile(Path, OutJson, Problem) != EJsonReadResult::Ok) return FailInput(OutError, Path, Problem);
    return true;
}

bool CheckKnownKeys(const FJson& Object, std::initializer_list<std::string_view> Known, const FString& Where, FHostError& OutError)
{
    // Object must be a JSON object, as key() throws on array elements. An empty object passes, and
    // the first unknown key in iteration order ends the check.
    for (auto It = Object.begin(); It != Object.end(); ++It)
    {
        if (std::find(Known.begin(), Known.end(), std::string_view(It.key())) == Known.end())
        {
            return FailInput(OutError, Where + ": " + QuoteIfNeeded(It.key()), "unknown field");
        }
    }
    return true;
}

bool CanWriteFileAt(const FString& Path, FString& OutReason)
{
    // With an error_code these queries return false instead of throwing, so a path that cannot be
    // inspected counts as no folder.
    std::error_code Ignored;
    const fs::path Target(Path.ToStdString());
    if (Target.empty())
    {
        OutReason = "no file name given";
        return false;
    }
    if (fs::is_directory(Target, Ignored))
    {
        OutReason = "it is a folder";
        return false;
    }
    // A bare name such as "out.json" has no parent path, so the current folder is checked instead.
    const fs::path Folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
    if (!fs::is_directory(Folder, Ignored))
    {
        OutReason = FString::Printf("the folder %s does not exist", Folder.string().c_str());
        return false;
    }
    return true;
}

bool WriteFileAtomically(const FString& Path, const std::string& Contents, FHostError& OutError)
{
    FString Reason;
    if (!CanWriteFileAt(Path, Reason))
    {
        return FailInput(OutError, Path, "cannot write: " + Reason);
    }
    // The temporary file sits next to the target, so the rename never crosses file systems.
    std::string Temporary = Path.ToStdString() + ".tmp-XXXXXX";
    const int Fd = ::mkstemp(Temporary.data());
    if (Fd < 0)
    {
        return FailInput(OutError, Path, FString("cannot write: ") + std::strerror(errno));
    }
    size_t Written = 0;
    bool bOk = true;
    while (bOk && Written < Contents.size())
    {
        // A write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
        // offset 4 with 6 left. An interrupted call is repeated with nothing counted.
        const ssize_t N = ::write(Fd, Contents.data() + Written, Contents.size() - Written);
        if (N < 0 && errno == EINTR) continue;
        bOk = N > 0;
        if (bOk) Written += static_cast<size_t>(N);
    }
    // Keeps the errno of a failed write, which the calls below may overwrite before the message is
    // built.
    const int SavedErrno = errno;
    // mkstemp makes the file private to its owner; give it the permissions a new file gets.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    ::fchmod(Fd, 0666 & ~Mask);
    bOk = bOk && ::fsync(Fd) == 0;
    ::close(Fd);
    // The rename is tried only after a complete, flushed write, so a failure before it leaves the
    // old file untouched.
    if (!bOk || std::rename(Temporary.c_str(), Path.ToStdString().c_str()) != 0)
    {
        const int Error = bOk ? errno : SavedErrno;
        std::remove(Temporary.c_str());
        return FailInput(OutError, Path, FString("cannot write: ") + std::strerror(Error));
    }
    return true;
}
