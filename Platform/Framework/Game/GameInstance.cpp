/*
 * Registers the game instance's class data, with CurrentWorld as a private property that carries
 * no specifiers.
 */
#include "Platform/Framework/Game/GameInstance.h"

#include "Platform/Framework/Game/World.h"

IMPLEMENT_CLASS_EX(UGameInstance, TEXT("/Script/Engine"), EClassFlags::Transient, TEXT("Game"))

void UGameInstance::RegisterReflection(FClassRegistrar& R) { R.Property("CurrentWorld", &UGameInstance::CurrentWorld, PropSpec::None, EMemberAccess::Private); }
