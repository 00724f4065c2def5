// The camera manager follows its view target's camera (or the target itself), blends between
// targets, and its actor vectors are the camera's.

#include "Platform/Framework/Camera/PlayerCameraManager.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// An actor with a camera 100 units above its root, pitched down 30 degrees.
class ACameraTestActor : public AActor
{
    DECLARE_CLASS(ACameraTestActor, AActor)

public:
    ACameraTestActor()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
        Camera->SetupAttachment(RootComponent);
        // Camera offsets are relative to the root, so a target at (500, 0, 0) with yaw 90 must
        // give a view at (500, 0, 100) with pitch -30 and yaw 90.
        Camera->RelativeLocation = FVector(0.f, 0.f, 100.f);
        Camera->RelativeRotation = FRotator(-30.f, 0.f, 0.f);
    }
    UCameraComponent* Camera = nullptr;
};

void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
{
    EXPECT_TRUE(Actual.Equals(Expected, 1e-2f)) << What << ": expected " << *Expected.ToString() << ", got " << *Actual.ToString();
}
void ExpectNear(const FRotator& Actual, const FRotator& Expected, const char* What)
{
    EXPECT_TRUE(Actual.Equals(Expected, 1e-2f)) << What << ": expected " << *Expected.ToString() << ", got " << *Actual.ToString();
}

class PlayerCameraManagerTest : public ::testing::Test
{
protected:
    APlayerController* SpawnController(FTestWorld& World)
    {
        auto* PC = World->SpawnActor<APlayerController>();
        // The controller is also added to the world's players here, beyond being spawned, so each
        // test that steps the world has it registered as a player.
        World->AddPlayerController(PC);
        return PC;
    }
    ACameraTestActor* SpawnCameraActor(FTestWorld& World, const FVector& Location, const FRotator& Rotation)
    {
        return World->SpawnActor<ACameraTestActor>(ACameraTestActor::StaticClass(), Location, Rotation);
    }
};
} // namespace

IMPLEMENT_CLASS(ACameraTestActor, TEXT("/Script/FrameworkTests"))
void ACameraTestActor::RegisterReflection(FClassRegistrar& R) { R.Property("Camera", &ACameraTestActor::Camera, PropSpec::EditAnywhere); }

TEST_F(PlayerCameraManagerTest, TheViewTargetsCameraComponentDrivesTheCameraAndItsActorVectors)
{
    FTestWorld World;
    APlayerController* PC = SpawnController(World);
    APlayerCameraManager* Camera = PC->PlayerCameraManager;
    ASSERT_NE(Camera, nullptr) << "an initialised player controller has a camera manager";
    EXPECT_EQ(PC->GetViewTarget(), PC) << "before anything else the controller is its own view target";

    ACameraTestActor* Target = SpawnCameraActor(World, FVector(500.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
    // A blend time of 0 makes the switch immediate, so the cubic function and its exponent have no
    // effect here.
    PC->SetViewTargetWithBlend(Target, 0.f, VTBlend_Cubic, 0.5f, false);
    EXPECT_EQ(PC->GetViewTarget(), Target);
    // An immediate switch shows the new camera at once, before the frame's camera step.
    ExpectNear(Camera->GetCameraLocation(), FVector(500.f, 0.f, 100.f), "camera location");
    ExpectNear(Camera->GetCameraRotation(), FRotator(-30.f, 90.f, 0.f), "camera rotation");

    // The camera follows the target as it moves and turns.
    Target->SetActorLocationAndRotation(FVector(0.f, 200.f, 0.f), FRotator(0.f, -90.f, 0.f));
    // A moved target reaches the camera only with the frame's camera step, unlike the immediate
    // switch above, which is checked without stepping.
    World.Step(1);
    ExpectNear(Camera->GetCameraLocation(), FVector(0.f, 200.f, 100.f), "camera location after the move");
    ExpectNear(Camera->GetCameraRotation(), FRotator(-30.f, -90.f, 0.f), "camera rotation after the turn");
    ExpectNear(Camera->GetActorForwardVector(), FRotator(-30.f, -90.f, 0.f).Vector(), "the camera manager actor's forward vector");
    // At yaw 0 the right vector is +Y; turned by -90 degrees it becomes +X. The pitch of -30 tilts
    // the forward vector but leaves the right one level.
    ExpectNear(Camera->GetActorRightVector(), FVector(1.f, 0.f, 0.f), "the camera manager actor's right vector");
}

TEST_F(PlayerCameraManagerTest, ATargetWithoutACameraIsSeenFromItselfAndPossessionMakesThePawnTheTarget)
{
    FTestWorld World;
    APlayerController* PC = SpawnController(World);
    AFrameworkTestActor* Plain = World.Spawn(FVector(10.f, 20.f, 30.f));
    // The yaw of 45 is there to show that the actor's rotation is used as well as its location.
    Plain->SetActorRotation(FRotator(0.f, 45.f, 0.f));
    PC->SetViewTarget(Plain);
    World.Step(1);
    ExpectNear(PC->PlayerCameraManager->GetCameraLocation(), FVector(10.f, 20.f, 30.f), "location of a target without a camera");
    ExpectNear(PC->PlayerCameraManager->GetCameraRotation(), FRotator(0.f, 45.f, 0.f), "rotation of a target without a camera");

    APawn* Pawn = World->SpawnActor<APawn>();
    PC->Possess(Pawn);
    // Possess alone changes the view target, with no SetViewTarget call and no step in between.
    EXPECT_EQ(PC->GetViewTarget(), Pawn);

    // A destroyed target gives way to the controller's pawn.
    PC->SetViewTarget(Plain);
    // The controller still possesses Pawn while it looks at Plain, so there is a pawn to fall back
    // to once Plain is destroyed.
    Plain->Destroy();
    World.Step(1);
    EXPECT_EQ(PC->GetViewTarget(), Pawn);
}

TEST_F(PlayerCameraManagerTest, ABlendMovesFromTheOutgoingViewToTheIncomingOneOverTheBlendTime)
{
    FTestWorld World;
    APlayerController* PC = SpawnController(World);
    APlayerCameraManager* Camera = PC->PlayerCameraManager;
    ACameraTestActor* From = SpawnCameraActor(World, FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f));
    ACameraTestActor* To = SpawnCameraActor(World, FVector(1000.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
    // Without a blend time this switches at once, which gives the blend below a settled view to
    // start from.
    PC->SetViewTarget(From);

    // One second, linear, stepped at 10 frames per second.
    PC->SetViewTargetWithBlend(To, 1.f, VTBlend_Linear, 0.f, false);
    EXPECT_EQ(Camera->GetPendingViewTarget(), To);
    World.Step(5, 0.1f);
    // Five steps of 0.1 seconds make half of the one-second blend. The cameras are at X 0 and X
    // 1000, both 100 units up, so the linear midpoint is (500, 0, 100), and yaw 0 to 90 is at 45.
    ExpectNear(Camera->GetCameraLocation(), FVector(500.f, 0.f, 100.f), "halfway through the blend");
    ExpectNear(Camera->GetCameraRotation(), FRotator(-30.f, 45.f, 0.f), "rotation halfway through the blend");
    EXPECT_EQ(PC->GetViewTarget(), From) << "the outgoing target stays the view target until the blend ends";
    World.Step(5, 0.1f);
    EXPECT_EQ(PC->GetViewTarget(), To);
    // The pending target exists only during a blend: when it ends, the incoming target becomes the
    // view target and the pending slot is cleared.
    EXPECT_EQ(Camera->GetPendingViewTarget(), nullptr);
    ExpectNear(Camera->GetCameraLocation(), FVector(1000.f, 0.f, 100.f), "at the end of the blend");

    // With the outgoing view locked, a moving outgoing target does not drag the blend along.
    PC->SetViewTargetWithBlend(From, 1.f, VTBlend_Linear, 0.f, true);
    // To is the outgoing target now, and it moves only after the blend has begun. The locked view
    // stays at (1000, 0, 100), so halfway to From is Y 0; following the move would give Y 2000.
    To->SetActorLocation(FVector(1000.f, 4000.f, 0.f));
    World.Step(5, 0.1f);
    ExpectNear(Camera->GetCameraLocation(), FVector(500.f, 0.f, 100.f), "halfway, from the locked outgoing view");
}

TEST_F(PlayerCameraManagerTest, BlendFunctionsShapeTheIncomingWeight)
{
    struct FCase
    {
        EViewTargetBlendFunction Function;
        float Exp;
        float Time;
        float Expected;
    };
    // The expected values fix the formulas. Cubic is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125
    // = 0.15625. Ease-in with exponent 2 gives 0.5^2 = 0.25, and ease-out mirrors it as 1 - 0.5^2
    // = 0.75. The last row passes a time beyond the end and must be held at 1.
    const FCase Cases[] = {
        {VTBlend_Linear, 0.f, 0.25f, 0.25f}, {VTBlend_Cubic, 0.f, 0.5f, 0.5f},    {VTBlend_Cubic, 0.f, 0.25f, 0.15625f},
        {VTBlend_EaseIn, 2.f, 0.5f, 0.25f},  {VTBlend_EaseOut, 2.f, 0.5f, 0.75f}, {VTBlend_EaseIn, 3.f, 1.f, 1.f},
        {VTBlend_Linear, 0.f, 2.f, 1.f},
    };
    for (const FCase& Case : Cases)
    {
        FViewTargetTransitionParams Params;
        Params.BlendFunction = Case.Function;
        // Linear and cubic rows carry an exponent of 0, as their expected values do not depend on
        // it.
        Params.BlendExp = Case.Exp;
        EXPECT_NEAR(Params.GetBlendAlpha(Case.Time), Case.Expected, 1e-5f) << "function " << static_cast<int>(Case.Function) << " at " << Case.Time;
    }
}
