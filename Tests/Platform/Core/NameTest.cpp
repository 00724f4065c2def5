#include "Platform/Core/Name.h"

#include <gtest/gtest.h>

TEST(Name, ComparesCaseInsensitivelyAndKeepsEachSpelling)
{
    const FName Lower("moveFoward");
    const FName Upper("MOVEFOWARD");
    EXPECT_EQ(Lower, Upper);
    EXPECT_EQ(Lower.ToString(), FString("moveFoward"));
    EXPECT_TRUE(Upper.ToString().Equals("MOVEFOWARD", ESearchCase::CaseSensitive));
    EXPECT_EQ(GetTypeHash(Lower), GetTypeHash(Upper));
    EXPECT_FALSE(FName("MoveFoward") == FName("MoveForward"));
}

TEST(Name, EmptyAndNoneAreTheNoneName)
{
    EXPECT_TRUE(FName().IsNone());
    EXPECT_TRUE(FName("").IsNone());
    EXPECT_TRUE(FName("none").IsNone());
    EXPECT_EQ(FName(NAME_None), FName());
    EXPECT_EQ(FName().ToString(), FString("None"));
    EXPECT_FALSE(FName("Target").IsNone());
}

TEST(Name, InterningGivesTheSameIndexForTheSameText)
{
    EXPECT_EQ(FName("ProjectileLeft").GetComparisonIndex(), FName(FString("ProjectileLeft")).GetComparisonIndex());
    EXPECT_EQ(FName("ProjectileLeft").GetDisplayIndex(), FName("ProjectileLeft").GetDisplayIndex());
}
