#pragma once
// Fixtures of the creature tests: a world that belongs to the game's game instance, and script
// classes standing in for the project's creatures, animation, combat text and projectile.

#include "Platform/Framework/GameFramework.h"
#include "Source/Ostravine/BaseAnim.h"
#include "Source/Ostravine/BaseCombatText.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/OstravineGameInstance.h"

class FGameTestWorld
{
public:
    FGameTestWorld();
    ~FGameTestWorld();
    UWorld* operator->() const { return World; }
    UWorld* Get() const { return World; }
    UOstravineGameInstance* GameInstance() const { return GI; }
    void Step(int32 Frames = 1, float DeltaSeconds = 1.f / 60.f);

    // Spawns a creature of Class at Location (during play: BeginPlay runs inside).
    template <typename T = ABaseCreature>
    T* Spawn(UClass* Class, const FVector& Location = FVector::ZeroVector, AActor* Owner = nullptr)
    {
        FActorSpawnParameters Params;
        Params.Owner = Owner;
        return Cast<T>(World->SpawnActor(Class, &Location, nullptr, Params));
    }

private:
    UOstravineGameInstance* GI;
    UWorld* World;
};

// Script classes (made once per process).
UClass* TestAnimClass();            // UBaseAnim, no scripts
UClass* TestCombatTextClass();      // UBaseCombatText, no scripts
UClass* TestCreatureNoClampClass(); // ABaseCreature with the anim, widget and controller set; no damage clamp
UClass* TestCreatureClass();        // the same with a pass-through damage clamp
UClass* TestEnemyClass();           // ABaseEnemy with a pass-through damage clamp
UClass* TestVisualClass();          // ABaseVisual with a sphere and a homing projectile movement
UClass* TestSkillClass();           // UBaseSkill, no scripts
UClass* TestSkillMemberClass();     // ABasePlayer on the party's team (1) with the anim and widget set; no controller
// A tree without tasks whose blackboard has "Target" (object) and "Aggro" (bool); rooted.
class UBehaviorTree* TestBehaviorTree();

// Counts the script events a creature raised (by script implementations on the test classes).
struct FCreatureEvents
{
    static int32& KOCount();
    static int32& BuffOffCount();
};
