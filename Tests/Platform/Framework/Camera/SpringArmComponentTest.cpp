// A spring arm places its camera behind its parent along the arm's rotation: absolute rotation,
// inherited axes and the pawn's control rotation decide that rotation.

#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Camera/CameraComponent.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// A pawn with a boom (arm length 300) and a camera on it, like a party member.
class ABoomTestPawn : public APawn
{
    DECLARE_CLASS(ABoomTestPawn, APawn)

public:
    ABoomTestPawn()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        // The arm's length is left at its default, so the 300 units in the expectations below fail
        // if that default changes.
        Boom = CreateDefaultSubobject<USpringArmComponent>("Boom");
        Boom->SetupAttachment(RootComponent);
        Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
        Camera->SetupAttachment(Boom);
    }
    USpringArmComponent* Boom = nullptr;
    UCameraComponent* Camera = nullptr;
};

void ExpectNear(const FVector& Actual, const FVector& Expected, const FString& What)
{
    // What is an FString here, so that case names and literals both convert to it; the stream
    // needs the dereferenced characters.
    EXPECT_TRUE(Actual.Equals(Expected, 1e-2f)) << *What << ": expected " << *Expected.ToString() << ", got " << *Actual.ToString();
}

ABoomTestPawn* SpawnBoomPawn(FTestWorld& World, const FVector& Location, const FRotator& Rotation)
{
    return World->SpawnActor<ABoomTestPawn>(ABoomTestPawn::StaticClass(), Location, Rotation);
}
} // namespace

IMPLEMENT_CLASS(ABoomTestPawn, TEXT("/Script/FrameworkTests"))
void ABoomTestPawn::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Boom", &ABoomTestPawn::Boom, PropSpec::EditAnywhere);
    R.Property("Camera", &ABoomTestPawn::Camera, PropSpec::EditAnywhere);
}

TEST(SpringArmComponent, TheCameraSitsArmLengthBehindTheParentAlongTheArmsRotation)
{
    FTestWorld World;
    // No step is taken before the first checks, so the arm must have placed its camera by the time
    // the spawn returns.
    ABoomTestPawn* Pawn = SpawnBoomPawn(World, FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
    // Facing +Y, the camera is 300 units towards -Y and looks the pawn's way.
    ExpectNear(Pawn->Camera->GetComponentLocation(), FVector(100.f, -300.f, 0.f), "camera behind a pawn facing +Y");
    EXPECT_NEAR(Pawn->Camera->GetComponentRotation().Yaw, 90.f, 1e-3f);

    // Pitching the arm raises the camera: behind and above, looking down at the pawn.
    Pawn->Boom->SetRelativeRotation(FRotator(-30.f, 0.f, 0.f));
    // An arm pitched down by 30 degrees splits its 300 units into 300 * cos 30, about 259.8,
    // behind the pawn and 300 * sin 30 = 150 above it.
    const float Back = 300.f * FMath::Cos(FMath::DegreesToRadians(30.f));
    ExpectNear(Pawn->Camera->GetComponentLocation(), FVector(100.f, -Back, 150.f), "camera of a pitched arm");

    // The arm's length and offsets are read every frame.
    Pawn->Boom->SetRelativeRotation(FRotator::ZeroRotator);
    Pawn->Boom->TargetArmLength = 500.f;
    Pawn->Boom->SocketOffset = FVector(0.f, 0.f, 50.f);
    // Length and offset are plain fields, and writing them moves nothing by itself; the camera
    // changes with the next frame. SetRelativeRotation above is checked without a step.
    World.Step(1);
    ExpectNear(Pawn->Camera->GetComponentLocation(), FVector(100.f, -500.f, 50.f), "camera after the arm grew");
}

TEST(SpringArmComponent, TheArmsRotationFollowsAbsoluteRotationInheritFlagsAndControlRotation)
{
    struct FCase
    {
        const char* Name;
        bool bAbsolute;
        bool bInheritYaw;
        bool bUseControlRotation;
        FVector ExpectedCamera; // the pawn is at the origin facing yaw 90, the arm's own yaw is 0
    };
    // The camera sits opposite to the arm's final yaw: yaw 90 puts it at Y -300, yaw 0 at X -300
    // and yaw 180 at X +300. The fourth row shows control rotation winning over absolute rotation.
    // In the last row, yaw is not inherited, so neither the control yaw of 180 nor the parent's 90
    // counts and the arm's own 0 is left.
    const FCase Cases[] = {
        {"inherits the parent's yaw", false, true, false, FVector(0.f, -300.f, 0.f)},
        {"ignores the parent's yaw", false, false, false, FVector(-300.f, 0.f, 0.f)},
        {"absolute rotation keeps its world yaw", true, true, false, FVector(-300.f, 0.f, 0.f)},
        {"follows the control rotation (yaw 180)", true, true, true, FVector(300.f, 0.f, 0.f)},
        {"control rotation, parent's yaw not inherited", false, false, true, FVector(-300.f, 0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        // Each case gets a new world and pawn, so no flag or rotation carries over from the row
        // before.
        FTestWorld World;
        ABoomTestPawn* Pawn = SpawnBoomPawn(World, FVector::ZeroVector, FRotator(0.f, 90.f, 0.f));
        auto* PC = World->SpawnActor<APlayerController>();
        PC->Possess(Pawn);
        // Set in each case, also where the arm must ignore it, so the first three rows would fail
        // if the control rotation leaked in.
        PC->SetControlRotation(FRotator(0.f, 180.f, 0.f));
        Pawn->Boom->bInheritYaw = Case.bInheritYaw;
        Pawn->Boom->bUsePawnControlRotation = Case.bUseControlRotation;
        if (Case.bAbsolute)
        {
            Pawn->Boom->SetUsingAbsoluteRotation(true);
            // Now that rotation is absolute, this fixes the arm's world yaw at 0, apart from the
            // pawn's 90.
            Pawn->Boom->SetWorldRotation(FRotator::ZeroRotator);
        }
        World.Step(1);
        ExpectNear(Pawn->Camera->GetComponentLocation(), Case.ExpectedCamera, Case.Name);
    }
}

TEST(SpringArmComponent, AnAbsoluteArmKeepsItsWorldRotationWhileItsParentTurnsAndMovesWithIt)
{
    FTestWorld World;
    ABoomTestPawn* Pawn = SpawnBoomPawn(World, FVector::ZeroVector, FRotator::ZeroRotator);
    // Made absolute before the pawn turns, so the world rotation to be kept is yaw 0.
    Pawn->Boom->SetUsingAbsoluteRotation(true);
    Pawn->SetActorRotation(FRotator(0.f, 90.f, 0.f));
    Pawn->SetActorLocation(FVector(0.f, 0.f, 200.f));
    // The arm still points along +X, which leaves the camera at X -300, while the pawn's rise of
    // 200 is passed on. No step is needed, as moving the parent updates the arm and its camera.
    ExpectNear(Pawn->Camera->GetComponentLocation(), FVector(-300.f, 0.f, 200.f), "an absolute arm ignores the parent's turn but not its move");
    EXPECT_NEAR(Pawn->Boom->GetComponentRotation().Yaw, 0.f, 1e-3f);
}

TEST(SpringArmComponent, ACameraUsingControlRotationTurnsToItWhenItsViewIsTaken)
{
    FTestWorld World;
    ABoomTestPawn* Pawn = SpawnBoomPawn(World, FVector::ZeroVector, FRotator::ZeroRotator);
    auto* PC = World->SpawnActor<APlayerController>();
    World->AddPlayerController(PC);
    PC->Possess(Pawn);
    // The flag is set on the camera and not on the boom, and the pawn itself stays unturned, so a
    // matching rotation can only come from the camera taking the control rotation.
    Pawn->Camera->bUsePawnControlRotation = true;
    PC->SetControlRotation(FRotator(-10.f, 30.f, 0.f));
    World.Step(1);
    EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(FRotator(-10.f, 30.f, 0.f), 1e-3f));
    // The component itself must have turned too, not just the view that the camera manager
    // reports.
    EXPECT_TRUE(Pawn->Camera->GetComponentRotation().Equals(FRotator(-10.f, 30.f, 0.f), 1e-3f));
}
