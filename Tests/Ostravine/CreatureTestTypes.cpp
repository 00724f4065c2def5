/*
 * Supplies the live world that creature tests run in and the script classes they spawn there.
 * Constructing the world object starts play, stepping it advances time, and destroying it tears
 * everything down in order. Each class getter builds its class on the first call and returns the
 * same pointer afterwards, so a change a test makes to a class or its defaults stays for later
 * tests in the process. Getters call one another while building, so a class's dependencies exist
 * before it does.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/Movement/ProjectileMovementComponent.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BasePlayer.h"

// The instance is rooted first because the garbage collector cannot see a raw pointer held by this
// plain C++ class. It receives its world before BeginPlay, so code running there can already reach
// it. Seeding comes last, giving each fixture the same random sequence from here on.
FGameTestWorld::FGameTestWorld()
{
    GI = NewObject<UOstravineGameInstance>(GetTransientPackage());
    GI->AddToRoot();
    World = UWorld::CreateWorld("CreatureTest", GI);
    GI->SetCurrentWorld(World);
    World->BeginPlay();
    SeedRunRandomStream(7);
}

// The world goes while its game instance is still rooted; only then may the collection free both.
FGameTestWorld::~FGameTestWorld()
{
    World->DestroyWorld();
    GI->RemoveFromRoot();
    CollectGarbage();
}

// Sixty frames at the default delta advance one second; zero or fewer frames tick nothing.
void FGameTestWorld::Step(int32 Frames, float DeltaSeconds)
{
    for (int32 i = 0; i < Frames; ++i) World->Tick(DeltaSeconds);
}

// Returns a reference to one process-wide counter, so a test resets it by assigning 0.
int32& FCreatureEvents::KOCount()
{
    static int32 Count = 0;
    return Count;
}

int32& FCreatureEvents::BuffOffCount()
{
    static int32 Count = 0;
    return Count;
}

namespace
{
void CreatureDefaults(ABaseCreature& C)
{
    C.GetMesh()->AnimClass = TestAnimClass();
    C.theActualWidgetClass = TestCombatTextClass();
    C.AIControllerClass = ABaseController::StaticClass();
    C.AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
    C.Behavior = TestBehaviorTree();
}
} // namespace

UBehaviorTree* TestBehaviorTree()
{
    static UBehaviorTree* Tree = [] {
        UBehaviorTree* T = NewObject<UBehaviorTree>(GetTransientPackage(), "Test_CreatureTree");
        T->AddToRoot();
        UBlackboardData* Data = NewObject<UBlackboardData>(T, "Test_CreatureBlackboard");
        Data->AddKey("Target", EBlackboardKeyType::Object);
        Data->AddKey("Aggro", EBlackboardKeyType::Bool);
        T->BlackboardAsset = Data;
        return T;
    }();
    return Tree;
}

UClass* TestAnimClass()
{
    static UClass* Class = FScriptClassBuilder("Test_CreatureAnim", UBaseAnim::StaticClass()).Build();
    return Class;
}

UClass* TestCombatTextClass()
{
    static UClass* Class = FScriptClassBuilder("Test_CombatText", UBaseCombatText::StaticClass()).Build();
    return Class;
}

UClass* TestCreatureNoClampClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_CreatureNoClamp", ABaseCreature::StaticClass());
        B.Defaults<ABaseCreature>(CreatureDefaults);
        return B.Build();
    }();
    return Class;
}

UClass* TestCreatureClass()
{
    // Inherits the creature defaults from its parent class and adds only the clamp, which returns
    // the damage unchanged.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_Creature", TestCreatureNoClampClass());
        B.Implement("CheckForDamageClamp", [](FScriptFrame&, float Amount) { return Amount; });
        return B.Build();
    }();
    return Class;
}

UClass* TestEnemyClass()
{
    // Its parent must be ABaseEnemy, so the creature defaults are applied again here instead of
    // being inherited.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_Enemy", ABaseEnemy::StaticClass());
        B.Defaults<ABaseCreature>(CreatureDefaults);
        B.Implement("CheckForDamageClamp", [](FScriptFrame&, float Amount) { return Amount; });
        return B.Build();
    }();
    return Class;
}

UClass* TestVisualClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_Visual", ABaseVisual::StaticClass());
        // Both variables are declared before the defaults run, because the defaults fill them in
        // by name.
        B.Variable<USphereComponent*>("Sphere", nullptr);
        B.Variable<UProjectileMovementComponent*>("Movement", nullptr);
        B.Defaults<ABaseVisual>([](ABaseVisual& V) {
            auto* Sphere = V.CreateDefaultSubobject<USphereComponent>("Sphere");
            Sphere->SetSphereRadius(10.f);
            Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
            V.SetRootComponent(Sphere);
            auto* Movement = V.CreateDefaultSubobject<UProjectileMovementComponent>("Movement");
            Movement->InitialSpeed = 1000.f;
            // The maximum equals the initial speed, so homing bends the path without raising the
            // speed above 1000.
            Movement->MaxSpeed = 1000.f;
            Movement->bIsHomingProjectile = true;
            Movement->HomingAccelerationMagnitude = 4000.f;
            GetPropertyValue<USphereComponent*>(&V, "Sphere") = Sphere;
            GetPropertyValue<UProjectileMovementComponent*>(&V, "Movement") = Movement;
        });
        return B.Build();
    }();
    return Class;
}

UClass* TestSkillClass()
{
    static UClass* Class = FScriptClassBuilder("Test_Skill", UBaseSkill::StaticClass()).Build();
    return Class;
}

UClass* TestSkillMemberClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SkillMember", ABasePlayer::StaticClass());
        B.Defaults<ABaseCreature>([](ABaseCreature& C) {
            C.GetMesh()->AnimClass = TestAnimClass();
            C.theActualWidgetClass = TestCombatTextClass();
            C.TeamID = FGenericTeamId(1);
        });
        return B.Build();
    }();
    return Class;
}
