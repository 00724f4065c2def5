#include "Platform/Object/JsonReader.h"

#include "Platform/Core/QuotedText.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds the document from the parser's events, keeping a stack of the open arrays and objects
// (so neither parsing nor building recurses) and stopping at the first refused value.
class FBoundedDocumentBuilder
{
public:
    using number_integer_t = FJson::number_integer_t;
    using number_unsigned_t = FJson::number_unsigned_t;
    using number_float_t = FJson::number_float_t;
    using string_t = FJson::string_t;
    using binary_t = FJson::binary_t;

    FBoundedDocumentBuilder(FJson& InRoot, int32 InMaxDepth) : Root(InRoot), MaxDepth(InMaxDepth) {}

    bool null() { return Place(FJson(nullptr)); }
    bool boolean(bool Value) { return Place(FJson(Value)); }
    bool number_integer(number_integer_t Value) { return Place(FJson(Value)); }
    bool number_unsigned(number_unsigned_t Value) { return Place(FJson(Value)); }
    bool number_float(number_float_t Value, const string_t&) { return Place(FJson(Value)); }
    bool string(string_t& Value) { return Place(FJson(std::move(Value))); }
    bool binary(binary_t&) { return Refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(FJson::object()); }
    bool start_array(std::size_t) { return Open(FJson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& Key)
    {
        if (!OpenKeys.back().insert(Key).second) return Refuse(FString::Printf("the key %s appears twice in one object", *QuoteText(Key)));
        // Appended to the object's entries directly: the lookup by key is linear, and keys are
        // already known to be new.
        auto& Entries = static_cast<FJson::object_t::Container&>(*OpenValues.back()->get_ptr<FJson::object_t*>());
        Entries.emplace_back(std::move(Key), FJson());
        PendingValue = &Entries.back().second;
        return true;
    }

    bool parse_error(std::size_t Position, const std::string&, const nlohmann::detail::exception& Error)
    {
        // "[json.exception.parse_error.101] parse error at line 2, column 3: ..." without the tag.
        std::string What = Error.what();
        const size_t TagEnd = What.find("] ");
        if (What.rfind("[json.exception", 0) == 0 && TagEnd != std::string::npos) What = What.substr(TagEnd + 2);
        if (Error.id == 406) What = "a number beyond the range of a double at byte " + std::to_string(Position) + ": " + What;
        return Refuse(FString("malformed JSON: ") + MakeSafeLine(What, QuotedTextMaxBytes * 3));
    }

    const FString& GetProblem() const { return Problem; }

private:
    // Puts a finished value where the document expects the next one.
    bool Place(FJson&& Value)
    {
        if (OpenValues.empty())
        {
            Root = std::move(Value);
            return true;
        }
        FJson& Container = *OpenValues.back();
        if (Container.is_array())
        {
            Container.get_ref<FJson::array_t&>().push_back(std::move(Value));
            return true;
        }
        *PendingValue = std::move(Value);
        PendingValue = nullptr;
        return true;
    }

    bool Open(FJson&& Empty)
    {
        if (static_cast<int32>(OpenValues.size()) >= MaxDepth)
        {
            return Refuse(FString::Printf("values nested deeper than %d levels (arrays and objects inside one another)", MaxDepth));
        }
        FJson* Slot = nullptr;
        if (OpenValues.empty())
        {
            Root = std::move(Empty);
            Slot = &Root;
        }
        else if (OpenValues.back()->is_array())
        {
            auto& Array = OpenValues.back()->get_ref<FJson::array_t&>();
            Array.push_back(std::move(Empty));
            Slot = &Array.back();
        }
        else
        {
            *PendingValue = std::move(Empty);
            Slot = PendingValue;
            PendingValue = nullptr;
        }
        OpenValues.push_back(Slot);
        OpenKeys.emplace_back();
        return true;
    }

    bool Close()
    {
        OpenValues.pop_back();
        OpenKeys.pop_back();
        return true;
    }

    bool Refuse(const FString& Reason)
    {
        if (Problem.IsEmpty()) Problem = Reason;
        return false;
    }

    FJson& Root;
    const int32 MaxDepth;
    // The open arrays and objects, outermost first. A child is only ever added to the innermost,
    // so the pointers to the outer ones stay valid.
    std::vector<FJson*> OpenValues;
    // The keys seen so far in each open object (empty for arrays).
    std::vector<std::unordered_set<std::string>> OpenKeys;
    // Where the value after the last key goes.
    FJson* PendingValue = nullptr;
    FString Problem;
};

FString ErrnoText(int Error) { return FString(std::strerror(Error)); }
} // namespace

FJsonReadLimits& FJsonReadLimits::Get()
{
    static FJsonReadLimits Limits;
    return Limits;
}

bool ParseJsonText(std::string_view Text, FJson& OutJson, FString& OutProblem)
{
    FJson Document;
    FBoundedDocumentBuilder Builder(Document, FJsonReadLimits::Get().MaxDepth);
    const bool bOk = FJson::sax_parse(Text.begin(), Text.end(), &Builder, nlohmann::detail::input_format_t::json, true, false);
    if (!bOk)
    {
        OutProblem = Builder.GetProblem().IsEmpty() ? FString("malformed JSON") : Builder.GetProblem();
        return false;
    }
    OutJson = std::move(Document);
    return true;
}

EJsonReadResult ReadJsonFromFile(const FString& Path, FJson& OutJson, FString& OutProblem)
{
    // Not blocking on open, so a pipe or a device named as a file is refused instead of waited for.
    const int File = ::open(*Path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (File < 0)
    {
        OutProblem = FString::Printf("cannot open: %s", *ErrnoText(errno));
        return EJsonReadResult::CannotRead;
    }
    struct FCloser
    {
        int Fd;
        ~FCloser() { ::close(Fd); }
    } Closer{File};

    struct stat Info;
    if (::fstat(File, &Info) != 0)
    {
        OutProblem = FString::Printf("cannot read: %s", *ErrnoText(errno));
        return EJsonReadResult::CannotRead;
    }
    if (S_ISDIR(Info.st_mode))
    {
        OutProblem = "cannot read: it is a folder, not a file";
        return EJsonReadResult::CannotRead;
    }
    if (!S_ISREG(Info.st_mode))
    {
        OutProblem = "cannot read: it is not a regular file";
        return EJsonReadResult::CannotRead;
    }
    const int64 Limit = FJsonReadLimits::Get().MaxFileBytes;
    if (static_cast<int64>(Info.st_size) > Limit)
    {
        OutProblem = FString::Printf("it is %lld bytes, more than the %lld a file may hold", static_cast<long long>(Info.st_size),
                                     static_cast<long long>(Limit));
        return EJsonReadResult::BadContent;
    }

    // Read to the end, whatever the size said (a file may grow), but never past the limit.
    std::string Contents;
    Contents.reserve(static_cast<size_t>(Info.st_size));
    char Buffer[65536];
    for (;;)
    {
        const ssize_t N = ::read(File, Buffer, sizeof(Buffer));
        if (N < 0 && errno == EINTR) continue;
        if (N < 0)
        {
            OutProblem = FString::Printf("cannot read: %s", *ErrnoText(errno));
            return EJsonReadResult::CannotRead;
        }
        if (N == 0) break;
        if (static_cast<int64>(Contents.size()) + N > Limit)
        {
            OutProblem = FString::Printf("it is more than the %lld bytes a file may hold", static_cast<long long>(Limit));
            return EJsonReadResult::BadContent;
        }
        Contents.append(Buffer, static_cast<size_t>(N));
    }
    return ParseJsonText(Contents, OutJson, OutProblem) ? EJsonReadResult::Ok : EJsonReadResult::BadContent;
}
