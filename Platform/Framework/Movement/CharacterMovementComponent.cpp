/*
 * Moves a character each tick by turning input into acceleration, acceleration into velocity and
 * velocity into a swept move. TickComponent picks walking or falling from the height, then hands
 * over to the matching move method. Walking goes through CalcVelocity for friction, braking and
 * the speed limit; falling applies gravity and weak steering instead. Both end in MoveAndCollide,
 * which takes the blocked part out of Velocity. Acceleration and AnalogInputModifier are set anew
 * in a moving tick before these methods read them.
 */
#include "Platform/Framework/Movement/CharacterMovementComponent.h"

#include "Platform/Framework/Components/PrimitiveComponent.h"

// These numbers repeat the values of the enum in the header, which count up from 0, so both have
// to change together.
IMPLEMENT_ENUM(EMovementMode, TEXT("/Script/Engine"), {{"MOVE_None", 0}, {"MOVE_Walking", 1}, {"MOVE_Falling", 2}})

IMPLEMENT_CLASS(UCharacterMovementComponent, TEXT("/Script/Engine"))

namespace
{
// Braking runs in sub-steps no longer than this (seconds), so strong friction stays stable.
constexpr float MaxBrakingSubStep = 1.f / 33.f;
// A velocity counts as above a limit only beyond this factor of its square, so one clamped to the
// limit is not braked for rounding.
constexpr float OverSpeedTolerance = 1.01f;

// Compares squares to avoid a root. For a limit of 600 the bound is 363600, a speed of about 603.
// For a limit of 0 any movement counts as above.
bool IsAbove(const FVector& Velocity, float Limit) { return Velocity.SizeSquared() > FMath::Square(Limit) * OverSpeedTolerance; }

// Moves an angle (degrees) towards Desired by at most MaxStep; a negative MaxStep arrives at once.
float TurnAxis(float Current, float Desired, float MaxStep)
{
    // Normalising the difference gives the shorter way round: from 170 to -170 it is 20, not -340,
    // so a step of 6 leads to 176.
    const float Diff = FRotator::NormalizeAxis(Desired - Current);
    if (MaxStep < 0.f || FMath::Abs(Diff) <= MaxStep) return FRotator::NormalizeAxis(Desired);
    return FRotator::NormalizeAxis(Current + FMath::Sign(Diff) * MaxStep);
}
} // namespace

float UCharacterMovementComponent::GetMaxSpeed() const { return MovementMode == MOVE_None ? 0.f : MaxWalkSpeed; }

// Walking keeps no vertical velocity. A walking or falling mode set here lasts until the next
// moving tick, where UpdateModeForHeight chooses again; MOVE_None stays.
void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMode)
{
    MovementMode = NewMode;
    if (NewMode == MOVE_Walking) Velocity.Z = 0.f;
}

void UCharacterMovementComponent::DisableMovement()
{
    StopMovementImmediately();
    MovementMode = MOVE_None;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    // Consumed even when nothing moves, so input does not pile up for later.
    FVector Input = ConsumeInputVector() + ConsumePathMove();
    if (!IsActive() || !IsValid(UpdatedComponent) || DeltaTime <= 0.f || MovementMode == MOVE_None)
    {
        // Cleared so GetCurrentAcceleration does not go on reporting the last moving frame.
        Acceleration = FVector::ZeroVector;
        return;
    }
    // Must follow the MOVE_None test above, since it always sets walking or falling and would
    // otherwise undo DisableMovement.
    UpdateModeForHeight();

    Input.Z = 0.f; // characters walk on the ground plane
    // Capped after the height is dropped, so a vertical part uses up none of the length. Input (1,
    // 1) shrinks from about 1.41 to 1, while a length of 0.5 stays and gives half the acceleration
    // and half the speed limit.
    Input = ConstrainDirectionToPlane(Input).GetClampedToMaxSize(1.f);
    AnalogInputModifier = Input.Size();
    Acceleration = Input * MaxAcceleration;

    if (MovementMode == MOVE_Walking) MoveWalking(DeltaTime);
    else MoveFalling(DeltaTime);
}

void UCharacterMovementComponent::UpdateModeForHeight()
{
    // Without an UpdatedPrimitive there is no gravity switch to ask, so GravityScale alone
    // decides.
    const bool bGravity = GravityScale != 0.f && (!UpdatedPrimitive || UpdatedPrimitive->IsGravityEnabled());
    // The small margin keeps rounding in the height from turning a standing character into a
    // falling one.
    const bool bAboveGround = UpdatedComponent->GetComponentLocation().Z > GroundZ + KINDA_SMALL_NUMBER;
    SetMovementMode(bGravity && bAboveGround ? MOVE_Falling : MOVE_Walking);
}

void UCharacterMovementComponent::MoveWalking(float DeltaTime)
{
    Velocity.Z = 0.f;
    CalcVelocity(DeltaTime, GroundFriction, BrakingDecelerationWalking);
    Velocity = ConstrainDirectionToPlane(Velocity);
    FVector Delta = Velocity * DeltaTime;
    Delta.Z = 0.f;
    // The rotation is worked out from this tick's acceleration and applied in the same sweep as
    // the move.
    MoveAndCollide(Delta, ComputeOrientRotation(DeltaTime), true);
}

void UCharacterMovementComponent::MoveFalling(float DeltaTime)
{
    // Steering in the air is weak; an impulse above the walking limit is kept, not clamped.
    FVector Horizontal(Velocity.X, Velocity.Y, 0.f);
    // Without input the first term is 0 and the current speed is the limit, so horizontal speed
    // carries on through the air unbraked.
    const float Limit = FMath::Max(MaxWalkSpeed * AnalogInputModifier, Horizontal.Size());
    // With the defaults, full input steers at 2048 x 0.05 = 102.4 units/s².
    Horizontal = (Horizontal + Acceleration * (AirControl * DeltaTime)).GetClampedToMaxSize(Limit);
    Velocity = FVector(Horizontal.X, Horizontal.Y, Velocity.Z + GetGravityZ() * DeltaTime);
    Velocity = ConstrainDirectionToPlane(Velocity);

    FVector Delta = Velocity * DeltaTime;
    const float Z = UpdatedComponent->GetComponentLocation().Z;
    const bool bLands = Z + Delta.Z <= GroundZ;
    // Shortens the drop to end on the ground: at height 5 with a step of -8, the step becomes -5.
    // The horizontal part is kept whole.
    if (bLands) Delta.Z = GroundZ - Z;
    MoveAndCollide(Delta, ComputeOrientRotation(DeltaTime), false);
    // Set after the move, as this clears the fall speed. If something stopped the sweep higher up,
    // the next moving tick finds the character above the ground and lets it fall again.
    if (bLands) SetMovementMode(MOVE_Walking);
}

void UCharacterMovementComponent::MoveAndCollide(const FVector& Delta, const FRotator& NewRotation, bool bHorizontalOnly)
{
    const FHitResult Hit = SafeMoveAndSlide(Delta, NewRotation);
    if (!Hit.bBlockingHit) return;
    FVector Normal = Hit.ImpactNormal;
    // A sloped surface would otherwise turn walking speed into vertical speed. A purely vertical
    // normal becomes zero here and leaves the velocity unchanged.
    if (bHorizontalOnly) Normal = FVector(Normal.X, Normal.Y, 0.f).GetSafeNormal();
    const float Into = Velocity | Normal;
    // Only motion into the surface is removed. Velocity (300, 400, 0) against normal (-1, 0, 0)
    // gives Into = -300 and leaves (0, 400, 0); a velocity pointing away is untouched.
    if (Into < 0.f) Velocity -= Normal * Into;
}

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, float BrakingDeceleration)
{
    const float MaxSpeed = GetMaxSpeed() * AnalogInputModifier;
    const bool bHasInput = !Acceleration.IsZero();
    // Taken before braking changes Velocity, because the check after braking needs to know the
    // frame began above the limit.
    const bool bOverMax = IsAbove(Velocity, MaxSpeed);

    if (!bHasInput || bOverMax)
    {
        const FVector Before = Velocity;
        ApplyVelocityBraking(DeltaTime, Friction * BrakingFrictionFactor, BrakingDeceleration);
        // Braking an impulse while steering along it stops at the limit, not below it.
        if (bOverMax && bHasInput && Velocity.SizeSquared() < FMath::Square(MaxSpeed) && (Acceleration | Before) > 0.f)
        {
            // At 610 with a limit of 600, default braking over 1/60 s would drop the speed to
            // about 413; steering along the motion holds it at 600.
            Velocity = Before.GetSafeNormal() * MaxSpeed;
        }
    }
    else
    {
        // Friction swings the velocity round to the input direction; the higher, the sharper.
        const float Speed = Velocity.Size();
        // At friction 8 and 1/60 s the velocity moves about 13% of the way to the input direction
        // at the same speed. The cap of 1 stops a long frame from overshooting it.
        Velocity -= (Velocity - Acceleration.GetSafeNormal() * Speed) * FMath::Min(DeltaTime * Friction, 1.f);
    }

    if (bHasInput)
    {
        // While still above the limit, the present speed is the cap, so input can turn an impulse
        // but not add to it, and the excess is left to braking.
        const float Limit = IsAbove(Velocity, MaxSpeed) ? Velocity.Size() : MaxSpeed;
        Velocity = (Velocity + Acceleration * DeltaTime).GetClampedToMaxSize(Limit);
    }
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
    if (Velocity.IsZero() || DeltaTime <= 0.f) return;
    // Negative settings count as 0, since they would speed the character up. With both at 0 the
    // velocity is left to coast.
    Friction = FMath::Max(Friction, 0.f);
    BrakingDeceleration = FMath::Max(BrakingDeceleration, 0.f);
    if (Friction == 0.f && BrakingDeceleration == 0.f) return;

    const FVector Before = Velocity;
    // The constant part keeps the starting direction for all sub-steps, while the friction part
    // below shrinks with the current velocity.
    const FVector Reverse = Before.GetSafeNormal() * -BrakingDeceleration;
    for (float Remaining = DeltaTime; Remaining > 1e-6f;)
    {
        // A frame of 0.1 s runs as three steps of about 0.03 and one of 0.009. At friction 16, one
        // whole step would take off 1.6 times the velocity and stop the character dead.
        const float Step = FMath::Min(Remaining, MaxBrakingSubStep);
        Remaining -= Step;
        Velocity += (Velocity * -Friction + Reverse) * Step;
        // Braking stops a character; it never sends it backwards.
        if ((Velocity | Before) <= 0.f)
        {
            Velocity = FVector::ZeroVector;
            return;
        }
    }
    // Friction alone only shrinks the speed by a share each step, so this final stop applies just
    // when there is a constant deceleration.
    if (BrakingDeceleration > 0.f && Velocity.SizeSquared() <= FMath::Square(BrakeToStopSpeed)) Velocity = FVector::ZeroVector;
}

FRotator UCharacterMovementComponent::ComputeOrientRotation(float DeltaTime) const
{
    const FRotator Current = UpdatedComponent->GetComponentRotation();
    const FVector Facing(Acceleration.X, Acceleration.Y, 0.f);
    // Without input there is no direction to face, so the rotation is kept rather than turned to a
    // default yaw.
    if (!bOrientRotationToMovement || Facing.IsNearlyZero()) return Current;
    const float DesiredYaw = Facing.Rotation().Yaw;
    // Pitch and roll turn back to level while yaw follows the input. At the default rate yaw moves
    // up to 6 degrees in 1/60 s, and the zero rates leave pitch and roll where they are.
    return FRotator(TurnAxis(Current.Pitch, 0.f, RotationRate.Pitch * DeltaTime), TurnAxis(Current.Yaw, DesiredYaw, RotationRate.Yaw * DeltaTime),
                    TurnAxis(Current.Roll, 0.f, RotationRate.Roll * DeltaTime));
}

void UCharacterMovementComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // Level files and scripts address the members by these strings, so renaming one breaks the
    // data that uses it even though the code still builds.
    R.Property("MaxWalkSpeed", &UCharacterMovementComponent::MaxWalkSpeed, EditAnywhere | BlueprintReadWrite);
    R.Property("MaxAcceleration", &UCharacterMovementComponent::MaxAcceleration, EditAnywhere | BlueprintReadWrite);
    R.Property("BrakingDecelerationWalking", &UCharacterMovementComponent::BrakingDecelerationWalking, EditAnywhere | BlueprintReadWrite);
    R.Property("GroundFriction", &UCharacterMovementComponent::GroundFriction, EditAnywhere | BlueprintReadWrite);
    R.Property("BrakingFrictionFactor", &UCharacterMovementComponent::BrakingFrictionFactor, EditAnywhere | BlueprintReadWrite);
    R.Property("RotationRate", &UCharacterMovementComponent::RotationRate, EditAnywhere | BlueprintReadWrite);
    R.Property("bOrientRotationToMovement", &UCharacterMovementComponent::bOrientRotationToMovement, EditAnywhere | BlueprintReadWrite);
    R.Property("GravityScale", &UCharacterMovementComponent::GravityScale, EditAnywhere | BlueprintReadWrite);
    R.Property("AirControl", &UCharacterMovementComponent::AirControl, EditAnywhere | BlueprintReadWrite);
    R.Property("MaxStepHeight", &UCharacterMovementComponent::MaxStepHeight, EditAnywhere | BlueprintReadWrite);
    R.Property("PerchRadiusThreshold", &UCharacterMovementComponent::PerchRadiusThreshold, EditAnywhere | BlueprintReadWrite);
    R.Property("bCanWalkOffLedges", &UCharacterMovementComponent::bCanWalkOffLedges, EditAnywhere | BlueprintReadWrite);
    // Read-only for scripts, which change the mode through SetMovementMode so that walking also
    // clears the vertical velocity.
    R.Property("MovementMode", &UCharacterMovementComponent::MovementMode, BlueprintReadOnly);
    R.Function("SetMovementMode", &UCharacterMovementComponent::SetMovementMode, {"NewMovementMode"}, FuncSpec::BlueprintCallable);
    R.Function("DisableMovement", &UCharacterMovementComponent::DisableMovement, {}, FuncSpec::BlueprintCallable);
    R.Function("IsFalling", &UCharacterMovementComponent::IsFalling, {}, FuncSpec::BlueprintPure);
    R.Function("IsMovingOnGround", &UCharacterMovementComponent::IsMovingOnGround, {}, FuncSpec::BlueprintPure);
    R.Function("GetCurrentAcceleration", &UCharacterMovementComponent::GetCurrentAcceleration, {}, FuncSpec::BlueprintPure);
}
