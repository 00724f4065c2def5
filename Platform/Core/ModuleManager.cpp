/*
 * Creates registered modules on demand and tears them down again. Registration only stores a
 * factory; the first load runs it, records the object and then starts it. Loaded and LoadOrder
 * must hold the same names, since UnloadAll works back through LoadOrder until it is empty.
 */
#include "Platform/Core/ModuleManager.h"

#include <cstring>

TCHAR GInternalGameName[64] = "None";

void SetInternalGameName(const ANSICHAR* Name)
{
    std::strncpy(GInternalGameName, Name ? Name : "", sizeof(GInternalGameName) - 1);
    // strncpy writes no terminator when the name fills the space it is given, so names are cut to
    // 63 characters.
    GInternalGameName[sizeof(GInternalGameName) - 1] = '\0';
}

FModuleManager& FModuleManager::Get()
{
    // Built on the first call, so static registrants can use it in any order.
    static FModuleManager Manager;
    return Manager;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializer Initializer)
{
    Initializers.Add(ModuleName, std::move(Initializer));
}

bool FModuleManager::IsModuleRegistered(FName ModuleName) const { return Initializers.Contains(ModuleName); }

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
    if (IModuleInterface* Existing = GetModule(ModuleName)) return Existing;
    const FInitializer* Init = Initializers.Find(ModuleName);
    if (!Init) return nullptr;
    std::shared_ptr<IModuleInterface> Module((*Init)());
    if (!Module) return nullptr;
    // Recorded before startup, so a StartupModule that asks for its own module gets this object
    // instead of creating another.
    Loaded.Add(ModuleName, Module);
    LoadOrder.Add(ModuleName);
    Module->StartupModule();
    return Module.get();
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    const std::shared_ptr<IModuleInterface>* Found = Loaded.Find(ModuleName);
    return Found ? Found->get() : nullptr;
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
    std::shared_ptr<IModuleInterface>* Found = Loaded.Find(ModuleName);
    if (!Found) return false;
    // Keeps the object alive until this function returns, whatever the callbacks do to Loaded.
    std::shared_ptr<IModuleInterface> Module = *Found;
    Module->PreUnloadCallback();
    Module->ShutdownModule();
    Loaded.Remove(ModuleName);
    LoadOrder.Remove(ModuleName);
    return true;
}

void FModuleManager::UnloadAll()
{
    while (LoadOrder.Num() > 0) UnloadModule(LoadOrder.Last());
}
