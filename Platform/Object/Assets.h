#pragma once
// Named assets: content objects (behaviour trees, sounds, effects, widgets' classes...) that level
// files and config refer to by name. Registered at start-up and rooted for the whole run.

#include "Platform/Core/CoreMinimal.h"

#include <functional>

class UObject;
class UClass;

class FAssetRegistry
{
public:
    static FAssetRegistry& Get();

    // Queues a factory run by BuildAll (during start-up) that makes and returns the asset.
    void AddFactory(FName AssetName, std::function<UObject*()> Factory);
    // Makes every queued asset not yet made.
    void BuildAll();
    // The asset of that name (made on demand), or null.
    UObject* Find(FName AssetName);
    const TArray<FName>& GetAssetNames() const { return Names; }

private:
    TArray<FName> Names;
    TMap<FName, std::function<UObject*()>> Factories;
    TMap<FName, UObject*> Made;
};

// Registers an asset factory during static initialisation.
struct FAssetRegistrant
{
    FAssetRegistrant(const TCHAR* AssetName, std::function<UObject*()> Factory) { FAssetRegistry::Get().AddFactory(AssetName, std::move(Factory)); }
};
