#pragma once
// Memory for objects. A large world's objects are read every frame, each a little, scattered over
// far more memory than the processor's address-translation caches cover in ordinary pages. So
// objects up to a few tens of kilobytes are carved, in the order they are made (an actor and its
// components side by side), from blocks of two megabytes that the system is asked to back with
// large pages where it can; the memory of a freed object is kept for the next object of the same
// size. Under the address sanitiser every object comes from the general heap instead, so that the
// sanitiser sees each one's life. Objects are made and freed on the game's one thread: it takes no
// lock. Blocks are never given back to the system, so the memory for objects stays at its peak.

#include <cstddef>

namespace ObjectAllocator
{
// Size bytes, 16-byte aligned, contents undefined. Never null.
void* Allocate(size_t Size);
// Memory from Allocate; null is ignored.
void Free(void* Memory);
} // namespace ObjectAllocator
