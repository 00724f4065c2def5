#pragma once
// UStaticFuncLib: the game's library of static functions (saving and loading, checkpoints, the
// element colour and damage-level tables, cone targeting) and its failure-report helper. Scripts
// reach the library through its reflected static functions; ValidatePointer is for native code
// only and is not reflected.

#include "Platform/Object/CoreUObject.h"

class UStaticFuncLib : public UObject
{
    DECLARE_CLASS(UStaticFuncLib, UObject)

public:
    explicit UStaticFuncLib(const FObjectInitializer& ObjectInitializer);

    // Reports a missing object. True when pointer is not null, and then nothing is logged or
    // shown. Otherwise writes message (null or empty: an empty line) to MyLog at Error while MyLog
    // admits Error, printed literally ("%" is not a placeholder); with printToScreen also adds it
    // to the on-screen debug messages as a new red line on top for 4 seconds, whatever MyLog's
    // verbosity; and returns false. The pointer is never dereferenced.
    static bool ValidatePointer(const void* pointer, const char* message, bool printToScreen);
};
