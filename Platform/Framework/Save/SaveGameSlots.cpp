/*
 * Turns a save record into JSON and back, and writes, reads and sets aside the slot files that
 * hold it. A save runs from ToJson to WriteFileAtomically, a load from ReadSlotFile to FromJson,
 * and GetSlotPath gives both the file. These steps do not call one another, so the caller must
 * keep the order: check the name with IsSafeSlotName before building a path from it, and ask
 * FindHeldSlot before writing, because the writer itself looks at neither. State shared between
 * calls is the table of held slots, which lives in memory and ends with the process, and the
 * static test hooks.
 */
#include "Platform/Framework/Save/SaveGameSlots.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Object/Registration.h"
#include "Platform/Object/ScratchValue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <unistd.h>

std::function<void(const char* Step, size_t BytesWritten)> FSaveGameSlots::WriteStepHook;
size_t FSaveGameSlots::WriteStepPieceBytes = 64;
std::function<int(const char* Step, const FString& SlotPath)> FSaveGameSlots::FileFaultHook;

namespace
{
// Reads errno at the moment of the call, so it must run before any cleanup call that could change
// errno.
FString ErrnoText() { return FString(std::strerror(errno)); }

// An open that failed with Error, as the reader words it.
FString CannotOpenText(int Error) { return FString::Printf("cannot open: %s", std::strerror(Error)); }

// The error a test injects into Step on SlotPath, or 0.
int InjectedFault(const char* Step, const FString& SlotPath)
{
    return FSaveGameSlots::FileFaultHook ? FSaveGameSlots::FileFaultHook(Step, SlotPath) : 0;
}

// The held slots of this run: slot file -> what is wrong with it.
std::map<std::string, FString>& HeldSlots()
{
    // Built on first use. The key is the path text as given, so two spellings of one file are two
    // entries; use the text from GetSlotPath throughout.
    static std::map<std::string, FString> Held;
    return Held;
}

void ReportWriteStep(const char* Step, size_t BytesWritten)
{
    if (FSaveGameSlots::WriteStepHook) FSaveGameSlots::WriteStepHook(Step, BytesWritten);
}

// The registered class a "class" field names ("/Script/Engine.SaveGame"), or null.
UClass* FindClassByPath(const FString& Path)
{
    // The last dot splits package from class: "/Script/Engine.SaveGame" is looked up as
    // "SaveGame". A path without a dot names no class.
    const int32 Dot = Path.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    if (Dot == INDEX_NONE) return nullptr;
    UClass* Class = FClassRegistry::Get().FindClass(FName(Path.Mid(Dot + 1)));
    // The lookup used the short name alone, so the full path is compared too; otherwise
    // "/Script/Other.SaveGame" would be accepted as the class from Engine. Case is ignored here.
    return Class && Class->GetPathName().Equals(Path, ESearchCase::IgnoreCase) ? Class : nullptr;
}
} // namespace

// Stops at the first problem and words OutReason to follow a phrase about the name. OutReason is
// left untouched when the name passes.
bool FSaveGameSlots::IsSafeSlotName(const FString& SlotName, FString& OutReason)
{
    const std::string& Name = SlotName.ToStdString();
    if (Name.empty())
    {
        OutReason = "it is empty";
        return false;
    }
    for (const char C : Name)
    {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would count
        // as below 0x20. The cast keeps such names allowed.
        const unsigned char U = static_cast<unsigned char>(C);
        if (U < 0x20 || U == 0x7f)
        {
            OutReason = FString::Printf("it contains the control character 0x%02x", U);
            return false;
        }
        if (C == '/' || C == '\\')
        {
            OutReason = FString::Printf("it contains the path separator '%c'", C);
            return false;
        }
        if (C == ':')
        {
            OutReason = "it contains ':', which could name a drive";
            return false;
        }
    }
    // Refused anywhere in the name, so "a..b" fails as well as "..", while single dots as in
    // "v1.2" pass.
    if (Name.find("..") != std::string::npos)
    {
        OutReason = "it contains \"..\"";
        return false;
    }
    return true;
}

FString FSaveGameSlots::GetSlotPath(const FString& SlotName, int32 UserIndex)
{
    const std::filesystem::path Dir(FProjectSettings::Get().SaveDir.ToStdString());
    // Slot "Hero" of user 0 becomes "Hero.0.json" in the save folder. The path operator drops Dir
    // when its right side is an absolute path, so the name must have passed IsSafeSlotName first.
    return FString((Dir / FString::Printf("%s.%d.json", *SlotName, UserIndex).ToStdString()).string());
}

FString FSaveGameSlots::GetTempPath(const FString& SlotPath) { return SlotPath + ".tmp"; }

FString FSaveGameSlots::GetSetAsidePath(const FString& SlotPath)
{
    // "<dir>/<slot>.<user>.json" -> "<dir>/<slot>.<user>.unreadable-<n>.json"
    const FString Stem = SlotPath.EndsWith(".json", ESearchCase::CaseSensitive) ? SlotPath.LeftChop(5) : SlotPath;
    // Counts up until a name is free: with unreadable-1 and unreadable-2 present the answer is 3,
    // so files set aside earlier are kept. The name is not reserved, so the caller should rename
    // to it at once.
    for (int32 N = 1;; ++N)
    {
        const FString Candidate = FString::Printf("%s.unreadable-%d.json", *Stem, N);
        std::error_code Error;
        // With an error code, exists returns false on failure instead of throwing, so an error
        // also ends the loop and the rename that follows has to report the trouble.
        if (!std::filesystem::exists(Candidate.ToStdString(), Error)) return Candidate;
    }
}

FJson FSaveGameSlots::ToJson(const USaveGame& Record)
{
    FJson Document = FJson::object();
    Document["class"] = Record.GetClass()->GetPathName().ToStdString();
    // A reference into Document, so the entries pushed below land in the document itself.
    FJson& Properties = Document["properties"] = FJson::array();
    for (const FProperty* Property : Record.GetClass()->GetProperties())
    {
        if (!Property->CanImport()) continue; // events hold bindings, not data
        FJson Entry = FJson::object();
        Entry["name"] = Property->GetName().ToStdString();
        // The type is stored beside the value so that FromJson can tell when a property has
        // changed type since the save.
        Entry["type"] = Property->GetCPPType().ToStdString();
        Property->ExportJson(Property->ContainerPtrToValuePtr(&Record), Entry["value"], EObjectExport::PathName);
        Properties.push_back(std::move(Entry));
    }
    return Document;
}

// Fails at two levels: a bad envelope gives null and OutError, while a bad property is logged and
// skipped and the rest still loads. A non-null result can therefore be a partly filled record, and
// only the log tells.
USaveGame* FSaveGameSlots::FromJson(const FJson& Document, const FString& File, FString& OutError, const UClass* ExpectedClass)
{
    // --- the envelope: anything wrong here makes the whole slot unreadable ---
    if (!Document.is_object())
    {
        OutError = FString::Printf("expects a save record (an object with \"class\" and \"properties\"), got %s", *DescribeJson(Document));
        return nullptr;
    }
    // Document is const, and reading a missing key of a const JSON object with [] is undefined, so
    // contains must come first. The same holds for each field below.
    if (!Document.contains("class") || !Document["class"].is_string())
    {
        OutError = Document.contains("class") ? FString::Printf("field 'class' expects a class path, got %s", *DescribeJson(Document["class"]))
                                              : FString("field 'class' is missing");
        return nullptr;
    }
    const FString ClassPath(Document["class"].get<std::string>());
    UClass* Class = FindClassByPath(ClassPath);
    // An abstract class is refused here because NewObject below needs one that can be made.
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(EClassFlags::Abstract))
    {
        OutError = FString::Printf("field 'class' names %s, which is not a registered save-game class", *QuoteText(ClassPath.ToStdString()));
        return nullptr;
    }
    if (ExpectedClass && !Class->IsChildOf(ExpectedClass))
    {
        OutError = FString::Printf("field 'class' names %s, which is not a record of class %s", *QuoteText(ClassPath.ToStdString()),
                                   *ExpectedClass->GetName());
        return nullptr;
    }
    // The last envelope check comes before the record is made, so a refused document creates no
    // object.
    if (!Document.contains("properties") || !Document["properties"].is_array())
    {
        OutError = Document.contains("properties")
                       ? FString::Printf("field 'properties' expects an array, got %s", *DescribeJson(Document["properties"]))
                       : FString("field 'properties' is missing");
        return nullptr;
    }

    // --- the record: a fresh one, so its defaults stand wherever the file says nothing usable ---
    USaveGame* Record = NewObject<USaveGame>(GetTransientPackage(), Class);
    const FJson& Properties = Document["properties"];
    FPropertyImportContext Context;
    // Entries are matched by name, not by position, so reordered properties still load. If a name
    // appears twice, the later entry that reads successfully wins.
    for (size_t Index = 0; Index < Properties.size(); ++Index)
    {
        const FJson& Entry = Properties[Index];
        if (!Entry.is_object() || !Entry.contains("name") || !Entry["name"].is_string() || !Entry.contains("type") || !Entry["type"].is_string() ||
            !Entry.contains("value"))
        {
            UE_LOG(LogSaveGame, Warning, "%s: properties[%d] is not an object with \"name\", \"type\" and \"value\"; skipped", *File,
                   static_cast<int32>(Index));
            continue;
        }
        const FString Name(Entry["name"].get<std::string>());
        const FString Type(Entry["type"].get<std::string>());
        FProperty* Property = Class->FindPropertyByName(FName(Name));
        if (!Property || !Property->CanImport())
        {
            UE_LOG(LogSaveGame, Warning, "%s: property %s is not a property of %s; skipped", *File, *QuoteName(Name.ToStdString()),
                   *Class->GetName());
            continue;
        }
        // The type must match exactly and nothing is converted: a value stored as "int32" for a
        // property that is now "float" is skipped, and the default stays.
        if (!Type.Equals(Property->GetCPPType(), ESearchCase::CaseSensitive))
        {
            UE_LOG(LogSaveGame, Warning, "%s: property %s is stored as %s, but %s has it as %s; skipped", *File, *QuoteName(Name.ToStdString()),
                   *MakeSafeLine(Type.ToStdString(), QuotedTextMaxBytes), *Class->GetName(), *Property->GetCPPType());
            continue;
        }
        // Read into a scratch value first, so a value that fails half-way leaves the default whole.
        FScratchValue Value(*Property);
        FString ValueError;
        if (!Property->ImportJson(Entry["value"], Value.Get(), Context, ValueError))
        {
            UE_LOG(LogSaveGame, Warning, "%s: property %s %s; skipped", *File, *QuoteName(Name.ToStdString()), *ValueError);
            continue;
        }
        // Reached only after the whole value was read, so the record never holds half of one.
        Property->CopyValue(Property->ContainerPtrToValuePtr(Record), Value.Get());
    }
    return Record;
}

bool FSaveGameSlots::WriteFileAtomically(const FString& Path, const std::string& Contents, FString& OutError)
{
    const std::filesystem::path Target(Path.ToStdString());
    std::error_code DirError;
    // An existing folder is not an error here. A bare file name has no parent, and nothing is made
    // for it.
    if (Target.has_parent_path()) std::filesystem::create_directories(Target.parent_path(), DirError);
    if (DirError)
    {
        OutError = FString::Printf("cannot make the folder %s (%s)", Target.parent_path().c_str(), DirError.message().c_str());
        return false;
    }

    // The temporary file is made new, never opened through whatever stands at its name: a stale
    // one (a crash) or anything planted there (a link) is removed first, and the file is created
    // exclusively without following links, so the write cannot land outside the save folder.
    const FString TempPath = GetTempPath(Path);
    ::unlink(*TempPath);
    // The result of unlink is not checked because O_EXCL covers it: if something still stands at
    // the name, this open fails and the save is reported as failed.
    const int File = ::open(*TempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (File < 0)
    {
        OutError = FString::Printf("cannot create %s (%s)", *TempPath, *ErrnoText());
        return false;
    }
    ReportWriteStep("created", 0);
    // For failures while the temporary file is open. The message is built first, since close and
    // unlink may change errno. It returns false so that callers can return its result directly.
    auto Fail = [&](const char* Step) {
        OutError = FString::Printf("cannot %s %s (%s)", Step, *TempPath, *ErrnoText());
        ::close(File);
        ::unlink(*TempPath);
        return false;
    };
    // A test of crashes writes in small pieces, to die between any two of them.
    const size_t Piece = WriteStepHook ? std::max<size_t>(1, WriteStepPieceBytes) : Contents.size();
    // With the hook set and pieces of 64, a text of 150 bytes goes out as 64, 64 and 22, reported
    // as 64, 128 and 150. Without the hook, one write is asked for the whole text. Empty contents
    // skip the loop and give an empty file.
    size_t Written = 0;
    while (Written < Contents.size())
    {
        const ssize_t N = ::write(File, Contents.data() + Written, std::min(Piece, Contents.size() - Written));
        // A signal interrupted the call before anything was written, so the same piece is tried
        // again.
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return Fail("write");
        // write may take fewer bytes than asked; adding what it took makes the next round continue
        // from there.
        Written += static_cast<size_t>(N);
        ReportWriteStep("wrote", Written);
    }
    // Must come before the rename. Otherwise the new name could reach the disk ahead of the data,
    // and a crash would leave an empty or cut-off slot in place of the old record.
    if (::fsync(File) != 0) return Fail("flush");
    ReportWriteStep("flushed", Written);
    // Fail is not used from here on, because it would close the descriptor a second time.
    if (::close(File) != 0)
    {
        OutError = FString::Printf("cannot close %s (%s)", *TempPath, *ErrnoText());
        ::unlink(*TempPath);
        return false;
    }
    ReportWriteStep("closed", Written);
    // The temporary file sits in the same folder, so this stays within one file system and
    // replaces the slot in a single step. Until it succeeds, the old file at Path is untouched.
    if (::rename(*TempPath, *Path) != 0)
    {
        OutError = FString::Printf("cannot rename %s over %s (%s)", *TempPath, *Path, *ErrnoText());
        ::unlink(*TempPath);
        return false;
    }
    ReportWriteStep("renamed", Written);
    // The rename itself lasts only once the folder is flushed; a failure here loses nothing.
    const std::string Folder = Target.has_parent_path() ? Target.parent_path().string() : std::string(".");
    // The new record is already in place, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir >= 0)
    {
        ::fsync(Dir);
        ::close(Dir);
    }
    ReportWriteStep("synced", Written);
    return true;
}

EJsonReadResult FSaveGameSlots::ReadSlotFile(const FString& SlotPath, FJson& OutJson, FString& OutProblem)
{
    // An injected fault gives the same result and wording as a real failed open, so callers take
    // the same path for both.
    if (const int Fault = InjectedFault("open", SlotPath))
    {
        OutProblem = CannotOpenText(Fault);
        return EJsonReadResult::CannotRead;
    }
    return ReadJsonFromFile(SlotPath, OutJson, OutProblem);
}

bool FSaveGameSlots::CanOpenSlotFile(const FString& SlotPath, FString& OutProblem)
{
    // As the reader opens it: not blocking, so a pipe or device at the name is not waited for.
    const int Fault = InjectedFault("open", SlotPath);
    // An injected fault skips the real open, and -1 leads into the shared failure branch, where
    // the fault number is used instead of errno.
    const int File = Fault ? -1 : ::open(*SlotPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (File < 0)
    {
        OutProblem = CannotOpenText(Fault ? Fault : errno);
        return false;
    }
    ::close(File);
    return true;
}

// There are three outcomes: true with OutAside set (moved), true with OutAside empty (nothing to
// move), and false with OutError (the file stayed). Callers need OutAside to tell the first two
// apart.
bool FSaveGameSlots::MoveSlotFileAside(const FString& SlotPath, FString& OutAside, FString& OutError)
{
    OutAside = FString();
    std::error_code Error;
    // The link itself, not what it names: a link at the slot's name is what is moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(SlotPath.ToStdString(), Error))) return true;
    // Asked only once something is known to stand at the path, so an injected fault does not
    // affect a slot that has no file.
    if (const int Fault = InjectedFault("move aside", SlotPath))
    {
        OutError = FString(std::strerror(Fault));
        return false;
    }
    const FString Aside = GetSetAsidePath(SlotPath);
    std::filesystem::rename(SlotPath.ToStdString(), Aside.ToStdString(), Error);
    if (Error)
    {
        OutError = FString(Error.message());
        return false;
    }
    // Set only after the rename succeeded, so a failed move leaves it empty.
    OutAside = Aside;
    return true;
}

// Holding a slot again replaces the earlier problem text.
void FSaveGameSlots::HoldSlot(const FString& SlotPath, const FString& Problem) { HeldSlots()[SlotPath.ToStdString()] = Problem; }

// Does nothing when the slot is not held.
void FSaveGameSlots::ReleaseSlot(const FString& SlotPath) { HeldSlots().erase(SlotPath.ToStdString()); }

// The pointer goes into the table: it stays valid while other slots are added or released, but not
// after ReleaseSlot for this one. A second HoldSlot changes the text it points to.
const FString* FSaveGameSlots::FindHeldSlot(const FString& SlotPath)
{
    const auto Found = HeldSlots().find(SlotPath.ToStdString());
    return Found == HeldSlots().end() ? nullptr : &Found->second;
}
