#pragma once
// What the run would have let the player hear and see: every sound played and every particle
// effect activated, in order, for tests. Each entry also goes to the trace (Platform/Core/Trace.h)
// as a "Sound: ..." or "Effect: ..." record.
//
// The log lives for the whole process; Clear empties it.

#include "Platform/Core/CoreMinimal.h"

struct FSoundPlayback
{
    // The sound asset's name.
    FString SoundName;
    // Units; a 2D sound is placed at the listener (the first player's camera) or the origin.
    FVector Location;
    float Volume = 1.f;
    float Pitch = 1.f;
    // Seconds into the sound where playing starts.
    float StartTime = 0.f;
    // The world's game time when it was played (seconds).
    double GameTime = 0.0;
    bool bIs2D = false;
};

struct FEffectPlayback
{
    // The particle system asset's name.
    FString TemplateName;
    // The actor the effect plays on (or the component, for one outside an actor).
    FString ObjectName;
    // Units: where the effect's component was when it started.
    FVector Location;
    double GameTime = 0.0;
};

class FPlaybackLog
{
public:
    static FPlaybackLog& Get();

    void RecordSound(const FSoundPlayback& Sound);
    void RecordEffect(const FEffectPlayback& Effect);

    // In the order they were played.
    const TArray<FSoundPlayback>& GetSounds() const { return Sounds; }
    const TArray<FEffectPlayback>& GetEffects() const { return Effects; }
    void Clear();

private:
    TArray<FSoundPlayback> Sounds;
    TArray<FEffectPlayback> Effects;
};
