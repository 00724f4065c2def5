#pragma once
// UParticleSystem: a particle effect asset (content registers them by name). Headless an effect is
// only a length of time: a component playing it finishes after Duration seconds.

#include "Platform/Object/CoreUObject.h"

class UParticleSystem : public UObject
{
    DECLARE_CLASS(UParticleSystem, UObject)

public:
    UParticleSystem() = default;

    // Seconds one play lasts; 0 or less loops until the component is deactivated.
    float Duration = 1.f;
};
