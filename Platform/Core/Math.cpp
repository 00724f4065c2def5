/*
 * Implements the maths types' constants, per-frame interpolation, rotation conversions, transform
 * composition and colour conversion. Rotators hold degrees and turn vectors by way of a
 * quaternion; the way back, from quaternion to rotator, passes through a per-thread memo.
 * Transforms build on both, combining rotations as quaternions and sending positions through the
 * parent. Small tolerances settle the degenerate cases, such as a distance already closed or a
 * vector too short to have a direction.
 */
#include "Platform/Core/Assert.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/MathUtility.h"
#include "Platform/Core/Rotator.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector.h"

#include <cmath>
#include <cstring>

const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::UpVector(0.f, 0.f, 1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FVector FVector::RightVector(0.f, 1.f, 0.f);
const FVector2D FVector2D::ZeroVector(0.f, 0.f);
const FVector2D FVector2D::UnitVector(1.f, 1.f);
const FIntPoint FIntPoint::ZeroValue(0, 0);
const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);
const FTransform FTransform::Identity;

const FColor FColor::White(255, 255, 255), FColor::Black(0, 0, 0), FColor::Red(255, 0, 0), FColor::Green(0, 255, 0), FColor::Blue(0, 0, 255),
    FColor::Yellow(255, 255, 0), FColor::Cyan(0, 255, 255), FColor::Magenta(255, 0, 255), FColor::Orange(243, 156, 18);
const FLinearColor FLinearColor::White(1.f, 1.f, 1.f), FLinearColor::Black(0.f, 0.f, 0.f), FLinearColor::Red(1.f, 0.f, 0.f),
    FLinearColor::Green(0.f, 1.f, 0.f), FLinearColor::Blue(0.f, 0.f, 1.f), FLinearColor::Yellow(1.f, 1.f, 0.f),
    FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);

// ---------------------------------------------------------------------------------------------
// FMath interpolation

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f) return Target;
    const float Dist = Target - Current;
    // The squared gap is compared, so this snaps once the gap is under 0.0001. Without it the
    // proportional steps would keep shrinking and might never land exactly on Target.
    if (Square(Dist) < SMALL_NUMBER) return Target;
    // From 0 to 10 at speed 5, a 0.1 s frame covers half the distance and gives 5. A 1 s frame
    // would ask for five times the distance; the clamp makes it land on 10.
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
}

float FMath::FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
    const float Dist = Target - Current;
    if (Square(Dist) < SMALL_NUMBER) return Target;
    // Must not be negative, or the bounds of the clamp below would cross. A zero speed stays put
    // here, whereas FInterpTo jumps.
    const float Step = InterpSpeed * DeltaTime;
    // From 0 to 10 at 30 per second, 0.1 s frames give 3, 6, 9 and then 10, as the last step is
    // cut to the 1 that remains.
    return Current + Clamp(Dist, -Step, Step);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f) return Target;
    const FVector Dist = Target - Current;
    // Snaps within a distance of 0.01, a looser limit than the scalar version's 0.0001.
    if (Dist.SizeSquared() < KINDA_SMALL_NUMBER) return Target;
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
    // No time passed: the value for this frame is already set.
    if (DeltaTime == 0.f || Current == Target) return Current;
    // Tested after the zero-time case, so a frame of no length leaves Current alone even at a
    // speed that means jump.
    if (InterpSpeed <= 0.f) return Target;
    // Normalising the difference picks the shorter way round: from yaw 170 to -170 the raw -340
    // becomes 20.
    const FRotator Delta = (Target - Current).GetNormalized();
    // Steps too small to matter: arrive.
    if (Delta.IsNearlyZero()) return Target;
    // Never overshoot: at most the whole remaining delta in one step.
    const FRotator DeltaMove = Delta * Clamp(InterpSpeed * DeltaTime, 0.f, 1.f);
    // The sum can leave the range again: 170 plus a full step of 20 is 190, stored as -170.
    return (Current + DeltaMove).GetNormalized();
}

// ---------------------------------------------------------------------------------------------
// FVector

float& FVector::operator[](int32 Index)
{
    checkf(Index >= 0 && Index < 3, "FVector index %d", Index);
    // Counts on from X, so X, Y and Z must stay adjacent and in this order in the type.
    return (&X)[Index];
}
float FVector::operator[](int32 Index) const
{
    checkf(Index >= 0 && Index < 3, "FVector index %d", Index);
    return (&X)[Index];
}

// Tests each component, not the length, so a diagonal vector about 1.7 times Tolerance long still
// passes.
bool FVector::IsNearlyZero(float Tolerance) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance; }

bool FVector::Equals(const FVector& V, float Tolerance) const
{
    return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
}

FVector FVector::GetSafeNormal2D(float Tolerance) const
{
    const float SquareSum = SizeSquared2D();
    // Tolerance is compared with the squared length and must be positive, or a vector pointing
    // straight up would reach a division by zero.
    if (SquareSum < Tolerance) return ZeroVector;
    const float Scale = FMath::InvSqrt(SquareSum);
    return {X * Scale, Y * Scale, 0.f};
}

bool FVector::Normalize(float Tolerance)
{
    const float SquareSum = SizeSquared();
    // A vector too short to have a direction is left unchanged. Equality counts as too short, so a
    // zero vector is caught even with a Tolerance of 0.
    if (SquareSum <= Tolerance) return false;
    *this *= FMath::InvSqrt(SquareSum);
    return true;
}

FRotator FVector::Rotation() const
{
    // Pitch is the elevation above the XY plane and yaw the heading from +X: (1, 0, 1) gives pitch
    // 45, yaw 0. A direction says nothing about roll, so it is 0.
    return {FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))), FMath::RadiansToDegrees(FMath::Atan2(Y, X)), 0.f};
}

FRotator FVector::ToOrientationRotator() const { return Rotation(); }

FString FVector::ToString() const { return FString::Printf("X=%.3f Y=%.3f Z=%.3f", X, Y, Z); }

// ---------------------------------------------------------------------------------------------
// FRotator

FRotator::FRotator(const FQuat& Q) { *this = Q.Rotator(); }

// Keeps the sign of Angle and does not normalise: 725 gives 5, -725 gives -5, and 350 stays 350.
float FRotator::WholeTurnsRemoved(float Angle) { return std::fmod(Angle, 360.f); }

void FRotator::Normalize()
{
    Pitch = NormalizeAxis(Pitch);
    Yaw = NormalizeAxis(Yaw);
    Roll = NormalizeAxis(Roll);
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
    // Each axis is normalised first, so a full turn of 360 counts as zero.
    return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

FVector FRotator::Vector() const
{
    const float P = FMath::DegreesToRadians(Pitch), Y = FMath::DegreesToRadians(Yaw);
    const float CP = std::cos(P), SP = std::sin(P), CY = std::cos(Y), SY = std::sin(Y);
    // Unit length, and the inverse of FVector::Rotation. Roll is not read, since turning about the
    // forward axis leaves that axis where it is.
    return {CP * CY, CP * SY, SP};
}

namespace
{
// Sine and cosine of half the angle (degrees). A half angle of zero, of either sign, gives
// itself and exactly one, as the library functions do, without calling them: most rotations
// turn about one axis only.
void HalfAngleSinCos(float Degrees, float& OutSin, float& OutCos)
{
    // Halves the angle and converts it to radians in one factor: 90 degrees becomes PI / 4.
    const float HalfRadians = Degrees * (PI / 360.f);
    if (HalfRadians == 0.f)
    {
        OutSin = HalfRadians;
        OutCos = 1.f;
        return;
    }
    OutSin = std::sin(HalfRadians);
    OutCos = std::cos(HalfRadians);
}

FQuat RotatorToQuat(const FRotator& R)
{
    float SP, CP, SY, CY, SR, CR;
    HalfAngleSinCos(R.Pitch, SP, CP);
    HalfAngleSinCos(R.Yaw, SY, CY);
    HalfAngleSinCos(R.Roll, SR, CR);
    // The expanded product yaw * pitch * roll, so roll acts first. Yaw 90 alone gives (0, 0,
    // 0.707, 0.707). Pitch and roll enter with negative signs that QuatToRotator undoes, so change
    // the two functions together.
    return {CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY};
}
} // namespace

// Builds the quaternion anew on each call; to turn many vectors by one rotator, take Quaternion()
// once and use that.
FVector FRotator::RotateVector(const FVector& V) const { return Quaternion().RotateVector(V); }
FVector FRotator::UnrotateVector(const FVector& V) const { return Quaternion().UnrotateVector(V); }
FString FRotator::ToString() const { return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll); }

// ---------------------------------------------------------------------------------------------
// FQuat

FQuat::FQuat(const FVector& Axis, float AngleRad)
{
    // Axis must have unit length, or the result is not a unit quaternion. Half the angle is used
    // because rotating a vector applies the quaternion twice, once on each side.
    const float S = std::sin(AngleRad * 0.5f);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = std::cos(AngleRad * 0.5f);
}

FQuat FQuat::operator*(const FQuat& Q) const
{
    // Order matters: A * B turns by B first and then by A.
    return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X, W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
            W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
    // q and -q are the same rotation.
    const bool bSame =
        FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
    const bool bNegated =
        FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
    return bSame || bNegated;
}

void FQuat::Normalize()
{
    const float SquareSum = X * X + Y * Y + Z * Z + W * W;
    // A NaN sum fails this test too, so it ends as the identity like a quaternion of almost no
    // length.
    if (SquareSum >= SMALL_NUMBER)
    {
        const float Scale = FMath::InvSqrt(SquareSum);
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        W *= Scale;
    }
    else
    {
        *this = Identity;
    }
}

namespace
{
FRotator QuatToRotator(const FQuat& Q)
{
    const float X = Q.X, Y = Q.Y, Z = Q.Z, W = Q.W;
    // For a unit quaternion this is half the sine of the pitch, so it runs from -0.5 to 0.5.
    const float SingularityTest = Z * X - W * Y;
    const float YawY = 2.f * (W * Z + X * Y);
    const float YawX = 1.f - 2.f * (Y * Y + Z * Z);
    // Corresponds to a pitch within about 0.08 degrees of straight up or down, where yaw and roll
    // turn about nearly the same axis and cannot be told apart reliably.
    const float SingularityThreshold = 0.4999995f;
    FRotator R;
    if (SingularityTest < -SingularityThreshold)
    {
        R.Pitch = -90.f;
        R.Yaw = FMath::RadiansToDegrees(std::atan2(YawY, YawX));
        // Facing straight down, X and W fix only the sum of yaw and roll, so roll is what remains
        // of that sum after the yaw chosen above.
        R.Roll = FRotator::NormalizeAxis(-R.Yaw - 2.f * FMath::RadiansToDegrees(std::atan2(X, W)));
    }
    else if (SingularityTest > SingularityThreshold)
    {
        R.Pitch = 90.f;
        R.Yaw = FMath::RadiansToDegrees(std::atan2(YawY, YawX));
        // Facing straight up, X and W fix the difference of yaw and roll instead, hence the
        // opposite sign on the yaw.
        R.Roll = FRotator::NormalizeAxis(R.Yaw - 2.f * FMath::RadiansToDegrees(std::atan2(X, W)));
    }
    else
    {
        // The branches above keep the argument within 0.999999 of zero either way, so rounding
        // cannot push it outside the domain of asin.
        R.Pitch = FMath::RadiansToDegrees(std::asin(2.f * SingularityTest));
        R.Yaw = FMath::RadiansToDegrees(std::atan2(YawY, YawX));
        R.Roll = FMath::RadiansToDegrees(std::atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (X * X + Y * Y)));
    }
    return R;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// FTransform

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    // Undoes translation, then rotation, then scale. With translation (10, 0, 0), no rotation and
    // scale 2, the point (14, 0, 0) becomes 4 and then 2 along X.
    const FVector Unrotated = Rotation.UnrotateVector(V - Translation);
    // An axis scaled to zero has lost its coordinate, so 0 stands in for it instead of infinity or
    // NaN.
    auto SafeDiv = [](float A, float B) { return B == 0.f ? 0.f : A / B; };
    return {SafeDiv(Unrotated.X, Scale3D.X), SafeDiv(Unrotated.Y, Scale3D.Y), SafeDiv(Unrotated.Z, Scale3D.Z)};
}

FTransform FTransform::operator*(const FTransform& Parent) const
{
    FTransform Out;
    // The transform product puts the child on the left, but the quaternion product applies its
    // right side first, so the operands swap here.
    Out.Rotation = Parent.Rotation * Rotation;
    // Scales combine without regard to rotation, so a turned child under an unevenly scaled parent
    // is not sheared.
    Out.Scale3D = Scale3D * Parent.Scale3D;
    Out.Translation = Parent.TransformPosition(Translation);
    return Out;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    // Undoes operator*: if World is Local * Parent, World.GetRelativeTransform(Parent) gives Local
    // back, up to rounding, provided no parent scale is zero.
    FTransform Out;
    const FQuat InvRot = Other.Rotation.Inverse();
    auto SafeDiv = [](float A, float B) { return B == 0.f ? 0.f : A / B; };
    Out.Scale3D = {SafeDiv(Scale3D.X, Other.Scale3D.X), SafeDiv(Scale3D.Y, Other.Scale3D.Y), SafeDiv(Scale3D.Z, Other.Scale3D.Z)};
    Out.Rotation = InvRot * Rotation;
    Out.Translation = Other.InverseTransformPosition(Translation);
    return Out;
}

bool FTransform::Equals(const FTransform& T, float Tolerance) const
{
    // One tolerance covers quaternion components, distances and scale factors alike, so choose it
    // with the quaternion's range of -1 to 1 in mind.
    return Rotation.Equals(T.Rotation, Tolerance) && Translation.Equals(T.Translation, Tolerance) && Scale3D.Equals(T.Scale3D, Tolerance);
}

// ---------------------------------------------------------------------------------------------
// Colours

FString FColor::ToString() const { return FString::Printf("(R=%d,G=%d,B=%d,A=%d)", R, G, B, A); }

bool FLinearColor::Equals(const FLinearColor& C, float Tolerance) const
{
    return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance &&
           FMath::Abs(A - C.A) <= Tolerance;
}

FColor FLinearColor::ToFColor(bool /*bSRGB*/) const
{
    // Clamped before scaling so that a value above 1 cannot wrap in the byte: 2.0 gives 255.
    // Halves round up, so 0.5 becomes 127.5 and then 128.
    auto Channel = [](float V) { return static_cast<uint8>(FMath::RoundToInt(FMath::Clamp(V, 0.f, 1.f) * 255.f)); };
    return FColor(Channel(R), Channel(G), Channel(B), Channel(A));
}

// ---------------------------------------------------------------------------------------------
// Conversions between rotation forms

namespace
{
// A memo of a pure conversion: movement asks for the same rotations again and again (a
// character's facing rarely changes) and the trigonometry is dear. Sized so that the facings of
// a battle's thousand creatures mostly keep their slots. Keys are compared bit for bit, so a hit
// returns exactly what the conversion returns. One per thread.
template <typename TIn, typename TOut, int32 NumSlots = 4096>
class TConversionMemo
{
public:
    // Convert is not part of the key, so one memo must be used with one conversion only.
    TOut Get(const TIn& In, TOut (*Convert)(const TIn&))
    {
        // TIn must consist of whole 32-bit words without padding, as stray padding bits would make
        // equal inputs differ.
        uint32 Bits[sizeof(TIn) / sizeof(uint32)];
        std::memcpy(Bits, &In, sizeof(Bits));
        uint32 Hash = 2166136261u;
        for (uint32 B : Bits) Hash = (Hash ^ B) * 16777619u;
        // The remainder by 4096 keeps only the low 12 bits, so the upper half is folded in first.
        FSlot& Slot = Slots[(Hash ^ (Hash >> 16)) % NumSlots];
        // bUsed keeps an untouched slot from matching an input whose bits equal the slot's initial
        // key.
        if (Slot.bUsed && std::memcmp(Slot.Key, Bits, sizeof(Bits)) == 0) return Slot.Value;
        // Each input has just one possible slot, so a collision evicts the earlier entry, which is
        // converted again when next asked for.
        std::memcpy(Slot.Key, Bits, sizeof(Bits));
        Slot.Value = Convert(In);
        Slot.bUsed = true;
        return Slot.Value;
    }

private:
    struct FSlot
    {
        uint32 Key[sizeof(TIn) / sizeof(uint32)] = {};
        TOut Value;
        bool bUsed = false;
    };
    // Stored inside the object, which makes it large: keep it in static or thread storage, not on
    // the stack.
    FSlot Slots[NumSlots];
};
} // namespace

FQuat FRotator::Quaternion() const { return RotatorToQuat(*this); }

FRotator FQuat::Rotator() const
{
    // Being thread-local, the slots can be written without a lock; each thread fills its own.
    static thread_local TConversionMemo<FQuat, FRotator> Memo;
    return Memo.Get(*this, &QuatToRotator);
}
