/*
 * Defines the reflected class UInputComponent, which registers no members.
 */
#include "Platform/Framework/InputComponent.h"

IMPLEMENT_CLASS(UInputComponent, TEXT("/Script/Engine"))
void UInputComponent::RegisterReflection(FClassRegistrar& R) {}
