// The sample game's encounters and its run: the arena, its spawners, doors and music, the portal
// and checkpoint of the party, and the game instance that tells the player how the run went.
//   BP_Arena          an arena: on theBeginning it closes its doors, arms its spawners and starts
//                     the battle music; twice a second while fighting it picks targets for every
//                     listed enemy and member and regroups strays; on theEnd the music goes back
//                     and the game instance counts the battle won. Level value: Music (the level's
//                     BP_Music).
//   BP_ArenaSpawner   a spawner that releases nothing until an arena arms it (Armed)
//   BP_ArenaDoor      a door with a looping barrier effect, raised and removed by its arena
//   BP_Music          plays the field theme, or the battle theme while a battle runs
//   BP_PartyPortal    opens levelToLoad when the party's leader walks in, saving the play time first
//   BP_Checkpoint     records the checkpoint (its own transform) when the leader walks in
//   BP_GameInstance   the run's game instance: battles won, whether the party fell, knock-outs per
//                     party index; at the end of the run it prints a summary on screen
// Assets: S_FieldTheme, S_BattleTheme, S_Portal, S_Checkpoint, P_DoorField.
#include "Content/Scripts/PartyContent.h"

#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseBattleBounds.h"
#include "Source/Ostravine/BaseBattleDoor.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseMusicManager.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BasePortal.h"
#include "Source/Ostravine/BaseSpawner.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <charconv>
#include <cmath>

using namespace PartyContent;

namespace
{
// Names the scripts look up every frame, made once.
namespace Names
{
const FName Armed("Armed");
const FName Fighting("Fighting");
const FName PickTimer("PickTimer");
const FName Enemies("enemies");
const FName Players("players");
const FName FindTargetForEnemy("FindTargetForEnemy");
const FName FindTargetForPlayer("FindTargetForPlayer");
const FName EnsurePlayersInBounds("EnsurePlayersInBounds");
} // namespace Names
} // namespace

namespace
{
// Seconds between two rounds of target picks in a running battle.
constexpr float PickInterval = 0.5f;

USoundBase* FindSound(const char* Name) { return Cast<USoundBase>(FAssetRegistry::Get().Find(Name)); }

// Each listed actor once, in order of first arrival, without the null entries.
template <typename T>
TArray<T*> Unique(const TArray<T*>& Listed)
{
    TArray<T*> Out;
    for (T* Entry : Listed)
    {
        if (Entry && !Out.Contains(Entry)) Out.Add(Entry);
    }
    return Out;
}
} // namespace

static FAssetRegistrant SFieldTheme(TEXT("S_FieldTheme"), [] {
    auto* Sound = NewObject<USoundBase>(GetTransientPackage(), "S_FieldTheme");
    Sound->Duration = 90.f;
    return Sound;
});
static FAssetRegistrant SBattleTheme(TEXT("S_BattleTheme"), [] {
    auto* Sound = NewObject<USoundBase>(GetTransientPackage(), "S_BattleTheme");
    Sound->Duration = 60.f;
    return Sound;
});
static FAssetRegistrant SPortal(TEXT("S_Portal"), [] { return NewObject<USoundBase>(GetTransientPackage(), "S_Portal"); });
static FAssetRegistrant SCheckpoint(TEXT("S_Checkpoint"), [] { return NewObject<USoundBase>(GetTransientPackage(), "S_Checkpoint"); });
static FAssetRegistrant PDoorField(TEXT("P_DoorField"), [] {
    auto* Effect = NewObject<UParticleSystem>(GetTransientPackage(), "P_DoorField");
    Effect->Duration = 0.f; // loops until the door is removed
    return Effect;
});

static FScriptClassRegistrant ArenaSpawner(
    TEXT("BP_ArenaSpawner"), [] { return ABaseSpawner::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<bool>(Names::Armed, false);
        B.Implement("Spawn", [](FScriptFrame& F, int32) -> TArray<ABaseEnemy*> {
            if (!GetPropertyValue<bool>(F.Self, Names::Armed)) return {};
            F.CallParent();
            return F.Result<TArray<ABaseEnemy*>>();
        });
    });

static FScriptClassRegistrant ArenaDoor(
    TEXT("BP_ArenaDoor"), [] { return ABaseBattleDoor::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Defaults<ABaseBattleDoor>([](ABaseBattleDoor& Door) {
            if (Door.particle) Door.particle->SetTemplate(Cast<UParticleSystem>(FAssetRegistry::Get().Find("P_DoorField")));
        });
    });

static FScriptClassRegistrant Music(
    TEXT("BP_Music"), [] { return ABaseMusicManager::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<bool>("BattleMusic", false);
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) { F.GetSelf<ABaseMusicManager>()->SwapMusic(false); });
        B.Implement("SwapMusic", [](FScriptFrame& F, bool toBattle) {
            auto* Self = F.GetSelf<ABaseMusicManager>();
            GetPropertyValue<bool>(Self, "BattleMusic") = toBattle;
            auto* GameInstance = Cast<UOstravineGameInstance>(GameInstanceOf(Self));
            const float Volume = GameInstance ? GameInstance->BGMVolume : 1.f;
            UGameplayStatics::PlaySound2D(Self, FindSound(toBattle ? "S_BattleTheme" : "S_FieldTheme"), Volume);
        });
    });

static FScriptClassRegistrant Arena(
    TEXT("BP_Arena"), [] { return ABaseBattleBounds::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<ABaseMusicManager*>("Music", nullptr);
        B.Variable<bool>(Names::Fighting, false);
        B.Variable<float>(Names::PickTimer, 0.f);
        B.Defaults<ABaseBattleBounds>([](ABaseBattleBounds& Arena) {
            // The volume only watches who comes in; it must not stop anyone.
            if (auto* Box = Arena.FindComponentByClass<UBoxComponent>()) Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        });
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) {
            AActor* Self = F.GetSelf<AActor>();
            GetPropertyValue<FBattleBeginNotify>(Self, "theBeginning").__Internal_AddDynamic(Self, "OnBattleBegin");
            GetPropertyValue<FBattleEndNotify>(Self, "theEnd").__Internal_AddDynamic(Self, "OnBattleEnd");
        });
        B.Function("OnBattleBegin", {}, [](FScriptFrame& F) {
            AActor* Self = F.GetSelf<AActor>();
            CallFunctionByName<void()>(Self, "ActivateDoors");
            for (ABaseSpawner* Spawner : GetPropertyValue<TArray<ABaseSpawner*>>(Self, "spawners"))
            {
                if (Spawner && Spawner->GetClass()->FindPropertyByName(Names::Armed)) GetPropertyValue<bool>(Spawner, Names::Armed) = true;
            }
            if (ABaseMusicManager* Manager = GetPropertyValue<ABaseMusicManager*>(Self, "Music")) Manager->SwapMusic(true);
            GetPropertyValue<bool>(Self, Names::Fighting) = true;
            GetPropertyValue<float>(Self, Names::PickTimer) = 0.f;
        });
        B.Function("OnBattleEnd", {"inindex"}, [](FScriptFrame& F, int32) {
            AActor* Self = F.GetSelf<AActor>();
            // A battle that ends again (an arena that stays) is counted once.
            bool& Fighting = GetPropertyValue<bool>(Self, Names::Fighting);
            if (!Fighting) return;
            Fighting = false;
            if (ABaseMusicManager* Manager = GetPropertyValue<ABaseMusicManager*>(Self, "Music")) Manager->SwapMusic(false);
            UGameInstance* GameInstance = GameInstanceOf(Self);
            if (GameInstance && GameInstance->GetClass()->FindPropertyByName("BattlesWon")) ++GetPropertyValue<int32>(GameInstance, "BattlesWon");
        });
        // While fighting: every listed enemy and member gets a target, and members left outside are
        // brought to the leader.
        B.Implement("ReceiveTick", [](FScriptFrame& F, float DeltaSeconds) {
            AActor* Self = F.GetSelf<AActor>();
            if (!GetPropertyValue<bool>(Self, Names::Fighting)) return;
            float& Timer = GetPropertyValue<float>(Self, Names::PickTimer);
            Timer -= DeltaSeconds;
            if (Timer > 0.f) return;
            Timer = PickInterval;
            for (ABaseEnemy* Enemy : Unique(GetPropertyValue<TArray<ABaseEnemy*>>(Self, Names::Enemies)))
            {
                if (!Enemy->IsKO) CallFunctionByName<void(ABaseCreature*)>(Self, Names::FindTargetForEnemy, Enemy);
            }
            for (ABasePlayer* Member : Unique(GetPropertyValue<TArray<ABasePlayer*>>(Self, Names::Players)))
            {
                if (!Member->IsKO) CallFunctionByName<void(ABaseCreature*)>(Self, Names::FindTargetForPlayer, Member);
            }
            CallFunctionByName<void()>(Self, Names::EnsurePlayersInBounds);
        });
    });

static FScriptClassRegistrant PartyPortal(
    TEXT("BP_PartyPortal"), [] { return ABasePortal::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Defaults<ABasePortal>([](ABasePortal& Portal) { Portal.triggerSound = FindSound("S_Portal"); });
        B.Implement("LoadNewLevel", [](FScriptFrame& F, AActor* OtherActor) {
            auto* Self = F.GetSelf<ABasePortal>();
            if (Self->levelToLoad.IsNone() || !IsPartyLeader(OtherActor)) return;
            // The play time reaches the save record (and the slot) before the level changes.
            UStaticFuncLib::UpdateSave_GameplayValues(ObserverOf(OtherActor));
            if (auto* GameInstance = Cast<UOstravineGameInstance>(GameInstanceOf(Self))) GameInstance->FromLevel = Self->GetWorld()->GetMapName();
            UGameplayStatics::PlaySound2D(Self, Self->triggerSound);
            UGameplayStatics::OpenLevel(Self, Self->levelToLoad);
        });
    });

static FScriptClassRegistrant Checkpoint(
    TEXT("BP_Checkpoint"), [] { return AActor::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<USphereComponent*>("Area", nullptr);
        B.Variable<bool>("Recorded", false);
        B.Defaults<AActor>([](AActor& Self) {
            auto* Area = Self.CreateDefaultSubobject<USphereComponent>("Area");
            Area->SetSphereRadius(200.f);
            Area->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
            Self.SetRootComponent(Area);
            GetPropertyValue<USphereComponent*>(&Self, "Area") = Area;
        });
        // Once per visit of the level: the party starts here next time it comes back.
        B.Implement("ReceiveActorBeginOverlap", [](FScriptFrame& F, AActor* OtherActor) {
            AActor* Self = F.GetSelf<AActor>();
            bool& Recorded = GetPropertyValue<bool>(Self, "Recorded");
            if (Recorded || !IsPartyLeader(OtherActor)) return;
            Recorded = true;
            UStaticFuncLib::UpdateSave_Checkpoint(ObserverOf(OtherActor), Self->GetActorTransform());
            UGameplayStatics::PlaySound2D(Self, FindSound("S_Checkpoint"));
        });
    });

namespace
{
// The play time as the summary shows it: whole seconds as "m:ss" under an hour, "h:mm:ss" from an
// hour on, with as many digits of hours as the value needs. A value that is no play time at all
// (negative, infinite or not a number, as a damaged slot can hold) is shown as the number it is.
FString FormatPlayTime(float Seconds)
{
    if (std::isnan(Seconds)) return TEXT("nan (not a play time)");
    if (std::isinf(Seconds)) return Seconds > 0.f ? TEXT("inf (not a play time)") : TEXT("-inf (not a play time)");
    if (Seconds < 0.f)
    {
        char Number[32];
        *std::to_chars(Number, Number + sizeof(Number) - 1, Seconds).ptr = '\0';
        return FString::Printf("%s (not a play time)", Number);
    }
    // Every finite float is below 2^128, so the whole seconds fit an unsigned 128-bit integer
    // exactly, and no conversion can overflow.
    using FWholeSeconds = unsigned __int128;
    const FWholeSeconds Whole = static_cast<FWholeSeconds>(Seconds);
    const int32 Secs = static_cast<int32>(Whole % 60);
    const int32 Minutes = static_cast<int32>(Whole / 60 % 60);
    FWholeSeconds Hours = Whole / 3600;
    if (Hours == 0) return FString::Printf("%d:%02d", Minutes, Secs);
    char Digits[48];
    char* First = Digits + sizeof(Digits);
    *--First = '\0';
    for (; Hours > 0; Hours /= 10) *--First = static_cast<char>('0' + static_cast<int32>(Hours % 10));
    return FString::Printf("%s:%02d:%02d", First, Minutes, Secs);
}

void Say(const FString& Line)
{
    if (GEngine) GEngine->AddOnScreenDebugMessage(-1, 30.f, FColor::White, Line, false);
}

// The end of the run, as a player would want it: where the party got to, how the battle went,
// each member's level, health and knock-outs, and the time played.
void PrintRunSummary(UOstravineGameInstance* GameInstance)
{
    UWorld* World = GameInstance->GetWorld();
    const int32 BattlesWon = GetPropertyValue<int32>(GameInstance, "BattlesWon");
    const bool bDefeated = GetPropertyValue<bool>(GameInstance, "PartyDefeated");
    const TArray<int32>& Knockouts = GetPropertyValue<TArray<int32>>(GameInstance, "Knockouts");

    Say(FString::Printf("Run summary: reached %s", World ? *World->GetMapName() : TEXT("no level")));
    if (bDefeated) Say(TEXT("Battle: lost, the party was knocked out"));
    else if (BattlesWon > 0) Say(FString::Printf("Battle: won (%d %s cleared)", BattlesWon, BattlesWon == 1 ? TEXT("arena") : TEXT("arenas")));
    else Say(TEXT("Battle: none won"));

    TArray<AActor*> Observers;
    if (World) UGameplayStatics::GetAllActorsOfClass(World, ABaseObserver::StaticClass(), Observers);
    if (auto* Observer = Observers.IsEmpty() ? nullptr : Cast<ABaseObserver>(Observers[0]))
    {
        for (int32 i = 0; i < Observer->PlayerRefs.Num(); ++i)
        {
            const ABasePlayer* Member = Observer->PlayerRefs[i];
            if (!Member) continue;
            const int32 Kills = Knockouts.IsValidIndex(i) ? Knockouts[i] : 0;
            FString Role = i == Observer->leaderIndex ? TEXT(", leader") : i == Observer->dontSwapPlayerTypeIndex ? TEXT(", reserve") : TEXT("");
            Say(FString::Printf("  %s member%s: level %d, health %.0f/%.0f%s, %d knock-out%s", ElementName(Member->ElementType), *Role, Member->Level,
                                Member->HP, Member->MaxHP, Member->IsKO ? TEXT(" (down)") : TEXT(""), Kills, Kills == 1 ? TEXT("") : TEXT("s")));
        }
    }
    Say(FString::Printf("Time played: %s", *FormatPlayTime(GameInstance->playTime)));
}
} // namespace

static FScriptClassRegistrant GameInstance(
    TEXT("BP_GameInstance"), [] { return UOstravineGameInstance::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<int32>("BattlesWon", 0);
        B.Variable<bool>("PartyDefeated", false);
        B.Variable<TArray<int32>>("Knockouts", TArray<int32>());
        B.Implement("ReceiveShutdown", [](FScriptFrame& F) { PrintRunSummary(F.GetSelf<UOstravineGameInstance>()); });
    });
