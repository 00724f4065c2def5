#include "Platform/Framework/Effects/PlaybackLog.h"

#include <charconv>

FPlaybackLog& FPlaybackLog::Get()
{
    static FPlaybackLog Log;
    return Log;
}

FString FPlaybackLog::FormatFloat(float Value)
{
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    std::string Text(Buffer, Result.ptr);
    if (Text.find_first_of(".eEn") == std::string::npos) Text += ".0";
    return FString(Text);
}

FString FPlaybackLog::FormatVector(const FVector& V)
{
    return "(" + FormatFloat(V.X) + ", " + FormatFloat(V.Y) + ", " + FormatFloat(V.Z) + ")";
}

void FPlaybackLog::RecordSound(const FSoundPlayback& Sound)
{
    Sounds.Add(Sound);
    if (FLog::IsTraceEnabled())
    {
        FLog::EmitRaw("Sound: " + Sound.SoundName + " at " + FormatVector(Sound.Location) + " volume " + FormatFloat(Sound.Volume) + " pitch " +
                      FormatFloat(Sound.Pitch));
    }
}

void FPlaybackLog::RecordEffect(const FEffectPlayback& Effect)
{
    Effects.Add(Effect);
    if (FLog::IsTraceEnabled()) FLog::EmitRaw("Effect: " + Effect.TemplateName + " on " + Effect.ObjectName);
}

void FPlaybackLog::Clear()
{
    Sounds.Empty();
    Effects.Empty();
}
