#pragma once
// Garbage collection. Marks every object reachable through reflected properties (and outers) from
// the roots — rooted objects and class default objects — frees every object that is unreachable
// or destroyed, together with everything inside a freed object, and sets every reflected
// reference to a freed object to null. Weak references see the freed slot and read as null.

#include "Platform/Core/CoreMinimal.h"

class UObject;

struct FGarbageCollectionStats
{
    int32 NumReachable = 0;
    int32 NumFreed = 0;
};

class FGarbageCollector
{
public:
    // Runs a full collection now. Safe only where no native code holds raw pointers to objects it
    // expects to stay: the end of a frame.
    static FGarbageCollectionStats CollectGarbage();
};

inline FGarbageCollectionStats CollectGarbage() { return FGarbageCollector::CollectGarbage(); }
