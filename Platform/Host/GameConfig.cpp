/*
 * Turns a JSON project config into a checked FGameConfig and copies such a config into the project
 * settings. LoadGameConfig parses the file, refuses unknown fields, then has an FConfigReader
 * check one field after another; the first fault fills the shared error and ends the read. The
 * field readers leave their target alone when an optional field is absent, so defaults set
 * beforehand stand. The caller's config is written only after the last check has passed.
 * ApplyGameConfig fills the settings first and calls InitEngine at the end.
 */
#include "Platform/Host/GameConfig.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/GameMode.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Host/JsonFile.h"
#include "Platform/Host/ProjectPaths.h"
#include "Platform/Object/Registration.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace
{
// Collects the first fault with its file and field.
struct FConfigReader
{
    // Both members are references, so a reader must not outlive the path and the error it was made
    // with.
    const FString& Path;
    FHostError& Error;

    bool Fail(const FString& Field, const FString& Problem) { return FailInput(Error, Path + ": " + Field, Problem); }

    // True means "no fault", not "found": an absent field leaves Out as it was. A JSON null counts
    // as present and fails, since it is not a string.
    bool ReadString(const FJson& Root, const char* Field, FString& Out)
    {
        if (!Root.contains(Field)) return true;
        const FJson& Value = Root[Field];
        if (!Value.is_string()) return Fail(Field, FString::Printf("expects a string, got %s", *DescribeJson(Value)));
        Out = FString(Value.get<std::string>());
        return true;
    }

    // A class name that must name a registered, non-abstract class derived from Base.
    bool ReadClass(const FJson& Root, const char* Field, UClass* Base, UClass*& Out)
    {
        FString Name;
        if (!ReadString(Root, Field, Name)) return false;
        // An absent field keeps the class the caller put in Out. A present one goes on to the
        // lookup, even when its text is empty.
        if (!Root.contains(Field)) return true;
        UClass* Class = FClassRegistry::Get().FindClass(FName(Name));
        if (!Class) return Fail(Field, FString::Printf("no class is registered as %s", *QuoteText(Name.ToStdString())));
        if (!Class->IsChildOf(Base))
            return Fail(Field, FString::Printf("expects a class derived from %s, got %s", *Base->GetName(), *Class->GetName()));
        // An abstract class passes the base check but cannot be instantiated, so it is refused
        // here with the field's name instead of failing later when play starts.
        if (Class->HasAnyClassFlags(EClassFlags::Abstract)) return Fail(Field, FString::Printf("class %s is abstract", *Class->GetName()));
        Out = Class;
        return true;
    }

    // Field names the whole entry. A missing key is reported against "actionMappings[2]", a wrong
    // one against "actionMappings[2].key".
    bool ReadKey(const FJson& Entry, const FString& Field, FKey& Out)
    {
        const FJson* Value = Entry.contains("key") ? &Entry["key"] : nullptr;
        if (!Value) return Fail(Field, "has no \"key\"");
        if (!Value->is_string()) return Fail(Field + ".key", FString::Printf("expects a key name, got %s", *DescribeJson(*Value)));
        const FName KeyName(Value->get<std::string>());
        if (!EKeys::IsKnown(KeyName)) return Fail(Field + ".key", FString::Printf("%s is not a known key", *DescribeJson(*Value)));
        Out = FKey(KeyName);
        return true;
    }

    // "action" or "axis": a non-empty name.
    bool ReadInputName(const FJson& Entry, const FString& Field, const char* NameField, FName& Out)
    {
        if (!Entry.contains(NameField)) return Fail(Field, FString::Printf("has no \"%s\"", NameField));
        const FJson& Value = Entry[NameField];
        // The type test must come first: get<std::string>() throws on any other JSON type.
        if (!Value.is_string() || Value.get<std::string>().empty())
        {
            return Fail(Field + "." + NameField, FString::Printf("expects a non-empty name, got %s", *DescribeJson(Value)));
        }
        Out = FName(Value.get<std::string>());
        return true;
    }

    // Appends the entries in file order without looking for duplicates, so one action can be bound
    // to several keys. After a fault the entries read so far stay in Out, which does no harm
    // because LoadGameConfig passes in a local config.
    bool ReadActionMappings(const FJson& Root, TArray<FInputActionKeyMapping>& Out)
    {
        if (!Root.contains("actionMappings")) return true;
        const FJson& List = Root["actionMappings"];
        if (!List.is_array()) return Fail("actionMappings", FString::Printf("expects an array, got %s", *DescribeJson(List)));
        for (size_t i = 0; i < List.size(); ++i)
        {
            const FString Field = FString::Printf("actionMappings[%d]", static_cast<int32>(i));
            const FJson& Entry = List[i];
            if (!Entry.is_object()) return Fail(Field, FString::Printf("expects an object {\"action\", \"key\"}, got %s", *DescribeJson(Entry)));
            if (!CheckKnownKeys(Entry, {"action", "key"}, Path + ": " + Field, Error)) return false;
            FInputActionKeyMapping Mapping;
            if (!ReadInputName(Entry, Field, "action", Mapping.ActionName) || !ReadKey(Entry, Field, Mapping.Key)) return false;
            Out.Add(Mapping);
        }
        return true;
    }

    // Works as ReadActionMappings does, with an optional scale for each entry. Two entries can
    // share an axis name, for example "W" with scale 1 and "S" with scale -1.
    bool ReadAxisMappings(const FJson& Root, TArray<FInputAxisKeyMapping>& Out)
    {
        if (!Root.contains("axisMappings")) return true;
        const FJson& List = Root["axisMappings"];
        if (!List.is_array()) return Fail("axisMappings", FString::Printf("expects an array, got %s", *DescribeJson(List)));
        for (size_t i = 0; i < List.size(); ++i)
        {
            const FString Field = FString::Printf("axisMappings[%d]", static_cast<int32>(i));
            const FJson& Entry = List[i];
            if (!Entry.is_object())
                return Fail(Field, FString::Printf("expects an object {\"axis\", \"key\", \"scale\"}, got %s", *DescribeJson(Entry)));
            if (!CheckKnownKeys(Entry, {"axis", "key", "scale"}, Path + ": " + Field, Error)) return false;
            FInputAxisKeyMapping Mapping;
            if (!ReadInputName(Entry, Field, "axis", Mapping.AxisName) || !ReadKey(Entry, Field, Mapping.Key)) return false;
            // Without a scale the mapping keeps the default value of its type.
            if (Entry.contains("scale"))
            {
                if (!JsonNumberToFloat(Entry["scale"], Mapping.Scale))
                {
                    return Fail(Field + ".scale", FString::Printf("expects a number that fits a float, got %s", *DescribeJson(Entry["scale"])));
                }
            }
            Out.Add(Mapping);
        }
        return true;
    }

    bool ReadViewport(const FJson& Root, FIntPoint& Out)
    {
        if (!Root.contains("viewport")) return true;
        const FJson& Value = Root["viewport"];
        // The JSON library holds large positive integers as unsigned, so each kind is compared in
        // its own 64-bit type before any narrowing. 1 and 65536 pass; 0, -5, 65537 and 1280.0 (a
        // floating-point value) fail.
        auto IsPixelCount = [](const FJson& V) {
            return V.is_number_unsigned() ? V.get<uint64>() > 0 && V.get<uint64>() <= 65536
                                          : V.is_number_integer() && V.get<int64>() > 0 && V.get<int64>() <= 65536;
        };
        // The order matters: the elements are indexed only once the value is known to be an array
        // of exactly two.
        if (!Value.is_array() || Value.size() != 2 || !IsPixelCount(Value[0]) || !IsPixelCount(Value[1]))
        {
            return Fail("viewport", FString::Printf("expects [width, height] in pixels (two positive integers), got %s", *DescribeJson(Value)));
        }
        // Narrowing to int32 loses nothing after the range check. Without it, 4294967297 would
        // typically wrap to 1.
        Out = FIntPoint(Value[0].get<int32>(), Value[1].get<int32>());
        return true;
    }
};
} // namespace

// Judges the text of the path alone and never touches the disk, so the folder need not exist yet.
bool IsSafeRelativeDir(const FString& Dir)
{
    if (Dir.IsEmpty()) return false;
    for (int32 i = 0; i < Dir.Len(); ++i)
    {
        // The cast matters where char is signed: bytes of non-ASCII text would otherwise be
        // negative and count as control characters. A backslash separates folders only on Windows;
        // elsewhere "a\..\b" would be a single part and the ".." test below would not see it.
        if (static_cast<unsigned char>(Dir[i]) < 0x20 || Dir[i] == 0x7f || Dir[i] == '\\') return false;
    }
    const std::filesystem::path Path(Dir.ToStdString());
    // The root tests add the Windows forms that is_absolute() does not cover: "C:saves" has a
    // drive but no root folder, and "/saves" has a root folder but no drive.
    if (Path.is_absolute() || Path.has_root_name() || Path.has_root_directory()) return false;
    for (const std::filesystem::path& Part : Path)
    {
        // Whole parts are compared, so "a..b" is accepted while "a/../b" is refused, even though
        // it would resolve to a folder inside.
        if (Part == "..") return false;
    }
    return true;
}

bool LoadGameConfig(const FString& Path, FGameConfig& OutConfig, FHostError& OutError)
{
    FJson Root;
    if (!ReadJsonFile(Path, Root, OutError)) return false;
    FConfigReader Reader{Path, OutError};
    // Comes before the field checks, which look names up in an object.
    if (!Root.is_object()) return FailInput(OutError, Path, FString::Printf("expects a JSON object, got %s", *DescribeJson(Root)));
    if (!CheckKnownKeys(Root,
                        {"gameInstanceClass", "gameModeClass", "defaultPawnClass", "playerControllerClass", "startMap", "saveDir", "viewport",
                         "actionMappings", "axisMappings"},
                        Path, OutError))
    {
        return false;
    }

    FGameConfig Config;
    Config.FilePath = Path;
    // FHeadlessEngine creates objects of these two classes without testing for null, so they need
    // a value even when the config names none. The pawn and controller classes may stay null.
    Config.GameInstanceClass = UGameInstance::StaticClass();
    Config.GameModeClass = AGameMode::StaticClass();
    if (!Reader.ReadClass(Root, "gameInstanceClass", UGameInstance::StaticClass(), Config.GameInstanceClass)) return false;
    if (!Reader.ReadClass(Root, "gameModeClass", AGameMode::StaticClass(), Config.GameModeClass)) return false;
    if (!Reader.ReadClass(Root, "defaultPawnClass", APawn::StaticClass(), Config.DefaultPawnClass)) return false;
    if (!Reader.ReadClass(Root, "playerControllerClass", APlayerController::StaticClass(), Config.PlayerControllerClass)) return false;
    if (!Reader.ReadString(Root, "startMap", Config.StartMap)) return false;
    // The check is tied to the field being present, because an empty StartMap is the valid state
    // when the config names none.
    if (Root.contains("startMap") && !IsSafeLevelName(Config.StartMap))
    {
        return Reader.Fail("startMap",
                           FString::Printf("%s is not a level name (letters, digits, '_', '-', '.')", *QuoteText(Config.StartMap.ToStdString())));
    }
    if (!Reader.ReadString(Root, "saveDir", Config.SaveDir)) return false;
    // Also runs on the default folder, which passes. An explicit empty string is refused here, as
    // IsSafeRelativeDir rejects it.
    if (!IsSafeRelativeDir(Config.SaveDir))
    {
        return Reader.Fail(
            "saveDir", FString::Printf("expects a relative folder inside the working directory, got %s", *QuoteText(Config.SaveDir.ToStdString())));
    }
    if (!Reader.ReadViewport(Root, Config.ViewportSize)) return false;
    if (!Reader.ReadActionMappings(Root, Config.ActionMappings)) return false;
    if (!Reader.ReadAxisMappings(Root, Config.AxisMappings)) return false;
    OutConfig = Config;
    return true;
}

void ApplyGameConfig(const FGameConfig& Config, const FString& SaveDirOverride)
{
    FProjectSettings& Settings = FProjectSettings::Get();
    // Replaces the mappings as a whole; nothing is merged with those already in the settings.
    Settings.ActionMappings = Config.ActionMappings;
    Settings.AxisMappings = Config.AxisMappings;
    Settings.SaveDir = SaveDirOverride.IsEmpty() ? Config.SaveDir : SaveDirOverride;
    // The engine's viewport reports this size.
    Settings.ViewportSize = Config.ViewportSize;
    InitEngine();
}
