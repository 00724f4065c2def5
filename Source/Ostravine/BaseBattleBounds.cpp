#include "Source/Ostravine/BaseBattleBounds.h"

#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Source/Ostravine/BaseBattleDoor.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseSpawner.h"
#include "Source/Ostravine/OstravineEventNames.h"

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
    // BODY: 3.107
    Super::PostInitializeComponents();
}

void ABaseBattleBounds::BeginPlay()
{
    // BODY: 3.107
    Super::BeginPlay();
}

void ABaseBattleBounds::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ABaseBattleBounds::StartBattle() { RaiseEvent<void()>(this, OSTRAVINE_StartBattle); }

void ABaseBattleBounds::StartBattle_Implementation()
{
    // BODY: 3.107
}

void ABaseBattleBounds::EndBattle() { RaiseEvent<void()>(this, OSTRAVINE_EndBattle); }

void ABaseBattleBounds::EndBattle_Implementation()
{
    // BODY: 3.107
}

void ABaseBattleBounds::ActivateDoors()
{
    // BODY: 3.107
}

void ABaseBattleBounds::CheckEnemiesKOStatus()
{
    // BODY: 3.107
}

void ABaseBattleBounds::EnsurePlayersInBounds()
{
    // BODY: 3.108
}

void ABaseBattleBounds::FindTargetForEnemy(ABaseCreature* /*_enemyCreature*/)
{
    // BODY: 3.108
}

void ABaseBattleBounds::FindTargetForPlayer(ABaseCreature* /*_playerCreature*/)
{
    // BODY: 3.108
}

void ABaseBattleBounds::OnOverlapBegin(AActor* /*OtherActor*/)
{
    // BODY: 3.107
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
