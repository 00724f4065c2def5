// UGameplayStatics: playing sounds. Headless, a sound is recorded in the playback log (and traced).

#include "Platform/Framework/Game/GameplayStatics.h"

#include "Platform/Framework/Effects/PlaybackLog.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"

namespace
{
// Where a 2D sound is heard: the first player's camera, else the origin.
FVector GetListenerLocation(const UWorld* World)
{
    // World is used without a null check, so callers must test it first, as both PlaySound calls
    // below do.
    const APlayerController* PC = World->GetFirstPlayerController();
    if (IsValid(PC) && IsValid(PC->PlayerCameraManager)) return PC->PlayerCameraManager->GetCameraLocation();
    return FVector::ZeroVector;
}

// Builds one log entry by value. It keeps the sound's name rather than a pointer to the asset, so
// the entry stays readable after the asset is gone. World and Sound must not be null.
void RecordSound(const UWorld* World, const USoundBase* Sound, const FVector& Location, float Volume, float Pitch, float StartTime, bool bIs2D)
{
    FSoundPlayback Playback;
    Playback.SoundName = Sound->GetName();
    Playback.Location = Location;
    Playback.Volume = Volume;
    Playback.Pitch = Pitch;
    Playback.StartTime = StartTime;
    Playback.GameTime = World->GetTimeSeconds();
    Playback.bIs2D = bIs2D;
    FPlaybackLog::Get().RecordSound(Playback);
}
} // namespace

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier,
                                   float StartTime)
{
    const UWorld* World = GetWorldFromContext(WorldContextObject);
    // With no usable sound or no world the call is dropped silently: nothing is logged or traced.
    if (!IsValid(Sound) || !World) return;
    RecordSound(World, Sound, GetListenerLocation(World), VolumeMultiplier, PitchMultiplier, StartTime, true);
}

// Rotation, attenuation and concurrency are accepted but not used. The volume is logged as passed
// in, whatever the distance to the listener.
void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator /*Rotation*/,
                                           float VolumeMultiplier, float PitchMultiplier, float StartTime, USoundAttenuation* /*AttenuationSettings*/,
                                           USoundConcurrency* /*ConcurrencySettings*/)
{
    const UWorld* World = GetWorldFromContext(WorldContextObject);
    if (!IsValid(Sound) || !World) return;
    RecordSound(World, Sound, Location, VolumeMultiplier, PitchMultiplier, StartTime, false);
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier,
                                           float PitchMultiplier, float StartTime)
{
    // The rotator in fourth place selects the longer overload above, so this does not call itself.
    // The two settings left out take their declared defaults.
    PlaySoundAtLocation(WorldContextObject, Sound, Location, FRotator::ZeroRotator, VolumeMultiplier, PitchMultiplier, StartTime);
}
