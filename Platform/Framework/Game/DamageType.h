#pragma once
// Damage: the damage-type class hierarchy and the damage event handed to TakeDamage.

#include "Platform/Object/CoreUObject.h"

class UDamageType : public UObject
{
    DECLARE_CLASS(UDamageType, UObject)

public:
    UDamageType() = default;
};

struct FDamageEvent
{
    FDamageEvent() = default;
    explicit FDamageEvent(TSubclassOf<UDamageType> InDamageTypeClass) : DamageTypeClass(InDamageTypeClass) {}
    virtual ~FDamageEvent() = default;
    // The damage type; null means the plain UDamageType.
    TSubclassOf<UDamageType> DamageTypeClass;
};
