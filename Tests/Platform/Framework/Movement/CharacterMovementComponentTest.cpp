/*
 * Drives characters through a world stepped frame by frame and checks what the movement component
 * makes of it: speed limits, braking, impulses, turning, blocking, sliding and falling. WalkFrames
 * gives input in a direction and steps the world, while World.Step alone runs frames without
 * input. Table cases each get a new world, so no velocity, position or shape carries over. The
 * expected numbers rest on 60 frames a second, a default walking speed of 600 and capsules of
 * radius 34, so a change to one of these defaults shifts many of them.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Length of one step in seconds, from which the expected distance is worked out.
constexpr float Frame = 1.f / 60.f;

// ExpectedSpeed is the input's length, cut to 1, times MaxWalkSpeed: 0.5 * 600 = 300, while a
// scale of 3 still gives 600.
struct FSpeedCase
{
    const char* Name;
    float InputScale;
    float MaxWalkSpeed;
    float ExpectedSpeed;
};
} // namespace

TEST(CharacterMovement, HeldInputAcceleratesUpToTheWalkingLimitAndHoldsIt)
{
    const FSpeedCase Cases[] = {
        {"full input", 1.f, 600.f, 600.f},
        {"half input walks at half speed", 0.5f, 600.f, 300.f},
        {"input longer than one is capped", 3.f, 600.f, 600.f},
        {"a lower limit", 1.f, 250.f, 250.f},
    };
    for (const FSpeedCase& C : Cases)
    {
        FTestWorld World;
        ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
        UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
        Movement->MaxWalkSpeed = C.MaxWalkSpeed;
        float Previous = 0.f;
        for (int32 i = 0; i < 90; ++i)
        {
            // Walks a single frame at a time so that the speed can be checked after each one; an
            // overshoot that settles later would otherwise go unseen.
            WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 1, C.InputScale);
            const float Speed = Movement->Velocity.Size();
            ASSERT_GE(Speed, Previous - 1e-3f) << C.Name << ": speed must not drop while the input is held (frame " << i << ")";
            ASSERT_LE(Speed, C.ExpectedSpeed + 1e-2f) << C.Name << ": speed above the limit at frame " << i;
            Previous = Speed;
        }
        EXPECT_NEAR(Movement->Velocity.X, C.ExpectedSpeed, 1e-2f) << C.Name;
        EXPECT_NEAR(Movement->Velocity.Y, 0.f, 1e-4f) << C.Name;
        EXPECT_EQ(Character->GetVelocity(), Movement->Velocity) << C.Name;
        // Speed was reached well before the end, so the last frames move at the limit.
        const float XBefore = Character->GetActorLocation().X;
        WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 6, C.InputScale);
        // At the limit of 600, six frames cover 600 * 6 / 60 = 60 units. This checks that the
        // position follows the velocity, not just that the velocity is reported.
        EXPECT_NEAR(Character->GetActorLocation().X - XBefore, C.ExpectedSpeed * 6.f * Frame, 0.05f) << C.Name;
    }
}

TEST(CharacterMovement, WithoutInputItBrakesToAStandstill)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    WalkFrames(World, Character, FVector(0.f, 1.f, 0.f), 60);
    // Confirms full speed first, since braking from a standstill would prove nothing.
    ASSERT_NEAR(Character->GetVelocity().Size(), 600.f, 1e-2f);
    World.Step(30);
    // Compared exactly: braking has to end at zero rather than approach it, or the position
    // checked below would still drift.
    EXPECT_EQ(Character->GetVelocity(), FVector::ZeroVector) << "half a second of braking stops a walking character";
    const FVector Rest = Character->GetActorLocation();
    World.Step(10);
    EXPECT_EQ(Character->GetActorLocation(), Rest);
}

TEST(CharacterMovement, AnImpulseIsNotClampedButBrakesDownOverFrames)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    // Written straight into the velocity, so it does not pass through the limit that applies to
    // input.
    Movement->Velocity = FVector(10600.f, 0.f, 0.f); // a dodge: walking speed plus 10000

    World.Step();
    EXPECT_GT(Movement->Velocity.X, Movement->MaxWalkSpeed) << "an impulse must not be clamped to the walking limit";
    EXPECT_LT(Movement->Velocity.X, 10600.f) << "braking must slow an impulse";

    // Starts at 1 to count the frame stepped above.
    int32 FramesAboveLimit = 1;
    float Previous = Movement->Velocity.X;
    // The cap of 600 frames keeps the loop finite if braking is far too weak; the upper bound
    // checked below then fails.
    while (Movement->Velocity.Size() >= Movement->MaxWalkSpeed && FramesAboveLimit < 600)
    {
        World.Step();
        ASSERT_LT(Movement->Velocity.X, Previous) << "braking must keep slowing the impulse";
        Previous = Movement->Velocity.X;
        ++FramesAboveLimit;
    }
    EXPECT_GT(FramesAboveLimit, 2) << "the impulse should carry the character for a few frames";
    EXPECT_LT(FramesAboveLimit, 30) << "braking and friction should bring the impulse below walking speed within half a second";
    World.Step(60);
    // When the speed left is smaller than one frame's braking, the step has to stop at zero
    // instead of going negative.
    EXPECT_EQ(Movement->Velocity, FVector::ZeroVector) << "braking stops; it never reverses the character";
    EXPECT_GT(Character->GetActorLocation().X, 0.f);
}

TEST(CharacterMovement, AnImpulseAlongHeldInputSettlesAtTheWalkingLimit)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
    Movement->Velocity = FVector(10600.f, 0.f, 0.f);
    // Two rules meet here: the excess over the limit is braked away, while the held input keeps
    // the speed from falling below it.
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 60);
    EXPECT_NEAR(Movement->Velocity.X, 600.f, 1e-2f) << "braking an impulse while walking along it stops at the walking speed, not below";
}

namespace
{
// ExpectedYaw is the rate times Frames / 60, ending at the input's yaw of 90. Six frames at 360
// give 36 and fifteen give 90; sixty would give 360 but stay at 90. A negative rate means no
// limit, so one frame is enough.
struct FTurnCase
{
    const char* Name;
    bool bOrient;
    float YawRate;
    int32 Frames;
    float ExpectedYaw;
};
} // namespace

TEST(CharacterMovement, OrientingToMovementTurnsTowardsTheInputAtTheRotationRate)
{
    const FTurnCase Cases[] = {
        {"a tenth of a second at 360 degrees per second", true, 360.f, 6, 36.f},
        {"a quarter second reaches the input direction", true, 360.f, 15, 90.f},
        {"it stops at the input direction", true, 360.f, 60, 90.f},
        {"a faster rate", true, 720.f, 6, 72.f},
        {"a negative rate turns at once", true, -1.f, 1, 90.f},
        {"without orienting it keeps its facing", false, 360.f, 60, 0.f},
    };
    for (const FTurnCase& C : Cases)
    {
        FTestWorld World;
        ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
        UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
        Movement->bOrientRotationToMovement = C.bOrient;
        Movement->RotationRate = FRotator(0.f, C.YawRate, 0.f);
        // Input along Y points to yaw 90, and the character starts at yaw 0.
        WalkFrames(World, Character, FVector(0.f, 1.f, 0.f), C.Frames);
        EXPECT_NEAR(Character->GetActorRotation().Yaw, C.ExpectedYaw, 1e-2f) << C.Name;
        EXPECT_NEAR(Character->GetActorRotation().Pitch, 0.f, 1e-3f) << C.Name;
    }
}

TEST(CharacterMovement, TurningTakesTheShortWayRound)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector, FRotator(0.f, 170.f, 0.f));
    Character->GetCharacterMovement()->bOrientRotationToMovement = true;
    // From 170 the target is 15.7 degrees away through 180 but 344.3 the other way. A plain
    // subtraction of the two yaws would pick the long way.
    WalkFrames(World, Character, FVector(-1.f, -0.1f, 0.f).GetSafeNormal(), 3); // towards yaw -174.3
    // ClampAxis brings the yaw into the range from 0 to 360, so -174.3 reads as 185.7 and the
    // check does not depend on which form is stored.
    EXPECT_NEAR(FRotator::ClampAxis(Character->GetActorRotation().Yaw), 185.7f, 1e-1f) << "from 170 it turns on through 180, not back";
}

TEST(CharacterMovement, ABlockingBoxStopsTheCapsuleUntilItsCollisionIsOff)
{
    FTestWorld World;
    // The last vector holds half sizes, so the box spans x from 250 to 350.
    ABlockingBoxTestActor* Wall = SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 200.f, 100.f));
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 90);
    // The capsule (radius 34) stops at the wall's face at x = 250.
    EXPECT_NEAR(Character->GetActorLocation().X, 250.f - 34.f, 0.5f) << "the capsule must stop at the box";
    EXPECT_NEAR(Character->GetVelocity().X, 0.f, 1e-3f) << "the velocity into the wall is dropped";
    EXPECT_FALSE(Blocking::IsBlockedAt(Character->GetCapsuleComponent(), Character->GetActorLocation(), Character->GetActorQuat()))
        << "the capsule stops short of the box, not inside it";

    Wall->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 60);
    // The far face is at 350, so a capsule of radius 34 is clear of the box from 384 on; 400 means
    // it went right through.
    EXPECT_GT(Character->GetActorLocation().X, 400.f) << "with the box's collision off the capsule passes";
}

TEST(CharacterMovement, ACapsuleSlidesAlongAWallItMeetsAtAnAngle)
{
    FTestWorld World;
    // The wall reaches 2000 units to each side, farther than a second of walking at 600, so the
    // character cannot get round its end.
    SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 2000.f, 100.f));
    // Contact comes at x = 250 - 34 = 216, which is 16 units away.
    ACharacter* Character = SpawnCharacter(World, FVector(200.f, 0.f, 0.f));
    WalkFrames(World, Character, FVector(1.f, 1.f, 0.f).GetSafeNormal(), 60);
    EXPECT_NEAR(Character->GetActorLocation().X, 216.f, 0.5f);
    // Free diagonal walking would cover about 600 * 0.707 = 424 units along Y in this second; 200
    // leaves room for speeding up and for the contact.
    EXPECT_GT(Character->GetActorLocation().Y, 200.f) << "the part of the move along the wall goes on";
}

TEST(CharacterMovement, ShapesThatOnlyOverlapDoNotBlock)
{
    FTestWorld World;
    ABlockingBoxTestActor* Zone = SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 200.f, 100.f));
    // QueryOnly keeps the box in overlap queries but takes it out of blocking.
    Zone->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    // Shapes left at their defaults overlap without blocking, like trigger volumes.
    auto* Trigger = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(600.f, 0.f, 0.f), FRotator::ZeroRotator);
    ASSERT_EQ(Trigger->Box->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 120);
    // The box ends at 350 and the trigger is centred on 600, so this position lies beyond the
    // centres of both.
    EXPECT_GT(Character->GetActorLocation().X, 700.f);
}

TEST(CharacterMovement, CharactersBlockEachOther)
{
    FTestWorld World;
    ACharacter* Standing = SpawnCharacter(World, FVector(300.f, 0.f, 0.f));
    ACharacter* Walker = SpawnCharacter(World, FVector::ZeroVector);
    WalkFrames(World, Walker, FVector(1.f, 0.f, 0.f), 90);
    EXPECT_NEAR(Walker->GetActorLocation().X, 300.f - 68.f, 0.5f) << "two capsules of radius 34 stop touching";
    // Compared exactly, so even a slight push would fail.
    EXPECT_EQ(Standing->GetActorLocation(), FVector(300.f, 0.f, 0.f)) << "walking into a character does not push it";
}

namespace
{
// ExpectedZ is the height after two seconds, 30 frames and then 90 more.
struct FFallCase
{
    const char* Name;
    bool bGravity;
    float ExpectedZ;
};
} // namespace

TEST(CharacterMovement, ACharacterAboveTheGroundFallsToItWhileItsCapsuleHasGravity)
{
    const FFallCase Cases[] = {
        {"gravity on: lands on the ground", true, 0.f},
        {"gravity off: keeps its height", false, 300.f},
    };
    for (const FFallCase& C : Cases)
    {
        FTestWorld World;
        ACharacter* Character = SpawnCharacter(World, FVector(0.f, 0.f, 300.f));
        // Gravity is switched on the capsule, not on the movement component, which has to follow
        // the capsule's setting.
        Character->GetCapsuleComponent()->SetEnableGravity(C.bGravity);
        World.Step(30);
        // Half a second in, the falling character has not landed yet. The other case never falls,
        // so it skips these checks.
        if (C.bGravity)
        {
            EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling()) << C.Name;
            EXPECT_LT(Character->GetActorLocation().Z, 300.f) << C.Name;
        }
        World.Step(90);
        EXPECT_FLOAT_EQ(Character->GetActorLocation().Z, C.ExpectedZ) << C.Name;
        // Holds for both cases: without gravity the character counts as moving on the ground even
        // at a height of 300.
        EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround()) << C.Name;
        // Landing has to clear the falling speed, not just stop the position at the ground.
        EXPECT_EQ(Character->GetVelocity().Z, 0.f) << C.Name;
    }
}

TEST(CharacterMovement, DisabledMovementIgnoresInputAndKeepsStill)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    Character->GetCharacterMovement()->DisableMovement();
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 30);
    EXPECT_EQ(Character->GetActorLocation(), FVector::ZeroVector);
    // If unused input were kept, thirty frames of it would add up and take effect once walking is
    // switched on again.
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector::ZeroVector) << "input is consumed, not kept for later";
    // Setting the mode back is all it takes to move again, with no other setup.
    Character->GetCharacterMovement()->SetMovementMode(MOVE_Walking);
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 30);
    EXPECT_GT(Character->GetActorLocation().X, 0.f);
}
