#pragma once
// FMath: scalar helpers and the interpolation functions used by cameras and turning.
// Angles are in degrees unless a name says radians.

#include "Platform/Core/CoreTypes.h"

#include <cmath>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float BIG_NUMBER = 3.4e+38f;

struct FVector;
struct FRotator;

struct FMath
{
    template <typename T>
    static constexpr T Min(T A, T B)
    {
        return A < B ? A : B;
    }
    template <typename T>
    static constexpr T Max(T A, T B)
    {
        return A > B ? A : B;
    }
    template <typename T>
    static constexpr T Clamp(T X, T Lo, T Hi)
    {
        return X < Lo ? Lo : (X > Hi ? Hi : X);
    }
    template <typename T>
    static constexpr T Abs(T X)
    {
        return X < T(0) ? -X : X;
    }
    template <typename T>
    static constexpr T Square(T X)
    {
        return X * X;
    }
    template <typename T>
    static constexpr T Sign(T X)
    {
        return X > T(0) ? T(1) : (X < T(0) ? T(-1) : T(0));
    }
    template <typename T>
    static constexpr T Max3(T A, T B, T C)
    {
        return Max(Max(A, B), C);
    }
    template <typename T>
    static constexpr T Min3(T A, T B, T C)
    {
        return Min(Min(A, B), C);
    }
    template <typename T, typename U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return A + (B - A) * Alpha;
    }

    static float Sqrt(float X) { return std::sqrt(X); }
    static float InvSqrt(float X) { return 1.f / std::sqrt(X); }
    static float Sin(float X) { return std::sin(X); }
    static float Cos(float X) { return std::cos(X); }
    static float Tan(float X) { return std::tan(X); }
    static float Asin(float X) { return std::asin(Clamp(X, -1.f, 1.f)); }
    static float Acos(float X) { return std::acos(Clamp(X, -1.f, 1.f)); }
    static float Atan2(float Y, float X) { return std::atan2(Y, X); }
    static float Fmod(float X, float Y) { return std::fmod(X, Y); }
    static float Pow(float A, float B) { return std::pow(A, B); }
    static float Exp(float X) { return std::exp(X); }
    static float Loge(float X) { return std::log(X); }
    static void SinCos(float* S, float* C, float Radians)
    {
        *S = std::sin(Radians);
        *C = std::cos(Radians);
    }

    static int32 TruncToInt(float X) { return static_cast<int32>(X); }
    static int32 FloorToInt(float X) { return static_cast<int32>(std::floor(X)); }
    static int32 CeilToInt(float X) { return static_cast<int32>(std::ceil(X)); }
    static int32 RoundToInt(float X) { return FloorToInt(X + 0.5f); }
    static float FloorToFloat(float X) { return std::floor(X); }
    static float Frac(float X) { return X - std::floor(X); }

    static constexpr float DegreesToRadians(float Degrees) { return Degrees * (PI / 180.f); }
    static constexpr float RadiansToDegrees(float Radians) { return Radians * (180.f / PI); }

    static bool IsNearlyEqual(float A, float B, float Tolerance = SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
    static bool IsNearlyZero(float X, float Tolerance = SMALL_NUMBER) { return Abs(X) <= Tolerance; }
    static bool IsFinite(float X) { return std::isfinite(X); }

    // Moves Current towards Target at a rate proportional to the remaining distance
    // (InterpSpeed per second); InterpSpeed <= 0 jumps to Target.
    static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
    // The same for vectors; lands on Target once within a small distance.
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
    // The same for rotators along the shortest way round; the result is normalised to (-180, 180].
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
    // Moves Current towards Target at a constant InterpSpeed (units per second).
    static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed);

    // --- random numbers, all from the run's seeded stream (see Random.h) ---
    static int32 Rand();                          // [0, RAND_MAX]
    static float FRand();                         // [0, 1)
    static int32 RandRange(int32 Min, int32 Max); // [Min, Max], inclusive
    static float RandRange(float Min, float Max); // [Min, Max)
    static float FRandRange(float Min, float Max) { return RandRange(Min, Max); }
    static bool RandBool() { return RandRange(0, 1) == 1; }
};
