/*
 * Takes a snapshot of a world and a game instance as JSON and writes it to a file. BuildStateDump
 * reads the live objects, FormatStateDump fixes the text form, and WriteStateDump sends that text
 * through the atomic file writer. A missing world or object gives empty values instead of an
 * error.
 */
#include "Platform/Host/StateDump.h"

#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Host/JsonFile.h"
#include "Platform/Object/Registration.h"

#include <nlohmann/json.hpp>

namespace
{
// Value is untyped, so it must point at an instance of the type Struct describes.
FJson ExportStruct(const UScriptStruct* Struct, const void* Value)
{
    FJson Out;
    Struct->CustomExport(Value, Out);
    return Out;
}
} // namespace

FJson DumpObjectProperties(const UObject* Object)
{
    FJson Properties = FJson::object();
    if (!Object) return Properties;
    for (const FProperty* Property : Object->GetClass()->GetProperties())
    {
        // Indexing creates the key, and the export fills that value in place.
        Property->ExportJson(Property->ContainerPtrToValuePtr(Object), Properties[Property->GetName().ToStdString()], EObjectExport::Name);
    }
    return Properties;
}

FJson BuildStateDump(const UWorld* World, const UGameInstance* GameInstance, int64 FramesPlayed)
{
    FJson Dump = FJson::object();
    Dump["map"] = World ? World->GetMapName().ToStdString() : std::string();
    Dump["time"] = World ? World->GetTimeSeconds() : 0.0;
    Dump["frame"] = FramesPlayed;
    // This reference points into Dump, so no key is added to Dump until the loop is done; an
    // insertion could move the array.
    FJson& Actors = Dump["actors"] = FJson::array();
    if (World && World->GetCurrentLevel())
    {
        for (const AActor* Actor : World->GetCurrentLevel()->Actors)
        {
            if (!IsValid(Actor)) continue;
            const FVector Location = Actor->GetActorLocation();
            const FRotator Rotation = Actor->GetActorRotation();
            FJson Entry = FJson::object();
            Entry["name"] = Actor->GetName().ToStdString();
            Entry["class"] = Actor->GetClass()->GetName().ToStdString();
            Entry["location"] = ExportStruct(StaticStruct<FVector>(), &Location);
            Entry["rotation"] = ExportStruct(StaticStruct<FRotator>(), &Rotation);
            Entry["properties"] = DumpObjectProperties(Actor);
            Actors.push_back(std::move(Entry));
        }
    }
    Dump["gameInstance"] = DumpObjectProperties(GameInstance);
    return Dump;
}

// The replace handler writes invalid UTF-8 as U+FFFD, where the default would throw.
std::string FormatStateDump(const FJson& Dump) { return Dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"; }

bool WriteStateDump(const FString& Path, const FJson& Dump, FHostError& OutError)
{
    return WriteFileAtomically(Path, FormatStateDump(Dump), OutError);
}
