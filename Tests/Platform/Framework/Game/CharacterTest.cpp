/*
 * Spawns characters in a small world and checks how they are assembled, what their class reflects
 * and how they walk. The walking tests drive the character with WalkFrames and then read back its
 * location or velocity. The last one changes the movement and capsule between the deferred spawn
 * and FinishSpawningActor, and checks that those values hold in play.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include <gtest/gtest.h>

TEST(Character, ItIsBuiltOfACapsuleAMeshOnItAndAMovementThatMovesTheCapsule)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    ASSERT_NE(Capsule, nullptr);
    EXPECT_EQ(Capsule->GetFName(), FName("CollisionCylinder"));
    EXPECT_EQ(Character->GetRootComponent(), Capsule);
    EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleRadius(), 34.f);
    EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleHalfHeight(), 88.f);
    EXPECT_TRUE(Capsule->IsBlocking()) << "characters block and are blocked";

    ASSERT_NE(Character->GetMesh(), nullptr);
    EXPECT_EQ(Character->GetMesh()->GetFName(), FName("CharacterMesh0"));
    EXPECT_EQ(Character->GetMesh()->GetAttachParent(), Capsule);

    ASSERT_NE(Character->GetCharacterMovement(), nullptr);
    EXPECT_EQ(Character->GetCharacterMovement()->GetFName(), FName("CharMoveComp"));
    EXPECT_EQ(Character->GetCharacterMovement()->GetUpdatedComponent(), Capsule);
    EXPECT_EQ(Character->GetCharacterMovement()->MaxWalkSpeed, 600.f);
    // Looking the component up by its base class must find the same object as the character's own
    // getter.
    EXPECT_EQ(Character->FindComponentByClass<UPawnMovementComponent>(), Character->GetCharacterMovement());
}

TEST(Character, TheClassUsesTheGameConfigAndReflectsItsComponents)
{
    UClass* Class = ACharacter::StaticClass();
    EXPECT_EQ(Class->ClassConfigName, FName("Game"));
    for (const char* Name : {"Mesh", "CharacterMovement", "CapsuleComponent"})
    {
        const FProperty* P = Class->FindPropertyByName(Name);
        ASSERT_NE(P, nullptr) << Name;
        // Reflection lists these members but keeps their private access, so C++ callers go through
        // the getters.
        EXPECT_EQ(P->Access, EMemberAccess::Private) << Name;
    }
}

TEST(Character, AnUnpossessedCharacterWalksOnItsOwnInput)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    // Without this check, a controller could be what makes the walk below work.
    ASSERT_EQ(Character->GetController(), nullptr);
    WalkFrames(World, Character, FVector(0.f, 1.f, 0.f), 30);
    // Only a loose lower bound, since the exact distance depends on how fast the character
    // accelerates.
    EXPECT_GT(Character->GetActorLocation().Y, 50.f);
    EXPECT_EQ(Character->GetVelocity(), Character->GetCharacterMovement()->Velocity);
}

TEST(Character, ALevelFileCanSetItsComponentsBeforeTheyRegister)
{
    FTestWorld World;
    const FTransform Transform(FVector::ZeroVector);
    auto* Character = Cast<ACharacter>(World->SpawnActorDeferred(ACharacter::StaticClass(), Transform));
    Character->GetCharacterMovement()->MaxWalkSpeed = 200.f;
    // With the half height equal to the radius, the capsule becomes a sphere.
    Character->GetCapsuleComponent()->SetCapsuleSize(55.f, 55.f);
    World->FinishSpawningActor(Character, Transform);
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 60);
    // By now the character has reached its top speed, which must be the lowered 200 and not the
    // default 600.
    EXPECT_NEAR(Character->GetVelocity().Size(), 200.f, 1e-2f);
    EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetScaledCapsuleRadius(), 55.f);
}
