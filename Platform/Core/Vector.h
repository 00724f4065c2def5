/*
 * Supplies the small value types for positions, directions, colours-free tuples and integer points
 * that the rest of the code passes by value or const reference.
 */
#pragma once
// Vectors in world units (centimetres in the engine's convention; the game uses plain "units").
// X forward, Y right, Z up.

#include "Platform/Core/CoreTypes.h"
#include "Platform/Core/MathUtility.h"
#include "Platform/Core/String.h"

// A declaration is enough here, as FRotator is only a return type; code that calls Rotation needs
// the full definition.
struct FRotator;

struct FVector
{
    float X = 0.f, Y = 0.f, Z = 0.f;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so that a bare float never turns silently into a vector with three equal parts.
    explicit constexpr FVector(float F) : X(F), Y(F), Z(F) {}

    // Only declared here, since a class can't hold complete constants of its own type inside its
    // body.
    static const FVector ZeroVector, OneVector, UpVector, ForwardVector, RightVector;

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    constexpr FVector operator*(float S) const { return {X * S, Y * S, Z * S}; }
    // The divisor isn't tested, here or in the other divisions; a caller that may have zero must
    // check first.
    constexpr FVector operator/(float S) const { return {X / S, Y / S, Z / S}; }
    // Multiplies axis by axis, as scaling needs: (1, 2, 3) * (2, 2, 0) is (2, 4, 0). The dot
    // product is operator|.
    constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
    constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    FVector& operator+=(const FVector& V)
    {
        X += V.X;
        Y += V.Y;
        Z += V.Z;
        return *this;
    }
    FVector& operator-=(const FVector& V)
    {
        X -= V.X;
        Y -= V.Y;
        Z -= V.Z;
        return *this;
    }
    // S is taken by value, so V *= V.X scales all three parts by the old X even though X is
    // overwritten first. The same holds for /=.
    FVector& operator*=(float S)
    {
        X *= S;
        Y *= S;
        Z *= S;
        return *this;
    }
    FVector& operator/=(float S)
    {
        X /= S;
        Y /= S;
        Z /= S;
        return *this;
    }
    // Dot product.
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    // Cross product.
    constexpr FVector operator^(const FVector& V) const { return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X}; }
    // Exact comparison: 0 and -0 are equal, and a vector with a NaN part differs even from itself.
    // Use Equals for results of arithmetic.
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    float& operator[](int32 Index);
    float operator[](int32 Index) const;

    // The operators | and ^ bind more loosely than + and comparisons, so (A | B) > 0.f needs its
    // brackets; the named forms avoid that trap.
    static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }
    // Order matters, as swapping the arguments flips the sign: forward (1, 0, 0) with right (0, 1,
    // 0) gives up (0, 0, 1).
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static float Dist(const FVector& A, const FVector& B) { return (A - B).Size(); }
    static float Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
    // Saves the square root when distances are only compared, but the limit must be squared too:
    // within 5 units means a result of at most 25.
    static float DistSquared(const FVector& A, const FVector& B) { return (A - B).SizeSquared(); }
    // Ignores height: (0, 0, 0) and (3, 4, 100) are 5 apart.
    static float Dist2D(const FVector& A, const FVector& B) { return (A - B).Size2D(); }

    float Size() const { return FMath::Sqrt(SizeSquared()); }
    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
    constexpr float SizeSquared2D() const { return X * X + Y * Y; }
    // Compares signed values: for (-5, 1, 2) this is 2, while GetAbsMax gives 5.
    float GetMax() const { return FMath::Max3(X, Y, Z); }
    float GetMin() const { return FMath::Min3(X, Y, Z); }
    float GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    float GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    // Exact test that accepts -0; IsNearlyZero is the one with a tolerance.
    bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
    bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const;
    // Unit vector in the same direction, or ZeroVector when too short to normalise.
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared();
        // A vector already of unit length is returned untouched, which avoids rounding; this comes
        // before the tolerance test, so it holds for any Tolerance.
        if (SquareSum == 1.f) return *this;
        // Tolerance is compared with the squared length: 0.01 rejects vectors shorter than 0.1.
        // The test also keeps a zero vector away from the inverse square root.
        if (SquareSum < Tolerance) return ZeroVector;
        return *this * FMath::InvSqrt(SquareSum);
    }
    FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const;
    bool Normalize(float Tolerance = SMALL_NUMBER);
    FVector GetClampedToMaxSize(float MaxSize) const
    {
        // A tiny, zero or negative limit gives the zero vector; without this a negative one would
        // pass the squared test below as if positive.
        if (MaxSize < KINDA_SMALL_NUMBER) return ZeroVector;
        const float SizeSq = SizeSquared();
        // Shortens without turning: (3, 4, 0) with limit 2.5 has 25 > 6.25, so it is scaled by 2.5
        // / 5 to (1.5, 2, 0). The root is taken only when clamping is needed.
        if (SizeSq > MaxSize * MaxSize) return *this * (MaxSize / FMath::Sqrt(SizeSq));
        return *this;
    }
    // The rotation whose forward vector points along this vector (roll 0).
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;
    FString ToString() const;
};

// Lets the scalar stand on the left, as in 2.f * V, by calling the member operator.
inline constexpr FVector operator*(float S, const FVector& V) { return V * S; }

// The two-part counterpart of FVector, with only the basic arithmetic; its == is exact as well.
struct FVector2D
{
    float X = 0.f, Y = 0.f;
    constexpr FVector2D() = default;
    constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
    static const FVector2D ZeroVector, UnitVector;
    constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
    constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
    constexpr FVector2D operator*(float S) const { return {X * S, Y * S}; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    float Size() const { return FMath::Sqrt(X * X + Y * Y); }
};

struct FVector4
{
    float X = 0.f, Y = 0.f, Z = 0.f, W = 0.f;
    constexpr FVector4() = default;
    constexpr FVector4(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Not explicit, so an FVector converts by itself wherever an FVector4 is expected, with W set
    // to 1 unless given.
    constexpr FVector4(const FVector& V, float InW = 1.f) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
    constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
};

// Whole-number pair, so unlike the float types its equality has no rounding to worry about.
struct FIntPoint
{
    int32 X = 0, Y = 0;
    constexpr FIntPoint() = default;
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    constexpr bool operator==(const FIntPoint& P) const { return X == P.X && Y == P.Y; }
    static const FIntPoint ZeroValue;
};
