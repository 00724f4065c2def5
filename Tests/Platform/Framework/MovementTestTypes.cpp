/*
 * Builds the blocking box and the characters that movement tests put into a world, and drives a
 * character by feeding it input frame by frame.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

IMPLEMENT_CLASS(ABlockingBoxTestActor, TEXT("/Script/FrameworkTests"))

ABlockingBoxTestActor::ABlockingBoxTestActor()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->SetBoxExtent(FVector(50.f, 50.f, 50.f), false);
    Box->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    RootComponent = Box;
}

void ABlockingBoxTestActor::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Box", &ABlockingBoxTestActor::Box, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

ABlockingBoxTestActor* SpawnBlockingBox(FTestWorld& World, const FVector& Location, const FVector& Extent)
{
    auto* Actor = World->SpawnActor<ABlockingBoxTestActor>(ABlockingBoxTestActor::StaticClass(), Location, FRotator::ZeroRotator);
    // The actor spawns with the constructor's half extent of 50 and is resized afterwards, so
    // whatever runs during the spawn sees the default box, not Extent.
    Actor->Box->SetBoxExtent(Extent);
    return Actor;
}

ACharacter* SpawnCharacter(FTestWorld& World, const FVector& Location, const FRotator& Rotation, ESpawnActorCollisionHandlingMethod Handling)
{
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = Handling;
    return World->SpawnActor<ACharacter>(ACharacter::StaticClass(), Location, Rotation, Params);
}

void WalkFrames(FTestWorld& World, ACharacter* Character, const FVector& Direction, int32 Frames, float Scale)
{
    for (int32 i = 0; i < Frames; ++i)
    {
        // Movement input lasts for one frame only, so it is added again before each step. Added
        // once before the loop, it would move the character for a single frame.
        Character->AddMovementInput(Direction, Scale);
        World.Step();
    }
}
