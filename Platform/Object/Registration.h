#pragma once
// Registration of reflected types. Each class writes one table, RegisterReflection, at the end of
// its source; template helpers deduce property and parameter types from member pointers. Types
// are built on first use (StaticClass, StaticStruct, StaticEnum), so the order of static
// initialisation never matters; registrars also queue every type so that start-up
// (ProcessNewlyLoadedObjects) builds them all before play.
//
// A class's source includes this header; the parts are ReflectedTypes.h, PropertyFactory.h,
// FunctionSignature.h, ClassRegistrar.h, ClassRegistry.h and DelegateSignature.h.

#include "Platform/Object/ClassRegistry.h"
#include "Platform/Object/DelegateSignature.h"
#include "Platform/Object/ReflectedTypes.h"

DECLARE_LOG_CATEGORY_EXTERN(LogObject, Log, All)
