#include "Platform/Object/ObjectAllocator.h"

#include <cstdint>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OSTRAVINE_OBJECT_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRAVINE_OBJECT_BLOCKS 0
#endif
#endif
#ifndef OSTRAVINE_OBJECT_BLOCKS
#define OSTRAVINE_OBJECT_BLOCKS 1
#endif

namespace
{
constexpr size_t Alignment = 16;
// Each allocation starts with a header that holds its size in units of Alignment (0: from the
// general heap); a whole unit, so the object after it stays aligned.
constexpr size_t HeaderSize = Alignment;
constexpr size_t BlockSize = size_t(2) << 20;
// Larger objects are few; they come from the general heap.
constexpr size_t MaxBlockObject = size_t(64) << 10;

struct FHeader
{
    uint32_t Units;
};
static_assert(sizeof(FHeader) <= HeaderSize);

struct FFreeNode
{
    FFreeNode* Next;
};

struct FAllocatorState
{
    // Freed memory by size in units, for reuse by the next object of that size.
    std::vector<FFreeNode*> FreeBySize = std::vector<FFreeNode*>((HeaderSize + MaxBlockObject) / Alignment + 1, nullptr);
    // The unused rest of the newest block.
    uint8_t* Cursor = nullptr;
    uint8_t* End = nullptr;
};

FAllocatorState& GetState()
{
    // Never destroyed: objects may be freed during static destruction.
    static FAllocatorState* State = new FAllocatorState;
    return *State;
}

// A new block of BlockSize bytes, aligned to BlockSize so that a large page can back it.
uint8_t* NewBlock()
{
#if defined(__linux__)
    void* Mapped = mmap(nullptr, 2 * BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapped != MAP_FAILED)
    {
        const uintptr_t Start = reinterpret_cast<uintptr_t>(Mapped);
        const uintptr_t Aligned = (Start + BlockSize - 1) & ~(uintptr_t(BlockSize) - 1);
        if (Aligned > Start) munmap(Mapped, Aligned - Start);
        const uintptr_t TailStart = Aligned + BlockSize;
        const uintptr_t TailEnd = Start + 2 * BlockSize;
        if (TailEnd > TailStart) munmap(reinterpret_cast<void*>(TailStart), TailEnd - TailStart);
#if defined(MADV_HUGEPAGE)
        madvise(reinterpret_cast<void*>(Aligned), BlockSize, MADV_HUGEPAGE);
#endif
        return reinterpret_cast<uint8_t*>(Aligned);
    }
#endif
    return static_cast<uint8_t*>(::operator new(BlockSize, std::align_val_t(Alignment)));
}
} // namespace

void* ObjectAllocator::Allocate(size_t Size)
{
    const size_t Total = HeaderSize + (Size + Alignment - 1) / Alignment * Alignment;
    if (!OSTRAVINE_OBJECT_BLOCKS || Size > MaxBlockObject)
    {
        auto* Memory = static_cast<uint8_t*>(::operator new(Total, std::align_val_t(Alignment)));
        reinterpret_cast<FHeader*>(Memory)->Units = 0;
        return Memory + HeaderSize;
    }
    FAllocatorState& State = GetState();
    const uint32_t Units = static_cast<uint32_t>(Total / Alignment);
    uint8_t* Memory;
    if (FFreeNode* Free = State.FreeBySize[Units])
    {
        State.FreeBySize[Units] = Free->Next;
        Memory = reinterpret_cast<uint8_t*>(Free);
    }
    else
    {
        // The rest of a block too small for this object is left unused.
        if (static_cast<size_t>(State.End - State.Cursor) < Total)
        {
            State.Cursor = NewBlock();
            State.End = State.Cursor + BlockSize;
        }
        Memory = State.Cursor;
        State.Cursor += Total;
    }
    reinterpret_cast<FHeader*>(Memory)->Units = Units;
    return Memory + HeaderSize;
}

void ObjectAllocator::Free(void* Object)
{
    if (!Object) return;
    uint8_t* Memory = static_cast<uint8_t*>(Object) - HeaderSize;
    const uint32_t Units = reinterpret_cast<const FHeader*>(Memory)->Units;
    if (Units == 0)
    {
        ::operator delete(Memory, std::align_val_t(Alignment));
        return;
    }
    FAllocatorState& State = GetState();
    auto* Node = reinterpret_cast<FFreeNode*>(Memory);
    Node->Next = State.FreeBySize[Units];
    State.FreeBySize[Units] = Node;
}
