#pragma once
// FRotator: a rotation as pitch (about Y, up positive), yaw (about Z, right positive) and roll
// (about X), in degrees. Its quaternion form is FQuat (Quat.h).

#include "Platform/Core/Vector.h"

struct FQuat;

struct FRotator
{
    float Pitch = 0.f, Yaw = 0.f, Roll = 0.f;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit FRotator(const FQuat& Q);

    static const FRotator ZeroRotator;

    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
    constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
    constexpr FRotator operator*(float S) const { return {Pitch * S, Yaw * S, Roll * S}; }
    constexpr FRotator operator-() const { return {-Pitch, -Yaw, -Roll}; }
    FRotator& operator+=(const FRotator& R)
    {
        Pitch += R.Pitch;
        Yaw += R.Yaw;
        Roll += R.Roll;
        return *this;
    }
    FRotator& operator-=(const FRotator& R)
    {
        Pitch -= R.Pitch;
        Yaw -= R.Yaw;
        Roll -= R.Roll;
        return *this;
    }
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }

    // An angle wrapped into [0, 360).
    static float ClampAxis(float Angle)
    {
        // fmod returns an angle of magnitude below 360 unchanged (bit for bit, signed zero too),
        // so only larger angles, infinities and NaNs need it.
        if (!(Angle > -360.f && Angle < 360.f)) [[unlikely]]
            Angle = WholeTurnsRemoved(Angle);
        if (Angle < 0.f) Angle += 360.f;
        return Angle;
    }
    // An angle wrapped into (-180, 180].
    static float NormalizeAxis(float Angle)
    {
        Angle = ClampAxis(Angle);
        if (Angle > 180.f) Angle -= 360.f;
        return Angle;
    }

    // Wraps every axis into (-180, 180].
    void Normalize();
    FRotator GetNormalized() const
    {
        FRotator R(*this);
        R.Normalize();
        return R;
    }
    FRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
    // True when every axis, normalised, is within Tolerance degrees of zero.
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
    // True when the two describe the same orientation axis by axis, within Tolerance degrees.
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
    }

    // The unit forward vector of this rotation (roll does not change it).
    FVector Vector() const;
    FQuat Quaternion() const;
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FString ToString() const;

private:
    // The float remainder of Angle by 360 (the same sign as Angle).
    static float WholeTurnsRemoved(float Angle);
};
