/*
 * Registers UInterface as an abstract interface class, with no reflected members.
 */
#include "Platform/Object/Interface.h"

#include "Platform/Object/Registration.h"

IMPLEMENT_CLASS_EX(UInterface, TEXT("/Script/CoreUObject"), CLASS_InterfaceFlags, nullptr)

void UInterface::RegisterReflection(FClassRegistrar& R) {}
