// UGameplayStatics: save-game slots. The file format and the safe file operations are in
// SaveGameSlots.h; these functions add the checks and the messages.

#include "Platform/Framework/Game/GameplayStatics.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Save/SaveGame.h"
#include "Platform/Framework/Save/SaveGameSlots.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace
{
// The slot's file, or empty (with an error line naming the slot) when the name is refused.
FString CheckedSlotPath(const FString& SlotName, int32 UserIndex, const char* Operation)
{
    FString Reason;
    if (!FSaveGameSlots::IsSafeSlotName(SlotName, Reason))
    {
        UE_LOG(LogSaveGame, Error, "%s: save slot name %s is refused because %s; a slot name must stay inside the save directory %s", Operation,
               *QuoteText(SlotName.ToStdString()), *Reason, *FProjectSettings::Get().SaveDir);
        // The empty path tells the callers to stop; the reason is logged here, so they add no
        // message of their own.
        return FString();
    }
    return FSaveGameSlots::GetSlotPath(SlotName, UserIndex);
}

// The error_code overload keeps a failed lookup from throwing; a missing file, a folder or a
// lookup error gives false.
bool IsRegularFile(const FString& Path)
{
    std::error_code Error;
    return std::filesystem::is_regular_file(Path.ToStdString(), Error);
}

// Moves an unreadable slot out of the way so the next save cannot destroy it, and reports both
// in one line. A file that cannot be moved is held instead: no save replaces it in this run.
// True when the file was moved (or is gone).
bool SetAsideUnreadable(const FString& Path, const FString& Problem)
{
    FString Aside, Error;
    if (!FSaveGameSlots::MoveSlotFileAside(Path, Aside, Error))
    {
        FSaveGameSlots::HoldSlot(Path, Problem);
        UE_LOG(LogSaveGame, Error, "%s: %s; no record was loaded, and the file could not be moved aside (%s), so no save replaces it in this run",
               *Path, *Problem, *Error);
        return false;
    }
    FSaveGameSlots::ReleaseSlot(Path);
    if (Aside.IsEmpty()) UE_LOG(LogSaveGame, Error, "%s: %s; no record was loaded, and the file is gone", *Path, *Problem);
    else UE_LOG(LogSaveGame, Error, "%s: %s; no record was loaded, and the file was moved to %s", *Path, *Problem, *Aside);
    return true;
}

// Before a save takes the slot's name: a slot file this run could not read (held), or one that
// exists but cannot be opened, is moved aside first, so its bytes outlive the save. False, with
// an error, when it cannot be moved: the write is refused and the file kept.
bool ClearSlotForWrite(const FString& Path)
{
    FString Problem;
    if (const FString* Held = FSaveGameSlots::FindHeldSlot(Path)) Problem = *Held;
    else if (!IsRegularFile(Path) || FSaveGameSlots::CanOpenSlotFile(Path, Problem)) return true;

    FString Aside, Error;
    if (FSaveGameSlots::MoveSlotFileAside(Path, Aside, Error))
    {
        FSaveGameSlots::ReleaseSlot(Path);
        if (!Aside.IsEmpty()) UE_LOG(LogSaveGame, Error, "%s: %s; the file was moved to %s before the save", *Path, *Problem, *Aside);
        return true;
    }
    FSaveGameSlots::HoldSlot(Path, Problem);
    UE_LOG(LogSaveGame, Error, "%s: the record was not saved: %s, and the file cannot be moved aside (%s); it is kept as it is", *Path, *Problem,
           *Error);
    return false;
}
} // namespace

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
    UClass* Class = SaveGameClass.Get();
    if (!Class) return nullptr;
    // An abstract class cannot be instantiated, so it is caught before NewObject.
    if (Class->HasAnyClassFlags(EClassFlags::Abstract))
    {
        UE_LOG(LogSaveGame, Error, "CreateSaveGameObject: class %s is abstract; no record made", *Class->GetName());
        return nullptr;
    }
    return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
    if (!IsValid(SaveGameObject))
    {
        UE_LOG(LogSaveGame, Warning, "SaveGameToSlot: no record given for slot %s; nothing was written", *QuoteText(SlotName.ToStdString()));
        return false;
    }
    const FString Path = CheckedSlotPath(SlotName, UserIndex, "SaveGameToSlot");
    if (Path.IsEmpty() || !ClearSlotForWrite(Path)) return false;

    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    const std::string Contents = FSaveGameSlots::ToJson(*SaveGameObject).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    FString Error;
    if (!FSaveGameSlots::WriteFileAtomically(Path, Contents, Error))
    {
        UE_LOG(LogSaveGame, Error, "%s: the record was not saved: %s; the slot keeps its previous contents", *Path, *Error);
        return false;
    }
    return true;
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
    // A null expected class lets a record of any registered save-game class through.
    return LoadGameFromSlot(SlotName, UserIndex, nullptr);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex, TSubclassOf<USaveGame> ExpectedClass)
{
    const FString Path = CheckedSlotPath(SlotName, UserIndex, "LoadGameFromSlot");
    if (Path.IsEmpty() || !IsRegularFile(Path)) return nullptr;

    FJson Document;
    FString Problem;
    switch (FSaveGameSlots::ReadSlotFile(Path, Document, Problem))
    {
    case EJsonReadResult::Ok: break;
    case EJsonReadResult::CannotRead:
        // The file may be fine (refused permissions, a failing disk), but this run cannot see what
        // it holds, so it goes where an unreadable one goes before any save can take its name.
        SetAsideUnreadable(Path, Problem);
        return nullptr;
    case EJsonReadResult::BadContent:
        SetAsideUnreadable(Path, Problem.StartsWith("malformed JSON", ESearchCase::CaseSensitive) ? FString::Printf("not valid JSON (%s)", *Problem)
                                                                                                  : FString::Printf("not readable (%s)", *Problem));
        return nullptr;
    }
    USaveGame* Record = FSaveGameSlots::FromJson(Document, Path, Problem, ExpectedClass.Get());
    if (!Record) SetAsideUnreadable(Path, Problem);
    return Record;
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
    const FString Path = CheckedSlotPath(SlotName, UserIndex, "DoesSaveGameExist");
    // True says that a file is there, not that it will load.
    return !Path.IsEmpty() && IsRegularFile(Path);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
    const FString Path = CheckedSlotPath(SlotName, UserIndex, "DeleteGameInSlot");
    if (Path.IsEmpty() || !IsRegularFile(Path)) return false;
    std::error_code Error;
    const bool bRemoved = std::filesystem::remove(Path.ToStdString(), Error);
    if (Error) UE_LOG(LogSaveGame, Error, "%s: the slot could not be deleted (%s)", *Path, Error.message().c_str());
    // Deleting is the caller's own choice about the file: a hold on it ends.
    if (bRemoved) FSaveGameSlots::ReleaseSlot(Path);
    return bRemoved;
}

bool UGameplayStatics::SetAsideGameInSlot(const FString& SlotName, const int32 UserIndex, const FString& Problem)
{
    const FString Path = CheckedSlotPath(SlotName, UserIndex, "SetAsideGameInSlot");
    if (Path.IsEmpty() || !IsRegularFile(Path)) return false;
    return SetAsideUnreadable(Path, Problem);
}
