/*
 * Builds a portal from a box and an effect, and turns each begin-overlap of the actor into a
 * script event. The constructor binds LoadNewLevel to the overlap, LoadNewLevel passes the other
 * actor on through RaiseEvent, and RegisterReflection declares that event and the properties that
 * levels and scripts can set.
 */
#include "Source/Ostravine/BasePortal.h"

#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/StaticFuncLib.h"

ABasePortal::ABasePortal(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    triggerBox = CreateDefaultSubobject<UBoxComponent>("TriggerBox");
    if (!UStaticFuncLib::ValidatePointer(triggerBox, "ABasePortal::ABasePortal - Create box component failed.", false)) return;
    SetRootComponent(triggerBox);

    portalEffect = CreateDefaultSubobject<UParticleSystemComponent>("PortalEffect");
    // The overlap is bound last, so a portal that lacks either component returns early and does
    // not react to overlaps.
    if (!UStaticFuncLib::ValidatePointer(portalEffect, "ABasePortal::ABasePortal - Create portal effect component failed.", false)) return;

    levelToLoad = FName();
    // Half-extents: at scale 1 the box is 200 units across on each axis.
    triggerBox->SetBoxExtent(FVector(100.f, 100.f, 100.f), true);
    portalEffect->AttachTo(triggerBox, NAME_None, EAttachLocation::SnapToTarget, false);
    OnActorBeginOverlap.AddDynamic(this, &ABasePortal::LoadNewLevel);
}

// Has no native fallback; the signature given here must match the one registered for the event in
// RegisterReflection.
void ABasePortal::LoadNewLevel(AActor* OtherActor) { RaiseEvent<void(AActor*)>(this, OSTRAVINE_LoadNewLevel, OtherActor); }

IMPLEMENT_CLASS(ABasePortal, TEXT("/Script/Ostravine"))

void ABasePortal::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.ScriptEvent<void(AActor*)>("LoadNewLevel", {"OtherActor"}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);

    // A level file that names a level with no file is refused when it is read.
    R.Property("levelToLoad", &ABasePortal::levelToLoad, EditAnywhere | BlueprintReadWrite)->bNamesLevelToOpen = true;
    R.Property("portalEffect", &ABasePortal::portalEffect, EditAnywhere | BlueprintReadWrite);
    R.Property("triggerBox", &ABasePortal::triggerBox, EditAnywhere | BlueprintReadWrite);
    R.Property("triggerSound", &ABasePortal::triggerSound, EditAnywhere | BlueprintReadWrite);
}
