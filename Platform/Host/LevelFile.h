#pragma once
// Level files: the actors a level places, read from JSON and spawned into a world.
//
//   {"name": "HUB_Demo", "actors": [
//      {"class": "TriggerSphere", "name": "Gate", "location": [x, y, z], "rotation": [pitch, yaw, roll],
//       "scale": [x, y, z], "properties": {"InitialLifeSpan": 5},
//       "components": {"CollisionComp": {"SphereRadius": 200}}}]}
//
// The world's map name is "name". "class" is a registered class name without prefix, native or
// script. Names are unique; a nameless actor gets "<Class>_<n>" (the lowest n no other actor of
// the file uses). Values are read by the reflected type of the property they set; a reference to
// another actor of the level is {"actor": "<name>"}. Every fault is reported as one line naming
// the file, the actor (index and name) and the field, with outside text quoted safely. Map and
// actor names hold at most NameMaxBytes bytes; a value that names a level to open (a portal's)
// must name a level of the content folder.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Host/HostError.h"
#include "Platform/Object/JsonFwd.h"

#include <nlohmann/json.hpp>

class FProperty;
class UClass;
class UWorld;

// A value of a level file checked against the property it sets: it reads as that property's
// type (and, for {"actor": name}, names an actor of the level of the right class).
struct FLevelValue
{
    const FProperty* Property = nullptr;
    FJson Value;
};

// The values a level file gives one component (sub-object) of an actor, by the component's name.
struct FLevelComponentValues
{
    FName ComponentName;
    TArray<FLevelValue> Values;
};

// One actor of a level file, checked against the reflection.
struct FLevelActorEntry
{
    // Position in the file's "actors" array, from 0.
    int32 Index = 0;
    // The name written in the file; empty for a nameless actor.
    FString GivenName;
    // The name the actor gets: the given one or a generated one.
    FName Name;
    UClass* Class = nullptr;
    FVector Location = FVector::ZeroVector;
    // Degrees.
    FRotator Rotation = FRotator::ZeroRotator;
    FVector Scale = FVector::OneVector;
    // The actor's own property values, in file order.
    TArray<FLevelValue> Properties;
    // Component values, in file order.
    TArray<FLevelComponentValues> Components;

    FTransform GetTransform() const { return FTransform(Rotation, Location, Scale); }
};

struct FLevelFile
{
    // The file it was read from (for messages).
    FString FilePath;
    FString MapName;
    TArray<FLevelActorEntry> Actors;
};

// Reads a level file and checks all of it before anything is spawned: its shape, classes, names,
// transforms, and every property and component value by name and by type (actor references
// against the actors of the file; a name of a level to open, FProperty::bNamesLevelToOpen,
// against the levels of ContentDir: <ContentDir>/Levels/<name>.json must exist). Needs the
// registered classes built. False with a bad-input error at the first fault.
bool ReadLevelFile(const FString& Path, const FString& ContentDir, FLevelFile& OutLevel, FHostError& OutError);

// Spawns the level's actors into World, which must not have begun play: constructs every actor
// (marked as placed in the level), then applies every actor's values (so {"actor": name} can refer
// to any actor of the level), then finishes spawning each in file order (components register,
// PostInitializeComponents runs). The values were checked by ReadLevelFile, so this fails only
// when an actor's construction does not match its class's defaults (an internal failure); the
// world then holds unfinished actors and should be torn down.
bool SpawnLevelActors(UWorld* World, const FLevelFile& Level, FHostError& OutError);

// The message prefix for an actor of a level file: "<file>: actor 3 (Arena)".
FString DescribeLevelActor(const FLevelFile& Level, const FLevelActorEntry& Actor);
