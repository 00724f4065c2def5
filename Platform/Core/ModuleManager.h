#pragma once
// Modules: named units of code registered during static initialisation and loaded by name.
// A loaded module object lives until it is unloaded or the manager shuts down.

#include "Platform/Core/Map.h"
#include "Platform/Core/Name.h"

#include <functional>
#include <memory>

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void PreUnloadCallback() {}
    virtual void PostLoadCallback() {}
    virtual void ShutdownModule() {}
    virtual bool SupportsDynamicReloading() { return true; }
    virtual bool SupportsAutomaticShutdown() { return true; }
    virtual bool IsGameModule() const { return false; }
};

class FDefaultModuleImpl : public IModuleInterface
{};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

class FModuleManager
{
public:
    using FInitializer = std::function<IModuleInterface*()>;

    static FModuleManager& Get();

    // Called by static registrants; the module is created when first loaded.
    void RegisterStaticallyLinkedModule(FName ModuleName, FInitializer Initializer);
    bool IsModuleRegistered(FName ModuleName) const;
    // Loads (creating and starting up on first load) and returns the module; null when unknown.
    IModuleInterface* LoadModule(FName ModuleName);
    IModuleInterface* GetModule(FName ModuleName) const;
    bool IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }
    // Shuts the module down and destroys its object; false when it was not loaded.
    bool UnloadModule(FName ModuleName);
    // Unloads every loaded module in reverse load order.
    void UnloadAll();

    // The module that IMPLEMENT_PRIMARY_GAME_MODULE registered: the game the host loads. None when
    // the program holds no primary game module.
    FName GetPrimaryGameModuleName() const { return PrimaryGameModuleName; }
    void SetPrimaryGameModuleName(FName ModuleName) { PrimaryGameModuleName = ModuleName; }

private:
    TMap<FName, FInitializer> Initializers;
    TArray<FName> LoadOrder;
    TMap<FName, std::shared_ptr<IModuleInterface>> Loaded;
    FName PrimaryGameModuleName;
};

// Registers a module during static initialisation.
template <typename ModuleClass>
struct FStaticallyLinkedModuleRegistrant
{
    explicit FStaticallyLinkedModuleRegistrant(const ANSICHAR* InModuleName)
    {
        FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), []() -> IModuleInterface* { return new ModuleClass(); });
    }
};

// The game's name, held in a fixed buffer that the host reads.
extern TCHAR GInternalGameName[64];

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                    \
    static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(#ModuleName); \
    void EmptyLinkFunctionForStaticInitialization##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)    \
    struct FGameNameSetter##ModuleName                                          \
    {                                                                           \
        FGameNameSetter##ModuleName()                                           \
        {                                                                       \
            SetInternalGameName(GameName);                                      \
            FModuleManager::Get().SetPrimaryGameModuleName(FName(#ModuleName)); \
        }                                                                       \
    };                                                                          \
    static FGameNameSetter##ModuleName GameNameSetter##ModuleName;              \
    IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                               \
    void InternalLinkerFixup##ModuleName() { EmptyLinkFunctionForStaticInitialization##ModuleName(); }

void SetInternalGameName(const ANSICHAR* Name);
