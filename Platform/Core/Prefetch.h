#pragma once
// A hint to the processor to start loading memory that will be read soon, for loops that walk
// objects scattered through memory. It changes no result: a hint for an address that is not
// mapped, or null, is ignored.

namespace Memory
{
// Starts loading the cache line holding Address.
inline void PrefetchForRead(const void* Address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(Address, 0, 3);
    // A function whose only work is hints has no visible effect, and the optimiser would drop
    // calls to it where it is not inlined; this empty statement counts as an effect and emits nothing.
    __asm__ volatile("");
#else
    (void)Address;
#endif
}
} // namespace Memory
