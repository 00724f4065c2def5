#pragma once
// The reflection dump printed by `ostravine reflect`: what a package registers (classes,
// structures, enumerations, delegate signatures) as JSON, in the shape other tools read:
//
//   {"package": "/Script/Engine", "classes": [...], "structs": [...], "enums": [...], "signatures": [...]}
//
// A class lists only its own properties and functions, in declaration order; a function lists its
// parameters in block order, the result last (as "ReturnValue" with the flag "ReturnParm"). Types
// are spelled as in C++ ("int32", "ACharacter*", "TSubclassOf<UDamageType>"). A property that
// holds instanced objects (a component pointer, an array of objects of a DefaultToInstanced class)
// also has "flags": ["ExportObject", "InstancedReference"]; other properties have no "flags". Types within a
// package are listed in the order they were registered (parents before children), which is fixed
// for a given program.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/JsonFwd.h"

class UPackage;

// The dump of one package. Builds every registered type first, so it is complete even when
// called before start-up. Null (a JSON null) when no package has that name.
FJson DumpReflection(const FString& PackageName);

// The dump of every package that registers at least one type, as a JSON array of package
// objects in the order the packages were made. This is what `ostravine reflect` prints without
// --package; packages with nothing to show (the transient package) are left out.
FJson DumpAllReflection();

// The dump of one package object (DumpReflection without the lookup by name).
FJson DumpPackageReflection(const UPackage& Package);
