/*
 * Registers the particle effect asset class and exposes its play length to reflection.
 */
#include "Platform/Framework/Effects/ParticleSystem.h"

IMPLEMENT_CLASS(UParticleSystem, TEXT("/Script/Engine"))

void UParticleSystem::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Duration", &UParticleSystem::Duration, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
