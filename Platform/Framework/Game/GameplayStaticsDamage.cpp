/*
 * Hands damage to the actor's own TakeDamage and returns its answer; zero damage stops here, but a
 * negative amount is passed on.
 */
#include "Platform/Framework/Game/GameplayStatics.h"

#include "Platform/Framework/Game/DamageType.h"

float UGameplayStatics::ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
                                    TSubclassOf<UDamageType> DamageTypeClass)
{
    // A destroyed actor takes no more damage, like a missing one.
    if (!IsValid(DamagedActor) || BaseDamage == 0.f) return 0.f;
    // Without a damage type the event carries the base UDamageType.
    const TSubclassOf<UDamageType> TypeClass = DamageTypeClass.Get() ? DamageTypeClass : TSubclassOf<UDamageType>(UDamageType::StaticClass());
    return DamagedActor->TakeDamage(BaseDamage, FDamageEvent(TypeClass), EventInstigator, DamageCauser);
}
