/*
 * Runs creature content classes in a small test world and checks three behaviours: an attack's
 * single release, an enemy's chase, and a projectile's hit. Each test builds its own world, spawns
 * classes by name through ContentClass, sets the state it needs, steps the world and then reads
 * the result. The step counts are part of what is checked, so a change in animation timing or
 * movement speed can fail them.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"

#include <gtest/gtest.h>

namespace
{
UClass* ContentClass(const char* Name)
{
    // The check is non-fatal because gtest's ASSERT macros need a void function; a missing class
    // is reported by name and null goes back to the caller.
    UClass* Class = FClassRegistry::Get().FindClass(Name);
    EXPECT_NE(Class, nullptr) << Name;
    return Class;
}

// Counts CastSkill broadcasts of an animation instance.
UClass* ReleaseCounterClass()
{
    // The static local builds the class once, so later calls reuse it instead of building the same
    // name again.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_ReleaseCounter", AActor::StaticClass());
        B.Variable<int32>("Releases", 0);
        B.Function("OnRelease", {}, [](FScriptFrame& F) { ++GetPropertyValue<int32>(F.Self, "Releases"); });
        return B.Build();
    }();
    return Class;
}
} // namespace

TEST(CreatureContent, TheAnimationReleasesItsAttackAFewFramesAfterItStarts)
{
    FGameTestWorld World;
    auto* Enemy = World.Spawn<ABaseCreature>(ContentClass("BP_Enemy"));
    ASSERT_NE(Enemy, nullptr);
    auto* Anim = Cast<UBaseAnim>(Enemy->GetMesh()->GetAnimInstance());
    ASSERT_NE(Anim, nullptr);
    AActor* Counter = World->SpawnActor(ReleaseCounterClass());
    ASSERT_TRUE(Anim->CastSkill.__Internal_AddDynamic(Counter, "OnRelease"));
    Anim->SetAttacking(1);
    EXPECT_TRUE(Anim->IsAttacking);
    EXPECT_EQ(Anim->AttackIndex, 1);
    // Points at the counter's own storage, so each later read sees the current count without
    // another lookup.
    const int32* Releases = &GetPropertyValue<int32>(Counter, "Releases");
    // The release must fall in the third step: none after two, one after three.
    World.Step(2);
    EXPECT_EQ(*Releases, 0);
    World.Step(1);
    EXPECT_EQ(*Releases, 1);
    EXPECT_FALSE(Anim->IsAttacking);
    World.Step(10);
    EXPECT_EQ(*Releases, 1) << "one release per attack";
    EXPECT_TRUE(Enemy->GetMesh()->DoesSocketExist("ProjectileLeft"));
    EXPECT_TRUE(Enemy->GetMesh()->DoesSocketExist("ProjectileRight"));
}

TEST(CreatureContent, AnEnemyChasesItsBlackboardTarget)
{
    FGameTestWorld World;
    auto* Enemy = World.Spawn<ABaseCreature>(ContentClass("BP_Enemy"), FVector(2000, 0, 0));
    auto* Goal = World.Spawn<ABaseCreature>(ContentClass("BP_Turret"), FVector(0, 0, 0));
    ASSERT_NE(Goal, nullptr);
    UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(Enemy);
    ASSERT_NE(Blackboard, nullptr);
    Blackboard->SetValueAsObject("Target", Goal);
    Goal->SetActorTickEnabled(false); // the turret holds its fire
    World.Step(240);
    // The enemy starts 2000 units away, so it must have closed more than 1400; height is ignored.
    EXPECT_LT(FVector::Dist2D(Enemy->GetActorLocation(), Goal->GetActorLocation()), 600.f);
    auto* Anim = Cast<UBaseAnim>(Enemy->GetMesh()->GetAnimInstance());
    EXPECT_EQ(Anim->AttackIndex, 1) << "close enough, it attacked";
}

TEST(CreatureContent, AProjectileDealsItsLevelsDamageOnOverlapAndGoes)
{
    FGameTestWorld World;
    auto* Turret = World.Spawn<ABaseCreature>(ContentClass("BP_Turret"));
    Turret->SetActorTickEnabled(false);
    auto* Enemy = World.Spawn<ABaseCreature>(ContentClass("BP_Enemy"), FVector(1000, 0, 0));
    Enemy->ElementType = EElementTypes::EARTH_TYPE;
    const FVector From(300, 0, 0);
    FActorSpawnParameters Params;
    Params.Owner = Turret;
    auto* Shot = Cast<ABaseVisual>(World->SpawnActor(ContentClass("BP_Projectile"), &From, nullptr, Params));
    ASSERT_NE(Shot, nullptr);
    Shot->theElemType = EElementTypes::FIRE_TYPE;
    Shot->ValueDamage = 10.f;
    Shot->Lifetime = 3.f;
    Shot->SetTargetCreature(Enemy);
    // The shot is destroyed during the steps, so a raw pointer could not be tested afterwards.
    const TWeakObjectPtr<ABaseVisual> Weak(Shot);
    World.Step(60);
    EXPECT_FALSE(Weak.IsValid()) << "the projectile removed itself on the hit";
    // An expired shot would be gone too, so the lost health is what proves the hit: 10 doubled is
    // 20.
    EXPECT_FLOAT_EQ(Enemy->HP, Enemy->MaxHP - 20.f) << "fire on earth is HIGH: double damage";
}
