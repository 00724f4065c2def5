/*
 * Registers the sound asset class and exposes its informational length to reflection.
 */
#include "Platform/Framework/Effects/Sound.h"

IMPLEMENT_CLASS(USoundBase, TEXT("/Script/Engine"))

void USoundBase::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Duration", &USoundBase::Duration, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
