/*
 * Answers game code's questions about the running world, starting from any object that can name
 * its world. Nearly every call first turns the context into a world through GetWorldFromContext,
 * and a null context or one without a world yields a neutral result (null, false, zero or an empty
 * value) instead of an error. No state is kept here: pausing is passed to the world, and a level
 * change is left as a request on the game instance.
 */
#include "Platform/Framework/Game/GameplayStatics.h"

#include "Platform/Framework/Game/GameInstance.h"
#include "Platform/Framework/Game/GameMode.h"
#include "Platform/Framework/Game/Pawn.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_CLASS(UGameplayStatics, TEXT("/Script/Engine"))
void UGameplayStatics::RegisterReflection(FClassRegistrar& R) {}

UWorld* UGameplayStatics::GetWorldFromContext(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
    // Emptied before the world is looked up, so a context without a world leaves an empty list,
    // not the caller's old entries.
    OutActors.Empty();
    if (UWorld* World = GetWorldFromContext(WorldContextObject)) World->GetActorsOfClass(ActorClass.Get(), OutActors);
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

AGameMode* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    // A negative or too large PlayerIndex gives null, so callers may probe for players.
    if (!World || !World->GetPlayerControllers().IsValidIndex(PlayerIndex)) return nullptr;
    return World->GetPlayerControllers()[PlayerIndex];
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    // Null has two causes: no such controller, or a controller that possesses nothing at the
    // moment.
    return PC ? PC->GetPawn() : nullptr;
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    if (!World) return false;
    World->SetPaused(bPaused);
    // True means a world was found, even if it already had the requested pause state.
    return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    return World && World->IsPaused();
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    return World ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.f;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool, FString)
{
    UGameInstance* GameInstance = GetGameInstance(WorldContextObject);
    if (!GameInstance) return;
    // Nothing loads here, so the caller's world is still standing on return. A second call in the
    // same frame overwrites both fields: the last request wins.
    GameInstance->PendingTravelLevel = LevelName;
    GameInstance->PendingTravelRequester = WorldContextObject;
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    UWorld* World = GetWorldFromContext(WorldContextObject);
    if (!World) return FString();
    FString Name = World->GetMapName();
    // With prefix "Tmp_", map "Tmp_Cave" becomes "Cave"; a name without the prefix is returned
    // whole.
    if (bRemovePrefixString && !World->StreamingLevelsPrefix.IsEmpty() && Name.StartsWith(World->StreamingLevelsPrefix))
    {
        Name = Name.RightChop(World->StreamingLevelsPrefix.Len());
    }
    return Name;
}
