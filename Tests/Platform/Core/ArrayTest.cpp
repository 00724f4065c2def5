/*
 * Pins down the container behaviour that differs from, or goes beyond, the standard library:
 * return values of array operations, growth, bool storage, bounds checks, and a map that keeps
 * insertion order.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Map.h"
#include "Platform/Core/Name.h"
#include "Platform/Core/String.h"

#include <gtest/gtest.h>

TEST(Array, EngineOperationsKeepOrder)
{
    TArray<int32> A;
    EXPECT_EQ(A.Add(5), 0);
    A.Add(7);
    A.Add(5);
    // 7 is already present, so its existing index comes back and nothing is added.
    EXPECT_EQ(A.AddUnique(7), 1);
    EXPECT_EQ(A.Num(), 3);
    EXPECT_EQ(A.Find(5), 0);
    EXPECT_EQ(A.Find(9), INDEX_NONE);
    // Removes all matches and returns how many there were.
    EXPECT_EQ(A.Remove(5), 2);
    EXPECT_EQ(A, TArray<int32>({7}));
    A.Insert(3, 0);
    EXPECT_EQ(A, TArray<int32>({3, 7}));
    A.RemoveAt(0);
    EXPECT_EQ(A.Last(), 7);
    A.SetNum(3);
    EXPECT_EQ(A, TArray<int32>({7, 0, 0}));
}

TEST(Array, AddingAnElementOfItselfWhileGrowingIsSafe)
{
    TArray<FString> A{"a", "b", "c", "d"};
    // The array must be full, so that the next Add reallocates while its argument still refers to
    // the old storage.
    ASSERT_EQ(A.Num(), A.Max());
    A.Add(A[0]);
    EXPECT_EQ(A.Last(), FString("a"));
}

TEST(Array, BoolElementsAreAddressableBytes)
{
    TArray<bool> Flags;
    Flags.AddDefaulted(3);
    // A real reference, which the packed std::vector<bool> could not give.
    bool& Second = Flags[1];
    Second = true;
    EXPECT_EQ(Flags, TArray<bool>({false, true, false}));
    EXPECT_EQ(sizeof(*Flags.GetData()), 1u);
}

TEST(ArrayDeathTest, IndexOutOfBoundsStopsTheProgram)
{
    TArray<int32> A{1, 2, 3};
    EXPECT_EXIT((void)A[3], ::testing::ExitedWithCode(1), "Array index out of bounds: 3 from an array of size 3");
    EXPECT_EXIT((void)A[-1], ::testing::ExitedWithCode(1), "Array index out of bounds: -1");
}

TEST(Map, IteratesInInsertionOrderAndFindsByName)
{
    TMap<FName, int32> M;
    M.Add("Target", 1);
    M.Add("Leader", 2);
    M.Add("target", 3); // same key, replaces
    ASSERT_EQ(M.Num(), 2);
    EXPECT_EQ(*M.Find("TARGET"), 3);
    TArray<FName> Keys;
    M.GenerateKeyArray(Keys);
    // Replacing the value kept the key's first position.
    EXPECT_EQ(Keys[0], FName("Target"));
    EXPECT_EQ(Keys[1], FName("Leader"));
    EXPECT_EQ(M.Remove("Target"), 1);
    EXPECT_EQ(M.FindRef("Leader"), 2);
    EXPECT_EQ(M.Find("Target"), nullptr);
}
