#pragma once
// Actors and helpers for the movement, blocking and AI tests: a box that blocks, characters put
// into a test world, and a loop that steps a world while feeding a character input.

#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include "Platform/Framework/Collision/Blocking.h"
#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"

// An actor whose root is a box (half extent 50 by default) with physics collision: a wall.
class ABlockingBoxTestActor : public AActor
{
    DECLARE_CLASS(ABlockingBoxTestActor, AActor)

public:
    ABlockingBoxTestActor();
    UBoxComponent* Box = nullptr;
};

// A blocking box of half extent Extent at Location.
ABlockingBoxTestActor* SpawnBlockingBox(FTestWorld& World, const FVector& Location, const FVector& Extent);

// A plain character (capsule radius 34, half height 88) at Location, spawned with Handling.
ACharacter* SpawnCharacter(FTestWorld& World, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator,
                           ESpawnActorCollisionHandlingMethod Handling = ESpawnActorCollisionHandlingMethod::AlwaysSpawn);

// Steps World Frames times at 60 fps, giving Character the input Direction * Scale before each frame.
void WalkFrames(FTestWorld& World, ACharacter* Character, const FVector& Direction, int32 Frames, float Scale = 1.f);
