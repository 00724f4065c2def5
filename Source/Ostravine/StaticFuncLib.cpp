#include "Source/Ostravine/StaticFuncLib.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Input/PlayerInput.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BaseObserverController.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"

UStaticFuncLib::UStaticFuncLib(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

bool UStaticFuncLib::ValidatePointer(const void* pointer, const char* message, bool printToScreen)
{
    // The usual case costs one comparison: the text is only touched on failure.
    if (pointer) return true;

    const FString Text(message ? message : "");
    // UE_LOG tests MyLog's verbosity itself; the text goes through "%s" so a '%' in it stays literal.
    UE_LOG(MyLog, Error, TEXT("%s"), *Text);
    // Independent of the log: a silenced MyLog still shows the line.
    if (printToScreen)
    {
        FOnScreenMessages::Get().AddOnScreenDebugMessage(-1, 4.0f, FColor(255, 0, 0, 255), Text, true, FVector2D(1.0f, 1.0f));
    }
    return false;
}

ABaseCreature* UStaticFuncLib::FindCreaturesInCone(TArray<AActor*> _potentialTargets, AActor* _inActor, float _FOVDegrees, float _dist)
{
    if (!_inActor) return nullptr;
    float Bar = FMath::Cos(_FOVDegrees * 0.017453292f * 0.5f);
    const FVector Origin = _inActor->GetActorLocation();
    const FVector Forward = _inActor->GetActorForwardVector();
    ABaseCreature* Result = nullptr;
    for (AActor* Candidate : _potentialTargets)
    {
        // The searcher is never its own target (it would stand at distance 0).
        if (!Candidate || Candidate == _inActor) continue;
        ABaseCreature* Creature = Cast<ABaseCreature>(Candidate);
        if (Creature && Creature->HP <= 0.f) continue;
        FVector Direction = Candidate->GetActorLocation() - Origin;
        if (Direction.Size() > _dist) continue;
        Direction.Normalize(1e-8f);
        const float Dot = Direction | Forward;
        if (!(Dot > Bar)) continue;
        if (Creature)
        {
            Result = Creature;
            Bar = Dot;
        }
    }
    return Result;
}

void UStaticFuncLib::SetPawnBlackboardBool(FName key, bool value, APawn* pawn)
{
    AController* Controller = pawn ? pawn->GetController() : nullptr;
    if (!ValidatePointer(Controller, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the controller failed", bPrintDebugToScreen)) return;
    AAIController* AIController = Cast<AAIController>(Controller);
    if (!ValidatePointer(AIController, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the AIcontroller failed", bPrintDebugToScreen)) return;
    UBlackboardComponent* Blackboard = AIController->BrainComponent ? AIController->BrainComponent->GetBlackboardComponent() : nullptr;
    if (!ValidatePointer(Blackboard, "UStaticFuncLib::SetPawnBlackboardBool-- Getting the blackboard failed", bPrintDebugToScreen)) return;
    Blackboard->SetValueAsBool(key, value);
}

FVector4 UStaticFuncLib::GetColor(EElementTypes theCreatureElem)
{
    switch (theCreatureElem)
    {
    case EElementTypes::FIRE_TYPE: return FVector4(1.0f, 0.1f, 0.1f, 1.0f);
    case EElementTypes::WATER_TYPE: return FVector4(0.1f, 0.1f, 1.0f, 1.0f);
    case EElementTypes::EARTH_TYPE: return FVector4(0.1f, 0.7f, 0.0f, 1.0f);
    case EElementTypes::LIGHTING_TYPE: return FVector4(1.0f, 1.0f, 0.0f, 1.0f);
    default: return FVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

FVector2D UStaticFuncLib::GetCurrentResolution()
{
    if (!GEngine || !GEngine->GameViewport || !GEngine->GameViewport->Viewport) return FVector2D(0.0f, 0.0f);
    const FIntPoint Size = GEngine->GameViewport->Viewport->GetSizeXY();
    return FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

EDamageLevel UStaticFuncLib::GetDamageLevel(EElementTypes damageCauser, EElementTypes damageReceiver)
{
    if (damageCauser == EElementTypes::NEUTRAL_TYPE || damageReceiver == EElementTypes::NEUTRAL_TYPE) return EDamageLevel::NORMAL;
    if (damageCauser == damageReceiver) return EDamageLevel::BUFF;
    // Each element and the one it beats.
    auto Beats = [](EElementTypes A, EElementTypes B) {
        return (A == EElementTypes::FIRE_TYPE && B == EElementTypes::EARTH_TYPE) ||
               (A == EElementTypes::EARTH_TYPE && B == EElementTypes::LIGHTING_TYPE) ||
               (A == EElementTypes::LIGHTING_TYPE && B == EElementTypes::WATER_TYPE) ||
               (A == EElementTypes::WATER_TYPE && B == EElementTypes::FIRE_TYPE);
    };
    if (Beats(damageCauser, damageReceiver)) return EDamageLevel::HIGH;
    if (Beats(damageReceiver, damageCauser)) return EDamageLevel::LOW;
    return EDamageLevel::NORMAL;
}

IMPLEMENT_CLASS(UStaticFuncLib, TEXT("/Script/Ostravine"))

namespace
{
// The game instance of the world an object is in; null without a world or for another class.
UOstravineGameInstance* GameInstanceOf(const UObject* WorldContextObject)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    return World ? Cast<UOstravineGameInstance>(World->GetGameInstance()) : nullptr;
}

// The record of a library call's run, with its game instance. Null when either is missing: a
// missing game instance is reported with Message (log only); a missing record (a script cleared
// it) silently, since the next level start makes one again.
UOstravineSave* RecordFor(const UObject* WorldContextObject, const char* Message, UOstravineGameInstance*& OutGameInstance)
{
    OutGameInstance = GameInstanceOf(WorldContextObject);
    if (!UStaticFuncLib::ValidatePointer(OutGameInstance, Message, false)) return nullptr;
    return OutGameInstance->LoadedGame;
}

// The map name checkpoints are stored under: the world's map name with as many leading characters
// dropped as the editor's streaming prefix has (empty when the name is shorter than the prefix).
FString CheckpointMapName(const UObject* WorldContextObject)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World) return FString();
    const FString MapName = World->GetMapName();
    const int32 PrefixLength = World->StreamingLevelsPrefix.Len();
    if (MapName.Len() < PrefixLength) return FString();
    return MapName.RightChop(PrefixLength);
}

// Whether the leader is in a battle, which holds back the slot writes of progress and formation.
// A leader index outside the party counts as "not in battle": the write goes ahead, so no change
// is kept from the slot by a broken index.
bool LeaderInBattle(const ABaseObserver* Observer)
{
    const int32 Index = Observer->leaderIndex;
    if (!Observer->PlayerRefs.IsValidIndex(Index)) return false;
    const ABasePlayer* Leader = Observer->PlayerRefs[Index];
    return Leader && Leader->inBattle;
}

// The party size NumPlayers + 1, never below one (a NumPlayers of 0 or less still names the leader).
int32 PartySize(const UOstravineGameInstance* GameInstance) { return FMath::Max(GameInstance->NumPlayers + 1, 1); }

// Why a loaded record's formation cannot be played by a party of PartyCount members, or false
// when it can. The leader and the two members behind it must be party indices 0 to PartyCount - 1;
// the reserve may also be -1 or PartyCount (no member held back), as the reserve swap writes it. A
// value NewRecord holds always passes, so that a new record never fails its own check (its
// back and reserve defaults 1, 2, 3 simply name nobody in a party of fewer than four).
bool FindFormationProblem(const UOstravineSave& Save, const UOstravineSave& NewRecord, int32 PartyCount, FString& OutProblem)
{
    const struct
    {
        const char* Field;
        int32 Value;
        int32 Default;
        bool bMayHoldNobody;
    } Indices[] = {
        {"leaderIndex", Save.leaderIndex, NewRecord.leaderIndex, false},
        {"backLeftIndex", Save.backLeftIndex, NewRecord.backLeftIndex, false},
        {"backRightIndex", Save.backRightIndex, NewRecord.backRightIndex, false},
        {"dontSwapIndex", Save.dontSwapIndex, NewRecord.dontSwapIndex, true},
    };
    for (const auto& Index : Indices)
    {
        const int32 Lowest = Index.bMayHoldNobody ? -1 : 0;
        const int32 Highest = Index.bMayHoldNobody ? PartyCount : PartyCount - 1;
        if (Index.Value == Index.Default || (Index.Value >= Lowest && Index.Value <= Highest)) continue;
        OutProblem =
            FString::Printf(TEXT("property '%s' is %d, which names no member of the party of %d (0 to %d%s)"), Index.Field, Index.Value, PartyCount,
                            PartyCount - 1, Index.bMayHoldNobody ? *FString::Printf(TEXT(", or -1 or %d for none held back"), PartyCount) : TEXT(""));
        return true;
    }
    return false;
}

// Copies a member's skill level and experience at Index into the entry's fields. A member
// without a skill there (fewer skill objects, or an empty slot) has nothing to say about it: the
// entry keeps what it held, so progress saved for that skill is not written over with zeros.
void CopySkill(const ABasePlayer* Member, int32 Index, int32& InOutLevel, float& InOutXP)
{
    const UBaseSkill* Skill = Member->Skills.IsValidIndex(Index) ? Member->Skills[Index] : nullptr;
    if (!Skill) return;
    InOutLevel = Skill->SkillLevel;
    InOutXP = Skill->XPToNextLvel;
}
} // namespace

bool UStaticFuncLib::CheckpointIsValid(UObject* WorldContextObject)
{
    UOstravineGameInstance* GameInstance = nullptr;
    const UOstravineSave* Save = RecordFor(WorldContextObject, "UStaticFuncLib::CheckpointIsValid - Get game instance failed.", GameInstance);
    if (!Save) return false;
    // A checkpoint exactly at the origin is the record's "no checkpoint".
    const FVector Translation = Save->checkpoint.GetTranslation();
    const bool bHasCheckpoint = Translation.X != 0.f || Translation.Y != 0.f || Translation.Z != 0.f;
    return bHasCheckpoint && CheckpointMapName(WorldContextObject).Equals(Save->checkpointLevelName, ESearchCase::IgnoreCase);
}

void UStaticFuncLib::HandleEndCutsceneStrafe(ABaseObserver* observer)
{
    static const char* const Message = "UStaticFuncLib::HandleEndCutsceneStrafe - Observer parameter NULL.";
    if (!ValidatePointer(observer, Message, false)) return;
    ABaseObserverController* Controller = Cast<ABaseObserverController>(observer->GetController());
    if (!ValidatePointer(Controller, Message, false)) return;

    static const FName ToggleStrafeAction(TEXT("Toggle_Strafe_Mode"));
    TArray<FInputActionKeyMapping> Mappings;
    if (Controller->PlayerInput) Mappings = Controller->PlayerInput->GetKeysForAction(ToggleStrafeAction);

    // InStrafeMode is set here as the strafe toggle sets it, so the mode, the game instance's
    // preference and the save stay in step (ActivateStrafe and DeactivateStrafe leave it alone).
    bool bKeyHeld = false;
    for (const FInputActionKeyMapping& Mapping : Mappings)
    {
        if (!Controller->IsInputKeyDown(Mapping.Key)) continue;
        if (!observer->InStrafeMode)
        {
            observer->InStrafeMode = true;
            observer->ActivateStrafe();
            return;
        }
        bKeyHeld = true;
    }
    if (!bKeyHeld && observer->InStrafeMode)
    {
        observer->InStrafeMode = false;
        observer->DeactivateStrafe();
    }
}

namespace
{
// The first party index whose saved level its member could not hold, worded for the set-aside
// ("property 'playerSaveData[2].creatureLevel' is 2147483647, ..."); empty when every level fits.
// A member is judged by its class's defaults (Party's PlayerTypes; the party member class when
// no party pawn is known), which are the stats it restores its level from.
FString LevelBeyondTheParty(const UOstravineSave& Record, const UOstravineGameInstance& GameInstance, const ABaseObserver* Party)
{
    const int32 Entries = FMath::Min(Record.playerSaveData.Num(), PartySize(&GameInstance));
    for (int32 Index = 0; Index < Entries; ++Index)
    {
        const int32 Level = Record.playerSaveData[Index].creatureLevel;
        UClass* Class = Party && Party->PlayerTypes.IsValidIndex(Index) ? Party->PlayerTypes[Index].Get() : nullptr;
        if (!Class || !Class->IsChildOf(ABasePlayer::StaticClass())) Class = ABasePlayer::StaticClass();
        const ABasePlayer* Defaults = Cast<ABasePlayer>(Class->GetDefaultObject());
        if (!Defaults || Defaults->CanHoldLevel(Level, GameInstance)) continue;
        return FString::Printf("property 'playerSaveData[%d].creatureLevel' is %d, a level beyond what party member %d (%s) can hold (its "
                               "health or skill points would not stay finite), so the record is refused",
                               Index, Level, Index, *Class->GetName());
    }
    return FString();
}

// InitializeSavedGame, with the party pawn whose members will restore the record when it is known.
void LoadOrCreateRecord(UOstravineGameInstance* GameInstance, const ABaseObserver* Party)
{
    if (!GameInstance || GameInstance->LoadedGame) return;
    // The normal path of the first level of a run, reported as the game has always reported it.
    UStaticFuncLib::ValidatePointer(nullptr, "UStaticFuncLib::InitializeSavedGame - Game not loaded. Creating new or loading from file.", false);

    GameInstance->LoadedGame = Cast<UOstravineSave>(UGameplayStatics::CreateSaveGameObject(UOstravineSave::StaticClass()));
    if (!UGameplayStatics::DoesSaveGameExist(GameInstance->slotName, GameInstance->slotIndex)) return;

    // Asked for as the game's own record: a slot holding a record of another class is unreadable
    // to the game and is set aside like a damaged one, so the first write cannot destroy it.
    USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(GameInstance->slotName, GameInstance->slotIndex, UOstravineSave::StaticClass());
    if (UOstravineSave* Save = Cast<UOstravineSave>(Loaded))
    {
        // A record the game cannot play (a formation that names no member, which would start a
        // run without a leader and be written back as it is) or that the party cannot hold (a
        // level whose stats would not stay finite) is refused as a whole before anything uses
        // it. Its file goes where an unreadable one goes (one line names the file and the field),
        // so no save of this run writes over it, and play goes on from the new record.
        FString Refusal;
        if (!GameInstance->LoadedGame || !FindFormationProblem(*Save, *GameInstance->LoadedGame, PartySize(GameInstance), Refusal))
        {
            Refusal = LevelBeyondTheParty(*Save, *GameInstance, Party);
        }
        if (Refusal.IsEmpty()) GameInstance->LoadedGame = Save;
        else UGameplayStatics::SetAsideGameInSlot(GameInstance->slotName, GameInstance->slotIndex, Refusal);
        return;
    }
    // An unreadable slot has been moved aside by the save slots (they log where to). Play goes on
    // from the new record, and the first write puts it in the slot.
    UE_LOG(MyLog, Warning,
           TEXT("UStaticFuncLib::InitializeSavedGame - Slot \"%s\" (user %d) holds no readable save record (%s); playing on from a new record."),
           *GameInstance->slotName, GameInstance->slotIndex,
           Loaded ? *FString::Printf(TEXT("a %s record"), *Loaded->GetClass()->GetName()) : TEXT("unreadable"));
}
} // namespace

void UStaticFuncLib::InitializeSavedGame(UOstravineGameInstance* _gameInst) { LoadOrCreateRecord(_gameInst, nullptr); }

TArray<UOstravineSave*> UStaticFuncLib::LoadAllSaveGames(AActor* /*_actor*/) { return {}; }

bool UStaticFuncLib::Load_BeginPlay(ABaseObserver* _observer)
{
    UOstravineGameInstance* GameInstance = GameInstanceOf(_observer);
    if (!ValidatePointer(GameInstance, "UStaticFuncLib::Load_BeginPlay - Get game instance failed.", false)) return false;
    LoadOrCreateRecord(GameInstance, _observer);
    UOstravineSave* Save = GameInstance->LoadedGame;
    if (!Save) return false;

    // The level to continue in: the last hub or realm the party started in.
    const FString LevelName = UGameplayStatics::GetCurrentLevelName(_observer, true);
    if (LevelName.Contains(TEXT("HUB"), ESearchCase::IgnoreCase) || LevelName.Contains(TEXT("Realm"), ESearchCase::IgnoreCase))
    {
        Save->levelToLoad = LevelName;
    }

    GameInstance->EffectsVolume = Save->EffectsVolume;
    GameInstance->BGMVolume = Save->BGMVolume;
    GameInstance->playTime = Save->TotalPlayTime;
    GameInstance->isStrafing = Save->isStrafing;
    return true;
}

bool UStaticFuncLib::SaveGame(ABaseObserver* _observer)
{
    UOstravineGameInstance* GameInstance = GameInstanceOf(_observer);
    if (!ValidatePointer(GameInstance, "UStaticFuncLib::SaveGame - Get game instance failed.", false)) return false;
    if (!GameInstance->LoadedGame) return false;
    return UGameplayStatics::SaveGameToSlot(GameInstance->LoadedGame, GameInstance->slotName, GameInstance->slotIndex);
}

void UStaticFuncLib::UpdateSave_Checkpoint(ABaseObserver* _observer, const FTransform& _newLoadTransform)
{
    UOstravineGameInstance* GameInstance = nullptr;
    UOstravineSave* Save = RecordFor(_observer, "UStaticFuncLib::UpdateSave_Checkpoint - Get game instance failed.", GameInstance);
    if (!Save) return;
    Save->checkpointLevelName = CheckpointMapName(_observer);
    Save->checkpoint = _newLoadTransform;
    SaveGame(_observer);
}

void UStaticFuncLib::UpdateSave_GameplayValues(ABaseObserver* _observer)
{
    UOstravineGameInstance* GameInstance = nullptr;
    UOstravineSave* Save = RecordFor(_observer, "UStaticFuncLib::UpdateSave_GameplayValues - Get game instance failed.", GameInstance);
    if (!Save) return;
    Save->EffectsVolume = GameInstance->EffectsVolume;
    Save->BGMVolume = GameInstance->BGMVolume;
    Save->TotalPlayTime = GameInstance->playTime;
    Save->isStrafing = GameInstance->isStrafing;
    SaveGame(_observer);
}

void UStaticFuncLib::UpdateSave_PlayerData(ABaseObserver* _observer)
{
    UOstravineGameInstance* GameInstance = nullptr;
    UOstravineSave* Save = RecordFor(_observer, "UStaticFuncLib::UpdateSave_PlayerData - Get game instance failed.", GameInstance);
    if (!Save) return;

    // One entry per party index; a record from a smaller party (or a damaged file) grows with
    // zero-filled entries, so every member has an entry to write and to read back.
    const int32 PartyCount = PartySize(GameInstance);
    while (Save->playerSaveData.Num() < PartyCount) Save->playerSaveData.Add(FPlayerSaveData());

    for (int32 Index = 0; Index < PartyCount; ++Index)
    {
        const ABasePlayer* Member = _observer->PlayerRefs.IsValidIndex(Index) ? _observer->PlayerRefs[Index] : nullptr;
        // A member that refused its saved entry leaves it as it was, like an absent one.
        if (!Member || Member->HasRefusedSavedEntry()) continue;
        FPlayerSaveData& Entry = Save->playerSaveData[Index];
        Entry.creatureLevel = Member->Level;
        Entry.creaturesKilled = Member->CurrentCreaturesDefeated;
        Entry.creaturesKilledTotal = Member->TotalCreaturesDefeated;
        // Always the first and second skill objects, whatever the triggers have selected.
        CopySkill(Member, 0, Entry.leftSkillLevel, Entry.leftSkillXPToAdd);
        CopySkill(Member, 1, Entry.rightSkillLevel, Entry.rightSkillXPToAdd);
    }

    if (LeaderInBattle(_observer)) return;
    SaveGame(_observer);
}

void UStaticFuncLib::UpdateSave_PlayerLeader(ABaseObserver* _observer)
{
    UOstravineGameInstance* GameInstance = nullptr;
    UOstravineSave* Save = RecordFor(_observer, "UStaticFuncLib::UpdateSave_PlayerLeader - Get game instance failed.", GameInstance);
    if (!Save) return;

    const int32 Leader = _observer->leaderIndex;
    const int32 Reserve = _observer->dontSwapPlayerTypeIndex;
    Save->leaderIndex = Leader;
    Save->dontSwapIndex = Reserve;

    // The two members behind the leader: the first two of the next three party indices that are
    // not the reserve. The remainder is taken non-negative, so a stray negative index still names
    // a party index.
    const int32 PartyCount = PartySize(GameInstance);
    auto After = [Leader, PartyCount](int32 Step) { return ((Leader + Step) % PartyCount + PartyCount) % PartyCount; };
    if (After(1) == Reserve)
    {
        Save->backLeftIndex = After(2);
        Save->backRightIndex = After(3);
    }
    else
    {
        Save->backLeftIndex = After(1);
        Save->backRightIndex = After(2) == Reserve ? After(3) : After(2);
    }

    if (LeaderInBattle(_observer)) return;
    SaveGame(_observer);
}

void UStaticFuncLib::RegisterReflection(FClassRegistrar& R)
{
    // Script pin names are the parameter names, so they are spelled exactly.
    R.StaticFunction("CheckpointIsValid", &UStaticFuncLib::CheckpointIsValid, {"WorldContextObject"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("FindCreaturesInCone", &UStaticFuncLib::FindCreaturesInCone, {"_potentialTargets", "_inActor", "_FOVDegrees", "_dist"},
                     FuncSpec::BlueprintCallable);
    R.StaticFunction("GetColor", &UStaticFuncLib::GetColor, {"theCreatureElem"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("GetCurrentResolution", &UStaticFuncLib::GetCurrentResolution, {}, FuncSpec::BlueprintPure);
    R.StaticFunction("GetDamageLevel", &UStaticFuncLib::GetDamageLevel, {"damageCauser", "damageReceiver"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("HandleEndCutsceneStrafe", &UStaticFuncLib::HandleEndCutsceneStrafe, {"observer"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("InitializeSavedGame", &UStaticFuncLib::InitializeSavedGame, {"_gameInst"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("LoadAllSaveGames", &UStaticFuncLib::LoadAllSaveGames, {"_actor"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("Load_BeginPlay", &UStaticFuncLib::Load_BeginPlay, {"_observer"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("SaveGame", &UStaticFuncLib::SaveGame, {"_observer"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("UpdateSave_Checkpoint", &UStaticFuncLib::UpdateSave_Checkpoint, {"_observer", "_newLoadTransform"},
                     FuncSpec::BlueprintCallable);
    R.StaticFunction("UpdateSave_GameplayValues", &UStaticFuncLib::UpdateSave_GameplayValues, {"_observer"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("UpdateSave_PlayerData", &UStaticFuncLib::UpdateSave_PlayerData, {"_observer"}, FuncSpec::BlueprintCallable);
    R.StaticFunction("UpdateSave_PlayerLeader", &UStaticFuncLib::UpdateSave_PlayerLeader, {"_observer"}, FuncSpec::BlueprintCallable);
}
