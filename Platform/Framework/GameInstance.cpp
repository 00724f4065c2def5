/*
 * Registers the game instance class and exposes its private CurrentWorld member to reflection.
 */
#include "Platform/Framework/GameInstance.h"

#include "Platform/Framework/World.h"

IMPLEMENT_CLASS_EX(UGameInstance, TEXT("/Script/Engine"), EClassFlags::Transient, TEXT("Game"))

void UGameInstance::RegisterReflection(FClassRegistrar& R) { R.Property("CurrentWorld", &UGameInstance::CurrentWorld, PropSpec::None, EMemberAccess::Private); }
