#pragma once
// Save slots on disk. A slot is the file "<save dir>/<slot name>.<user index>.json" holding
//
//   {"class": "/Script/Engine.SaveGame",
//    "properties": [{"name": "Score", "type": "int32", "value": 0}, ...]}
//
// with every reflected property of the record in declaration order (inherited first), values as
// the properties write them (floats read back bit-exact). The save directory is
// FProjectSettings::SaveDir, relative to the working directory.
//
// Safety:
//  - A slot name that could leave the save directory (empty, a separator, "..", an absolute path,
//    a control character) is refused.
//  - Writing goes to "<slot file>.tmp" in the same folder, is flushed to disk and then renamed over
//    the slot, so a crash leaves either the old or the new record whole. The temporary file is
//    always made new (whatever stands at its name, a stale file or a link, is removed first, and
//    it is created exclusively without following links).
//  - A slot is read with the limits of every outside JSON file (FJsonReadLimits: size, depth).
//  - A slot that cannot be read at all (its file cannot be opened or read, or its contents are not
//    a record) is renamed to "<slot name>.<user index>.unreadable-<n>.json" (the lowest free n
//    from 1) before anything can write over it. A slot whose file can be neither read nor moved
//    aside is held: no save replaces it for the rest of the run (a later save tries the move
//    again first). A save also moves aside, first, a slot file that exists but cannot be opened.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/JsonFwd.h"
#include "Platform/Object/JsonReader.h"

#include <functional>

class UClass;
class USaveGame;

struct FSaveGameSlots
{
    // True for a name that stays inside the save directory; otherwise false with the reason.
    static bool IsSafeSlotName(const FString& SlotName, FString& OutReason);

    // "<save dir>/<slot name>.<user index>.json" (the name is not checked here).
    static FString GetSlotPath(const FString& SlotName, int32 UserIndex);
    // Where a save is written before it is renamed over SlotPath.
    static FString GetTempPath(const FString& SlotPath);
    // The first "<slot name>.<user index>.unreadable-<n>.json" beside SlotPath that does not exist.
    static FString GetSetAsidePath(const FString& SlotPath);

    // The record as the slot file stores it.
    static FJson ToJson(const USaveGame& Record);
    // A fresh record of the stored class with every stored property that fits written over its
    // defaults; properties the class lacks, or stored with another type, or whose value does not
    // read, are skipped with a warning naming File. Null with OutError (naming the field) when the
    // document is not a save record of a registered save-game class, or, with ExpectedClass, not
    // of that class or one derived from it.
    static USaveGame* FromJson(const FJson& Document, const FString& File, FString& OutError, const UClass* ExpectedClass = nullptr);

    // Writes Contents to Path through a flushed temporary file renamed over it. False with the
    // reason when any step fails; the file at Path is then unchanged.
    static bool WriteFileAtomically(const FString& Path, const std::string& Contents, FString& OutError);

    // --- slot files that must not be replaced ---
    // Reads and parses the slot file at SlotPath (ReadJsonFromFile, so the same limits and results).
    static EJsonReadResult ReadSlotFile(const FString& SlotPath, FJson& OutJson, FString& OutProblem);
    // True when the file at SlotPath can be opened for reading; false with the reason
    // ("cannot open: Permission denied").
    static bool CanOpenSlotFile(const FString& SlotPath, FString& OutProblem);
    // Renames whatever stands at SlotPath to GetSetAsidePath (OutAside). True also when nothing
    // stands there (OutAside empty: nothing to keep); false with the reason when the rename fails,
    // and the file then stays where it is.
    static bool MoveSlotFileAside(const FString& SlotPath, FString& OutAside, FString& OutError);
    // Slots held for the rest of the run, by slot file, with what is wrong with the file (for the
    // messages): a save must not replace a held slot's file.
    static void HoldSlot(const FString& SlotPath, const FString& Problem);
    static void ReleaseSlot(const FString& SlotPath);
    // Null when SlotPath is not held.
    static const FString* FindHeldSlot(const FString& SlotPath);

    // For tests of crashes: when set, called after each step of a write with the bytes written to
    // the temporary file so far ("created", "wrote" after each piece, "flushed", "closed",
    // "renamed", "synced"), and the text is written in pieces of WriteStepPieceBytes.
    static std::function<void(const char* Step, size_t BytesWritten)> WriteStepHook;
    static size_t WriteStepPieceBytes;
    // For tests of refused permissions and failing disks: when set, asked before a slot file is
    // opened for reading ("open") and before it is moved aside ("move aside"); an errno value it
    // returns makes that step fail with that error, as the system would report it (0: go on).
    static std::function<int(const char* Step, const FString& SlotPath)> FileFaultHook;
};
