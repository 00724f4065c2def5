#include "Source/Ostravine/BaseBattleBounds.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseBattleDoor.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseSpawner.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/StaticFuncLib.h"

ABaseBattleBounds::ABaseBattleBounds(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    TargetKeyName = FName("Target");
    AggroKeyName = FName("Agro");
    BoxCollider = CreateDefaultSubobject<UBoxComponent>("Collider");
    SetRootComponent(BoxCollider);
}

void ABaseBattleBounds::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    OnActorBeginOverlap.AddDynamic(this, &ABaseBattleBounds::OnOverlapBegin);
}

void ABaseBattleBounds::BeginPlay()
{
    Super::BeginPlay();
    TArray<AActor*> Observers;
    UGameplayStatics::GetAllActorsOfClass(this, ABaseObserver::StaticClass(), Observers);
    if (Observers.IsEmpty())
    {
        UE_LOG(MyLog, Error, TEXT("ABaseBattleBounds::BeginPlay - No observers."));
        return;
    }
    cachedObserver = Cast<ABaseObserver>(Observers[0]);
}

void ABaseBattleBounds::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ABaseBattleBounds::StartBattle() { RaiseEvent<void()>(this, OSTRAVINE_StartBattle); }

void ABaseBattleBounds::StartBattle_Implementation()
{
    bStarted = true;
    // On the same handle, so a second start replaces the schedule instead of adding one.
    if (UWorld* World = GetWorld()) World->GetTimerManager().SetTimer(CheckTimer, this, &ABaseBattleBounds::CheckEnemiesKOStatus, 0.5f, true, 2.f);
    theBeginning.Broadcast();
}

void ABaseBattleBounds::EndBattle() { RaiseEvent<void()>(this, OSTRAVINE_EndBattle); }

void ABaseBattleBounds::EndBattle_Implementation()
{
    // The save comes first, before any member leaves battle, at every end: an arena that stays
    // ends again every half second, and whatever the party did since the last end (a swap or
    // progress made while back in battle) reaches the slot here. Without a party pawn there is
    // no way to the save record, so the save is skipped.
    if (UStaticFuncLib::ValidatePointer(cachedObserver, "ABaseBattleBounds::EndBattle - Observer ref null.", false))
    {
        UStaticFuncLib::SaveGame(cachedObserver);
    }

    // The party pawn owns every member it spawned; with none found no member is spared.
    ABasePlayer* Leader = nullptr;
    if (!players.IsEmpty())
    {
        ABaseObserver* Observer = players[0] ? Cast<ABaseObserver>(players[0]->GetOwner()) : nullptr;
        if (UStaticFuncLib::ValidatePointer(Observer, "ABaseBattleBounds::EndBattle - Get observer failed.", false)) Leader = LeaderOf(Observer);
    }

    // By index: a member listed twice is handled twice.
    for (int32 i = 0; i < players.Num(); ++i)
    {
        ABasePlayer* Member = players[i];
        if (!Member) continue;
        Member->inBattle = false;
        if (UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(Member)) Blackboard->SetValueAsObject(TargetKeyName, nullptr);
        if (Member != Leader) Member->CancelCharge();
    }

    theEnd.Broadcast(index);

    // A script bound to theEnd may have destroyed the arena already.
    if (!destroyBounds || IsActorBeingDestroyed()) return;
    for (ABaseSpawner* Spawner : TArray<ABaseSpawner*>(spawners))
    {
        if (Spawner) Spawner->Destroy();
    }
    for (ABaseBattleDoor* Door : TArray<ABaseBattleDoor*>(doors))
    {
        if (Door) Door->DeactivateDoor();
    }
    Destroy();
}

void ABaseBattleBounds::ActivateDoors()
{
    for (ABaseBattleDoor* Door : TArray<ABaseBattleDoor*>(doors))
    {
        if (Door) Door->ActivateDoor();
    }
}

void ABaseBattleBounds::CheckEnemiesKOStatus()
{
    // A null entry is an enemy the engine destroyed: it counts as down.
    for (const ABaseEnemy* Enemy : enemies)
    {
        if (Enemy && !Enemy->IsKO) return;
    }
    EndBattle();
}

void ABaseBattleBounds::EnsurePlayersInBounds()
{
    const auto* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABaseBattleBounds::EnsurePlayersInBounds - Get game instance failed.", false)) return;
    if (!UStaticFuncLib::ValidatePointer(cachedObserver, "ABaseBattleBounds::EnsurePlayersInBounds - Observer ref null.", false)) return;
    ABasePlayer* Leader = LeaderOf(cachedObserver);
    if (!UStaticFuncLib::ValidatePointer(Leader, "ABaseBattleBounds::EnsurePlayersInBounds - Get leader failed.", false)) return;

    // Nobody listed yet means the party has not reached the arena: nobody is pulled.
    if (players.IsEmpty() || players.Num() >= GameInstance->NumPlayers) return;

    FVector ToArena = GetActorLocation() - Leader->GetActorLocation();
    if (ToArena.SizeSquared() > 1e-8f) ToArena = ToArena / ToArena.Size();
    const FVector Side = FVector::CrossProduct(ToArena, Leader->GetActorUpVector());
    const float Radius = Leader->GetCapsuleComponent() ? Leader->GetCapsuleComponent()->GetScaledCapsuleRadius() : 0.f;

    const TArray<ABasePlayer*>& Party = cachedObserver->PlayerRefs;
    float Sign = 1.f;
    for (int32 i = 0; i <= GameInstance->NumPlayers && i < Party.Num(); ++i)
    {
        ABasePlayer* Member = Party[i];
        if (!Member || Member == Leader || i == cachedObserver->dontSwapPlayerTypeIndex || Member->inBattle) continue;
        Member->SetActorLocation(Leader->GetActorLocation() + (ToArena + Side * Sign) * Radius, false, nullptr, ETeleportType::None);
        Sign = -Sign;
    }
}

void ABaseBattleBounds::FindTargetForEnemy(ABaseCreature* _enemyCreature)
{
    UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(_enemyCreature);
    if (!UStaticFuncLib::ValidatePointer(Blackboard, "ABaseBattleBounds::FindTargetForEnemy - Get enemy blackboard failed.", false)) return;
    UObject* Held = nullptr;
    if (KeepsLiveTarget<ABasePlayer>(*Blackboard, Held)) return;

    // Without a party pawn (or with a bad reserve index) the reserve member is not known and
    // nobody is left out.
    const ABasePlayer* Reserve = nullptr;
    if (cachedObserver && cachedObserver->PlayerRefs.IsValidIndex(cachedObserver->dontSwapPlayerTypeIndex))
    {
        Reserve = cachedObserver->PlayerRefs[cachedObserver->dontSwapPlayerTypeIndex];
    }

    ABasePlayer* Best = nullptr;
    EDamageLevel BestLevel = EDamageLevel::NONE;
    for (ABasePlayer* Member : players)
    {
        if (!Member || Member == Reserve || Member->IsKO) continue;
        const EDamageLevel Level = UStaticFuncLib::GetDamageLevel(_enemyCreature->ElementType, Member->ElementType);
        // Strictly fewer attackers: on equal counts the earlier entry stays.
        if (!Best || Level > BestLevel || (Level == BestLevel && Member->GetNumTargeting() < Best->GetNumTargeting()))
        {
            Best = Member;
            BestLevel = Level;
        }
    }
    if (Best) WritePick(*Blackboard, Held, Best);
}

void ABaseBattleBounds::FindTargetForPlayer(ABaseCreature* _playerCreature)
{
    // The leader is steered by the player and never gets a target. Without a party pawn (or
    // with a bad leader index) no member is the leader.
    if (_playerCreature && cachedObserver && _playerCreature == LeaderOf(cachedObserver)) return;
    UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(_playerCreature);
    if (!UStaticFuncLib::ValidatePointer(Blackboard, "ABaseBattleBounds::FindTargetForPlayer - Get player blackboard failed.", false)) return;
    UObject* Held = nullptr;
    if (KeepsLiveTarget<ABaseEnemy>(*Blackboard, Held)) return;

    // The best level only ever holds the level of an elemental enemy: a neutral enemy takes
    // over from any elemental best before it, and an elemental enemy after a neutral best takes
    // over when it beats (or ties with fewer attackers) the elemental levels seen so far.
    ABaseEnemy* Best = nullptr;
    EDamageLevel BestLevel = EDamageLevel::NONE;
    for (ABaseEnemy* Enemy : enemies)
    {
        if (!Enemy || Enemy->IsKO) continue;
        if (Enemy->ElementType == EElementTypes::NEUTRAL_TYPE)
        {
            if (!Best || Best->ElementType != EElementTypes::NEUTRAL_TYPE || Enemy->GetNumTargeting() < Best->GetNumTargeting()) Best = Enemy;
            continue;
        }
        const EDamageLevel Level = UStaticFuncLib::GetDamageLevel(_playerCreature->ElementType, Enemy->ElementType);
        if (Level > BestLevel || (Level == BestLevel && Best && Enemy->GetNumTargeting() < Best->GetNumTargeting()))
        {
            Best = Enemy;
            BestLevel = Level;
        }
    }
    if (Best) WritePick(*Blackboard, Held, Best);
}

void ABaseBattleBounds::OnOverlapBegin(AActor* OtherActor)
{
    if (!OtherActor) return;
    if (ABaseEnemy* Enemy = Cast<ABaseEnemy>(OtherActor))
    {
        enemies.Add(Enemy);
        BPEnemyInit(Enemy);
        return;
    }
    ABasePlayer* Member = Cast<ABasePlayer>(OtherActor);
    if (!Member || Member->IsKO) return;
    players.Add(Member);
    Member->inBattle = true;
    if (!UStaticFuncLib::ValidatePointer(cachedObserver, "ABaseBattleBounds::OnOverlapBegin - Observer ref null.", false)) return;
    if (!bStarted && Member == LeaderOf(cachedObserver)) StartBattle();
}

ABasePlayer* ABaseBattleBounds::LeaderOf(const ABaseObserver* Observer)
{
    if (!Observer || !Observer->PlayerRefs.IsValidIndex(Observer->leaderIndex)) return nullptr;
    return Observer->PlayerRefs[Observer->leaderIndex];
}

template <typename TargetClass>
bool ABaseBattleBounds::KeepsLiveTarget(UBlackboardComponent& Blackboard, UObject*& OutHeld) const
{
    OutHeld = Blackboard.GetValueAsObject(TargetKeyName);
    TargetClass* Target = Cast<TargetClass>(OutHeld);
    if (!Target) return false;
    if (!Target->IsKO) return true;
    // A fallen target is let go: it no longer counts this attacker.
    Blackboard.SetValueAsObject(TargetKeyName, nullptr);
    Target->DecrementNumTargeting();
    OutHeld = nullptr;
    return false;
}

void ABaseBattleBounds::WritePick(UBlackboardComponent& Blackboard, UObject* Replaced, ABaseCreature* Pick) const
{
    // The creature the pick replaces no longer counts this attacker.
    if (ABaseCreature* Old = Cast<ABaseCreature>(Replaced); Old && Old != Pick) Old->DecrementNumTargeting();
    Blackboard.SetValueAsObject(TargetKeyName, Pick);
    Blackboard.SetValueAsBool(AggroKeyName, true);
    Pick->IncrementNumTargeting();
}

void ABaseBattleBounds::BPEnemyInit(ABaseEnemy* _newEnemy) { RaiseEvent<void(ABaseEnemy*)>(this, OSTRAVINE_BPEnemyInit, _newEnemy); }

IMPLEMENT_CLASS(ABaseBattleBounds, TEXT("/Script/Ostravine"))

void ABaseBattleBounds::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    constexpr EMemberAccess Protected = EMemberAccess::Protected;
    R.NativeEvent("StartBattle", &ABaseBattleBounds::StartBattle_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("EndBattle", &ABaseBattleBounds::EndBattle_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.Function("ActivateDoors", &ABaseBattleBounds::ActivateDoors, {}, FuncSpec::BlueprintCallable, Protected);
    R.Function("CheckEnemiesKOStatus", &ABaseBattleBounds::CheckEnemiesKOStatus, {}, FuncSpec::BlueprintCallable, Protected);
    R.Function("EnsurePlayersInBounds", &ABaseBattleBounds::EnsurePlayersInBounds, {}, FuncSpec::BlueprintCallable, Protected);
    R.Function("FindTargetForEnemy", &ABaseBattleBounds::FindTargetForEnemy, {"_enemyCreature"}, FuncSpec::BlueprintCallable, Protected);
    R.Function("FindTargetForPlayer", &ABaseBattleBounds::FindTargetForPlayer, {"_playerCreature"}, FuncSpec::BlueprintCallable, Protected);
    R.Function("OnOverlapBegin", &ABaseBattleBounds::OnOverlapBegin, {"OtherActor"}, FuncSpec::BlueprintCallable, Protected);
    R.ScriptEvent<void(ABaseEnemy*)>("BPEnemyInit", {"_newEnemy"}, FuncSpec::None, Protected);

    R.Property("enemies", &ABaseBattleBounds::enemies, BlueprintReadWrite, Protected);
    R.Property("players", &ABaseBattleBounds::players, BlueprintReadWrite, Protected);
    R.Property("BoxCollider", &ABaseBattleBounds::BoxCollider, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("spawners", &ABaseBattleBounds::spawners, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("cameraViewDist", &ABaseBattleBounds::cameraViewDist, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("index", &ABaseBattleBounds::index, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("theEnd", &ABaseBattleBounds::theEnd, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("theBeginning", &ABaseBattleBounds::theBeginning, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("doors", &ABaseBattleBounds::doors, EditAnywhere | BlueprintReadWrite);
    R.Property("destroyBounds", &ABaseBattleBounds::destroyBounds, EditAnywhere | BlueprintReadWrite);
}
