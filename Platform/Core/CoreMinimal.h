#pragma once
// Everything of the core library in one include, for code above the core.

#include "Platform/Core/Array.h"
#include "Platform/Core/Assert.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/CoreTypes.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Map.h"
#include "Platform/Core/MathUtility.h"
#include "Platform/Core/Name.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Rotator.h"
#include "Platform/Core/ScreenMessages.h"
#include "Platform/Core/String.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector.h"
