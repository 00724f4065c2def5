/*
 * Checks that a seed fixes the random sequence and that draws stay in range. SeedRunRandomStream
 * restarts the stream behind the FMath functions, so a sequence repeats only when the same draws
 * follow the seeding; the range test uses an FRandomStream of its own.
 */
#include "Platform/Core/Random.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/MathUtility.h"

#include <gtest/gtest.h>

TEST(Random, OneSeedRepeatsTheSequence)
{
    SeedRunRandomStream(42);
    TArray<int32> First;
    // Each element mixes three kinds of draw, so one that ignored the seed would spoil the match.
    for (int i = 0; i < 32; ++i) First.Add(FMath::RandRange(0, 100) + FMath::Rand() % 7 + static_cast<int32>(FMath::FRand() * 10.f));
    SeedRunRandomStream(42);
    TArray<int32> Second;
    for (int i = 0; i < 32; ++i) Second.Add(FMath::RandRange(0, 100) + FMath::Rand() % 7 + static_cast<int32>(FMath::FRand() * 10.f));
    EXPECT_EQ(First, Second);
    SeedRunRandomStream(43);
    TArray<int32> Other;
    for (int i = 0; i < 32; ++i) Other.Add(FMath::RandRange(0, 100) + FMath::Rand() % 7 + static_cast<int32>(FMath::FRand() * 10.f));
    EXPECT_FALSE(First == Other);
}

TEST(Random, RangesAreRespected)
{
    FRandomStream Stream(7);
    bool bSawMin = false, bSawMax = false;
    for (int i = 0; i < 2000; ++i)
    {
        const int32 V = Stream.RandRange(-2, 2);
        ASSERT_GE(V, -2);
        ASSERT_LE(V, 2);
        bSawMin |= V == -2;
        bSawMax |= V == 2;
        const float F = Stream.GetFraction();
        ASSERT_GE(F, 0.f);
        ASSERT_LT(F, 1.f);
        const int32 R = Stream.Rand();
        ASSERT_GE(R, 0);
        ASSERT_LE(R, RAND_MAX);
    }
    // Both ends are inclusive; with five possible values, 2000 draws are all but certain to hit
    // each.
    EXPECT_TRUE(bSawMin && bSawMax);
    EXPECT_EQ(Stream.RandRange(5, 5), 5);
    // A maximum below the minimum yields the minimum.
    EXPECT_EQ(Stream.RandRange(5, 1), 5);
}
