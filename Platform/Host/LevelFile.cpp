#include "Platform/Host/LevelFile.h"

#include "Platform/Core/QuotedText.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Host/JsonFile.h"
#include "Platform/Host/ProjectPaths.h"
#include "Platform/Object/Registration.h"
#include "Platform/Object/ScratchValue.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace
{
// An actor's name as it stands in messages: bounded and free of control characters.
FString DescribeActor(const FString& Path, int32 Index, const FString& GivenName)
{
    return FString::Printf("%s: actor %d (%s)", *Path, Index,
                           GivenName.IsEmpty() ? "unnamed" : *MakeSafeLine(GivenName.ToStdString(), QuotedTextMaxBytes));
}

bool HasControlCharacter(const FString& Text)
{
    for (int32 i = 0; i < Text.Len(); ++i)
    {
        if (static_cast<unsigned char>(Text[i]) < 0x20 || Text[i] == 0x7f) return true;
    }
    return false;
}

// A map or actor name: non-empty, not None, no longer than a name may be, no control characters.
bool IsUsableName(const FString& Text) { return !Text.IsEmpty() && Text.Len() <= NameMaxBytes && Text != "None" && !HasControlCharacter(Text); }

// A property a level may set: editable in the editor, or writable from scripts. Internal members
// (the component list, attachment links) and read-only ones (the owner, the root) are refused.
bool IsSettableFromLevel(const FProperty* Property)
{
    const bool bEditable = Property->HasAnyPropertyFlags(EPropertyFlags::Edit) && !Property->HasAnyPropertyFlags(EPropertyFlags::EditConst);
    const bool bScriptWritable =
        Property->HasAnyPropertyFlags(EPropertyFlags::BlueprintVisible) && !Property->HasAnyPropertyFlags(EPropertyFlags::BlueprintReadOnly);
    return Property->CanImport() && (bEditable || bScriptWritable);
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

// While a level is read: {"actor": name} resolves to the default object of the named actor's
// class, which is enough to check that the name exists and the class fits.
class FLevelCheckContext final : public FPropertyImportContext
{
public:
    explicit FLevelCheckContext(const std::unordered_map<FName, UClass*>& InClassByName) : ClassByName(InClassByName) {}

    UObject* ResolveActorReference(const FString& ActorName, FString& OutError) override
    {
        const auto Found = ClassByName.find(FName(ActorName));
        if (Found != ClassByName.end()) return Found->second->GetDefaultObject();
        OutError = FString::Printf("names no actor of the level: %s", *QuoteText(ActorName.ToStdString()));
        return nullptr;
    }

private:
    const std::unordered_map<FName, UClass*>& ClassByName;
};

// While a level is spawned: {"actor": name} resolves to the spawned actor.
class FLevelImportContext final : public FPropertyImportContext
{
public:
    explicit FLevelImportContext(const TMap<FName, AActor*>& InActors) : Actors(InActors) {}

    UObject* ResolveActorReference(const FString& ActorName, FString& OutError) override
    {
        if (AActor* const* Found = Actors.Find(FName(ActorName))) return *Found;
        OutError = FString::Printf("names no actor of the level: %s", *QuoteText(ActorName.ToStdString()));
        return nullptr;
    }

private:
    const TMap<FName, AActor*>& Actors;
};

UActorComponent* FindComponentByName(const AActor* Actor, FName Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (Component && Component->GetFName() == Name) return Component;
    }
    return nullptr;
}

// Reads and checks one level file. Every check of a value happens here, before anything is
// spawned: names and types in one walk over the values.
class FLevelReader
{
public:
    FLevelReader(const FString& InPath, const FString& InContentDir, FHostError& InError) : Path(InPath), ContentDir(InContentDir), Error(InError) {}

    bool Read(const FJson& Root, FLevelFile& Level)
    {
        if (!Root.is_object())
            return FailInput(Error, Path, FString::Printf("expects a level object {\"name\", \"actors\"}, got %s", *DescribeJson(Root)));
        if (!CheckKnownKeys(Root, {"name", "actors"}, Path, Error)) return false;

        Level.FilePath = Path;
        // Without a name the level is named after its file.
        Level.MapName = FString(std::filesystem::path(Path.ToStdString()).stem().string());
        if (Root.contains("name"))
        {
            const FJson& Name = Root["name"];
            if (!Name.is_string() || !IsUsableName(FString(Name.get<std::string>())))
            {
                return FailInput(
                    Error, Path + ": name",
                    FString::Printf("expects the map's name (a non-empty string of at most %d bytes), got %s", NameMaxBytes, *DescribeJson(Name)));
            }
            Level.MapName = FString(Name.get<std::string>());
        }

        const FJson* Actors = nullptr;
        if (Root.contains("actors"))
        {
            Actors = &Root["actors"];
            if (!Actors->is_array()) return FailInput(Error, Path + ": actors", FString::Printf("expects an array, got %s", *DescribeJson(*Actors)));
            if (Actors->size() > static_cast<size_t>(MaxActors))
            {
                return FailInput(Error, Path + ": actors",
                                 FString::Printf("holds %zu actors, more than the %d a level may place", Actors->size(), MaxActors));
            }
        }

        // 1. Who is who: classes, names and places, so that values can refer to any actor.
        std::unordered_map<FName, int32> IndexByName;
        const size_t Count = Actors ? Actors->size() : 0;
        for (size_t i = 0; i < Count; ++i)
        {
            FLevelActorEntry Actor;
            if (!ReadActorHeader(static_cast<int32>(i), (*Actors)[i], Actor)) return false;
            if (!Actor.Name.IsNone())
            {
                const auto [Earlier, bNew] = IndexByName.emplace(Actor.Name, Actor.Index);
                if (!bNew)
                {
                    return FailInput(
                        Error, DescribeLevelActor(Level, Actor) + ": name",
                        FString::Printf("%s is already the name of actor %d", *QuoteText(Actor.GivenName.ToStdString()), Earlier->second));
                }
            }
            Level.Actors.Add(std::move(Actor));
        }
        NameUnnamedActors(Level.Actors);
        for (const FLevelActorEntry& Actor : Level.Actors) ClassByName.emplace(Actor.Name, Actor.Class);

        // 2. Every value, by name and type.
        for (size_t i = 0; i < Count; ++i)
        {
            if (!ReadActorValues((*Actors)[i], Level.Actors[static_cast<int32>(i)])) return false;
        }
        return true;
    }

private:
    // More actors than any level needs and few enough that every count of them fits an int32.
    static constexpr int32 MaxActors = 1000000;

    // Reads location, rotation or scale in the form of the core structure T.
    template <typename T>
    bool ReadTransformPart(const FJson& Entry, const char* Field, T& Out, const FString& Where)
    {
        if (!Entry.contains(Field)) return true;
        FString Problem;
        if (!StaticStruct<T>()->CustomImport(Entry[Field], &Out, Problem)) return FailInput(Error, Where + ": " + Field, Problem);
        return true;
    }

    bool ReadActorHeader(int32 Index, const FJson& Entry, FLevelActorEntry& Out)
    {
        Out.Index = Index;
        const FString Numbered = FString::Printf("%s: actor %d", *Path, Index);
        if (!Entry.is_object()) return FailInput(Error, Numbered, FString::Printf("expects an object, got %s", *DescribeJson(Entry)));
        // The name first, so that every later message can name the actor.
        if (Entry.contains("name"))
        {
            const FJson& Name = Entry["name"];
            if (!Name.is_string()) return FailInput(Error, Numbered + ": name", FString::Printf("expects a string, got %s", *DescribeJson(Name)));
            const FString Given(Name.get<std::string>());
            if (!IsUsableName(Given) || Given.Contains("."))
            {
                return FailInput(Error, Numbered + ": name",
                                 FString::Printf("%s cannot name an actor (it must be non-empty, not None, at most %d bytes, without '.' or "
                                                 "control characters)",
                                                 *DescribeJson(Name), NameMaxBytes));
            }
            Out.GivenName = Given;
            Out.Name = FName(Given);
        }
        const FString Where = DescribeActor(Path, Index, Out.GivenName);
        if (!CheckKnownKeys(Entry, {"class", "name", "location", "rotation", "scale", "properties", "components"}, Where, Error)) return false;

        // The class.
        if (!Entry.contains("class") || !Entry["class"].is_string())
        {
            return FailInput(Error, Where + ": class",
                             FString::Printf("expects a class name, got %s", Entry.contains("class") ? *DescribeJson(Entry["class"]) : "nothing"));
        }
        const std::string& ClassName = Entry["class"].get_ref<const std::string&>();
        UClass* Class = FClassRegistry::Get().FindClass(FName(ClassName));
        const char* ClassProblem = !Class                                               ? "is not a registered class"
                                   : !Class->IsChildOf(AActor::StaticClass())           ? "is not an actor class"
                                   : Class->HasAnyClassFlags(EClassFlags::Abstract)     ? "is abstract"
                                   : Class->HasAnyClassFlags(EClassFlags::NotPlaceable) ? "cannot be placed in a level"
                                                                                        : nullptr;
        if (ClassProblem) return FailInput(Error, Where + ": class", FString::Printf("%s %s", *QuoteText(ClassName), ClassProblem));
        Out.Class = Class;

        // Where it stands.
        return ReadTransformPart(Entry, "location", Out.Location, Where) && ReadTransformPart(Entry, "rotation", Out.Rotation, Where) &&
               ReadTransformPart(Entry, "scale", Out.Scale, Where);
    }

    // Checks every key of Values against Class and every value against its property's type.
    // Field is the prefix of the field in messages ("property" or "component 'CollisionComp' property").
    bool ReadValues(const FJson& Values, const UClass* Class, const FString& Where, const FString& Field, TArray<FLevelValue>& Out)
    {
        FLevelCheckContext Context(ClassByName);
        for (auto It = Values.begin(); It != Values.end(); ++It)
        {
            const FString FieldWhere = Where + ": " + Field + " " + QuoteName(It.key());
            const FProperty* Property = Class->FindPropertyByName(FName(It.key()));
            if (!Property) return FailInput(Error, FieldWhere, FString::Printf("%s has no property of that name", *Class->GetName()));
            if (!IsSettableFromLevel(Property))
            {
                return FailInput(Error, FieldWhere, Property->CanImport() ? "is not editable" : "is an event and cannot be set from a file");
            }
            FScratchValue Scratch(*Property);
            FString Problem;
            if (!Property->ImportJson(It.value(), Scratch.Get(), Context, Problem)) return FailInput(Error, FieldWhere, Problem);
            if (Property->bNamesLevelToOpen && !CheckNamedLevel(Scratch.Get(), FieldWhere)) return false;
            Out.Add(FLevelValue{Property, It.value()});
        }
        return true;
    }

    bool ReadActorValues(const FJson& Entry, FLevelActorEntry& Out)
    {
        const FString Where = DescribeActor(Path, Out.Index, Out.GivenName);
        if (Entry.contains("properties"))
        {
            const FJson& Properties = Entry["properties"];
            if (!Properties.is_object())
            {
                return FailInput(Error, Where + ": properties",
                                 FString::Printf("expects an object of property values, got %s", *DescribeJson(Properties)));
            }
            if (!ReadValues(Properties, Out.Class, Where, "property", Out.Properties)) return false;
        }
        if (Entry.contains("components"))
        {
            const FJson& Components = Entry["components"];
            if (!Components.is_object())
            {
                return FailInput(Error, Where + ": components",
                                 FString::Printf("expects an object keyed by component name, got %s", *DescribeJson(Components)));
            }
            // The class's default object holds the components every actor of the class is built with.
            const AActor* Defaults = Cast<AActor>(Out.Class->GetDefaultObject());
            for (auto It = Components.begin(); It != Components.end(); ++It)
            {
                const FString ComponentWhere = Where + ": component " + QuoteName(It.key());
                if (!It.value().is_object())
                {
                    return FailInput(Error, ComponentWhere,
                                     FString::Printf("expects an object of property values, got %s", *DescribeJson(It.value())));
                }
                const FName ComponentName(It.key());
                const UActorComponent* Component = Defaults ? FindComponentByName(Defaults, ComponentName) : nullptr;
                if (!Component) return FailInput(Error, ComponentWhere, FString::Printf("%s has no component of that name", *Out.Class->GetName()));
                FLevelComponentValues Values;
                Values.ComponentName = ComponentName;
                const FString Field = FString("component ") + QuoteName(It.key()) + " property";
                if (!ReadValues(It.value(), Component->GetClass(), Where, Field, Values.Values)) return false;
                Out.Components.Add(std::move(Values));
            }
        }
        return true;
    }

    // A value of a property that names a level to open must name a level with a file. The answer
    // for each spelling is kept, so a level of many portals looks each level up once.
    bool CheckNamedLevel(const void* Value, const FString& FieldWhere)
    {
        const FName Level = *static_cast<const FName*>(Value);
        if (Level.IsNone()) return true;
        const std::string& Spelling = Level.ToStdString();
        auto Found = LevelProblems.find(Spelling);
        if (Found == LevelProblems.end())
        {
            FString Problem;
            CheckLevelToOpen(ContentDir, FString(Spelling), Problem);
            Found = LevelProblems.emplace(Spelling, Problem).first;
        }
        return Found->second.IsEmpty() || FailInput(Error, FieldWhere, Found->second);
    }

    const FString& Path;
    const FString& ContentDir;
    FHostError& Error;
    std::unordered_map<FName, UClass*> ClassByName;
    std::unordered_map<std::string, FString> LevelProblems;
};

// Writes checked values onto a constructed object.
bool ApplyValues(UObject* Target, const TArray<FLevelValue>& Values, FPropertyImportContext& Context, const FString& Where, FHostError& OutError)
{
    for (const FLevelValue& Value : Values)
    {
        FString Problem;
        if (!Value.Property->ImportJson(Value.Value, Value.Property->ContainerPtrToValuePtr(Target), Context, Problem))
        {
            OutError = FHostError::Internal(FString::Printf("%s: property %s: a checked value did not apply: %s", *Where,
                                                            *QuoteName(Value.Property->GetName().ToStdString()), *Problem));
            return false;
        }
    }
    return true;
}
} // namespace

FString DescribeLevelActor(const FLevelFile& Level, const FLevelActorEntry& Actor)
{
    return DescribeActor(Level.FilePath, Actor.Index, Actor.GivenName);
}

bool ReadLevelFile(const FString& Path, const FString& ContentDir, FLevelFile& OutLevel, FHostError& OutError)
{
    FJson Root;
    if (!ReadJsonFile(Path, Root, OutError)) return false;
    FLevelFile Level;
    if (!FLevelReader(Path, ContentDir, OutError).Read(Root, Level)) return false;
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
        if (!ApplyValues(Actor, Placed.Properties, Context, Where, OutError)) return false;
        for (const FLevelComponentValues& Values : Placed.Components)
        {
            UActorComponent* Component = FindComponentByName(Actor, Values.ComponentName);
            if (!Component)
            {
                OutError = FHostError::Internal(FString::Printf("%s: component %s: the constructed actor lacks a component its class's defaults have",
                                                                *Where, *QuoteName(Values.ComponentName.ToString().ToStdString())));
                return false;
            }
            if (!ApplyValues(Component, Values.Values, Context, Where, OutError)) return false;
        }
    }

    // 3. Finish in file order: components register and PostInitializeComponents runs.
    for (int32 i = 0; i < Level.Actors.Num(); ++i) World->FinishSpawningActor(Spawned[i], Level.Actors[i].GetTransform());
    return true;
}
