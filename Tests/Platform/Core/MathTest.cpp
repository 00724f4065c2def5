/*
 * Checks the rotator, quaternion, transform, interpolation, scalar and colour maths against values
 * worked out by hand or by a plain reference formula. Most comparisons allow a small tolerance.
 * The two bit-for-bit tests allow none: they compare the shortcuts in ClampAxis and Quaternion
 * with the full calculation, down to the sign of a zero. Angles are in degrees, and rotators are
 * built in the order pitch, yaw, roll.
 */
#include "Platform/Core/Color.h"
#include "Platform/Core/MathUtility.h"
#include "Platform/Core/Rotator.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

TEST(Rotator, NormalizeWrapsIntoHalfOpenRange)
{
    struct FCase
    {
        float In;
        float Out;
    };
    // The range excludes -180 and includes 180, so -180 comes out as 180. Above the range a full
    // turn is taken off: 190 - 360 = -170.
    const FCase Cases[] = {{0.f, 0.f},   {180.f, 180.f},  {-180.f, 180.f}, {190.f, -170.f},
                           {360.f, 0.f}, {-190.f, 170.f}, {720.5f, 0.5f},  {-359.f, 1.f}};
    for (const FCase& C : Cases)
    {
        EXPECT_NEAR(FRotator::NormalizeAxis(C.In), C.Out, 1e-4f) << "angle " << C.In;
    }
    EXPECT_NEAR(FRotator::ClampAxis(-90.f), 270.f, 1e-4f);
    // Each axis wraps on its own: 370 - 360 = 10, -200 + 360 = 160 and 540 - 360 = 180.
    const FRotator R = FRotator(370.f, -200.f, 540.f).GetNormalized();
    EXPECT_NEAR(R.Pitch, 10.f, 1e-4f);
    EXPECT_NEAR(R.Yaw, 160.f, 1e-4f);
    EXPECT_NEAR(R.Roll, 180.f, 1e-4f);
}

TEST(Rotator, VectorAndQuaternionAgree)
{
    // Roll turns about the forward axis, so the last case must give the same forward vector with
    // its roll of 20 as without it.
    const FRotator Cases[] = {{0.f, 0.f, 0.f}, {0.f, 90.f, 0.f}, {30.f, -45.f, 0.f}, {-10.f, 170.f, 20.f}};
    for (const FRotator& R : Cases)
    {
        const FVector FromRotator = R.Vector();
        const FVector FromQuat = R.Quaternion().GetForwardVector();
        EXPECT_TRUE(FromRotator.Equals(FromQuat, 1e-4f)) << *R.ToString();
        // The round trip can recover all three angles because no pitch here is near 90 or -90,
        // where yaw and roll describe the same turn.
        EXPECT_TRUE(R.Quaternion().Rotator().Equals(R, 1e-3f)) << *R.ToString();
    }
    EXPECT_TRUE(FRotator(0.f, 90.f, 0.f).Vector().Equals(FVector(0.f, 1.f, 0.f)));
    EXPECT_TRUE(FVector(0.f, -1.f, 0.f).Rotation().Equals(FRotator(0.f, -90.f, 0.f)));
}

TEST(Transform, ComposesScaleRotationTranslation)
{
    const FTransform T(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(2.f, 2.f, 2.f));
    // Scale comes first, then rotation, then translation: (10, 0, 0) doubles to (20, 0, 0), a yaw
    // of 90 turns that to (0, 20, 0), and the offset gives (100, 20, 0).
    EXPECT_TRUE(T.TransformPosition(FVector(10.f, 0.f, 0.f)).Equals(FVector(100.f, 20.f, 0.f), 1e-3f));
    EXPECT_TRUE(T.InverseTransformPosition(FVector(100.f, 20.f, 0.f)).Equals(FVector(10.f, 0.f, 0.f), 1e-3f));
    const FTransform Child(FVector(10.f, 0.f, 0.f));
    // The left factor is applied first, so the child's location goes through T like the point
    // above. GetRelativeTransform undoes that product and gives the child back.
    EXPECT_TRUE((Child * T).GetLocation().Equals(FVector(100.f, 20.f, 0.f), 1e-3f));
    EXPECT_TRUE((Child * T).GetRelativeTransform(T).Equals(Child, 1e-3f));
    EXPECT_TRUE(FTransform::Identity.TransformPosition(FVector(1.f, 2.f, 3.f)).Equals(FVector(1.f, 2.f, 3.f)));
}

TEST(Interp, RInterpToTakesTheShortWayAndNeverOvershoots)
{
    // From 170 towards -170 is 20 degrees through 180, not 340 the other way.
    const FRotator Step = FMath::RInterpTo(FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), 0.1f, 5.f);
    // Alpha is 0.1 * 5 = 0.5, so half of the 20 degrees is covered: 170 + 10 = 180.
    EXPECT_NEAR(Step.Yaw, 180.f, 1e-3f);
    // Alpha is clamped to 1: a large step lands on the target.
    EXPECT_TRUE(FMath::RInterpTo(FRotator(0.f, 10.f, 0.f), FRotator(0.f, 50.f, 0.f), 1.f, 10.f).Equals(FRotator(0.f, 50.f, 0.f)));
    // No time, no change; no speed, jump.
    EXPECT_EQ(FMath::RInterpTo(FRotator(0.f, 10.f, 0.f), FRotator(0.f, 50.f, 0.f), 0.f, 10.f), FRotator(0.f, 10.f, 0.f));
    EXPECT_EQ(FMath::RInterpTo(FRotator(0.f, 10.f, 0.f), FRotator(0.f, 50.f, 0.f), 0.1f, 0.f), FRotator(0.f, 50.f, 0.f));
    // Exponential approach: each step covers speed*dt of what remains.
    const FRotator Half = FMath::RInterpTo(FRotator(0.f, 0.f, 0.f), FRotator(0.f, 40.f, 0.f), 0.05f, 10.f);
    // Alpha is 0.05 * 10 = 0.5, half of the 40 degrees.
    EXPECT_NEAR(Half.Yaw, 20.f, 1e-4f);
}

TEST(Interp, VInterpToApproachesAndArrives)
{
    // Alpha is 0.1 * 2 = 0.2, so a fifth of the 100 units is covered.
    const FVector Step = FMath::VInterpTo(FVector::ZeroVector, FVector(100.f, 0.f, 0.f), 0.1f, 2.f);
    EXPECT_TRUE(Step.Equals(FVector(20.f, 0.f, 0.f)));
    // A gap of 0.001 counts as arrived and yields the target itself. Covering a fifth of the gap
    // each time would creep closer without landing on it.
    EXPECT_EQ(FMath::VInterpTo(FVector(99.999f, 0.f, 0.f), FVector(100.f, 0.f, 0.f), 0.1f, 2.f), FVector(100.f, 0.f, 0.f));
}

TEST(Math, ScalarHelpers)
{
    EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
    EXPECT_EQ(FMath::Clamp(-1.f, 0.f, 1.f), 0.f);
    EXPECT_TRUE(FMath::IsNearlyEqual(FMath::Cos(FMath::DegreesToRadians(60.f)), 0.5f, 1e-6f));
    EXPECT_NEAR(FMath::RadiansToDegrees(PI), 180.f, 1e-4f);
    // A vector this short has no usable direction, so the result is zero instead of a division by
    // a tiny length.
    EXPECT_TRUE(FVector(1e-9f, 0.f, 0.f).GetSafeNormal().IsZero());
}

TEST(Color, LinearColorFromVectorAndBack)
{
    const FLinearColor C(FVector4(1.f, 0.5f, 0.f, 1.f));
    EXPECT_EQ(C, FLinearColor(1.f, 0.5f, 0.f, 1.f));
    // Half intensity is 0.5 * 255 = 127.5, which rounds up to 128; truncation would give 127.
    EXPECT_EQ(C.ToFColor(), FColor(255, 128, 0, 255));
}

TEST(Rotator, ClampAxisIsTheFloatRemainderBitForBit)
{
    // Every angle, whether it takes the remainder or not, wraps exactly as fmod and one addition do.
    const float Inf = std::numeric_limits<float>::infinity();
    // The cases sit on both sides of 0, 180 and 360, where a shortcut would switch paths. For the
    // infinities fmod returns NaN, so there the NaN bits themselves must match.
    const float Cases[] = {0.f,       -0.f,   1e-30f,  -1e-30f,  0.5f,      -0.5f,      90.f,     -90.f,  179.99f,
                           180.f,     -180.f, 359.99f, -359.99f, 359.9999f, -359.9999f, 360.f,    -360.f, 360.001f,
                           -360.001f, 720.5f, -720.5f, 1e7f,     -1e7f,     3.4e38f,    -3.4e38f, Inf,    -Inf};
    for (float Angle : Cases)
    {
        float Expected = std::fmod(Angle, 360.f);
        // fmod keeps the sign of the angle, so -90 stays -90 and needs a full turn added to become
        // 270. Negative zero is not below zero and keeps its sign.
        if (Expected < 0.f) Expected += 360.f;
        // Comparing bits tells -0 from 0, which == treats as equal, and lets a NaN match itself,
        // which == refuses.
        EXPECT_EQ(std::bit_cast<uint32>(FRotator::ClampAxis(Angle)), std::bit_cast<uint32>(Expected)) << "angle " << Angle;
    }
    EXPECT_TRUE(std::isnan(FRotator::ClampAxis(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(std::bit_cast<uint32>(FRotator::NormalizeAxis(-0.f)), std::bit_cast<uint32>(-0.f)) << "a negative zero stays as it was";
}

TEST(Rotator, QuaternionIsTheHalfAngleFormulaBitForBit)
{
    // Zero half angles skip the trigonometry; every rotation, zero axes or not, must still give
    // exactly what the full formula gives, signed zeros included.
    auto Reference = [](const FRotator& R) {
        // This factor turns degrees into half angles in radians: 90 degrees becomes PI / 4.
        const float H = PI / 360.f;
        const float SP = std::sin(R.Pitch * H), CP = std::cos(R.Pitch * H);
        const float SY = std::sin(R.Yaw * H), CY = std::cos(R.Yaw * H);
        const float SR = std::sin(R.Roll * H), CR = std::cos(R.Roll * H);
        return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY);
    };
    const float Denormal = std::numeric_limits<float>::denorm_min();
    // The smallest denormal times H underflows to a zero that keeps its sign, while 1e-38 times H
    // stays just above zero, so both sides of a test for a zero half angle are reached.
    const float Angles[] = {0.f, -0.f, Denormal, -Denormal, 1e-38f, -1e-38f, 1e-6f, 0.5f, -0.5f, 45.f, -90.f, 90.f, 179.9f, 180.f, -180.f, 270.f, 360.f, -720.f};
    for (float Pitch : Angles)
        for (float Yaw : Angles)
            for (float Roll : {0.f, -0.f, -Denormal, 30.f, -180.f})
            {
                const FRotator R(Pitch, Yaw, Roll);
                const FQuat Got = R.Quaternion(), Want = Reference(R);
                const uint32 GotBits[] = {std::bit_cast<uint32>(Got.X), std::bit_cast<uint32>(Got.Y), std::bit_cast<uint32>(Got.Z),
                                          std::bit_cast<uint32>(Got.W)};
                const uint32 WantBits[] = {std::bit_cast<uint32>(Want.X), std::bit_cast<uint32>(Want.Y), std::bit_cast<uint32>(Want.Z),
                                           std::bit_cast<uint32>(Want.W)};
                for (int32 I = 0; I < 4; ++I) EXPECT_EQ(GotBits[I], WantBits[I]) << *R.ToString() << " component " << I;
            }
}
