#include "Platform/Host/LevelFile.h"

#include "Platform/Framework/Actor.h"
#include "Platform/Framework/World.h"
#include "Platform/Host/JsonFile.h"
#include "Platform/Object/Registration.h"

#include <filesystem>
#include <unordered_set>

namespace
{
FString DescribeActor(const FString& Path, int32 Index, const FString& GivenName)
{
    return FString::Printf("%s: actor %d (%s)", *Path, Index, GivenName.IsEmpty() ? "unnamed" : *GivenName);
}

bool HasControlCharacter(const FString& Text)
{
    for (int32 i = 0; i < Text.Len(); ++i)
    {
        if (static_cast<unsigned char>(Text[i]) < 0x20 || Text[i] == 0x7f) return true;
    }
    return false;
}

// A property a level may set: editable in the editor, or writable from scripts. Internal members
// (the component list, attachment links) and read-only ones (the owner, the root) are refused.
bool IsSettableFromLevel(const FProperty* Property)
{
    const bool bEditable = Property->HasAnyPropertyFlags(EPropertyFlags::Edit) && !Property->HasAnyPropertyFlags(EPropertyFlags::EditConst);
    const bool bScriptWritable =
        Property->HasAnyPropertyFlags(EPropertyFlags::BlueprintVisible) && !Property->HasAnyPropertyFlags(EPropertyFlags::BlueprintReadOnly);
    return Property->CanImport() && (bEditable || bScriptWritable);
}

// Checks that every key of Values names a property of Class that a level may set. Field is the
// prefix of the field in messages ("property" or "component 'CollisionComp' property").
bool CheckPropertyNames(const FJson& Values, const UClass* Class, const FString& Where, const char* Field, FHostError& OutError)
{
    for (auto It = Values.begin(); It != Values.end(); ++It)
    {
        const FProperty* Property = Class->FindPropertyByName(FName(It.key()));
        if (!Property)
        {
            OutError = FHostError::BadInput(FString::Printf("%s: %s '%s': %s has no property of that name", *Where, Field, It.key().c_str(), *Class->GetName()));
            return false;
        }
        if (!IsSettableFromLevel(Property))
        {
            const char* Why = Property->CanImport() ? "is not editable" : "is an event and cannot be set from a file";
            OutError = FHostError::BadInput(FString::Printf("%s: %s '%s': %s", *Where, Field, It.key().c_str(), Why));
            return false;
        }
    }
    return true;
}

// Reads location, rotation or scale in the form of the core structure T.
template <typename T>
bool ReadTransformPart(const FJson& Entry, const char* Field, T& Out, const FString& Where, FHostError& OutError)
{
    if (!Entry.contains(Field)) return true;
    FString Problem;
    if (!StaticStruct<T>()->CustomImport(Entry[Field], &Out, Problem))
    {
        OutError = FHostError::BadInput(FString::Printf("%s: %s: %s", *Where, Field, *Problem));
        return false;
    }
    return true;
}

bool ReadActor(const FString& Path, int32 Index, const FJson& Entry, FLevelActorEntry& Out, FHostError& OutError)
{
    Out.Index = Index;
    if (!Entry.is_object())
    {
        OutError = FHostError::BadInput(FString::Printf("%s: actor %d: expects an object, got %s", *Path, Index, *DescribeJson(Entry)));
        return false;
    }
    // The name first, so that every later message can name the actor.
    if (Entry.contains("name"))
    {
        const FJson& Name = Entry["name"];
        if (!Name.is_string())
        {
            OutError = FHostError::BadInput(FString::Printf("%s: actor %d: name: expects a string, got %s", *Path, Index, *DescribeJson(Name)));
            return false;
        }
        Out.GivenName = FString(Name.get<std::string>());
        if (Out.GivenName.IsEmpty() || Out.GivenName == "None" || HasControlCharacter(Out.GivenName) || Out.GivenName.Contains("."))
        {
            OutError = FHostError::BadInput(
                FString::Printf("%s: actor %d: name: \"%s\" cannot name an actor (it must be non-empty, not None, without '.' or control characters)", *Path,
                                Index, *Out.GivenName));
            return false;
        }
        Out.Name = FName(Out.GivenName);
    }
    const FString Where = DescribeActor(Path, Index, Out.GivenName);

    const FString Unknown = FindUnknownKey(Entry, {"class", "name", "location", "rotation", "scale", "properties", "components"});
    if (!Unknown.IsEmpty())
    {
        OutError = FHostError::BadInput(FString::Printf("%s: %s: unknown field", *Where, *Unknown));
        return false;
    }

    // The class.
    if (!Entry.contains("class") || !Entry["class"].is_string())
    {
        OutError = FHostError::BadInput(FString::Printf("%s: class: expects a class name, got %s", *Where,
                                                        Entry.contains("class") ? *DescribeJson(Entry["class"]) : "nothing"));
        return false;
    }
    const std::string ClassName = Entry["class"].get<std::string>();
    UClass* Class = FClassRegistry::Get().FindClass(FName(ClassName));
    const char* ClassProblem = !Class                                              ? "is not a registered class"
                               : !Class->IsChildOf(AActor::StaticClass())          ? "is not an actor class"
                               : Class->HasAnyClassFlags(EClassFlags::Abstract)     ? "is abstract"
                               : Class->HasAnyClassFlags(EClassFlags::NotPlaceable) ? "cannot be placed in a level"
                                                                                   : nullptr;
    if (ClassProblem)
    {
        OutError = FHostError::BadInput(FString::Printf("%s: class: \"%s\" %s", *Where, ClassName.c_str(), ClassProblem));
        return false;
    }
    Out.Class = Class;

    // Where it stands.
    if (!ReadTransformPart(Entry, "location", Out.Location, Where, OutError)) return false;
    if (!ReadTransformPart(Entry, "rotation", Out.Rotation, Where, OutError)) return false;
    if (!ReadTransformPart(Entry, "scale", Out.Scale, Where, OutError)) return false;

    // Values; their types are checked when they are applied to the constructed actor.
    if (Entry.contains("properties"))
    {
        const FJson& Properties = Entry["properties"];
        if (!Properties.is_object())
        {
            OutError = FHostError::BadInput(FString::Printf("%s: properties: expects an object of property values, got %s", *Where, *DescribeJson(Properties)));
            return false;
        }
        if (!CheckPropertyNames(Properties, Class, Where, "property", OutError)) return false;
        Out.Properties = Properties;
    }
    if (Entry.contains("components"))
    {
        const FJson& Components = Entry["components"];
        if (!Components.is_object())
        {
            OutError = FHostError::BadInput(FString::Printf("%s: components: expects an object keyed by component name, got %s", *Where, *DescribeJson(Components)));
            return false;
        }
        for (auto It = Components.begin(); It != Components.end(); ++It)
        {
            if (!It.value().is_object())
            {
                OutError = FHostError::BadInput(FString::Printf("%s: component '%s': expects an object of property values, got %s", *Where, It.key().c_str(),
                                                                *DescribeJson(It.value())));
                return false;
            }
        }
        Out.Components = Components;
    }
    return true;
}

// Gives every nameless actor "<Class>_<n>" with the lowest n that no other actor of the file uses.
void NameUnnamedActors(TArray<FLevelActorEntry>& Actors)
{
    // Names compare as FNames do (without regard to case). Each class's search goes on from the
    // suffix it last gave, as every lower one is taken by then: linear in the number of actors.
    std::unordered_set<FName> Taken;
    for (const FLevelActorEntry& Actor : Actors)
    {
        if (!Actor.Name.IsNone()) Taken.insert(Actor.Name);
    }
    TMap<FName, int32> NextSuffix;
    for (FLevelActorEntry& Actor : Actors)
    {
        if (!Actor.Name.IsNone()) continue;
        int32& Suffix = NextSuffix.FindOrAdd(Actor.Class->GetFName());
        for (;; ++Suffix)
        {
            const FName Candidate(FString::Printf("%s_%d", *Actor.Class->GetName(), Suffix));
            if (Taken.insert(Candidate).second)
            {
                Actor.Name = Candidate;
                ++Suffix;
                break;
            }
        }
    }
}

// Resolves {"actor": name} against the actors of the level being spawned.
class FLevelImportContext final : public FPropertyImportContext
{
public:
    explicit FLevelImportContext(const TMap<FName, AActor*>& InActors) : Actors(InActors) {}

    UObject* ResolveActorReference(const FString& ActorName, FString& OutError) override
    {
        if (AActor* const* Found = Actors.Find(FName(ActorName))) return *Found;
        OutError = FString::Printf("names no actor of the level: \"%s\"", *ActorName);
        return nullptr;
    }

private:
    const TMap<FName, AActor*>& Actors;
};

bool ApplyValues(UObject* Target, const FJson& Values, FPropertyImportContext& Context, const FString& Where, const FString& Field, FHostError& OutError)
{
    for (auto It = Values.begin(); It != Values.end(); ++It)
    {
        const FProperty* Property = Target->GetClass()->FindPropertyByName(FName(It.key()));
        FString Problem;
        if (!Property)
        {
            Problem = FString::Printf("%s has no property of that name", *Target->GetClass()->GetName());
        }
        else if (!IsSettableFromLevel(Property))
        {
            Problem = Property->CanImport() ? "is not editable" : "is an event and cannot be set from a file";
        }
        else if (Property->ImportJson(It.value(), Property->ContainerPtrToValuePtr(Target), Context, Problem))
        {
            continue;
        }
        OutError = FHostError::BadInput(FString::Printf("%s: %s '%s': %s", *Where, *Field, It.key().c_str(), *Problem));
        return false;
    }
    return true;
}

UActorComponent* FindComponentByName(const AActor* Actor, FName Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (Component && Component->GetFName() == Name) return Component;
    }
    return nullptr;
}
} // namespace

FString DescribeLevelActor(const FLevelFile& Level, const FLevelActorEntry& Actor) { return DescribeActor(Level.FilePath, Actor.Index, Actor.GivenName); }

bool ReadLevelFile(const FString& Path, FLevelFile& OutLevel, FHostError& OutError)
{
    FJson Root;
    if (!ReadJsonFile(Path, Root, OutError)) return false;
    if (!Root.is_object())
    {
        OutError = FHostError::BadInput(FString::Printf("%s: expects a level object {\"name\", \"actors\"}, got %s", *Path, *DescribeJson(Root)));
        return false;
    }
    const FString Unknown = FindUnknownKey(Root, {"name", "actors"});
    if (!Unknown.IsEmpty())
    {
        OutError = FHostError::BadInput(FString::Printf("%s: %s: unknown field", *Path, *Unknown));
        return false;
    }

    FLevelFile Level;
    Level.FilePath = Path;
    // Without a name the level is named after its file.
    Level.MapName = FString(std::filesystem::path(Path.ToStdString()).stem().string());
    if (Root.contains("name"))
    {
        const FJson& Name = Root["name"];
        if (!Name.is_string() || Name.get<std::string>().empty() || HasControlCharacter(FString(Name.get<std::string>())) ||
            FString(Name.get<std::string>()) == "None")
        {
            OutError = FHostError::BadInput(FString::Printf("%s: name: expects the map's name (a non-empty string), got %s", *Path, *DescribeJson(Name)));
            return false;
        }
        Level.MapName = FString(Name.get<std::string>());
    }

    if (Root.contains("actors"))
    {
        const FJson& Actors = Root["actors"];
        if (!Actors.is_array())
        {
            OutError = FHostError::BadInput(FString::Printf("%s: actors: expects an array, got %s", *Path, *DescribeJson(Actors)));
            return false;
        }
        for (size_t i = 0; i < Actors.size(); ++i)
        {
            FLevelActorEntry Actor;
            if (!ReadActor(Path, static_cast<int32>(i), Actors[i], Actor, OutError)) return false;
            for (const FLevelActorEntry& Earlier : Level.Actors)
            {
                if (!Actor.Name.IsNone() && Earlier.Name == Actor.Name)
                {
                    OutError = FHostError::BadInput(FString::Printf("%s: name: \"%s\" is already the name of actor %d", *DescribeLevelActor(Level, Actor),
                                                                    *Actor.GivenName, Earlier.Index));
                    return false;
                }
            }
            Level.Actors.Add(std::move(Actor));
        }
    }
    NameUnnamedActors(Level.Actors);
    OutLevel = std::move(Level);
    return true;
}

bool SpawnLevelActors(UWorld* World, const FLevelFile& Level, FHostError& OutError)
{
    checkf(World && !World->HasBegunPlay(), "SpawnLevelActors: the world must exist and not have begun play");

    // 1. Construct every actor (native constructor and script defaults).
    TArray<AActor*> Spawned;
    TMap<FName, AActor*> ByName;
    for (const FLevelActorEntry& Placed : Level.Actors)
    {
        FActorSpawnParameters Params;
        Params.Name = Placed.Name;
        AActor* Actor = World->SpawnActorDeferred(Placed.Class, Placed.GetTransform(), Params);
        if (!Actor)
        {
            OutError = FHostError::Internal(FString::Printf("%s: the actor could not be constructed", *DescribeLevelActor(Level, Placed)));
            return false;
        }
        Actor->bPlacedInLevel = true;
        Spawned.Add(Actor);
        ByName.Add(Placed.Name, Actor);
    }

    // 2. Apply the level's values, now that every actor a value may refer to exists.
    FLevelImportContext Context(ByName);
    for (int32 i = 0; i < Level.Actors.Num(); ++i)
    {
        const FLevelActorEntry& Placed = Level.Actors[i];
        AActor* Actor = Spawned[i];
        const FString Where = DescribeLevelActor(Level, Placed);
        if (!ApplyValues(Actor, Placed.Properties, Context, Where, "property", OutError)) return false;
        for (auto It = Placed.Components.begin(); It != Placed.Components.end(); ++It)
        {
            UActorComponent* Component = FindComponentByName(Actor, FName(It.key()));
            if (!Component)
            {
                OutError = FHostError::BadInput(FString::Printf("%s: component '%s': %s has no component of that name", *Where, It.key().c_str(),
                                                                *Placed.Class->GetName()));
                return false;
            }
            const FString Field = FString::Printf("component '%s' property", It.key().c_str());
            if (!ApplyValues(Component, It.value(), Context, Where, Field, OutError)) return false;
        }
    }

    // 3. Finish in file order: components register and PostInitializeComponents runs.
    for (int32 i = 0; i < Level.Actors.Num(); ++i) World->FinishSpawningActor(Spawned[i], Level.Actors[i].GetTransform());
    return true;
}
