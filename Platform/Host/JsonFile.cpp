#include "Platform/Host/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace fs = std::filesystem;

bool ReadJsonFile(const FString& Path, FJson& OutJson, FHostError& OutError)
{
    std::error_code Ignored;
    if (fs::is_directory(Path.ToStdString(), Ignored))
    {
        OutError = FHostError::BadInput(FString::Printf("%s: cannot read: it is a folder, not a file", *Path));
        return false;
    }
    std::ifstream Stream(Path.ToStdString(), std::ios::binary);
    if (!Stream)
    {
        OutError = FHostError::BadInput(FString::Printf("%s: cannot open: %s", *Path, std::strerror(errno)));
        return false;
    }
    std::stringstream Buffer;
    Buffer << Stream.rdbuf();
    try
    {
        OutJson = FJson::parse(Buffer.str());
    }
    catch (const nlohmann::json::parse_error& Error)
    {
        // "[json.exception.parse_error.101] parse error at line 2, column 3: ..." without the tag.
        std::string What = Error.what();
        const size_t TagEnd = What.find("] ");
        if (What.rfind("[json.exception", 0) == 0 && TagEnd != std::string::npos) What = What.substr(TagEnd + 2);
        OutError = FHostError::BadInput(FString::Printf("%s: malformed JSON: %s", *Path, What.c_str()));
        return false;
    }
    return true;
}

FString FindUnknownKey(const FJson& Object, std::initializer_list<std::string_view> Known)
{
    for (auto It = Object.begin(); It != Object.end(); ++It)
    {
        if (std::find(Known.begin(), Known.end(), std::string_view(It.key())) == Known.end()) return FString(It.key());
    }
    return FString();
}

bool CanWriteFileAt(const FString& Path, FString& OutReason)
{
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
        OutError = FHostError::BadInput(FString::Printf("%s: cannot write: %s", *Path, *Reason));
        return false;
    }
    // The temporary file sits next to the target, so the rename never crosses file systems.
    std::string Temporary = Path.ToStdString() + ".tmp-XXXXXX";
    const int Fd = ::mkstemp(Temporary.data());
    if (Fd < 0)
    {
        OutError = FHostError::BadInput(FString::Printf("%s: cannot write: %s", *Path, std::strerror(errno)));
        return false;
    }
    size_t Written = 0;
    bool bOk = true;
    while (bOk && Written < Contents.size())
    {
        const ssize_t N = ::write(Fd, Contents.data() + Written, Contents.size() - Written);
        if (N < 0 && errno == EINTR) continue;
        bOk = N > 0;
        if (bOk) Written += static_cast<size_t>(N);
    }
    const int SavedErrno = errno;
    // mkstemp makes the file private to its owner; give it the permissions a new file gets.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    ::fchmod(Fd, 0666 & ~Mask);
    bOk = bOk && ::fsync(Fd) == 0;
    ::close(Fd);
    if (!bOk || std::rename(Temporary.c_str(), Path.ToStdString().c_str()) != 0)
    {
        const int Error = bOk ? errno : SavedErrno;
        std::remove(Temporary.c_str());
        OutError = FHostError::BadInput(FString::Printf("%s: cannot write: %s", *Path, std::strerror(Error)));
        return false;
    }
    return true;
}
