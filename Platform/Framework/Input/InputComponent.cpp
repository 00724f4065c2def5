/*
 * Registers the input component class and looks up an axis's last value, taking the first binding
 * when several share the name.
 */
#include "Platform/Framework/Input/InputComponent.h"

IMPLEMENT_CLASS(UInputComponent, TEXT("/Script/Engine"))

float UInputComponent::GetAxisValue(FName AxisName) const
{
    for (const FInputAxisBinding& Binding : AxisBindings)
    {
        if (Binding.AxisName == AxisName) return Binding.AxisValue;
    }
    return 0.f;
}

void UInputComponent::RegisterReflection(FClassRegistrar& R) {}
