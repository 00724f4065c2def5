/*
 * Answers socket queries for a component from its mesh asset and drives the component's animation
 * instance. The socket queries go through one checked lookup that logs a miss, and a transform
 * query then falls back to the component's own transform. Registration makes the instance, each
 * tick updates it after the base class has ticked, and a change of class drops it and makes
 * another if the component is registered.
 */
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include "Platform/Framework/Animation/AnimInstance.h"
#include "Platform/Framework/Animation/SkeletalMesh.h"
#include "Platform/Framework/Game/Actor.h"

DEFINE_LOG_CATEGORY(LogSkeletalMesh)

IMPLEMENT_CLASS(USkeletalMeshComponent, TEXT("/Script/Engine"))

USkeletalMeshComponent::USkeletalMeshComponent()
{
    // Without this the component would not tick, and TickComponent is what passes frames on to the
    // animation instance.
    PrimaryComponentTick.bCanEverTick = true;
    // The body takes no part in collision; the character's capsule does.
    CollisionEnabled = ECollisionEnabled::NoCollision;
}

const USkeletalMeshSocket* USkeletalMeshComponent::FindSocketChecked(FName InSocketName) const
{
    // None means no socket was asked for, so it is answered before the warning code.
    if (InSocketName.IsNone()) return nullptr;
    if (const USkeletalMeshSocket* Socket = SkeletalMesh ? SkeletalMesh->FindSocket(InSocketName) : nullptr) return Socket;
    // The record is kept per name and shared by the public queries: DoesSocketExist followed by
    // GetSocketTransform for the same missing name logs one line. Changing the mesh does not clear
    // it, so a name already warned about stays quiet on the new mesh too.
    if (!WarnedSocketNames.Contains(InSocketName))
    {
        WarnedSocketNames.Add(InSocketName);
        const AActor* Owner = GetOwner();
        const FString Where = FString::Printf("%s of %s", *GetName(), Owner ? *Owner->GetName() : "no actor");
        if (!SkeletalMesh)
        {
            UE_LOG(LogSkeletalMesh, Warning, "Skeletal mesh component %s has no skeletal mesh, so it has no socket '%s'", *Where,
                   *InSocketName.ToString());
        }
        else
        {
            UE_LOG(LogSkeletalMesh, Warning, "Skeletal mesh %s (shown by %s) has no socket '%s'", *SkeletalMesh->GetName(), *Where,
                   *InSocketName.ToString());
        }
    }
    return nullptr;
}

const USkeletalMeshSocket* USkeletalMeshComponent::GetSocketByName(FName InSocketName) const { return FindSocketChecked(InSocketName); }

bool USkeletalMeshComponent::DoesSocketExist(FName InSocketName) const { return FindSocketChecked(InSocketName) != nullptr; }

FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName) const
{
    const USkeletalMeshSocket* Socket = FindSocketChecked(InSocketName);
    return Socket ? Socket->GetSocketTransform(this) : GetComponentTransform();
}

void USkeletalMeshComponent::SetAnimInstanceClass(TSubclassOf<UAnimInstance> NewClass)
{
    AnimClass = NewClass;
    // Cleared first because InitAnim may return without making an instance, for a null or abstract
    // class, and the old class's instance must not live on. On an unregistered component the null
    // also makes OnRegister build the new one later.
    AnimScriptInstance = nullptr;
    if (IsRegistered()) InitAnim();
}

void USkeletalMeshComponent::OnRegister()
{
    Super::OnRegister();
    // An instance that already exists is kept, with its state, when the component is registered
    // again.
    if (!AnimScriptInstance) InitAnim();
}

void USkeletalMeshComponent::InitAnim()
{
    UClass* Class = AnimClass.Get();
    if (!Class) return;
    if (Class->HasAnyClassFlags(EClassFlags::Abstract))
    {
        UE_LOG(LogSkeletalMesh, Error, "Skeletal mesh component %s of %s: animation class %s is abstract; no animation instance made", *GetName(),
               GetOwner() ? *GetOwner()->GetName() : "no actor", *Class->GetName());
        return;
    }
    // The component is passed as the outer because the instance finds its mesh, actor and pawn
    // through it. The pointer is stored before InitializeAnimation runs, so start-up code that
    // asks this component for its instance already gets it.
    AnimScriptInstance = NewObject<UAnimInstance>(this, Class, NAME_None, RF_Transient);
    AnimScriptInstance->InitializeAnimation();
}

void USkeletalMeshComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    // Null when no class is set or the class was abstract; the component then still ticks its base
    // class.
    if (AnimScriptInstance) AnimScriptInstance->UpdateAnimation(DeltaTime);
}

void USkeletalMeshComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("SkeletalMesh", &USkeletalMeshComponent::SkeletalMesh, EditAnywhere | BlueprintReadOnly);
    R.Property("AnimClass", &USkeletalMeshComponent::AnimClass, EditAnywhere | BlueprintReadOnly);
    R.Property("AnimScriptInstance", &USkeletalMeshComponent::AnimScriptInstance, Transient);
    R.Function("GetAnimInstance", &USkeletalMeshComponent::GetAnimInstance, {}, FuncSpec::BlueprintPure);
    R.Function("SetAnimInstanceClass", &USkeletalMeshComponent::SetAnimInstanceClass, {"NewClass"}, FuncSpec::BlueprintCallable);
    R.Function("DoesSocketExist", &USkeletalMeshComponent::DoesSocketExist, {"InSocketName"}, FuncSpec::BlueprintPure);
}
