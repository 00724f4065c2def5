/*
 * Gives sphere, box and capsule components their collision shapes. Each class stores unscaled
 * sizes, and GetCollisionShape builds the shape from them and the current world scale on every
 * call. The constructors describe those sizes to SetShapeSizes as an offset and a number of
 * floats, so the fields must stay contiguous. The setters store first and then call
 * OnShapeChanged; writing a size field directly skips that call.
 */
#include "Platform/Framework/Collision/ShapeComponent.h"

#include <cstddef>

IMPLEMENT_CLASS(UShapeComponent, TEXT("/Script/Engine"))

UShapeComponent::UShapeComponent() { CollisionEnabled = ECollisionEnabled::QueryOnly; }

void UShapeComponent::RegisterReflection(FClassRegistrar& R) {}

IMPLEMENT_CLASS(USphereComponent, TEXT("/Script/Engine"))

// The shape is made from the radius and the world scale alone.
USphereComponent::USphereComponent() { SetShapeSizes(offsetof(USphereComponent, SphereRadius), 1); }

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    SphereRadius = InSphereRadius;
    OnShapeChanged(bUpdateOverlaps);
}

bool USphereComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    OutShape = FCollisionShape::MakeSphere(GetScaledSphereRadius());
    return true;
}

void USphereComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Property("SphereRadius", &USphereComponent::SphereRadius, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}

IMPLEMENT_CLASS(UBoxComponent, TEXT("/Script/Engine"))

// The shape is made from the extent and the world scale alone.
UBoxComponent::UBoxComponent() { SetShapeSizes(offsetof(UBoxComponent, BoxExtent), 3); }

void UBoxComponent::SetBoxExtent(const FVector& InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent;
    OnShapeChanged(bUpdateOverlaps);
}

// Scales each axis by itself, whereas sphere and capsule use only the smallest axis. With scale
// (2, -1, 0.5), extent (32, 32, 32) becomes (64, 32, 16); Abs keeps a mirrored axis from flipping
// the extent's sign.
FVector UBoxComponent::GetScaledBoxExtent() const
{
    const FVector S = GetComponentScale();
    return FVector(BoxExtent.X * FMath::Abs(S.X), BoxExtent.Y * FMath::Abs(S.Y), BoxExtent.Z * FMath::Abs(S.Z));
}

bool UBoxComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    OutShape = FCollisionShape::MakeBox(GetScaledBoxExtent());
    return true;
}

void UBoxComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Property("BoxExtent", &UBoxComponent::BoxExtent, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}

IMPLEMENT_CLASS(UCapsuleComponent, TEXT("/Script/Engine"))

// The shape is made from the half height and radius (side by side) and the world scale alone.
UCapsuleComponent::UCapsuleComponent()
{
    static_assert(offsetof(UCapsuleComponent, CapsuleRadius) == offsetof(UCapsuleComponent, CapsuleHalfHeight) + sizeof(float),
                  "the sizes are compared side by side");
    SetShapeSizes(offsetof(UCapsuleComponent, CapsuleHalfHeight), 2);
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
    // The radius is clamped first because the half height is then held to the stored result:
    // radius 50 with half height 30 stores 50 and 50.
    CapsuleRadius = FMath::Max(InRadius, 0.f);
    CapsuleHalfHeight = FMath::Max(InHalfHeight, CapsuleRadius);
    OnShapeChanged(bUpdateOverlaps);
}

// Can also raise the half height: from 22 and 44, radius 60 stores 60 and 60, and going back to
// radius 22 leaves the half height at 60.
void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps) { SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps); }
void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }

bool UCapsuleComponent::GetCollisionShape(FCollisionShape& OutShape) const
{
    // Radius comes first here, the reverse of the field order. Both use the same scale factor, so
    // the half height stays at least the radius.
    OutShape = FCollisionShape::MakeCapsule(GetScaledCapsuleRadius(), GetScaledCapsuleHalfHeight());
    return true;
}

void UCapsuleComponent::RegisterReflection(FClassRegistrar& R)
{
    R.Property("CapsuleHalfHeight", &UCapsuleComponent::CapsuleHalfHeight, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
    R.Property("CapsuleRadius", &UCapsuleComponent::CapsuleRadius, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
