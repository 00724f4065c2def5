#include "Platform/Object/ObjectAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
struct FAllocation
{
    uint8_t* Memory;
    size_t Size;
};

uint8_t PatternOf(size_t Index) { return static_cast<uint8_t>(Index * 37 + 11); }
} // namespace

// Sizes on both sides of the unit and of the largest size carved from blocks, many of each (more
// than one block's worth in all), interleaved with frees: every allocation is aligned, keeps what
// was written to it while others come and go, and overlaps no other.
TEST(ObjectAllocator, AllocationsOfEverySizeAreAlignedKeepTheirContentsAndNeverOverlap)
{
    const size_t Sizes[] = {1, 15, 16, 17, 40, 200, 1000, 4096, 64 * 1024, 64 * 1024 + 1, 100 * 1024};
    std::vector<FAllocation> Live;
    size_t Made = 0;
    for (int Round = 0; Round < 40; ++Round)
    {
        for (size_t Size : Sizes)
        {
            auto* Memory = static_cast<uint8_t*>(ObjectAllocator::Allocate(Size));
            ASSERT_NE(Memory, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(Memory) % 16, 0u) << "an allocation of " << Size << " bytes is not 16-byte aligned";
            std::memset(Memory, PatternOf(Made++), Size);
            Live.push_back({Memory, Size});
        }
        // Free every third one, so that later rounds reuse freed memory.
        for (size_t i = Live.size(); i-- > 0;)
        {
            if (i % 3 == static_cast<size_t>(Round % 3))
            {
                ObjectAllocator::Free(Live[i].Memory);
                Live.erase(Live.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Contents: each allocation still holds its own byte throughout.
    for (const FAllocation& A : Live)
    {
        const uint8_t Byte = A.Memory[0];
        for (size_t i = 0; i < A.Size; ++i) ASSERT_EQ(A.Memory[i], Byte) << "byte " << i << " of a " << A.Size << "-byte allocation changed";
    }
    // No overlap.
    std::sort(Live.begin(), Live.end(), [](const FAllocation& A, const FAllocation& B) { return A.Memory < B.Memory; });
    for (size_t i = 1; i < Live.size(); ++i)
    {
        ASSERT_LE(Live[i - 1].Memory + Live[i - 1].Size, Live[i].Memory) << "two live allocations overlap";
    }
    for (const FAllocation& A : Live) ObjectAllocator::Free(A.Memory);
    ObjectAllocator::Free(nullptr);
}

#if !defined(__SANITIZE_ADDRESS__)
// What a freed object leaves is what the next object of its size gets, so a world that makes and
// frees the same kinds of objects frame after frame does not grow.
TEST(ObjectAllocator, FreedMemoryGoesToTheNextAllocationOfTheSameSize)
{
    void* First = ObjectAllocator::Allocate(328);
    void* Other = ObjectAllocator::Allocate(1000);
    ObjectAllocator::Free(First);
    void* OtherSize = ObjectAllocator::Allocate(1000);
    EXPECT_NE(OtherSize, First) << "memory of one size went to another";
    void* Again = ObjectAllocator::Allocate(328);
    EXPECT_EQ(Again, First);
    for (void* Memory : {Again, Other, OtherSize}) ObjectAllocator::Free(Memory);
}
#endif
