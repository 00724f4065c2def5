#pragma once
// UPackage: the outermost object. Script packages ("/Script/Engine") list the reflected types
// registered under them; the transient package is the outer of objects that belong nowhere else.

#include "Platform/Object/Object.h"

class UClass;
class UScriptStruct;
class UEnum;
class UFunction;

enum class EPackageFlags : uint32
{
    None = 0,
    CompiledIn = 1u << 0,
};

class UPackage : public UObject
{
    DECLARE_CLASS(UPackage, UObject)

public:
    UPackage() = default;

    EPackageFlags PackageFlags = EPackageFlags::None;
    // Registered types, in registration order.
    TArray<UClass*> Classes;
    TArray<UScriptStruct*> Structs;
    TArray<UEnum*> Enums;
    TArray<UFunction*> Signatures;
};

// Finds or makes the rooted package of that name ("/Script/Engine").
UPackage* FindOrCreatePackage(const FString& Name);
UPackage* FindPackage(const FString& Name);
// Every package made so far, in order of creation.
const TArray<UPackage*>& GetAllPackages();
// The outer of objects that belong to no package or world.
UPackage* GetTransientPackage();
