/*
 * Passes requests to change the music on to script: SwapMusic raises an event registered without a
 * native body, and the begin-play and tick overrides just call the base class.
 */
#include "Source/Ostravine/BaseMusicManager.h"

#include "Source/Ostravine/OstravineEventNames.h"

ABaseMusicManager::ABaseMusicManager() { PrimaryActorTick.bCanEverTick = true; }

void ABaseMusicManager::BeginPlay() { Super::BeginPlay(); }

void ABaseMusicManager::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ABaseMusicManager::SwapMusic(bool toBattle) { RaiseEvent<void(bool)>(this, OSTRAVINE_SwapMusic, toBattle); }

IMPLEMENT_CLASS(ABaseMusicManager, TEXT("/Script/Ostravine"))

void ABaseMusicManager::RegisterReflection(FClassRegistrar& R) { R.ScriptEvent<void(bool)>("SwapMusic", {"toBattle"}, FuncSpec::BlueprintCallable); }
