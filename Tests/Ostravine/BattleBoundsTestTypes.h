#pragma once
// Fixtures of the arena tests: a world with a party pawn and a party of NumPlayers + 1 members
// (owned by the pawn, leader 0, reserve 3), enemies made on request, and a script arena that
// records its beginnings, its ends and the enemies it was told of.
//
// Every creature has an AI controller whose blackboard holds "Target" (object), "Agro" and
// "Aggro" (bools). Actors wait at their own spot far from the arena; Enter and Leave move them
// into and out of the arena's volume (the overlap events fire at once).

#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BaseBattleBounds.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"

#include <functional>

class UBlackboardComponent;

class FArenaWorld : public FGameTestWorld
{
public:
    explicit FArenaWorld(bool bWithObserver = true);

    // The arena's centre and the half size of its box (units).
    static constexpr float ArenaX = 5000.f;
    static constexpr float ArenaExtent = 300.f;

    // A recording arena at (ArenaX, 0, 0) with a box of half size ArenaExtent.
    ABaseBattleBounds* PlaceArena();
    ABasePlayer* Member(int32 PartyIndex) const { return Observer->PlayerRefs[PartyIndex]; }
    // An enemy of Element waiting at its own spot.
    ABaseEnemy* SpawnEnemy(EElementTypes Element, bool bKnockedOut = false);
    // A member that no party pawn owns.
    ABasePlayer* SpawnLooseMember();
    void Enter(AActor* Actor) const;
    void Leave(AActor* Actor) const;

    // What the recording arena saw.
    static TArray<ABasePlayer*>& Players(ABaseBattleBounds* Arena);
    static TArray<ABaseEnemy*>& Enemies(ABaseBattleBounds* Arena);
    static TArray<ABaseEnemy*>& EnemiesInitialised(ABaseBattleBounds* Arena);
    static int32 Begins(ABaseBattleBounds* Arena);
    static int32 Ends(ABaseBattleBounds* Arena);
    static TArray<int32>& EndIndices(ABaseBattleBounds* Arena);
    // Runs inside every theEnd broadcast of Arena (after the count is raised).
    static std::function<void()>& OnEnd(ABaseBattleBounds* Arena);

    static UBlackboardComponent* Blackboard(ABaseCreature* Creature);

    ABaseObserver* Observer = nullptr;

private:
    FVector NextSpot();
    int32 Spots = 0;
};

UClass* TestArenaClass();       // the recording arena
UClass* TestArenaMemberClass(); // ABasePlayer with the creature defaults and the arena's blackboard keys
UClass* TestArenaEnemyClass();  // ABaseEnemy with the same
