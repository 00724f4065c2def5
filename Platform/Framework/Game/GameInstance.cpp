#include "Platform/Framework/Game/GameInstance.h"

#include "Platform/Framework/Game/World.h"

namespace
{
const FName ReceiveShutdownName("ReceiveShutdown");
} // namespace

void UGameInstance::Shutdown() { ReceiveShutdown(); }

void UGameInstance::ReceiveShutdown() { RaiseEvent<void()>(this, ReceiveShutdownName); }

IMPLEMENT_CLASS_EX(UGameInstance, TEXT("/Script/Engine"), EClassFlags::Transient, TEXT("Game"))

void UGameInstance::RegisterReflection(FClassRegistrar& R)
{
    R.Property("CurrentWorld", &UGameInstance::CurrentWorld, PropSpec::None, EMemberAccess::Private);
    R.ScriptEvent<void()>("ReceiveShutdown", {}, FuncSpec::None);
}
