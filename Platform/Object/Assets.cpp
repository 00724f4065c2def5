/*
 * Keeps asset factories by name and runs one when its asset is first asked for, by Find or
 * BuildAll, rooting the result against garbage collection.
 */
#include "Platform/Object/Assets.h"

#include "Platform/Object/Object.h"

FAssetRegistry& FAssetRegistry::Get()
{
    // A function-local static is built on first use, so registrants in any source file can add
    // factories during static initialisation.
    static FAssetRegistry Registry;
    return Registry;
}

void FAssetRegistry::AddFactory(FName AssetName, std::function<UObject*()> Factory)
{
    checkf(!Factories.Contains(AssetName), "Two assets are named %s", *AssetName.ToString());
    Names.Add(AssetName);
    Factories.Add(AssetName, std::move(Factory));
}

void FAssetRegistry::BuildAll()
{
    for (FName AssetName : Names) Find(AssetName);
}

UObject* FAssetRegistry::Find(FName AssetName)
{
    if (UObject** Existing = Made.Find(AssetName)) return *Existing;
    const std::function<UObject*()>* Factory = Factories.Find(AssetName);
    if (!Factory) return nullptr;
    UObject* Asset = (*Factory)();
    checkf(Asset, "The factory of asset %s made nothing", *AssetName.ToString());
    Asset->AddToRoot();
    Made.Add(AssetName, Asset);
    return Asset;
}
