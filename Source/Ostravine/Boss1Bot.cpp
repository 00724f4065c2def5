/*
 * Gives the boss's script subclass a character that can tick, with every override passing straight
 * to the engine's character. BeginPlay and Tick must keep their Super calls, or the inherited
 * start-up and per-frame work stops.
 */
#include "Source/Ostravine/Boss1Bot.h"

ABoss1Bot::ABoss1Bot() { PrimaryActorTick.bCanEverTick = true; }

void ABoss1Bot::BeginPlay() { Super::BeginPlay(); }

void ABoss1Bot::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ABoss1Bot::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) { Super::SetupPlayerInputComponent(PlayerInputComponent); }

IMPLEMENT_CLASS(ABoss1Bot, TEXT("/Script/Ostravine"))

void ABoss1Bot::RegisterReflection(FClassRegistrar& R) {}
