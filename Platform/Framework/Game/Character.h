#pragma once
// ACharacter: a pawn that walks. It is built of three components, made in its constructor:
//  - "CollisionCylinder", a UCapsuleComponent (radius 34, half height 88), the root: the shape that
//    collides, overlaps and is swept by movement (physics collision on, so characters block
//    each other and are blocked);
//  - "CharacterMesh0", a USkeletalMeshComponent attached to the capsule: sockets and animation;
//  - "CharMoveComp", a UCharacterMovementComponent moving the capsule from the pawn's movement
//    input (AddMovementInput), possessed or not.
// Level files set the components' values under these names.

#include "Platform/Framework/Game/Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

class ACharacter : public APawn
{
    DECLARE_CLASS(ACharacter, APawn)

public:
    ACharacter();
    explicit ACharacter(const FObjectInitializer& ObjectInitializer) : ACharacter() {}

    static const FName CapsuleComponentName;
    static const FName MeshComponentName;
    static const FName CharacterMovementComponentName;

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    USkeletalMeshComponent* GetMesh() const { return Mesh; }
    UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
    // The movement's velocity (units per second); zero without one.
    FVector GetVelocity() const override;

private:
    USkeletalMeshComponent* Mesh = nullptr;
    UCharacterMovementComponent* CharacterMovement = nullptr;
    UCapsuleComponent* CapsuleComponent = nullptr;
};
