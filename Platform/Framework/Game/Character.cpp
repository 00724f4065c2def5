/*
 * Assembles a walking pawn from three default subobjects and exposes them to reflection. The
 * constructor makes the capsule first, because the movement component and the mesh are both wired
 * to it. Velocity queries are then answered from the movement component, so the character stores
 * no speed of its own.
 */
#include "Platform/Framework/Game/Character.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"

IMPLEMENT_CLASS_EX(ACharacter, TEXT("/Script/Engine"), EClassFlags::None, TEXT("Game"))

const FName ACharacter::CapsuleComponentName("CollisionCylinder");
const FName ACharacter::MeshComponentName("CharacterMesh0");
const FName ACharacter::CharacterMovementComponentName("CharMoveComp");

ACharacter::ACharacter()
{
    PrimaryActorTick.bCanEverTick = true;

    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
    CapsuleComponent->SetCapsuleSize(34.f, 88.f, false);
    CapsuleComponent->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    // The actor's location and rotation getters read the root and return zero while it is null, so
    // from here the capsule's place is the character's place.
    RootComponent = CapsuleComponent;

    // Made before the mesh, so it ticks first and the animation sees this frame's movement.
    CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
    // Needs the capsule to exist already. Moving the root, rather than the mesh, carries
    // everything attached to it along.
    CharacterMovement->SetUpdatedComponent(CapsuleComponent);

    Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
    Mesh->SetupAttachment(CapsuleComponent);
}

FVector ACharacter::GetVelocity() const { return CharacterMovement ? CharacterMovement->Velocity : FVector::ZeroVector; }

void ACharacter::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // Read-only to scripts: they can reach a component through these pointers but cannot swap it
    // for another.
    R.Property("Mesh", &ACharacter::Mesh, VisibleAnywhere | BlueprintReadOnly, EMemberAccess::Private);
    R.Property("CharacterMovement", &ACharacter::CharacterMovement, VisibleAnywhere | BlueprintReadOnly, EMemberAccess::Private);
    R.Property("CapsuleComponent", &ACharacter::CapsuleComponent, VisibleAnywhere | BlueprintReadOnly, EMemberAccess::Private);
    R.Function("GetCapsuleComponent", &ACharacter::GetCapsuleComponent, {}, FuncSpec::BlueprintPure);
    R.Function("GetMesh", &ACharacter::GetMesh, {}, FuncSpec::BlueprintPure);
    R.Function("GetCharacterMovement", &ACharacter::GetCharacterMovement, {}, FuncSpec::BlueprintPure);
}
