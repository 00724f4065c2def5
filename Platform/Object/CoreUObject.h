#pragma once
// Everything of the object library in one include, for code above it.

#include "Platform/Core/CoreMinimal.h"
#include "Platform/Object/Assets.h"
#include "Platform/Object/Class.h"
#include "Platform/Object/CoreStructs.h"
#include "Platform/Object/Delegate.h"
#include "Platform/Object/Dispatch.h"
#include "Platform/Object/GarbageCollection.h"
#include "Platform/Object/Object.h"
#include "Platform/Object/ObjectGlobals.h"
#include "Platform/Object/Package.h"
#include "Platform/Object/Property.h"
#include "Platform/Object/Registration.h"
#include "Platform/Object/ScriptClass.h"
#include "Platform/Object/SubclassOf.h"
#include "Platform/Object/WeakObjectPtr.h"
