/*
 * Checks a projectile's behaviour: scaling a hit by its damage level, strengthening the target
 * with a buff hit, homing on a creature until it dodges, and counting down a lifetime. Each test
 * builds its own world and spawns what it needs there, so no actor passes from one test to the
 * next. Time moves only through Step, which lets the tests compare exact values between frames.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/Movement/ProjectileMovementComponent.h"

#include <gtest/gtest.h>

TEST(BaseVisual, HandleDamageScalesByLevel)
{
    FGameTestWorld World;
    ABaseVisual* V = World.Spawn<ABaseVisual>(TestVisualClass());
    struct FCase
    {
        EDamageLevel Level;
        float Result;
        bool bLogs;
    };
    // The last four levels have no factor of their own: 100 stays 100 and the error is logged.
    const FCase Cases[] = {{EDamageLevel::BUFF, 50.f, false},  {EDamageLevel::LOW, 80.f, false},       {EDamageLevel::NORMAL, 100.f, false},
                           {EDamageLevel::HIGH, 200.f, false}, {EDamageLevel::NONE, 100.f, true},      {EDamageLevel::STATUS, 100.f, true},
                           {EDamageLevel::LVLUP, 100.f, true}, {EDamageLevel::SKILLLVLUP, 100.f, true}};
    for (const FCase& C : Cases)
    {
        FLogCapture Capture;
        EXPECT_FLOAT_EQ(V->HandleDamage(100.f, C.Level), C.Result) << static_cast<int>(C.Level);
        EXPECT_EQ(Capture.Contains("MyLog: Error: ABaseVisual::HandleDamage_Implementation - DamageLevel is NONE."), C.bLogs);
    }
}

TEST(BaseVisual, ABuffHitStrengthensTheTarget)
{
    FGameTestWorld World;
    ABaseCreature* Target = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    ABaseVisual* V = World.Spawn<ABaseVisual>(TestVisualClass());
    V->SetTargetCreature(Target);
    EXPECT_EQ(V->targetCreature, Target);
    V->HandleDamage(100.f, EDamageLevel::BUFF);
    EXPECT_FLOAT_EQ(Target->currentBuffTime, Target->maxBuffTime);
}

TEST(BaseVisual, HomingTurnsTowardsTheTargetAndStopsOnItsDodge)
{
    FGameTestWorld World;
    ABaseCreature* Target = World.Spawn(TestCreatureClass(), FVector(0, 1000, 0));
    ABaseVisual* First = World.Spawn<ABaseVisual>(TestVisualClass(), FVector(0, 0, 0));
    // Two projectiles share the target to show that one dodge reaches both.
    ABaseVisual* Second = World.Spawn<ABaseVisual>(TestVisualClass(), FVector(200, 0, 0));
    First->SetTargetCreature(Target);
    Second->SetTargetCreature(Target);
    auto* Movement = First->FindComponentByClass<UProjectileMovementComponent>();
    ASSERT_NE(Movement, nullptr);
    EXPECT_EQ(Movement->HomingTargetComponent.Get(), Target->GetRootComponent());
    World.Step(10);
    EXPECT_GT(First->GetActorLocation().Y, 0.f) << "it turned towards the target";
    Target->Dodge(FVector(1, 0, 0), 0.f);
    EXPECT_FALSE(Movement->bIsHomingProjectile);
    EXPECT_TRUE(Movement->bConstrainToPlane);
    EXPECT_FALSE(Second->FindComponentByClass<UProjectileMovementComponent>()->bIsHomingProjectile);
    // A dodge after a projectile is gone does nothing to it.
    Second->Destroy();
    // No assertion follows the second dodge; it only has to run normally with one of its two
    // projectiles destroyed.
    World.Step(1);
    Target->Dodge(FVector(1, 0, 0), 0.f);
}

TEST(BaseVisual, AKnockedOutCreatureIsNotTargetedAndLifetimeCountsDown)
{
    FGameTestWorld World;
    ABaseCreature* Down = World.Spawn(TestCreatureClass(), FVector(0, 1000, 0));
    // This has to come before SetTargetCreature, which decides at the time of the call whether to
    // accept the creature.
    Down->IsKO = true;
    ABaseVisual* V = World.Spawn<ABaseVisual>(TestVisualClass());
    V->SetTargetCreature(Down);
    EXPECT_EQ(V->targetCreature, nullptr);
    EXPECT_EQ(V->FindComponentByClass<UProjectileMovementComponent>()->HomingTargetComponent.Get(), nullptr);
    V->Lifetime = 1.f;
    // Steps of 0.25 take 1.0 down to 0 and on to -0.25, so the countdown does not stop at zero.
    const float Expected[] = {0.75f, 0.5f, 0.25f, 0.f, -0.25f};
    for (float E : Expected)
    {
        World.Step(1, 0.25f);
        EXPECT_FLOAT_EQ(V->Lifetime, E);
    }
    EXPECT_TRUE(IsValid(V)) << "nothing native removes a projectile";
}
