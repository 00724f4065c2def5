/*
 * Builds the world the arena tests run in: script classes for a recording arena, party members and
 * enemies, and a behaviour tree whose blackboard has the keys they use. The classes and the tree
 * are made once, on first use, and shared by later tests, while each FArenaWorld spawns its own
 * actors. Creatures wait outside the arena until Enter moves them in. The arena writes what it
 * hears into its own script variables, and the static accessors read these back by name.
 */
#include "Tests/Ostravine/BattleBoundsTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"

#include <map>

namespace
{
UBehaviorTree* ArenaTree()
{
    static UBehaviorTree* Tree = [] {
        UBehaviorTree* T = NewObject<UBehaviorTree>(GetTransientPackage(), "Test_ArenaTree");
        // A static pointer does not keep an object alive for the garbage collector, so the tree is
        // rooted.
        T->AddToRoot();
        UBlackboardData* Data = NewObject<UBlackboardData>(T, "Test_ArenaBlackboard");
        Data->AddKey("Target", EBlackboardKeyType::Object);
        Data->AddKey("Agro", EBlackboardKeyType::Bool);
        Data->AddKey("Aggro", EBlackboardKeyType::Bool);
        T->BlackboardAsset = Data;
        return T;
    }();
    return Tree;
}

void ArenaCreatureDefaults(ABaseCreature& C)
{
    C.GetMesh()->AnimClass = TestAnimClass();
    C.theActualWidgetClass = TestCombatTextClass();
    C.AIControllerClass = ABaseController::StaticClass();
    // Covers creatures spawned at run time, as they all are here; without a controller they would
    // have no blackboard.
    C.AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
    C.Behavior = ArenaTree();
}

// A creature script class under Parent with the arena's defaults and a pass-through damage clamp.
UClass* ArenaCreatureClass(FName Name, UClass* Parent)
{
    FScriptClassBuilder B(Name, Parent);
    B.Defaults<ABaseCreature>(ArenaCreatureDefaults);
    // Without a script body for this, every hit on the creature would count as zero.
    B.Implement("CheckForDamageClamp", [](FScriptFrame&, float Amount) { return Amount; });
    return B.Build();
}

// Recorded theEnd hooks by arena; each test's arenas are gone before the next test.
std::map<const UObject*, std::function<void()>>& EndHooks()
{
    static std::map<const UObject*, std::function<void()>> Hooks;
    return Hooks;
}
} // namespace

UClass* TestArenaClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_RecordingArena", ABaseBattleBounds::StaticClass());
        B.Variable<int32>("Begins", 0);
        B.Variable<TArray<int32>>("EndIndices", {});
        B.Variable<TArray<ABaseEnemy*>>("Initialised", {});
        // The script bodies reach the variables through F.Self, so each arena keeps its own record
        // although the class is shared.
        B.Function("HeardBeginning", {}, [](FScriptFrame& F) { ++GetPropertyValue<int32>(F.Self, "Begins"); });
        B.Function("HeardEnd", {"inindex"}, [](FScriptFrame& F, int32 Index) {
            GetPropertyValue<TArray<int32>>(F.Self, "EndIndices").Add(Index);
            auto Hook = EndHooks().find(F.Self);
            // OnEnd creates an empty function on first access, and calling an empty std::function
            // throws, hence the second check.
            if (Hook != EndHooks().end() && Hook->second) Hook->second();
        });
        B.Implement("BPEnemyInit",
                    [](FScriptFrame& F, ABaseEnemy* Enemy) { GetPropertyValue<TArray<ABaseEnemy*>>(F.Self, "Initialised").Add(Enemy); });
        return B.Build();
    }();
    return Class;
}

UClass* TestArenaMemberClass()
{
    static UClass* Class = ArenaCreatureClass("Test_ArenaMember", ABasePlayer::StaticClass());
    return Class;
}

UClass* TestArenaEnemyClass()
{
    static UClass* Class = ArenaCreatureClass("Test_ArenaEnemy", ABaseEnemy::StaticClass());
    return Class;
}

// With bWithObserver false there is no party and Observer stays null, so Member must not be
// called.
FArenaWorld::FArenaWorld(bool bWithObserver)
{
    // The map outlives each world and is keyed by address; a stale hook could otherwise fire for a
    // new arena at the same address.
    EndHooks().clear();
    if (!bWithObserver) return;
    Observer = Cast<ABaseObserver>(Get()->SpawnActor(ABaseObserver::StaticClass()));
    Observer->PlayerRefs.Empty();
    // The bound is inclusive: NumPlayers of 3 gives four members, at indices 0 to 3.
    for (int32 i = 0; i <= GameInstance()->NumPlayers; ++i)
    {
        Observer->PlayerRefs.Add(Spawn<ABasePlayer>(TestArenaMemberClass(), NextSpot(), Observer));
    }
    Observer->leaderIndex = 0;
    Observer->dontSwapPlayerTypeIndex = 3;
}

// Successive calls give Y = 0, 400, 800 and so on, for members and enemies alike, so no two share
// a spot.
FVector FArenaWorld::NextSpot() { return FVector(-5000.f, 400.f * static_cast<float>(Spots++), 0.f); }

ABaseBattleBounds* FArenaWorld::PlaceArena()
{
    const FVector Location(ArenaX, 0.f, 0.f);
    auto* Arena = Cast<ABaseBattleBounds>(Get()->SpawnActor(TestArenaClass(), &Location));
    GetPropertyValue<UBoxComponent*>(Arena, "BoxCollider")->SetBoxExtent(FVector(ArenaExtent, ArenaExtent, ArenaExtent));
    // Binding is by function name, so these strings must match those in TestArenaClass. Anything
    // raised during the spawn itself is not recorded.
    GetPropertyValue<FBattleBeginNotify>(Arena, "theBeginning").__Internal_AddDynamic(Arena, "HeardBeginning");
    GetPropertyValue<FBattleEndNotify>(Arena, "theEnd").__Internal_AddDynamic(Arena, "HeardEnd");
    return Arena;
}

ABaseEnemy* FArenaWorld::SpawnEnemy(EElementTypes Element, bool bKnockedOut)
{
    auto* Enemy = Spawn<ABaseEnemy>(TestArenaEnemyClass(), NextSpot());
    Enemy->ElementType = Element;
    Enemy->IsKO = bKnockedOut;
    return Enemy;
}

ABasePlayer* FArenaWorld::SpawnLooseMember() { return Spawn<ABasePlayer>(TestArenaMemberClass(), NextSpot()); }

void FArenaWorld::Enter(AActor* Actor) const { Actor->SetActorLocation(FVector(ArenaX, 0.f, 0.f)); }

// Y = -2000 is off the row of waiting spots, which starts at 0 and grows upwards.
void FArenaWorld::Leave(AActor* Actor) const { Actor->SetActorLocation(FVector(-ArenaX, -2000.f, 0.f)); }

TArray<ABasePlayer*>& FArenaWorld::Players(ABaseBattleBounds* Arena) { return GetPropertyValue<TArray<ABasePlayer*>>(Arena, "players"); }

TArray<ABaseEnemy*>& FArenaWorld::Enemies(ABaseBattleBounds* Arena) { return GetPropertyValue<TArray<ABaseEnemy*>>(Arena, "enemies"); }

TArray<ABaseEnemy*>& FArenaWorld::EnemiesInitialised(ABaseBattleBounds* Arena) { return GetPropertyValue<TArray<ABaseEnemy*>>(Arena, "Initialised"); }

int32 FArenaWorld::Begins(ABaseBattleBounds* Arena) { return GetPropertyValue<int32>(Arena, "Begins"); }

int32 FArenaWorld::Ends(ABaseBattleBounds* Arena) { return EndIndices(Arena).Num(); }

TArray<int32>& FArenaWorld::EndIndices(ABaseBattleBounds* Arena) { return GetPropertyValue<TArray<int32>>(Arena, "EndIndices"); }

// The reference stays valid while other hooks are added, because std::map does not move its
// entries.
std::function<void()>& FArenaWorld::OnEnd(ABaseBattleBounds* Arena) { return EndHooks()[Arena]; }

UBlackboardComponent* FArenaWorld::Blackboard(ABaseCreature* Creature) { return UAIBlueprintHelperLibrary::GetBlackboard(Creature); }
