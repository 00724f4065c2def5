#pragma once
// Every registered class, structure and enumeration by name, and the macros a source uses to
// register its type (IMPLEMENT_CLASS, IMPLEMENT_STRUCT, IMPLEMENT_ENUM). Types are built on first
// use, so the order of static initialisation never matters; the macros also queue every type so
// that start-up (ProcessNewlyLoadedObjects) builds them all before play.

#include "Platform/Object/ClassRegistrar.h"

class FClassRegistry
{
public:
    static FClassRegistry& Get();

    // Registered class by name without prefix ("Character"), native or script; null when unknown.
    UClass* FindClass(FName Name) const;
    UScriptStruct* FindStruct(FName Name) const;
    UEnum* FindEnum(FName Name) const;
    const TArray<UClass*>& GetAllClasses() const { return AllClasses; }

    // Queues a getter that builds a type; ProcessNewlyLoadedObjects runs every queued getter.
    void AddDeferredRegistration(void (*Getter)());
    // Builds every registered type (classes, structures, enumerations, signatures, script
    // classes). Safe to call more than once; later calls build only what was added since.
    void ProcessNewlyLoadedObjects();

    // Used by the class, structure and enumeration macros.
    UClass* AllocateClass(const TCHAR* CppName, const TCHAR* PackageName, UClass* SuperClass, int32 Size, int32 Alignment,
                          FClassConstructor Constructor, EClassFlags Flags, const TCHAR* ConfigName);
    void BuildClass(UClass* Class, void (*RegisterReflection)(FClassRegistrar&));
    void RegisterClass(UClass* Class);
    // A class made at run time from a native or script parent, registered under Name in "/Game".
    UClass* AllocateScriptClass(FName Name, UClass* Parent);
    UScriptStruct* AllocateStruct(const TCHAR* CppName, const TCHAR* PackageName, ICppStructOps* Ops);
    UEnum* BuildEnum(const TCHAR* CppName, const TCHAR* PackageName, std::initializer_list<std::pair<const char*, int64>> Entries);

private:
    TArray<UClass*> AllClasses;
    TMap<FName, UClass*> ClassesByName;
    TMap<FName, UScriptStruct*> StructsByName;
    TMap<FName, UEnum*> EnumsByName;
    TArray<void (*)()> Deferred;
    int32 NumProcessed = 0;
    TMap<UClass*, const TCHAR*> PendingPackageNames;
};

struct FDeferredRegistration
{
    explicit FDeferredRegistration(void (*Getter)()) { FClassRegistry::Get().AddDeferredRegistration(Getter); }
};

namespace Registration
{
template <typename T>
void ConstructObject(const FObjectInitializer& Initializer)
{
    void* Memory = Initializer.GetObjectMemory();
    if constexpr (std::is_constructible_v<T, const FObjectInitializer&>) new (Memory) T(Initializer);
    else new (Memory) T();
}

// The name registered for a class: the C++ name without its one-letter prefix.
const TCHAR* StripPrefix(const TCHAR* CppName);
} // namespace Registration

// In the class's source: defines StaticClass and queues the class for start-up.
// Flags are the class's own flags; inherited ones are added by the parent.
#define IMPLEMENT_CLASS_EX(TClass, PackageName, ClassFlags, ConfigName)                                                              \
    UClass* TClass::StaticClass()                                                                                                    \
    {                                                                                                                                \
        static UClass* Class = nullptr;                                                                                              \
        if (!Class)                                                                                                                  \
        {                                                                                                                            \
            UClass* SuperClass = TClass::Super::StaticClass();                                                                       \
            if (!Class)                                                                                                              \
            {                                                                                                                        \
                Class = FClassRegistry::Get().AllocateClass(TEXT(#TClass), PackageName, SuperClass, sizeof(TClass), alignof(TClass), \
                                                            &Registration::ConstructObject<TClass>, ClassFlags, ConfigName);         \
                FClassRegistry::Get().BuildClass(Class, &TClass::RegisterReflection);                                                \
            }                                                                                                                        \
        }                                                                                                                            \
        return Class;                                                                                                                \
    }                                                                                                                                \
    static FDeferredRegistration DeferredClassRegistration_##TClass([] { TClass::StaticClass(); });

#define IMPLEMENT_CLASS(TClass, PackageName) IMPLEMENT_CLASS_EX(TClass, PackageName, EClassFlags::None, nullptr)

// In the structure's source, followed by the body of its field table:
//   IMPLEMENT_STRUCT(FBlackboardEntry, "/Script/AIModule") { R.Field("EntryName", &FBlackboardEntry::EntryName); ... }
#define IMPLEMENT_STRUCT(T, PackageName)                                                                  \
    static void RegisterStructFields_##T(TStructRegistrar<T>& R);                                         \
    UScriptStruct* TStructRegistry<T>::Get()                                                              \
    {                                                                                                     \
        /* Made before its fields, so a field type that refers back to this struct finds it. */           \
        static UScriptStruct* Struct = nullptr;                                                           \
        if (!Struct)                                                                                      \
        {                                                                                                 \
            Struct = FClassRegistry::Get().AllocateStruct(TEXT(#T), PackageName, new TCppStructOps<T>()); \
            TStructRegistrar<T> R(Struct);                                                                \
            RegisterStructFields_##T(R);                                                                  \
        }                                                                                                 \
        return Struct;                                                                                    \
    }                                                                                                     \
    static FDeferredRegistration DeferredStructRegistration_##T([] { TStructRegistry<T>::Get(); });       \
    static void RegisterStructFields_##T(TStructRegistrar<T>& R)

// In the enumeration's source: IMPLEMENT_ENUM(EBlackboardKeyType, "/Script/AIModule", {{"Bool", 0}, ...});
// the generated "<Type>_MAX" entry is appended.
#define IMPLEMENT_ENUM(E, PackageName, ...) IMPLEMENT_ENUM_NAMED(E, E, PackageName, __VA_ARGS__)

// The same for an enumeration whose C++ spelling is not its registered name
// (ECollisionEnabled::Type registers as "ECollisionEnabled"). Tag makes the registrar's name unique.
#define IMPLEMENT_ENUM_NAMED(E, Tag, PackageName, ...)                                              \
    UEnum* TEnumRegistry<E>::Get()                                                                  \
    {                                                                                               \
        static UEnum* Enum = FClassRegistry::Get().BuildEnum(TEXT(#Tag), PackageName, __VA_ARGS__); \
        return Enum;                                                                                \
    }                                                                                               \
    static FDeferredRegistration DeferredEnumRegistration_##Tag([] { TEnumRegistry<E>::Get(); });
