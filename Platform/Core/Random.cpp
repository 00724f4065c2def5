/*
 * Produces repeatable random numbers from a 64-bit state. Each draw goes through NextU64, which
 * advances the state one step, and the other methods reduce its result to a range. The FMath
 * functions all draw from the one run stream, so an added or removed call shifts every later
 * value.
 */
#include "Platform/Core/Random.h"

#include "Platform/Core/MathUtility.h"

#include <cstdlib>

void FRandomStream::Initialize(uint64 InSeed)
{
    InitialSeed = InSeed;
    State = InSeed;
}

uint64 FRandomStream::NextU64()
{
    // splitmix64: small, fast and the same on every platform.
    uint64 Z = (State += 0x9E3779B97F4A7C15ull);
    // Only the copy Z is mixed; State itself just moves by a fixed step, so a seed of 0 works too.
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
}

int32 FRandomStream::Rand() { return static_cast<int32>((NextU64() >> 33) % (static_cast<uint64>(RAND_MAX) + 1)); }

float FRandomStream::GetFraction()
{
    // 24 random bits give every float in [0, 1) with a step of 2^-24.
    return static_cast<float>(NextU64() >> 40) * (1.f / 16777216.f);
}

int32 FRandomStream::RandRange(int32 Min, int32 Max)
{
    // This path draws nothing, so the stream does not advance.
    if (Max <= Min) return Min;
    // 64-bit arithmetic keeps the full int32 span, 2^32 values, from overflowing. For 1 to 6,
    // Range is 6 and the remainder 0 to 5 is added to Min.
    const uint64 Range = static_cast<uint64>(static_cast<int64>(Max) - Min + 1);
    return static_cast<int32>(Min + static_cast<int64>(NextU64() % Range));
}

FRandomStream& GetRunRandomStream()
{
    static FRandomStream Stream(0);
    return Stream;
}

void SeedRunRandomStream(uint64 Seed) { GetRunRandomStream().Initialize(Seed); }

int32 FMath::Rand() { return GetRunRandomStream().Rand(); }
float FMath::FRand() { return GetRunRandomStream().GetFraction(); }
int32 FMath::RandRange(int32 Min, int32 Max) { return GetRunRandomStream().RandRange(Min, Max); }
float FMath::RandRange(float Min, float Max) { return GetRunRandomStream().FRandRange(Min, Max); }
