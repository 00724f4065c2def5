/*
 * Appends sounds and effects to process-wide lists and, while tracing is on, writes a shorter
 * trace record without the game time.
 */
#include "Platform/Framework/Effects/PlaybackLog.h"

#include "Platform/Core/Trace.h"

FPlaybackLog& FPlaybackLog::Get()
{
    // Built on the first call, then shared by all callers.
    static FPlaybackLog Log;
    return Log;
}

void FPlaybackLog::RecordSound(const FSoundPlayback& Sound)
{
    Sounds.Add(Sound);
    if (FTrace::IsEnabled()) FTrace::Write(FTraceSound{Sound.SoundName, Sound.Location, Sound.Volume, Sound.Pitch});
}

void FPlaybackLog::RecordEffect(const FEffectPlayback& Effect)
{
    Effects.Add(Effect);
    if (FTrace::IsEnabled()) FTrace::Write(FTraceEffect{Effect.TemplateName, Effect.ObjectName});
}

void FPlaybackLog::Clear()
{
    Sounds.Empty();
    Effects.Empty();
}
