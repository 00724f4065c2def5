/*
 * Makes packages by name and keeps them in one list, which name lookup searches from front to
 * back.
 */
#include "Platform/Object/Package.h"

#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/ObjectTable.h"
#include "Platform/Object/Registration.h"

IMPLEMENT_CLASS(UPackage, TEXT("/Script/CoreUObject"))

void UPackage::RegisterReflection(FClassRegistrar& R) {}

namespace
{
TArray<UPackage*>& PackageList()
{
    static TArray<UPackage*> Packages;
    return Packages;
}
} // namespace

UPackage* FindPackage(const FString& Name)
{
    for (UPackage* Package : PackageList())
    {
        if (Package->GetName().Equals(Name, ESearchCase::CaseSensitive)) return Package;
    }
    return nullptr;
}

UPackage* FindOrCreatePackage(const FString& Name)
{
    if (UPackage* Existing = FindPackage(Name)) return Existing;
    // Building the package class can itself make this package (the class lives in one).
    UPackage::StaticClass();
    // Without this second look, the name would already be in use and the construction below would
    // end in a fatal error.
    if (UPackage* Existing = FindPackage(Name)) return Existing;
    UPackage* Package = NewObject<UPackage>(nullptr, FName(Name), RF_Public | RF_Standalone);
    // The root flag keeps the garbage collector from freeing a package that the list still points
    // to.
    Package->AddToRoot();
    PackageList().Add(Package);
    return Package;
}

const TArray<UPackage*>& GetAllPackages() { return PackageList(); }

UPackage* GetTransientPackage()
{
    // Looked up on the first call only; later calls return the stored pointer.
    static UPackage* Transient = FindOrCreatePackage("/Engine/Transient");
    return Transient;
}
