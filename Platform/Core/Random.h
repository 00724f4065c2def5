#pragma once
// Seeded random numbers. The run has one stream (GetRunRandomStream); every random number of the
// game and of the layer comes from it, so a run is repeated exactly by repeating its seed.

#include "Platform/Core/CoreTypes.h"

class FRandomStream
{
public:
    explicit FRandomStream(uint64 InSeed = 0) { Initialize(InSeed); }

    void Initialize(uint64 InSeed);
    uint64 GetInitialSeed() const { return InitialSeed; }
    void Reset() { Initialize(InitialSeed); }

    uint64 NextU64();
    // [0, RAND_MAX]: what the C library's rand() would give.
    int32 Rand();
    // [0, 1)
    float GetFraction();
    float FRand() { return GetFraction(); }
    // [Min, Max], inclusive; Min when Max < Min.
    int32 RandRange(int32 Min, int32 Max);
    // [Min, Max)
    float FRandRange(float Min, float Max) { return Min + (Max - Min) * GetFraction(); }

private:
    uint64 InitialSeed = 0;
    uint64 State = 0;
};

// The run's stream. Seeded by the host at start-up (--seed); tests reseed it where they rely on it.
FRandomStream& GetRunRandomStream();
void SeedRunRandomStream(uint64 Seed);
