#pragma once
// USkeletalMesh: the content asset a skeletal mesh component shows. Headless, all that matters of
// it is its sockets: named points with a transform relative to the component that shows the mesh
// (there is no skeleton; a socket's bone is the component itself). Content makes meshes and adds
// sockets (AddSocket); a mesh shared by many components has one set of sockets.

#include "Platform/Object/CoreUObject.h"

class USkeletalMeshComponent;

class USkeletalMeshSocket : public UObject
{
    DECLARE_CLASS(USkeletalMeshSocket, UObject)

public:
    USkeletalMeshSocket() = default;

    // The socket relative to the component showing the mesh.
    FTransform GetSocketLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
    // The socket in world space on SkelComp (null: relative to the world origin).
    FTransform GetSocketTransform(const USkeletalMeshComponent* SkelComp) const;
    FVector GetSocketLocation(const USkeletalMeshComponent* SkelComp) const { return GetSocketTransform(SkelComp).GetLocation(); }

    FName SocketName;
    FVector RelativeLocation;
    FRotator RelativeRotation;
    FVector RelativeScale = FVector::OneVector;
};

class USkeletalMesh : public UObject
{
    DECLARE_CLASS(USkeletalMesh, UObject)

public:
    USkeletalMesh() = default;

    // The socket of that name (names are case-insensitive), or null.
    USkeletalMeshSocket* FindSocket(FName InSocketName) const;
    // Adds a socket, or moves the one of that name to the new transform; returns it.
    USkeletalMeshSocket* AddSocket(FName InSocketName, const FTransform& RelativeTransform);

    // Owned by this mesh (their outer), in the order added.
    TArray<USkeletalMeshSocket*> Sockets;
};
