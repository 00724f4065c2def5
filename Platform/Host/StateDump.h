#pragma once
// The end-of-run state dump (--dump FILE):
//
//   {"map": "EngineDemo", "time": 60.0, "frame": 3600,
//    "actors": [{"name", "class", "location", "rotation", "properties": {...}}, ...],
//    "gameInstance": {...}}
//
// Every live actor of the world in spawn order, controllers included; "properties" holds every
// reflected property of the actor's class and its parents (inherited first) in the level-file
// forms, object references as the object's name or null. "gameInstance" holds the game
// instance's reflected properties. "time" is the world's game time in seconds; "frame" the number
// of frames the run has played. Floats are written so that they read back bit-exact, so two runs
// with the same level, seed and options give byte-identical files.

#include "Platform/Host/HostError.h"
#include "Platform/Object/JsonFwd.h"

class UObject;
class UWorld;
class UGameInstance;

// Every reflected property of Object by name, in the order its class lists them.
FJson DumpObjectProperties(const UObject* Object);

FJson BuildStateDump(const UWorld* World, const UGameInstance* GameInstance, int64 FramesPlayed);

// The dump as the file holds it: indented by two spaces, ending with a newline.
std::string FormatStateDump(const FJson& Dump);

// Writes the dump to Path atomically. False with a bad-input error when the file cannot be written.
bool WriteStateDump(const FString& Path, const FJson& Dump, FHostError& OutError);
