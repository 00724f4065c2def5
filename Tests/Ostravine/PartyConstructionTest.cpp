/*
 * Spawns a party pawn, a party member, an arena and a swap point and compares what they hold right
 * after spawning with the expected defaults, component names and attachments. Each test has a
 * world of its own, so they pass no actors to one another. A spawned actor is asserted before it
 * is used, which ends the test instead of following a null pointer. Properties read by name go
 * through GetPropertyValue, where the type given has to fit the reflected property.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Camera/CameraComponent.h"
#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseBattleBounds.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BasePlayerSwapActor.h"

#include <gtest/gtest.h>

TEST(PartyConstruction, ANewPartyPawnHasNoPartyYetAndTheLeaderKeyLeader)
{
    FGameTestWorld World;
    auto* Observer = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
    ASSERT_NE(Observer, nullptr);

    EXPECT_EQ(Observer->LeaderBlackboardName, FName("Leader"));
    // The same starting indexes as in a new save record, whose leaderIndex is 0 and dontSwapIndex
    // 3.
    EXPECT_EQ(Observer->dontSwapPlayerTypeIndex, 3);
    EXPECT_EQ(Observer->leaderIndex, 0);
    EXPECT_FALSE(Observer->InStrafeMode);
    EXPECT_TRUE(Observer->PlayerTypes.IsEmpty());
    EXPECT_TRUE(Observer->PlayerRefs.IsEmpty());
    EXPECT_EQ(Observer->softLockTarget, nullptr);
    EXPECT_EQ(Observer->spawnedReticle, nullptr);
    EXPECT_FALSE(Observer->isRealigning);
    EXPECT_EQ(GetPropertyValue<float>(Observer, "forwardAxis"), 0.f);
    EXPECT_TRUE(Observer->PrimaryActorTick.bCanEverTick);

    ASSERT_NE(Observer->NearbyEnemyCollider, nullptr);
    EXPECT_EQ(Observer->NearbyEnemyCollider->GetName(), FString("NearbyEnemyCollider"));
    EXPECT_EQ(Observer->GetRootComponent(), Observer->NearbyEnemyCollider);
    // Without a party the leader is none, never a read past the array.
    EXPECT_EQ(Observer->GetLeader(), nullptr);
}

TEST(PartyConstruction, ANewPartyMemberHasItsTuningDefaultsAndNoEffectRunning)
{
    FGameTestWorld World;
    auto* Player = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass());
    ASSERT_NE(Player, nullptr);

    EXPECT_EQ(Player->ChargeSPMultiplier, 33.f);
    EXPECT_EQ(Player->MaxSP, 100.f);
    EXPECT_EQ(Player->SP, 0.f);
    EXPECT_EQ(Player->SPTimerRef, 2.f);
    EXPECT_EQ(Player->HPTimerRef, 3.f);
    EXPECT_EQ(Player->KOTimerRef, 1.f);
    // 0.1 and 0.2 have no exact binary form, so these two checks allow a few units of rounding;
    // the whole numbers above are exact and can be compared directly.
    EXPECT_FLOAT_EQ(Player->SPRegenFactor, 0.1f);
    EXPECT_FLOAT_EQ(Player->HPRegenFactor, 0.2f);
    EXPECT_EQ(Player->CreaturesToNextLvl, 7);
    EXPECT_FALSE(Player->chargingLeft);
    EXPECT_FALSE(Player->chargingRight);
    EXPECT_FALSE(Player->okayToConsumeMana);
    EXPECT_FALSE(Player->inBattle);

    struct FEffect
    {
        UParticleSystemComponent* Component;
        const char* Name;
        USceneComponent* Parent;
    };
    // The parent differs by row: four effects hang from the root, while DodgeParticles is attached
    // to the mesh and so follows the mesh's own offset and turn.
    const FEffect Effects[] = {
        {Player->LvlUpParticles, "LvlUpParticles", Player->GetRootComponent()},
        {Player->SkillLvlUpParticles, "SkillLvlUpParticles", Player->GetRootComponent()},
        {Player->ChargeUpParticles, "ChargeUpParticles", Player->GetRootComponent()},
        {Player->ChargeFullParticles, "ChargeFullParticles", Player->GetRootComponent()},
        {Player->DodgeParticles, "DodgeParticles", Player->GetMesh()},
    };
    for (const FEffect& E : Effects)
    {
        ASSERT_NE(E.Component, nullptr) << E.Name;
        EXPECT_EQ(E.Component->GetName(), FString(E.Name));
        EXPECT_EQ(E.Component->GetAttachParent(), E.Parent) << E.Name;
        // The flag covers an automatic start, IsActive the state now; an effect could pass one
        // check and fail the other.
        EXPECT_FALSE(E.Component->bAutoActivate) << E.Name;
        EXPECT_FALSE(E.Component->IsActive()) << E.Name;
    }

    ASSERT_NE(Player->Boom, nullptr);
    ASSERT_NE(Player->CameraComp, nullptr);
    EXPECT_EQ(Player->Boom->GetName(), FString("Boom"));
    EXPECT_EQ(Player->CameraComp->GetName(), FString("Camera"));
    EXPECT_EQ(Player->Boom->GetAttachParent(), Player->GetRootComponent());
    EXPECT_EQ(Player->CameraComp->GetAttachParent(), Player->Boom);
    // Absolute rotation keeps the arm from turning with the body: a member that yaws 90 degrees
    // does not swing the camera round with it.
    EXPECT_TRUE(Player->Boom->bAbsoluteRotation);
}

TEST(PartyConstruction, APartyMembersMeshStandsOnTheCapsuleFloorFacingForwardAtOneAndAHalfScale)
{
    FGameTestWorld World;
    auto* Player = World.Spawn<ABasePlayer>(ABasePlayer::StaticClass());
    ASSERT_NE(Player, nullptr);
    // The mesh offset below is only right for this half height: the capsule's origin is its
    // centre, so its floor lies 55 below. If the capsule changes, the mesh's Z has to change with
    // it.
    ASSERT_EQ(Player->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), 55.f);

    const USkeletalMeshComponent* Mesh = Player->GetMesh();
    EXPECT_EQ(Mesh->RelativeLocation, FVector(0.f, 0.f, -55.f));
    // The second value is yaw: -90 turns a mesh modelled along +Y to face +X, the actor's forward
    // axis.
    EXPECT_EQ(Mesh->RelativeRotation, FRotator(0.f, -90.f, 0.f));
    EXPECT_EQ(Mesh->RelativeScale3D, FVector(1.5f, 1.5f, 1.5f));
}

TEST(PartyConstruction, ANewArenaIsAnUnsizedBoxThatDestroysItselfAfterItsBattle)
{
    FGameTestWorld World;
    auto* Arena = Cast<ABaseBattleBounds>(World->SpawnActor(ABaseBattleBounds::StaticClass()));
    ASSERT_NE(Arena, nullptr);

    auto* Box = GetPropertyValue<UBoxComponent*>(Arena, "BoxCollider");
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->GetName(), FString("Collider"));
    EXPECT_EQ(Arena->GetRootComponent(), Box);
    EXPECT_EQ(GetPropertyValue<float>(Arena, "cameraViewDist"), 1000.f);
    EXPECT_EQ(GetPropertyValue<int32>(Arena, "index"), 0);
    EXPECT_TRUE(Arena->destroyBounds);
    EXPECT_TRUE(Arena->doors.IsEmpty());
    EXPECT_TRUE(Arena->PrimaryActorTick.bCanEverTick);
}

TEST(PartyConstruction, ASwapPointsSphereIsItsRootScaledTenTimes)
{
    FGameTestWorld World;
    auto* Swap = Cast<ABasePlayerSwapActor>(World->SpawnActor(ABasePlayerSwapActor::StaticClass()));
    ASSERT_NE(Swap, nullptr);
    ASSERT_NE(Swap->OverlapSphere, nullptr);
    EXPECT_EQ(Swap->OverlapSphere->GetName(), FString("OverlapSphere"));
    EXPECT_EQ(Swap->GetRootComponent(), Swap->OverlapSphere);
    // The root has no parent to scale it, so the factor is its own; a radius of 20 set on the
    // sphere is therefore 200 in the world.
    EXPECT_EQ(Swap->OverlapSphere->GetComponentScale(), FVector(10.f, 10.f, 10.f));
}
