#pragma once
// ABaseBattleBounds: an arena. A box volume placed around a battle area that collects every
// enemy and every living party member entering it, starts the battle when the leader walks in,
// checks twice a second whether every collected enemy is down and then ends the battle (save,
// members out of battle, AI targets cleared, scripts told, and by default spawners removed,
// doors opened and the arena destroyed). It also picks targets for enemies and AI-driven party
// members and pulls stragglers to the leader.
//
// Values a level or script subclass sets: BoxCollider (the "Collider" root: its extent),
// spawners, doors, cameraViewDist (read by scripts, 1000), index (sent with theEnd),
// destroyBounds (true).

#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/EngineTypes.h"
#include "Source/Ostravine/OstravineSignatures.h"

class ABaseBattleDoor;
class ABaseCreature;
class ABaseEnemy;
class ABaseObserver;
class ABasePlayer;
class ABaseSpawner;
class UBlackboardComponent;
class UBoxComponent;

class ABaseBattleBounds : public AActor
{
    DECLARE_CLASS(ABaseBattleBounds, AActor)

public:
    explicit ABaseBattleBounds(const FObjectInitializer& ObjectInitializer);

    // Binds OnOverlapBegin to the actor's begin-overlap event by name.
    void PostInitializeComponents() override;
    // Finds the party pawn.
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

protected:
    // --- native events ---
    void StartBattle();
    virtual void StartBattle_Implementation();
    void EndBattle();
    virtual void EndBattle_Implementation();

    // --- plain functions ---
    // Raises the doors (for scripts).
    void ActivateDoors();
    // Ends the battle once every collected enemy is down; run by the check timer every 0.5 s.
    void CheckEnemiesKOStatus();
    // While fewer members than the game instance's NumPlayers are listed (and at least one is),
    // moves every party member that is not in battle (leader and reserve excepted) beside the
    // leader, alternating sides, one capsule radius out towards the arena.
    void EnsurePlayersInBounds();
    // Writes a listed living party member into the enemy's "Target" (and "Agro" true): the one
    // the enemy's element hurts most, then the one fewest attackers target; a living target
    // already held is kept.
    void FindTargetForEnemy(ABaseCreature* _enemyCreature);
    // The same for an AI-driven party member (never the leader), choosing among listed enemies;
    // a neutral enemy is preferred over elemental ones listed before it.
    void FindTargetForPlayer(ABaseCreature* _playerCreature);
    // Bound to the actor's begin-overlap event: lists enemies and living members; the leader's
    // arrival starts the battle once.
    void OnOverlapBegin(AActor* OtherActor);

    // --- script-only events ---
    // Told of every arriving enemy; scripts implement it but may not call it.
    void BPEnemyInit(ABaseEnemy* _newEnemy);

    // --- unreflected ---
    // PlayerRefs[leaderIndex] of Observer; null when the index is not valid.
    static ABasePlayer* LeaderOf(const ABaseObserver* Observer);
    // Reads the attacker's "Target" into OutHeld. True when it holds a living TargetClass, which
    // the pick keeps; a knocked-out one is cleared (OutHeld null) and loses this attacker.
    template <typename TargetClass>
    bool KeepsLiveTarget(UBlackboardComponent& Blackboard, UObject*& OutHeld) const;
    // Writes Pick under "Target" (and "Agro" true), counting this attacker on Pick and no longer
    // on the creature it replaces.
    void WritePick(UBlackboardComponent& Blackboard, UObject* Replaced, ABaseCreature* Pick) const;

    FName TargetKeyName;     // blackboard key of the picks: "Target"
    FName AggroKeyName;      // blackboard bool key set with every pick: "Agro"
    FTimerHandle CheckTimer; // the enemy check, every 0.5 s once started
    // The party pawn found at the start of play; the level keeps it alive.
    ABaseObserver* cachedObserver = nullptr;
    bool bStarted = false; // set when the battle starts, never cleared

    // --- properties ---
    TArray<ABaseEnemy*> enemies;  // every arrival in order, repeats included, never removed
    TArray<ABasePlayer*> players; // every living member arriving, repeats included, never pruned
    UBoxComponent* BoxCollider = nullptr;
    TArray<ABaseSpawner*> spawners;
    float cameraViewDist = 1000.f;
    int32 index = 0;
    FBattleEndNotify theEnd;
    FBattleBeginNotify theBeginning;

public:
    TArray<ABaseBattleDoor*> doors;
    bool destroyBounds = true;
};
