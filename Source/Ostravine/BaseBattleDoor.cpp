/*
 * Builds the door lowered, then switches effect and collision together when it is raised or
 * removed. The particle component also decides how long the actor lives: removal marks it to
 * destroy itself, and the per-frame check ends the actor once the reference is null.
 */
#include "Source/Ostravine/BaseBattleDoor.h"

#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"

ABaseBattleDoor::ABaseBattleDoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    // The door's own removal happens in Tick, so without ticking it would outlast its effect.
    PrimaryActorTick.bCanEverTick = true;

    particle = CreateDefaultSubobject<UParticleSystemComponent>("Particle");
    particle->bAutoActivate = false;
    SetRootComponent(particle);

    box = CreateDefaultSubobject<UBoxComponent>("Box");
    // The box hangs from the effect, which is the root, so moving the door moves both.
    box->AttachTo(particle, NAME_None, EAttachLocation::KeepRelativeOffset);
    box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

void ABaseBattleDoor::BeginPlay() { Super::BeginPlay(); }

void ABaseBattleDoor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!particle) Destroy();
}

// A script may have cleared either reference; the door then does what it still can.
void ABaseBattleDoor::ActivateDoor()
{
    if (particle) particle->Activate(false);
    if (box) box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
}

void ABaseBattleDoor::DeactivateDoor()
{
    if (particle)
    {
        particle->Deactivate();
        // Set here and not in the constructor, because the end of the effect now has to end the
        // door too.
        particle->bAutoDestroy = true;
    }
    if (box) box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

IMPLEMENT_CLASS(ABaseBattleDoor, TEXT("/Script/Ostravine"))

void ABaseBattleDoor::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("box", &ABaseBattleDoor::box, EditAnywhere | BlueprintReadWrite);
    R.Property("particle", &ABaseBattleDoor::particle, EditAnywhere | BlueprintReadWrite);
}
