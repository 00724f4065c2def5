#pragma once
// USoundBase: a sound asset (content registers them by name). Headless nothing is heard: playing
// a sound records it in the playback log (PlaybackLog.h).

#include "Platform/Object/CoreUObject.h"

class USoundBase : public UObject
{
    DECLARE_CLASS(USoundBase, UObject)

public:
    USoundBase() = default;

    // Seconds one play lasts (informational; nothing waits for it).
    float Duration = 1.f;
};
