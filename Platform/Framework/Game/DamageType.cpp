/*
 * Registers the damage type class, which reflects no properties.
 */
#include "Platform/Framework/Game/DamageType.h"

IMPLEMENT_CLASS_EX(UDamageType, TEXT("/Script/Engine"), EClassFlags::Const, nullptr)
void UDamageType::RegisterReflection(FClassRegistrar& R) {}
