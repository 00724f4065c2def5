/*
 * Carries a projectile's damage and target. SetTargetCreature stores the target, listens for its
 * dodge and points the movement component at it; a dodge then reaches WasDodged, which ends the
 * homing. HandleDamage runs as an event that scripts can override, and its native body scales the
 * damage and may buff the stored target.
 */
#include "Source/Ostravine/BaseVisual.h"

#include "Platform/Framework/Movement/ProjectileMovementComponent.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"

ABaseVisual::ABaseVisual()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.bStartWithTickEnabled = true;
}

void ABaseVisual::BeginPlay() { Super::BeginPlay(); }

void ABaseVisual::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Seconds left; the count runs on below zero, and Tick takes no action when it gets there.
    Lifetime -= DeltaSeconds;
}

float ABaseVisual::HandleDamage(float Damage, EDamageLevel thelevel)
{
    return RaiseEvent<float(float, EDamageLevel)>(this, OSTRAVINE_HandleDamage, Damage, thelevel);
}

float ABaseVisual::HandleDamage_Implementation(float Damage, EDamageLevel thelevel)
{
    // For a Damage of 40, BUFF gives 20, LOW 32, NORMAL 40 and HIGH 80.
    switch (thelevel)
    {
    case EDamageLevel::BUFF:
        // The event does not say who was hit, so the buff goes to the stored target; without one
        // only the damage is halved.
        if (targetCreature) targetCreature->BuffCreature(true);
        return Damage * 0.5f;
    case EDamageLevel::LOW: return Damage * 0.8f;
    case EDamageLevel::NORMAL: return Damage;
    case EDamageLevel::HIGH: return Damage * 2.f;
    default: UE_LOG(MyLog, Error, TEXT("ABaseVisual::HandleDamage_Implementation - DamageLevel is NONE.")); return Damage;
    }
}

void ABaseVisual::WasDodged()
{
    if (UProjectileMovementComponent* Movement = FindComponentByClass<UProjectileMovementComponent>())
    {
        // With homing off the projectile no longer curves towards its target, though
        // HomingTargetComponent stays set.
        Movement->bIsHomingProjectile = false;
        Movement->bConstrainToPlane = true;
    }
}

void ABaseVisual::OverlapOther() { RaiseEvent<void()>(this, OSTRAVINE_OverlapOther); }

void ABaseVisual::SetTargetCreature(ABaseCreature* Creature)
{
    // Null or a creature with IsKO set leaves an earlier target and its homing in place, so this
    // call cannot clear a target.
    if (!Creature || Creature->IsKO) return;
    targetCreature = Creature;
    Creature->notifyDodge2.AddDynamic(this, &ABaseVisual::WasDodged);
    if (UProjectileMovementComponent* Movement = FindComponentByClass<UProjectileMovementComponent>())
    {
        // Only the destination is set here; the projectile steers to it if bIsHomingProjectile is
        // on.
        Movement->HomingTargetComponent = Creature->GetRootComponent();
    }
}

IMPLEMENT_CLASS(ABaseVisual, TEXT("/Script/Ostravine"))

void ABaseVisual::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("HandleDamage", &ABaseVisual::HandleDamage_Implementation, {"Damage", "thelevel"}, FuncSpec::BlueprintCallable);
    R.Function("WasDodged", &ABaseVisual::WasDodged, {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void()>("OverlapOther", {}, FuncSpec::BlueprintCallable);

    R.Property("theElemType", &ABaseVisual::theElemType, EditAnywhere | BlueprintReadWrite);
    R.Property("ValueDamage", &ABaseVisual::ValueDamage, EditAnywhere | BlueprintReadWrite);
    R.Property("HitNotify", &ABaseVisual::HitNotify, BlueprintAssignable | BlueprintCallable);
    R.Property("Lifetime", &ABaseVisual::Lifetime, EditAnywhere | BlueprintReadWrite);
    R.Property("givesXP", &ABaseVisual::givesXP, EditAnywhere | BlueprintReadWrite);
    R.Property("isDOT", &ABaseVisual::isDOT, EditAnywhere | BlueprintReadWrite);
    R.Property("targetCreature", &ABaseVisual::targetCreature, EditAnywhere | BlueprintReadWrite);
    R.Property("TeamID", &ABaseVisual::TeamID, EditAnywhere | BlueprintReadWrite);
}
