/*
 * Works out what a camera shows and mixes two views into one. GetCameraView is more than a getter:
 * with pawn control on, it first turns the component itself and then reads the view back from it.
 */
#include "Platform/Framework/Camera/CameraComponent.h"

#include "Platform/Framework/Game/Pawn.h"

void FMinimalViewInfo::BlendViewInfo(const FMinimalViewInfo& Other, float OtherWeight)
{
    Location = FMath::Lerp(Location, Other.Location, OtherWeight);
    // The difference must be normalised before it is scaled: from yaw 170 to -170 it is -340,
    // which becomes 20, so half weight gives 180 and not 0.
    const FRotator Delta = (Other.Rotation - Rotation).GetNormalized();
    Rotation = (Rotation + Delta * OtherWeight).GetNormalized();
    FOV = FMath::Lerp(FOV, Other.FOV, OtherWeight);
}

IMPLEMENT_CLASS(UCameraComponent, TEXT("/Script/Engine"))

UCameraComponent::UCameraComponent() { bAutoActivate = true; }

void UCameraComponent::GetCameraView(float /*DeltaTime*/, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
    {
        if (const APawn* Pawn = Cast<APawn>(GetOwner()))
        {
            const FRotator ControlRotation = Pawn->GetControlRotation();
            // Leaves the transform alone when the component already faces that way to within 1e-4.
            if (!ControlRotation.Equals(GetComponentRotation(), 1e-4f)) SetWorldRotation(ControlRotation);
        }
    }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation().GetNormalized();
    DesiredView.FOV = FieldOfView;
}

void UCameraComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("FieldOfView", &UCameraComponent::FieldOfView, EditAnywhere | BlueprintReadWrite);
    R.Property("AspectRatio", &UCameraComponent::AspectRatio, EditAnywhere | BlueprintReadWrite);
    R.Property("bUsePawnControlRotation", &UCameraComponent::bUsePawnControlRotation, EditAnywhere | BlueprintReadWrite);
}
