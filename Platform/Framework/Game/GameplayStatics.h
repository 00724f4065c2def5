#pragma once
// UGameplayStatics: the engine's functions for game code, reached through any object of the world
// (the "world context"). Grouped by area; each area has its own source file.

#include "Platform/Framework/Game/Actor.h"

class APlayerController;
class APawn;
class AGameMode;
class UGameInstance;
class USoundBase;
class USoundAttenuation;
class USoundConcurrency;
class USaveGame;
class UDamageType;

class UGameplayStatics : public UObject
{
    DECLARE_CLASS(UGameplayStatics, UObject)

public:
    UGameplayStatics() = default;

    // --- world and actors (GameplayStatics.cpp) ---
    static UWorld* GetWorldFromContext(const UObject* WorldContextObject);
    // Every live actor of ActorClass (or a child) in the context's world, in spawn order.
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors);
    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static AGameMode* GetGameMode(const UObject* WorldContextObject);
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
    static bool IsGamePaused(const UObject* WorldContextObject);
    static float GetTimeSeconds(const UObject* WorldContextObject);
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
    // Asks for LevelName to be loaded at the end of the frame; the game instance carries over.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString());
    // The map name, without the streaming prefix when bRemovePrefixString is set.
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

    // --- damage (GameplayStaticsDamage.cpp) ---
    static float ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
                             TSubclassOf<UDamageType> DamageTypeClass);

    // --- sound (GameplayStaticsSound.cpp) ---
    // Headless a sound is recorded in the playback log and traced (PlaybackLog.h); a null sound
    // or a context without a world plays nothing. A 2D sound is placed at the first player's
    // camera, or the origin. Volume and pitch are multipliers; StartTime is in seconds.
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
                            float StartTime = 0.f);
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
                                    float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f,
                                    USoundAttenuation* AttenuationSettings = nullptr, USoundConcurrency* ConcurrencySettings = nullptr);
    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier = 1.f,
                                    float PitchMultiplier = 1.f, float StartTime = 0.f);

    // --- save-game slots (GameplayStaticsSave.cpp; the file format is in SaveGameSlots.h) ---
    // A slot name that could leave the save directory is refused by every call, with an error.
    // A new record with its class's defaults; null for a null or abstract class.
    static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
    // Replaces the slot's whole contents, atomically; false (with an error naming the file) when
    // nothing was written, and the slot then keeps what it held. A slot file that cannot be read
    // (it cannot be opened now, or could not be read earlier in the run) is set aside first; when
    // it cannot be, nothing is written.
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
    // A fresh record of the stored class with the stored values over its defaults; null when the
    // slot does not exist, or, with an error naming the file, when it cannot be opened or read or
    // holds no record (the file is then set aside as "<slot>.<user>.unreadable-<n>.json"; one that
    // cannot be moved is held: no save replaces it in this run).
    static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
    // The same for a caller that wants a record of ExpectedClass (or one derived from it): a slot
    // holding a record of another class is unreadable to it, reported and set aside like one that
    // cannot be read, so that the caller's next save cannot destroy it.
    static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex, TSubclassOf<USaveGame> ExpectedClass);
    static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
    // True when a slot file was removed.
    static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
    // For a caller that read the slot's record and cannot use it: sets the file aside as an
    // unreadable slot is set aside, with one error line naming the file and Problem (which names
    // the field), so that no later save destroys it. True when the file was moved; false when
    // the slot does not exist, or when it cannot be moved, and it is then held.
    static bool SetAsideGameInSlot(const FString& SlotName, const int32 UserIndex, const FString& Problem);
};
