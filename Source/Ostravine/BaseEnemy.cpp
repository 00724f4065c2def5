/*
 * Gives enemies a script-facing surface: SetNewTarget and Die raise named events, and the native
 * bodies behind them are registered at the end of the code. A new target ends up in the enemy's
 * skills, while start, tick, knock-out and damage calls go on to the creature base class.
 */
#include "Source/Ostravine/BaseEnemy.h"

#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/OstravineEventNames.h"

ABaseEnemy::ABaseEnemy(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    BlackboardTarget = FName("Target");
    outOfBounds = false;
}

void ABaseEnemy::BeginPlay() { Super::BeginPlay(); }
void ABaseEnemy::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }
void ABaseEnemy::KO_Implementation() { Super::KO_Implementation(); }

float ABaseEnemy::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
    return DamageAmount;
}

void ABaseEnemy::SetNewTarget(ABaseCreature* _newTarg) { RaiseEvent<void(ABaseCreature*)>(this, OSTRAVINE_SetNewTarget, _newTarg); }

void ABaseEnemy::SetNewTarget_Implementation(ABaseCreature* _newTarg)
{
    // Reaches the skills in the list at the moment of the call, and empty slots are passed over.
    for (UBaseSkill* Skill : Skills)
    {
        if (Skill) Skill->TargetToShoot = _newTarg;
    }
}

void ABaseEnemy::Die() { RaiseEvent<void()>(this, OSTRAVINE_Die); }

IMPLEMENT_CLASS(ABaseEnemy, TEXT("/Script/Ostravine"))

void ABaseEnemy::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // The _Implementation body is registered, not the public function, which only raises the
    // event.
    R.NativeEvent("SetNewTarget", &ABaseEnemy::SetNewTarget_Implementation, {"_newTarg"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("Die", &ABaseEnemy::Die_Implementation, {}, FuncSpec::BlueprintCallable);
    R.Property("outOfBounds", &ABaseEnemy::outOfBounds, EditAnywhere | BlueprintReadWrite);
    R.Property("spawnIndex", &ABaseEnemy::spawnIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("BlackboardTarget", &ABaseEnemy::BlackboardTarget, EditAnywhere | BlueprintReadWrite);
}
