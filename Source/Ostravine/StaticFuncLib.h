#pragma once
// UStaticFuncLib: the game's library of static functions (saving and loading, checkpoints, the
// element colour and damage-level tables, cone targeting) and its failure-report helper. Scripts
// reach the library through its reflected static functions; ValidatePointer is for native code
// only and is not reflected.

#include "Platform/Object/CoreUObject.h"
#include "Source/Ostravine/DamageLevel.h"
#include "Source/Ostravine/ElementTypes.h"

class UStaticFuncLib : public UObject
{
    DECLARE_CLASS(UStaticFuncLib, UObject)

public:
    explicit UStaticFuncLib(const FObjectInitializer& ObjectInitializer);

    // The colour (red, green, blue, alpha) that stands for an element; BOSS_TYPE and values
    // outside the enumeration give the neutral colour (0, 0, 0, 1).
    static FVector4 GetColor(EElementTypes theCreatureElem);
    // The game viewport's size in pixels (width in X, height in Y); (0, 0) without a viewport.
    static FVector2D GetCurrentResolution();
    // The damage level of an attack of element damageCauser on a target of element
    // damageReceiver: NORMAL when either is neutral, BUFF for equal elements, else HIGH or LOW by
    // the cycle fire > earth > lightning > water > fire, else NORMAL. Never NONE, STATUS, LVLUP
    // or SKILLLVLUP.
    static EDamageLevel GetDamageLevel(EElementTypes damageCauser, EElementTypes damageReceiver);

    // Reports a missing object. True when pointer is not null, and then nothing is logged or
    // shown. Otherwise writes message (null or empty: an empty line) to MyLog at Error while MyLog
    // admits Error, printed literally ("%" is not a placeholder); with printToScreen also adds it
    // to the on-screen debug messages as a new red line on top for 4 seconds, whatever MyLog's
    // verbosity; and returns false. The pointer is never dereferenced.
    static bool ValidatePointer(const void* pointer, const char* message, bool printToScreen);
};
