/*
 * Checks where a skeletal mesh's sockets are in the world and what happens when a socket is
 * missing or added twice. Each test makes a mesh asset with two sockets, and most give it to a
 * character's mesh component and compare world positions worked out by hand. The socket transform
 * is combined with the component's, so moving the actor, turning it or walking must carry along
 * both the sockets and whatever is attached to them.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMesh.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
// A mesh asset with the creatures' two projectile sockets; rooted by the caller's scope.
struct FCreatureMesh
{
    FCreatureMesh()
    {
        Mesh = NewObject<USkeletalMesh>();
        // Rooting keeps the garbage collector from taking the asset, to which this struct holds
        // only a plain pointer. The destructor undoes it, so the asset is kept just as long as the
        // scope that declares the struct.
        Mesh->AddToRoot();
        // Only the left socket has a turn of its own, yaw 90, which the rotation check below
        // relies on.
        Mesh->AddSocket("ProjectileLeft", FTransform(FRotator(0.f, 90.f, 0.f), FVector(20.f, -40.f, 60.f)));
        Mesh->AddSocket("ProjectileRight", FTransform(FVector(20.f, 40.f, 60.f)));
    }
    ~FCreatureMesh() { Mesh->RemoveFromRoot(); }
    USkeletalMesh* Mesh;
};
} // namespace

TEST(SkeletalMesh, SocketsFollowTheMeshAsItsActorMovesAndTurns)
{
    FTestWorld World;
    FCreatureMesh Asset;
    ACharacter* Character = SpawnCharacter(World, FVector(100.f, 0.f, 0.f));
    USkeletalMeshComponent* Mesh = Character->GetMesh();
    Mesh->SetSkeletalMesh(Asset.Mesh);
    Mesh->SetRelativeLocation(FVector(0.f, 0.f, -50.f));

    ASSERT_TRUE(Mesh->DoesSocketExist("ProjectileRight"));
    // Actor, mesh offset and socket add up without rotation: X 100 + 20, Y 0 + 40, Z -50 + 60.
    EXPECT_TRUE(Mesh->GetSocketLocation("ProjectileRight").Equals(FVector(120.f, 40.f, 10.f), 1e-3f));

    Character->SetActorLocationAndRotation(FVector(0.f, 500.f, 0.f), FRotator(0.f, 90.f, 0.f));
    // Turned to face +Y: the socket's forward offset now points along +Y, its right offset along -X.
    EXPECT_TRUE(Mesh->GetSocketLocation("ProjectileRight").Equals(FVector(-40.f, 520.f, 10.f), 1e-3f))
        << *Mesh->GetSocketLocation("ProjectileRight").ToString();
    const USkeletalMeshSocket* Left = Mesh->GetSocketByName("projectileleft");
    ASSERT_NE(Left, nullptr) << "socket names are case-insensitive";
    EXPECT_TRUE(Left->GetSocketTransform(Mesh).Equals(Mesh->GetSocketTransform("ProjectileLeft"), 1e-3f));
    // The actor's yaw of 90 plus the socket's own 90 gives 180.
    EXPECT_NEAR(Mesh->GetSocketRotation("ProjectileLeft").Yaw, 180.f, 1e-2f) << "a socket's own turn adds to the mesh's";

    // Walking moves the sockets with the capsule.
    const FVector Before = Mesh->GetSocketLocation("ProjectileLeft");
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 30);
    const FVector Moved = Character->GetActorLocation() - FVector(0.f, 500.f, 0.f);
    // Adding the plain displacement is right only while the character keeps its yaw; a turn during
    // the walk would also swing the socket around the actor.
    EXPECT_TRUE(Mesh->GetSocketLocation("ProjectileLeft").Equals(Before + Moved, 1e-2f));
}

TEST(SkeletalMesh, AComponentAttachedAtASocketFollowsIt)
{
    FTestWorld World;
    FCreatureMesh Asset;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    Character->GetMesh()->SetSkeletalMesh(Asset.Mesh);
    AFrameworkTestActor* Held = World.Spawn(FVector(999.f, 0.f, 0.f), "Held");
    Held->GetRootComponent()->AttachToComponent(Character->GetMesh(), FAttachmentTransformRules::SnapToTargetNotIncludingScale, "ProjectileRight");
    // Snapping drops the actor's own location, so the 999 it was spawned at is gone and only the
    // socket's offset from the origin remains.
    EXPECT_TRUE(Held->GetActorLocation().Equals(FVector(20.f, 40.f, 60.f), 1e-3f));
    Character->SetActorLocation(FVector(300.f, 0.f, 0.f));
    EXPECT_TRUE(Held->GetActorLocation().Equals(FVector(320.f, 40.f, 60.f), 1e-3f));
}

TEST(SkeletalMesh, AskingForAMissingSocketWarnsOnceAndAnswersForTheComponent)
{
    FTestWorld World;
    FCreatureMesh Asset;
    ACharacter* Character = SpawnCharacter(World, FVector(50.f, 0.f, 0.f));
    USkeletalMeshComponent* Mesh = Character->GetMesh();
    FLogCapture Log;

    // Without a mesh asset there are no sockets at all.
    EXPECT_EQ(Mesh->GetSocketByName("ProjectileLeft"), nullptr);
    EXPECT_FALSE(Mesh->DoesSocketExist("ProjectileLeft"));
    // Both queries above ask for the same name on the same component, and together they leave one
    // warning.
    EXPECT_EQ(Log.CountContaining("has no skeletal mesh"), 1) << "one warning per component and socket name";
    EXPECT_TRUE(Log.Contains(Character->GetName())) << "the warning names the actor";
    // With no socket to answer for, the component's own transform is returned, so a caller still
    // gets a usable place.
    EXPECT_TRUE(Mesh->GetSocketTransform("ProjectileLeft").Equals(Mesh->GetComponentTransform()));

    Mesh->SetSkeletalMesh(Asset.Mesh);
    EXPECT_FALSE(Mesh->DoesSocketExist("Hand"));
    EXPECT_EQ(Log.CountContaining("no socket 'Hand'"), 1);
    EXPECT_FALSE(Mesh->DoesSocketExist(NAME_None));
    EXPECT_EQ(Log.CountContaining("no socket ''"), 0) << "None is no socket name, and not worth a warning";
}

TEST(SkeletalMesh, AddingASocketOfATakenNameMovesIt)
{
    FCreatureMesh Asset;
    USkeletalMeshSocket* Moved = Asset.Mesh->AddSocket("ProjectileRight", FTransform(FVector(1.f, 2.f, 3.f)));
    // The count stays at the two sockets the asset began with: the taken name is reused, not added
    // as a third entry.
    EXPECT_EQ(Asset.Mesh->Sockets.Num(), 2);
    EXPECT_EQ(Asset.Mesh->FindSocket("ProjectileRight"), Moved);
    EXPECT_EQ(Moved->RelativeLocation, FVector(1.f, 2.f, 3.f));
}
