/*
 * Places the end of a camera arm behind its origin and keeps the arm's children there.
 * ComputeEndTransform derives the end from GetTargetRotation, OnUpdateTransform stores it in
 * EndTransform, and GetSocketTransform returns that stored value without working it out again. The
 * tick compares a fresh end with the stored one and moves the children only when they differ.
 */
#include "Platform/Framework/Camera/SpringArmComponent.h"

#include "Platform/Framework/Game/Pawn.h"

IMPLEMENT_CLASS(USpringArmComponent, TEXT("/Script/Engine"))

const FName USpringArmComponent::SocketName("SpringEndpoint");

USpringArmComponent::USpringArmComponent() { PrimaryComponentTick.bCanEverTick = true; }

FRotator USpringArmComponent::GetTargetRotation() const
{
    FRotator Desired = GetComponentRotation();
    if (bUsePawnControlRotation)
    {
        if (const APawn* Pawn = Cast<APawn>(GetOwner())) Desired = Pawn->GetControlRotation();
    }
    if (!bAbsoluteRotation)
    {
        // The relative value replaces the control rotation too: control pitch -30 with
        // bInheritPitch off and relative pitch -10 gives -10.
        if (!bInheritPitch) Desired.Pitch = RelativeRotation.Pitch;
        if (!bInheritYaw) Desired.Yaw = RelativeRotation.Yaw;
        if (!bInheritRoll) Desired.Roll = RelativeRotation.Roll;
    }
    return Desired;
}

FTransform USpringArmComponent::ComputeEndTransform() const
{
    const FRotator Rotation = GetTargetRotation();
    const FVector Origin = GetComponentLocation() + TargetOffset;
    // With no rotation, the origin at (0, 0, 100), length 300 and SocketOffset (0, 50, 20), the
    // end is (-300, 50, 120).
    const FVector End = Origin - Rotation.Vector() * TargetArmLength + Rotation.RotateVector(SocketOffset);
    return FTransform(Rotation, End, GetComponentScale());
}

void USpringArmComponent::OnUpdateTransform()
{
    // Runs before the children update, so they see the new end.
    EndTransform = ComputeEndTransform();
    Super::OnUpdateTransform();
}

FTransform USpringArmComponent::GetSocketTransform(FName /*InSocketName*/) const { return EndTransform; }

void USpringArmComponent::UpdateDesiredArmLocation()
{
    const FTransform NewEnd = ComputeEndTransform();
    // Zero tolerance lets even a tiny turn through, while an unchanged end costs no child updates.
    // EndTransform is not written here but in OnUpdateTransform.
    if (NewEnd.Equals(EndTransform, 0.f)) return;
    // Recomputing our own world transform refreshes the end and moves every child.
    UpdateComponentToWorld();
    PropagateMove();
}

void USpringArmComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    // The control rotation may have changed without the arm moving.
    UpdateDesiredArmLocation();
}

void USpringArmComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("TargetArmLength", &USpringArmComponent::TargetArmLength, EditAnywhere | BlueprintReadWrite);
    R.Property("SocketOffset", &USpringArmComponent::SocketOffset, EditAnywhere | BlueprintReadWrite);
    R.Property("TargetOffset", &USpringArmComponent::TargetOffset, EditAnywhere | BlueprintReadWrite);
    R.Property("bUsePawnControlRotation", &USpringArmComponent::bUsePawnControlRotation, EditAnywhere | BlueprintReadWrite);
    R.Property("bInheritPitch", &USpringArmComponent::bInheritPitch, EditAnywhere | BlueprintReadWrite);
    R.Property("bInheritYaw", &USpringArmComponent::bInheritYaw, EditAnywhere | BlueprintReadWrite);
    R.Property("bInheritRoll", &USpringArmComponent::bInheritRoll, EditAnywhere | BlueprintReadWrite);
    R.Property("bDoCollisionTest", &USpringArmComponent::bDoCollisionTest, EditAnywhere | BlueprintReadWrite);
}
