/*
 * Builds a field's path, the bare name without a package.
 */
#include "Platform/Object/Field.h"

#include "Platform/Object/Package.h"

FString UField::GetPathName() const { return Package ? Package->GetName() + "." + GetName() : GetName(); }
