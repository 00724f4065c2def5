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
#else
    (void)Address;
#endif
}
} // namespace Memory
