/*
 * Checks how a projectile's launch settings become flight: speed and facing, rotation that follows
 * velocity, homing, a plane constraint and gravity. Each test makes its own world and spawns
 * through SpawnProjectile, whose callback sets the movement component while the spawn is still
 * open, because the launch velocity is worked out by the time the spawn finishes. The test then
 * steps the world at 60 frames a second and compares velocity, rotation or location with values
 * worked out by hand.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include "Platform/Framework/Movement/ProjectileMovementComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The sphere is the root, so the actor's location is the sphere's centre and the movement
// component carries the whole actor by moving it.
class AProjectileTestActor : public AActor
{
    DECLARE_CLASS(AProjectileTestActor, AActor)

public:
    AProjectileTestActor()
    {
        Collision = CreateDefaultSubobject<USphereComponent>("Collision");
        Collision->SetSphereRadius(10.f, false);
        RootComponent = Collision;
        Movement = CreateDefaultSubobject<UProjectileMovementComponent>("ProjectileMovement");
    }
    USphereComponent* Collision = nullptr;
    UProjectileMovementComponent* Movement = nullptr;
};

// A projectile at Location facing Rotation, its movement set up by Configure before it launches.
AProjectileTestActor* SpawnProjectile(FTestWorld& World, const FVector& Location, const FRotator& Rotation,
                                      const std::function<void(UProjectileMovementComponent&)>& Configure)
{
    const FTransform Transform(Rotation, Location);
    // A plain spawn would launch the projectile with the component's defaults. Deferring it leaves
    // a gap in which Configure can still change the launch.
    auto* Projectile = Cast<AProjectileTestActor>(World->SpawnActorDeferred(AProjectileTestActor::StaticClass(), Transform));
    Configure(*Projectile->Movement);
    // The same Transform goes in again, so finishing the spawn leaves the projectile where the
    // deferred call put it.
    return Cast<AProjectileTestActor>(World->FinishSpawningActor(Projectile, Transform));
}

// Degrees between two directions. Both are normalized first, so lengths don't matter: (600,0,0)
// against (1500,1500,0) gives 45.
float AngleBetween(const FVector& A, const FVector& B) { return FMath::RadiansToDegrees(FMath::Acos(A.GetSafeNormal() | B.GetSafeNormal())); }
} // namespace

IMPLEMENT_CLASS(AProjectileTestActor, TEXT("/Script/FrameworkTests"))
void AProjectileTestActor::RegisterReflection(FClassRegistrar& R) {}

TEST(ProjectileMovement, ItFliesAtItsInitialSpeedAlongItsFacing)
{
    FTestWorld World;
    AProjectileTestActor* Projectile =
        SpawnProjectile(World, FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f), [](UProjectileMovementComponent& M) { M.InitialSpeed = 1200.f; });
    // A yaw of 90 turns +X into +Y, so 1200 along the facing is (0, 1200, 0). No step has run yet:
    // the velocity must be there as soon as the spawn returns.
    EXPECT_TRUE(Projectile->Movement->Velocity.Equals(FVector(0.f, 1200.f, 0.f), 1e-2f)) << "launched along the spawn facing";
    World.Step(60);
    // Sixty frames make one second, so Y grows by 1200 while X stays at 100. The tolerance covers
    // rounding summed over the frames.
    EXPECT_TRUE(Projectile->GetActorLocation().Equals(FVector(100.f, 1200.f, 0.f), 0.5f)) << *Projectile->GetActorLocation().ToString();
    EXPECT_NEAR(Projectile->Movement->Velocity.Size(), 1200.f, 1e-2f) << "nothing slows a projectile";
}

TEST(ProjectileMovement, ItsRotationCanFollowItsVelocity)
{
    FTestWorld World;
    AProjectileTestActor* Projectile = SpawnProjectile(World, FVector::ZeroVector, FRotator::ZeroRotator, [](UProjectileMovementComponent& M) {
        M.bInitialVelocityInLocalSpace = false;
        M.Velocity = FVector(0.f, -500.f, 0.f);
        M.bRotationFollowsVelocity = true;
    });
    World.Step();
    // A velocity along -Y has a yaw of -90. The actor spawned with yaw 0, so only following the
    // velocity can have turned it.
    EXPECT_NEAR(Projectile->GetActorRotation().Yaw, -90.f, 1e-2f);
}

TEST(ProjectileMovement, HomingTurnsTowardsAMovingTargetAndStopsWhenTheTargetIsDestroyed)
{
    FTestWorld World;
    AFrameworkTestActor* Target = World.Spawn(FVector(1500.f, 1500.f, 0.f), "Target");
    // The target slides 10 units a frame, from Y 1500 to about 1200 over the 30 frames, so homing
    // has to follow it and not its spawn point.
    Target->OnTickHook = [](AFrameworkTestActor* Self) { Self->AddActorWorldOffset(FVector(0.f, -10.f, 0.f)); };
    AProjectileTestActor* Projectile = SpawnProjectile(World, FVector::ZeroVector, FRotator::ZeroRotator, [&](UProjectileMovementComponent& M) {
        M.InitialSpeed = 600.f;
        // With the limit equal to the launch speed, homing can turn the velocity but not lengthen
        // it. An acceleration of 3000 adds at most 50 units per second each frame.
        M.MaxSpeed = 600.f;
        M.bIsHomingProjectile = true;
        M.HomingAccelerationMagnitude = 3000.f;
        M.HomingTargetComponent = Target->GetRootComponent();
    });
    UProjectileMovementComponent* Movement = Projectile->Movement;
    // Taken before the first step: the velocity points along +X and the target lies at (1500,
    // 1500), so this is 45 degrees.
    const float StartAngle = AngleBetween(Movement->Velocity, Target->GetActorLocation() - Projectile->GetActorLocation());
    for (int32 i = 0; i < 30; ++i)
    {
        const FVector VelocityBefore = Movement->Velocity;
        World.Step();
        // Each frame's change of velocity leads towards where the target is now (it moves on).
        const FVector Change = Movement->Velocity - VelocityBefore;
        const FVector ToTarget = Target->GetActorLocation() - Projectile->GetActorLocation();
        // A positive dot product means that the change lies less than 90 degrees from the
        // direction to the target.
        ASSERT_GT(Change.GetSafeNormal() | ToTarget.GetSafeNormal(), 0.f) << "frame " << i << ": homing must pull towards the target";
        ASSERT_LE(Movement->Velocity.Size(), 600.f + 1e-2f) << "frame " << i << ": MaxSpeed limits the homing";
    }
    const float EndAngle = AngleBetween(Movement->Velocity, Target->GetActorLocation() - Projectile->GetActorLocation());
    // From a start of 45 degrees, the angle left must be under 25.
    EXPECT_LT(EndAngle, StartAngle - 20.f) << "the projectile must have turned towards the target";

    Target->Destroy();
    // Copied before the steps, so a pull that outlived the target would show as a difference.
    const FVector Heading = Movement->Velocity;
    World.Step(30);
    EXPECT_TRUE(Movement->Velocity.Equals(Heading, 1e-3f)) << "with the target gone the projectile flies straight on";
    // The component refers to its target weakly: destroying the actor invalidates the reference
    // without the test clearing it.
    EXPECT_FALSE(Movement->HomingTargetComponent.IsValid());
}

TEST(ProjectileMovement, HomingNeedsTheHomingFlag)
{
    FTestWorld World;
    AFrameworkTestActor* Target = World.Spawn(FVector(0.f, 1000.f, 0.f), "Target");
    AProjectileTestActor* Projectile = SpawnProjectile(World, FVector::ZeroVector, FRotator::ZeroRotator, [&](UProjectileMovementComponent& M) {
        M.InitialSpeed = 600.f;
        M.HomingAccelerationMagnitude = 3000.f;
        M.HomingTargetComponent = Target->GetRootComponent();
    });
    World.Step(20);
    // The target and the acceleration are set but the flag is not, so after 20 frames the velocity
    // is still exactly the launch velocity.
    EXPECT_TRUE(Projectile->Movement->Velocity.Equals(FVector(600.f, 0.f, 0.f), 1e-3f));
    // Switching homing off mid-flight (a dodge) stops the turning from then on.
    Projectile->Movement->bIsHomingProjectile = true;
    World.Step(5);
    Projectile->Movement->bIsHomingProjectile = false;
    const FVector Heading = Projectile->Movement->Velocity;
    World.Step(10);
    EXPECT_TRUE(Projectile->Movement->Velocity.Equals(Heading, 1e-3f));
    // The target lies along +Y, so this proves that the five homing frames did turn the
    // projectile. Without it the check above would also pass if homing never worked.
    EXPECT_GT(Heading.Y, 0.f);
}

TEST(ProjectileMovement, APlaneConstraintKeepsNoMotionAlongItsNormal)
{
    FTestWorld World;
    // The target sits 800 above the plane, so homing pulls up while gravity pulls down, and the
    // constraint has to cancel both.
    AFrameworkTestActor* Above = World.Spawn(FVector(1000.f, 0.f, 800.f), "Above");
    AProjectileTestActor* Projectile = SpawnProjectile(World, FVector::ZeroVector, FRotator::ZeroRotator, [&](UProjectileMovementComponent& M) {
        M.InitialSpeed = 600.f;
        M.bIsHomingProjectile = true;
        M.HomingAccelerationMagnitude = 3000.f;
        M.HomingTargetComponent = Above->GetRootComponent();
        M.bConstrainToPlane = true;
        // The normal has length 2 on purpose of the check: the constraint must hold for a normal
        // that is not of unit length.
        M.SetPlaneConstraintNormal(FVector(0.f, 0.f, 2.f));
        M.ProjectileGravityScale = 1.f;
    });
    World.Step(30);
    // Compared without a tolerance: the part along the normal must be removed entirely, not just
    // kept small.
    EXPECT_EQ(Projectile->GetActorLocation().Z, 0.f) << "neither homing nor gravity may leave the plane";
    EXPECT_EQ(Projectile->Movement->Velocity.Z, 0.f);
    // Guards against a projectile that keeps to the plane only because it never moved.
    EXPECT_GT(Projectile->GetActorLocation().X, 0.f);
}

TEST(ProjectileMovement, GravityPullsOnlyWithAGravityScale)
{
    FTestWorld World;
    AProjectileTestActor* Level =
        SpawnProjectile(World, FVector::ZeroVector, FRotator::ZeroRotator, [](UProjectileMovementComponent& M) { M.InitialSpeed = 600.f; });
    AProjectileTestActor* Falling = SpawnProjectile(World, FVector(0.f, 500.f, 0.f), FRotator::ZeroRotator, [](UProjectileMovementComponent& M) {
        M.InitialSpeed = 600.f;
        M.ProjectileGravityScale = 1.f;
    });
    World.Step(60);
    EXPECT_EQ(Level->GetActorLocation().Z, 0.f) << "projectiles fly level by default";
    // One second of falling at 980 units per second squared gives -980. The tolerance is for the
    // sum of 60 small steps.
    EXPECT_NEAR(Falling->Movement->Velocity.Z, -980.f, 1e-1f);
}
