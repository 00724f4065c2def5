/*
 * Keeps a mesh's named sockets and turns a socket's relative transform into a world transform for
 * whichever component shows the mesh. Sockets are found by a linear search over the mesh's array,
 * and adding goes through the same search, so adding an existing name moves that socket.
 */
#include "Platform/Framework/Animation/SkeletalMesh.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

IMPLEMENT_CLASS(USkeletalMeshSocket, TEXT("/Script/Engine"))

FTransform USkeletalMeshSocket::GetSocketTransform(const USkeletalMeshComponent* SkelComp) const
{
    const FTransform Local = GetSocketLocalTransform();
    // The left transform applies first: a socket at (10, 0, 0) on an unscaled component at (100,
    // 0, 0) turned 90 degrees in yaw lands at (100, 10, 0).
    return SkelComp ? Local * SkelComp->GetComponentTransform() : Local;
}

void USkeletalMeshSocket::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("SocketName", &USkeletalMeshSocket::SocketName, EditAnywhere | BlueprintReadWrite);
    R.Property("RelativeLocation", &USkeletalMeshSocket::RelativeLocation, EditAnywhere | BlueprintReadWrite);
    R.Property("RelativeRotation", &USkeletalMeshSocket::RelativeRotation, EditAnywhere | BlueprintReadWrite);
    R.Property("RelativeScale", &USkeletalMeshSocket::RelativeScale, EditAnywhere | BlueprintReadWrite);
}

IMPLEMENT_CLASS(USkeletalMesh, TEXT("/Script/Engine"))

USkeletalMeshSocket* USkeletalMesh::FindSocket(FName InSocketName) const
{
    if (InSocketName.IsNone()) return nullptr;
    for (USkeletalMeshSocket* Socket : Sockets)
    {
        // The array can be edited from outside, so null entries are skipped; of two sockets with
        // equal names the earlier one wins.
        if (Socket && Socket->SocketName == InSocketName) return Socket;
    }
    return nullptr;
}

USkeletalMeshSocket* USkeletalMesh::AddSocket(FName InSocketName, const FTransform& RelativeTransform)
{
    USkeletalMeshSocket* Socket = FindSocket(InSocketName);
    if (!Socket)
    {
        Socket = NewObject<USkeletalMeshSocket>(this);
        Socket->SocketName = InSocketName;
        Sockets.Add(Socket);
    }
    // Runs for new and found sockets alike; a found one keeps its identity, so pointers to it see
    // the new transform.
    Socket->RelativeLocation = RelativeTransform.GetLocation();
    Socket->RelativeRotation = RelativeTransform.Rotator();
    Socket->RelativeScale = RelativeTransform.GetScale3D();
    return Socket;
}

void USkeletalMesh::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Sockets", &USkeletalMesh::Sockets, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
    R.Function("FindSocket", &USkeletalMesh::FindSocket, {"InSocketName"}, FuncSpec::BlueprintPure);
}
