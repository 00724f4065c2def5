#pragma once
// USpringArmComponent: a camera boom. Its children (the camera) sit at the arm's end, which is
// TargetArmLength units behind the arm's origin along the arm's rotation:
//
//   end = origin + TargetOffset - direction x TargetArmLength + rotation(SocketOffset)
//
// The rotation is the pawn's control rotation when bUsePawnControlRotation is set (and the owner is
// a pawn), else the arm's own world rotation. Unless the arm uses absolute rotation, an axis whose
// bInherit flag is off takes the arm's relative value instead (so it ignores the parent on that
// axis). The end is recomputed whenever the arm moves and every frame in its tick. Headless
// there is no collision test: the arm never shortens.
//
// Level files set: TargetArmLength (300), SocketOffset, TargetOffset, bUsePawnControlRotation
// (false), bInheritPitch / bInheritYaw / bInheritRoll (true).

#include "Platform/Framework/Components/SceneComponent.h"

class USpringArmComponent : public USceneComponent
{
    DECLARE_CLASS(USpringArmComponent, USceneComponent)

public:
    USpringArmComponent();

    // The name of the arm's end ("SpringEndpoint"); children attached to any name sit there.
    static const FName SocketName;

    // The rotation the arm points along now (degrees).
    FRotator GetTargetRotation() const;
    // Recomputes the end from the current rotation and moves the children there.
    void UpdateDesiredArmLocation();

    // The arm's end in world space, whatever name is asked for.
    FTransform GetSocketTransform(FName InSocketName) const override;
    bool DoesSocketExist(FName InSocketName) const override { return InSocketName == SocketName; }
    void TickComponent(float DeltaTime) override;

    // Units from the origin back to the end.
    float TargetArmLength = 300.f;
    // Offset of the end, in the arm's rotated frame (units).
    FVector SocketOffset;
    // Offset of the origin, in world space (units).
    FVector TargetOffset;
    bool bUsePawnControlRotation = false;
    bool bInheritPitch = true;
    bool bInheritYaw = true;
    bool bInheritRoll = true;
    // Kept for content; headless the arm never tests for collision.
    bool bDoCollisionTest = true;

protected:
    void OnUpdateTransform() override;

private:
    // Computes the end's world transform from the arm's current world transform.
    FTransform ComputeEndTransform() const;
    FTransform EndTransform;
};
