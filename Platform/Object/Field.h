#pragma once
// UField: a named member of a package or of a structure; the base of the reflection's type
// objects, which live for the whole process and are not garbage collected.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/ObjectMacros.h"

class UPackage;

// A named member of a package or of a structure.
class UField
{
public:
    virtual ~UField() = default;
    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    UPackage* GetPackage() const { return Package; }
    // "/Script/Engine.Character"
    FString GetPathName() const;

    FName Name;
    UPackage* Package = nullptr;
};
