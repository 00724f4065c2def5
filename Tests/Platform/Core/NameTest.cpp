/*
 * Checks that names differing only in the case of ASCII letters are one name, while each still
 * prints the spelling it was made with. Two indices carry this: the comparison index is the same
 * for both spellings, and the display index belongs to the exact text.
 */
#include "Platform/Core/Name.h"

#include <gtest/gtest.h>

TEST(Name, ComparesCaseInsensitivelyAndKeepsEachSpelling)
{
    const FName Lower("moveFoward");
    const FName Upper("MOVEFOWARD");
    EXPECT_EQ(Lower, Upper);
    EXPECT_EQ(Lower.ToString(), FString("moveFoward"));
    // FString equality ignores case as well, so only a case-sensitive comparison proves that the
    // capitals were kept.
    EXPECT_TRUE(Upper.ToString().Equals("MOVEFOWARD", ESearchCase::CaseSensitive));
    // Equal names must hash alike, or a hashed container would miss a key spelt in another case.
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

TEST(Name, OnlyLettersFoldTheirCase)
{
    // Pairs a fold of every byte by one bit would wrongly merge.
    EXPECT_FALSE(FName("Slot[1]") == FName("Slot{1}"));
    // '@' is 0x40 and '`' is 0x60, the same 0x20 apart as 'A' and 'a'.
    EXPECT_FALSE(FName("Mail@Home") == FName("Mail`Home"));
    // The last bytes, A9 and 89, are also 0x20 apart, but they belong to UTF-8 sequences and must
    // not fold.
    EXPECT_FALSE(FName("Caf\xc3\xa9") == FName("CAF\xc3\x89"));
    EXPECT_EQ(FName("Zed_Alpha_09"), FName("zED_aLPHA_09"));
}

TEST(Name, ANameKeepsItsIndicesAndSpellingWhileManyMoreAreMade)
{
    const FName First("FirstOfManyNamesMadeInThisTest");
    const FName Respelt("FIRSTofManyNamesMadeInThisTest");
    // Enough distinct names to make the storage grow; indices and text handed out earlier must
    // survive that.
    for (int32 i = 0; i < 20000; ++i) FName(FString::Printf("AnotherNameMadeInThisTest_%d", i));
    const FName Again("FirstOfManyNamesMadeInThisTest");
    const FName RespeltAgain("FIRSTofManyNamesMadeInThisTest");
    EXPECT_EQ(Again.GetDisplayIndex(), First.GetDisplayIndex());
    EXPECT_EQ(Again.GetComparisonIndex(), First.GetComparisonIndex());
    EXPECT_EQ(RespeltAgain.GetDisplayIndex(), Respelt.GetDisplayIndex());
    EXPECT_EQ(RespeltAgain.GetComparisonIndex(), First.GetComparisonIndex());
    EXPECT_TRUE(RespeltAgain.ToString().Equals("FIRSTofManyNamesMadeInThisTest", ESearchCase::CaseSensitive));
    EXPECT_EQ(FName("anothernamemadeinthistest_19999"), FName("AnotherNameMadeInThisTest_19999"));
}
