#pragma once
// USkeletalMeshComponent: a character's body. Headless it has no shape (it never overlaps or
// blocks); what it offers is
//  - sockets: named points of its SkeletalMesh asset, relative to this component, that follow it
//    as it moves; components attached at a socket follow the socket. Asking for a socket the mesh
//    does not have (or asking a component without a mesh) logs a warning, once per component and
//    name, and answers as if for the component itself;
//  - its animation instance: made from AnimClass when the component is registered, before the
//    owner's PostInitializeComponents, and updated every frame the component ticks.
//
// Level files and scripts set: SkeletalMesh (an asset name), AnimClass (a class name).

#include "Platform/Framework/Components/PrimitiveComponent.h"

class UAnimInstance;
class USkeletalMesh;
class USkeletalMeshSocket;

DECLARE_LOG_CATEGORY_EXTERN(LogSkeletalMesh, Log, All)

class USkeletalMeshComponent : public UPrimitiveComponent
{
    DECLARE_CLASS(USkeletalMeshComponent, UPrimitiveComponent)

public:
    USkeletalMeshComponent();

    // --- mesh and sockets ---
    void SetSkeletalMesh(USkeletalMesh* NewMesh)
    {
        SkeletalMesh = NewMesh;
        UpdateComponentToWorld();
    }
    USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMesh; }
    // The mesh's socket of that name, or null (with the warning above).
    const USkeletalMeshSocket* GetSocketByName(FName InSocketName) const;
    // False for a name the mesh has no socket of (with the warning above); false for None, silently.
    bool DoesSocketExist(FName InSocketName) const override;
    // The socket in world space; the component's own transform for None or an unknown name.
    FTransform GetSocketTransform(FName InSocketName) const override;

    // --- animation ---
    // The instance made from AnimClass at registration, or null without a class.
    UAnimInstance* GetAnimInstance() const { return AnimScriptInstance; }
    // Replaces the animation class; a registered component makes a new instance at once.
    void SetAnimInstanceClass(TSubclassOf<UAnimInstance> NewClass);

    void OnRegister() override;
    void TickComponent(float DeltaTime) override;

    USkeletalMesh* SkeletalMesh = nullptr;
    TSubclassOf<UAnimInstance> AnimClass;
    // Reflected so the collector keeps it as long as the component.
    UAnimInstance* AnimScriptInstance = nullptr;

private:
    // The socket of that name; warns (once per name) when there is none.
    const USkeletalMeshSocket* FindSocketChecked(FName InSocketName) const;
    void InitAnim();

    // Names already warned about, so a socket asked for every frame warns once.
    mutable TArray<FName> WarnedSocketNames;
};
