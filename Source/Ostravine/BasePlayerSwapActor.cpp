/*
 * Builds a sphere-rooted actor and publishes the sphere to the editor and scripts; overlaps are
 * not handled here.
 */
#include "Source/Ostravine/BasePlayerSwapActor.h"

#include "Platform/Framework/Collision/ShapeComponent.h"

ABasePlayerSwapActor::ABasePlayerSwapActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    OverlapSphere = CreateDefaultSubobject<USphereComponent>("OverlapSphere");
    SetRootComponent(OverlapSphere);
    // Scale on the root also carries to components attached below it with relative scale, by
    // default.
    OverlapSphere->SetWorldScale3D(FVector(10.f, 10.f, 10.f));
}

IMPLEMENT_CLASS(ABasePlayerSwapActor, TEXT("/Script/Ostravine"))

void ABasePlayerSwapActor::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("OverlapSphere", &ABasePlayerSwapActor::OverlapSphere, EditAnywhere | BlueprintReadWrite);
}
