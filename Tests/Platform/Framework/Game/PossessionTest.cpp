/*
 * Checks the link between a controller and its pawn: possession sets both sides, makes the pawn
 * set up its input each time a player controller takes it, and leaves the actor's owner alone. The
 * second test comes in through the game mode, which finds a player start, spawns the default pawn
 * there and has the new controller possess it.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
class APossessionTestPawn : public APawn
{
    DECLARE_CLASS(APossessionTestPawn, APawn)

public:
    // The root component gives the pawn its transform, which the player start test reads back.
    APossessionTestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
    void SetupPlayerInputComponent(UInputComponent* Input) override
    {
        ++SetupCalls;
        LastInput = Input;
    }
    int32 SetupCalls = 0;
    UInputComponent* LastInput = nullptr;
};
} // namespace

IMPLEMENT_CLASS(APossessionTestPawn, TEXT("/Script/FrameworkTests"))
void APossessionTestPawn::RegisterReflection(FClassRegistrar& R) {}

TEST(Possession, APlayerControllerSetsUpInputAndNeverChangesTheOwner)
{
    FTestWorld World;
    AFrameworkTestActor* Owner = World.Spawn(FVector::ZeroVector, "Owner");
    FActorSpawnParameters Params;
    Params.Owner = Owner;
    // The cast gives the null a type, which selects the overload taking a transform pointer; the
    // owner travels in Params.
    auto* Pawn = Cast<APossessionTestPawn>(World->SpawnActor(APossessionTestPawn::StaticClass(), static_cast<const FTransform*>(nullptr), Params));
    auto* PC = World->SpawnActor<APlayerController>();
    PC->Possess(Pawn);
    EXPECT_EQ(Pawn->GetController(), PC);
    EXPECT_EQ(PC->GetPawn(), Pawn);
    EXPECT_EQ(Pawn->SetupCalls, 1);
    EXPECT_NE(Pawn->LastInput, nullptr);
    EXPECT_EQ(Pawn->GetOwner(), Owner);
    PC->UnPossess();
    EXPECT_EQ(Pawn->GetController(), nullptr);
    EXPECT_EQ(Pawn->GetOwner(), Owner);
    PC->Possess(Pawn);
    EXPECT_EQ(Pawn->SetupCalls, 2);
    // A second controller takes the pawn from the first.
    auto* Other = World->SpawnActor<AController>();
    // The first controller must let go as well, or two controllers would claim one pawn.
    Other->Possess(Pawn);
    EXPECT_EQ(PC->GetPawn(), nullptr);
    EXPECT_EQ(Pawn->GetController(), Other);
}

TEST(Possession, TheGameModeSpawnsTheDefaultPawnAtThePlayerStart)
{
    // Play has not begun in this world, so the pawn is spawned and possessed first and begins only
    // with the BeginPlay call below.
    FTestWorld World(false);
    World->SpawnActor<APlayerStart>(APlayerStart::StaticClass(), FVector(100, 200, 0), FRotator(0, 45, 0));
    auto* Mode = World->SpawnActor<AGameMode>();
    World->SetGameMode(Mode);
    Mode->DefaultPawnClass = APossessionTestPawn::StaticClass();
    APlayerController* PC = Mode->StartNewPlayer();
    ASSERT_NE(PC, nullptr);
    auto* Pawn = Cast<APossessionTestPawn>(PC->GetPawn());
    ASSERT_NE(Pawn, nullptr);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(100, 200, 0)));
    EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 45.f, 1e-3f);
    EXPECT_EQ(Pawn->SetupCalls, 1);
    EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World.Get(), 0), Pawn);
    EXPECT_FALSE(Pawn->HasActorBegunPlay());
    World->BeginPlay();
    EXPECT_TRUE(Pawn->HasActorBegunPlay());
}
