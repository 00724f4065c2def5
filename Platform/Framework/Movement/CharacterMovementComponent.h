#pragma once
// UCharacterMovementComponent: walking and falling of a character on the flat ground (z = 0).
//
// Each frame it consumes the pawn's pending movement input (plus any path move an AI asked for) and
//  - turns it into an acceleration: MaxAcceleration times the input, whose length is capped at 1;
//  - accelerates up to MaxWalkSpeed times the input's length (half-tilted input, half speed);
//  - brakes without input (BrakingDecelerationWalking plus GroundFriction x BrakingFrictionFactor),
//    and lets a velocity above the limit (an impulse such as a dodge) run down the same way rather
//    than clamping it, so it falls below MaxWalkSpeed over a few frames;
//  - turns the character's yaw towards its acceleration at RotationRate when
//    bOrientRotationToMovement is set;
//  - sweeps the updated component (the capsule) so that it stops at blocking shapes and slides
//    along them; the part of the velocity that runs into the surface is dropped.
// Height: a character above the ground falls (980 x GravityScale units/s², steered by AirControl)
// while its updated component's gravity is on, and lands at z = 0; with gravity off it walks at
// the height it has. Walking never changes the height.
//
// Level files and scripts set (defaults in brackets): MaxWalkSpeed [600 u/s], MaxAcceleration
// [2048 u/s²], BrakingDecelerationWalking [2048 u/s²], GroundFriction [8], BrakingFrictionFactor
// [2], RotationRate [(0, 360, 0) degrees per second; a negative axis turns at once],
// bOrientRotationToMovement [false], GravityScale [1], AirControl [0.05]. MaxStepHeight [45],
// PerchRadiusThreshold [0] and bCanWalkOffLedges [true] are kept for game code: the flat ground
// has no steps or ledges to apply them to.

#include "Platform/Framework/Movement/PawnMovementComponent.h"

enum EMovementMode : uint8
{
    MOVE_None,    // does not move at all
    MOVE_Walking, // on the ground, or at its height while gravity is off
    MOVE_Falling, // above the ground under gravity
};
DECLARE_REFLECTED_ENUM(EMovementMode)

class UCharacterMovementComponent : public UPawnMovementComponent
{
    DECLARE_CLASS(UCharacterMovementComponent, UPawnMovementComponent)

public:
    UCharacterMovementComponent() = default;

    // The height of the ground (units); characters stand with their location on it.
    static constexpr float GroundZ = 0.f;
    // Speeds below this (units per second) stop at once when braking.
    static constexpr float BrakeToStopSpeed = 10.f;

    void TickComponent(float DeltaTime) override;

    // MaxWalkSpeed while walking or falling, 0 without movement (units per second).
    float GetMaxSpeed() const override;
    // The acceleration of the last frame (units/s²); zero without input.
    FVector GetCurrentAcceleration() const { return Acceleration; }
    // Units/s², negative (down).
    float GetGravityZ() const { return -980.f * GravityScale; }
    bool IsMovingOnGround() const { return MovementMode == MOVE_Walking; }
    bool IsFalling() const { return MovementMode == MOVE_Falling; }
    void SetMovementMode(EMovementMode NewMode);
    // Stops and stays stopped (MOVE_None) until the mode is set again.
    void DisableMovement();

    float MaxWalkSpeed = 600.f;
    float MaxAcceleration = 2048.f;
    float BrakingDecelerationWalking = 2048.f;
    float GroundFriction = 8.f;
    float BrakingFrictionFactor = 2.f;
    FRotator RotationRate = FRotator(0.f, 360.f, 0.f);
    bool bOrientRotationToMovement = false;
    float GravityScale = 1.f;
    float AirControl = 0.05f;
    float MaxStepHeight = 45.f;
    float PerchRadiusThreshold = 0.f;
    bool bCanWalkOffLedges = true;
    EMovementMode MovementMode = MOVE_Walking;

protected:
    // Changes Velocity by one frame of acceleration (with input) or braking (without, or above
    // the limit). Friction in 1/s; BrakingDeceleration in units/s².
    void CalcVelocity(float DeltaTime, float Friction, float BrakingDeceleration);
    void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
    // The rotation after DeltaTime seconds of turning towards the acceleration.
    FRotator ComputeOrientRotation(float DeltaTime) const;

private:
    void UpdateModeForHeight();
    void MoveWalking(float DeltaTime);
    void MoveFalling(float DeltaTime);
    // Moves by Delta, sliding along what blocks, and drops the velocity that runs into it.
    void MoveAndCollide(const FVector& Delta, const FRotator& NewRotation, bool bHorizontalOnly);

    FVector Acceleration;
    // Length of this frame's input, 0 to 1: scales the speed limit.
    float AnalogInputModifier = 0.f;
};
