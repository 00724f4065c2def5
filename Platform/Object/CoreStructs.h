#pragma once
// The core structures as reflected types of "/Script/CoreUObject". In files, vectors and rotators
// are arrays of 3, 2D and 4D vectors and colours arrays of 2 and 4, and transforms objects of
// "location", "rotation" and "scale".

#include "Platform/Core/CoreMinimal.h"

class UScriptStruct;
template <typename T>
struct TStructRegistry;

#define DECLARE_CORE_STRUCT(T)                    \
    template <>                                   \
    struct TStructRegistry<T>                     \
    {                                             \
        static constexpr bool bRegistered = true; \
        static UScriptStruct* Get();              \
    };

DECLARE_CORE_STRUCT(FVector)
DECLARE_CORE_STRUCT(FVector2D)
DECLARE_CORE_STRUCT(FVector4)
DECLARE_CORE_STRUCT(FRotator)
DECLARE_CORE_STRUCT(FQuat)
DECLARE_CORE_STRUCT(FTransform)
DECLARE_CORE_STRUCT(FColor)
DECLARE_CORE_STRUCT(FLinearColor)
DECLARE_CORE_STRUCT(FIntPoint)

#undef DECLARE_CORE_STRUCT
