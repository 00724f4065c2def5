/*
 * Checks FString's comparison, formatting, number printing and slicing, including arguments that
 * contain percent signs and lengths beyond the end of the text.
 */
#include "Platform/Core/String.h"
#include "Platform/Core/Array.h"

#include <gtest/gtest.h>

TEST(String, EqualityIgnoresCaseUnlessAskedNotTo)
{
    EXPECT_TRUE(FString("HUB") == FString("hub"));
    EXPECT_FALSE(FString("HUB").Equals("hub", ESearchCase::CaseSensitive));
    EXPECT_TRUE(FString("UEDPIE_0_HUB").StartsWith("UEDPIE_"));
}

TEST(String, PrintfKeepsPercentInArguments)
{
    EXPECT_EQ(FString::Printf("%s", "100%d"), FString("100%d"));
    EXPECT_EQ(FString::Printf("slot %d not set.", 3), FString("slot 3 not set."));
}

TEST(String, SanitizeFloatReadsBackExactly)
{
    for (float Value : {0.1f, 1.5f, 3.f, -2.25f, 1e-7f, 123456.789f})
    {
        const FString Text = FString::SanitizeFloat(Value);
        // The comparison is exact on purpose: the printed digits must be enough to give back the
        // very same float.
        EXPECT_EQ(std::strtof(*Text, nullptr), Value) << *Text;
    }
    // A whole number keeps a decimal part, so it still reads as a float.
    EXPECT_EQ(FString::SanitizeFloat(3.0), FString("3.0"));
}

TEST(String, SplitsAndSlices)
{
    FString Left, Right;
    ASSERT_TRUE(FString("Type::Entry").Split("::", &Left, &Right));
    EXPECT_EQ(Left, FString("Type"));
    EXPECT_EQ(Right, FString("Entry"));
    TArray<FString> Parts;
    // The empty piece between the two commas is dropped, leaving three parts.
    EXPECT_EQ(FString("a,,b,c").ParseIntoArray(Parts, ","), 3);
    EXPECT_EQ(FString("abcdef").Mid(2, 3), FString("cde"));
    EXPECT_EQ(FString("abcdef").RightChop(4), FString("ef"));
    // A count beyond the length returns the whole text.
    EXPECT_EQ(FString("abc").Left(10), FString("abc"));
}
