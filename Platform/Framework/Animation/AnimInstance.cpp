/*
 * Runs an animation instance's start-up and its per-frame update, each as a native virtual call
 * followed by a script event raised by name. The lookups climb one chain, from the outer to the
 * mesh component, to that component's actor, to the actor as a pawn, and a null at one step comes
 * out as null at the end.
 */
#include "Platform/Framework/Animation/AnimInstance.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Game/Pawn.h"

namespace EngineEventNames
{
// These spellings must stay equal to the names given to ScriptEvent in RegisterReflection, since
// events are raised by name.
const FName BlueprintInitializeAnimation("BlueprintInitializeAnimation");
const FName BlueprintUpdateAnimation("BlueprintUpdateAnimation");
} // namespace EngineEventNames

IMPLEMENT_CLASS_EX(UAnimInstance, TEXT("/Script/Engine"), EClassFlags::Transient, nullptr)

USkeletalMeshComponent* UAnimInstance::GetSkelMeshComponent() const { return Cast<USkeletalMeshComponent>(GetOuter()); }

AActor* UAnimInstance::GetOwningActor() const
{
    const USkeletalMeshComponent* Mesh = GetSkelMeshComponent();
    return Mesh ? Mesh->GetOwner() : nullptr;
}

APawn* UAnimInstance::TryGetPawnOwner() const { return Cast<APawn>(GetOwningActor()); }

void UAnimInstance::InitializeAnimation()
{
    NativeInitializeAnimation();
    BlueprintInitializeAnimation();
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds)
{
    // Native code goes first so that the script event of the same frame sees the state it has just
    // refreshed.
    NativeUpdateAnimation(DeltaSeconds);
    BlueprintUpdateAnimation(DeltaSeconds);
}

void UAnimInstance::BlueprintInitializeAnimation() { RaiseEvent<void()>(this, EngineEventNames::BlueprintInitializeAnimation); }

void UAnimInstance::BlueprintUpdateAnimation(float DeltaTimeX)
{
    RaiseEvent<void(float)>(this, EngineEventNames::BlueprintUpdateAnimation, DeltaTimeX);
}

void UAnimInstance::RegisterReflection(FClassRegistrar& R)
{
    R.ScriptEvent<void()>("BlueprintInitializeAnimation", {}, FuncSpec::None);
    R.ScriptEvent<void(float)>("BlueprintUpdateAnimation", {"DeltaTimeX"}, FuncSpec::None);
    R.Function("TryGetPawnOwner", &UAnimInstance::TryGetPawnOwner, {}, FuncSpec::BlueprintPure);
    R.Function("GetOwningActor", &UAnimInstance::GetOwningActor, {}, FuncSpec::BlueprintPure);
    R.Function("GetSkelMeshComponent", &UAnimInstance::GetSkelMeshComponent, {}, FuncSpec::BlueprintPure);
}
