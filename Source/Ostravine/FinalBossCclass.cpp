/*
 * Registers a non-ticking actor whose overrides only forward to the engine.
 */
#include "Source/Ostravine/FinalBossCclass.h"

AFinalBossCclass::AFinalBossCclass() { PrimaryActorTick.bCanEverTick = false; }

void AFinalBossCclass::BeginPlay() { Super::BeginPlay(); }

// Not called per frame while bCanEverTick is false.
void AFinalBossCclass::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

IMPLEMENT_CLASS(AFinalBossCclass, TEXT("/Script/Ostravine"))

void AFinalBossCclass::RegisterReflection(FClassRegistrar& R) {}
