/*
 * Spawns creatures in a fresh game world for each test and checks what they hold once play has
 * begun, how a buff changes skill damage or walk speed and is undone, and how the dodge and the
 * timers run from frame to frame. Tests that need a field in place before play begins spawn the
 * creature deferred, write the field and then finish the spawn; the others spawn in one step and
 * change fields afterwards. World.Step moves time on by a given number of frames, so the timer
 * results depend on the exact count and length of the steps.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Source/Ostravine/Ostravine.h"

#include <gtest/gtest.h>

namespace
{
// Puts the skill straight into the list of a creature that has already begun play, so it misses
// the set-up that skills made from SkillType receive. The element decides whether a damage buff
// touches it, and the value is what the buff changes.
UBaseSkill* AddSkill(ABaseCreature* Creature, EElementTypes Element, float Value)
{
    UBaseSkill* Skill = NewObject<UBaseSkill>(Creature, TestSkillClass());
    Skill->ElementType = Element;
    Skill->Value = Value;
    Creature->Skills.Add(Skill);
    return Skill;
}
} // namespace

TEST(BaseCreature, ConstructionMakesTheComponentsAndSetUpPlacesThemAndTheWidget)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->BillboardRotate->GetFName(), FName("BillboardRotate"));
    EXPECT_EQ(C->BillboardRotate->GetAttachParent(), C->GetCapsuleComponent());
    EXPECT_EQ(C->Combat_Text->GetAttachParent(), C->BillboardRotate);
    EXPECT_FALSE(C->Combat_Text->GetGenerateOverlapEvents());
    EXPECT_EQ(C->GetHitParticles->GetAttachParent(), C->GetCapsuleComponent());
    EXPECT_FALSE(C->GetHitParticles->bAutoActivate);
    EXPECT_FALSE(C->GetHitParticles->IsActive());
    // Set up after the components exist.
    EXPECT_FLOAT_EQ(C->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 55.f);
    // A half height equal to the radius makes the capsule a sphere, so the mesh offset of -50 ends
    // 5 units above its lowest point.
    EXPECT_FLOAT_EQ(C->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 55.f);
    EXPECT_EQ(C->GetMesh()->RelativeLocation, FVector(0.f, 0.f, -50.f));
    EXPECT_NEAR(C->GetMesh()->RelativeRotation.Yaw, -90.f, 1e-4f);
    EXPECT_EQ(C->GetMesh()->RelativeScale3D, FVector(0.5f, 0.5f, 0.5f));
    auto* Widget = Cast<UBaseCombatText>(C->Combat_Text->GetUserWidgetObject());
    // The next check dereferences the widget, so a null has to end the test here.
    ASSERT_NE(Widget, nullptr);
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Hidden);
    EXPECT_NE(Cast<ABaseController>(C->GetController()), nullptr);
    // Defaults.
    EXPECT_EQ(C->TeamID, FGenericTeamId::NoTeam);
    EXPECT_EQ(C->Level, 1);
    EXPECT_FLOAT_EQ(C->MaxHP, 50.f);
    EXPECT_FLOAT_EQ(C->HP, 50.f) << "health is full at the start of play";
    EXPECT_FLOAT_EQ(C->dodgeDistance, 600.f);
    EXPECT_TRUE(C->doHitSound);
    EXPECT_EQ(C->GetGenericTeamId(), FGenericTeamId::NoTeam);
}

TEST(BaseCreature, MissingWidgetClassIsReportedAndLeavesNoWidget)
{
    FGameTestWorld World;
    FLogCapture Capture;
    const FTransform At;
    // Finishing the spawn is what creates the widget, so the class must be cleared in the gap that
    // deferred spawning leaves. After a plain Spawn the widget would already exist.
    auto* C = Cast<ABaseCreature>(World->SpawnActorDeferred(TestCreatureClass(), At));
    C->theActualWidgetClass = nullptr;
    World->FinishSpawningActor(C, At);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: Please set the Actual Widget Class variable to CombatText in the editor"));
    EXPECT_EQ(C->Combat_Text->GetUserWidgetObject(), nullptr);
}

TEST(BaseCreature, BeginPlayMakesOneSkillPerClassAndSkipsEmptyEntries)
{
    FGameTestWorld World;
    const FTransform At;
    auto* C = Cast<ABaseCreature>(World->SpawnActorDeferred(TestCreatureClass(), At));
    // Written before the spawn finishes because the new skills take their TeamID from the creature
    // while it begins play.
    C->TeamID = FGenericTeamId(1);
    C->SkillType = {TestSkillClass(), nullptr, TestSkillClass()};
    // A skill already present: the new objects are still the ones set up.
    UBaseSkill* Existing = NewObject<UBaseSkill>(C, TestSkillClass());
    C->Skills.Add(Existing);
    FLogCapture Capture;
    World->FinishSpawningActor(C, At);
    // One skill from before plus one for each of the two class entries makes three; the null entry
    // leaves no gap in the list.
    ASSERT_EQ(C->Skills.Num(), 3);
    EXPECT_EQ(C->Skills[0], Existing);
    EXPECT_EQ(Existing->OwnerCreature, nullptr);
    // Starts at 1 because index 0 is the earlier skill, which must keep its null owner.
    for (int32 i = 1; i < 3; ++i)
    {
        EXPECT_EQ(C->Skills[i]->OwnerCreature, C);
        EXPECT_EQ(C->Skills[i]->TeamID, FGenericTeamId(1));
        EXPECT_EQ(C->Skills[i]->GetOuter(), C);
    }
    // The number in the message matches the index of the null entry in SkillType.
    EXPECT_EQ(Capture.CountContaining("Skill class 1"), 1);
    UCharacterMovementComponent* Movement = C->GetCharacterMovement();
    EXPECT_FALSE(Movement->bCanWalkOffLedges);
    EXPECT_FLOAT_EQ(Movement->PerchRadiusThreshold, 40.f);
    EXPECT_FLOAT_EQ(Movement->MaxStepHeight, 55.f);
}

TEST(BaseCreature, DamageBuffAppliesOnceRefreshesAndUndoesOnlyWhatItApplied)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->ElementType = EElementTypes::FIRE_TYPE;
    UBaseSkill* Fire = AddSkill(C, EElementTypes::FIRE_TYPE, 10.f);
    UBaseSkill* Water = AddSkill(C, EElementTypes::WATER_TYPE, 10.f);
    C->BuffCreature(true);
    EXPECT_FLOAT_EQ(Fire->Value, 15.f);
    EXPECT_FLOAT_EQ(Water->Value, 10.f);
    // Takes the timer from 5 to 3 seconds, so reading 5 after the next call proves a restart. Four
    // more steps then leave 1 second with the buff still on, and the fifth brings it to the end.
    World.Step(2, 1.f);
    C->BuffCreature(true);
    EXPECT_FLOAT_EQ(Fire->Value, 15.f) << "a second buff refreshes, never stacks";
    EXPECT_FLOAT_EQ(C->currentBuffTime, 5.f);
    // Expires in the fifth frame of one second.
    World.Step(4, 1.f);
    EXPECT_FLOAT_EQ(Fire->Value, 15.f);
    World.Step(1, 1.f);
    EXPECT_FLOAT_EQ(Fire->Value, 10.f);
    // Only the sign matters here: the timer may end at or below zero.
    EXPECT_LE(C->currentBuffTime, 0.f);
    // Switching off again (a knock-out does) leaves the damage alone.
    C->BuffCreature(false);
    EXPECT_FLOAT_EQ(Fire->Value, 10.f);
}

TEST(BaseCreature, SpeedBuffMultipliesAndRestoresTheWalkSpeed)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->ElementType = EElementTypes::LIGHTING_TYPE;
    // Read before the buff, since the restored speed is compared with it. The multiplier comes
    // from the game instance, which keeps the test free of a fixed number.
    const float Base = C->GetCharacterMovement()->MaxWalkSpeed;
    C->BuffCreature(true);
    EXPECT_FLOAT_EQ(C->GetCharacterMovement()->MaxWalkSpeed, Base * World.GameInstance()->SpeedMultiplier);
    C->BuffCreature(false);
    EXPECT_FLOAT_EQ(C->GetCharacterMovement()->MaxWalkSpeed, Base);
    // A neutral creature's buff only runs the timer.
    ABaseCreature* N = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    // The element is left at its default here. Both creatures share one class, so the first one's
    // Base also holds for this one.
    N->BuffCreature(true);
    EXPECT_FLOAT_EQ(N->currentBuffTime, 5.f);
    EXPECT_FLOAT_EQ(N->GetCharacterMovement()->MaxWalkSpeed, Base);
}

TEST(BaseCreature, DodgeIsAFixedImpulseThatEndsBelowWalkSpeed)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->Dodge(FVector(1, 0, 0), 100.f);
    // Read before any step, while braking has not yet reduced the velocity.
    EXPECT_FLOAT_EQ(C->GetCharacterMovement()->Velocity.X, 10000.f) << "the speed argument is not used";
    EXPECT_TRUE(C->isDodging);
    World.Step(1);
    EXPECT_TRUE(C->isDodging);
    World.Step(240);
    EXPECT_FALSE(C->isDodging) << "braking brings the impulse below the walk speed";
    ABaseCreature* Up = World.Spawn(TestCreatureClass(), FVector(2000, 0, 0));
    Up->Dodge(FVector(0, 0, 1), 5.f);
    EXPECT_TRUE(Up->isDodging);
    // A direction straight up leaves no vertical velocity, yet the call still marks the creature
    // as dodging.
    EXPECT_FLOAT_EQ(Up->GetCharacterMovement()->Velocity.Z, 0.f);
}

TEST(BaseCreature, DefencePenaltyCountsDownUnclamped)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->defenseDownTimer = 0.05f;
    World.Step(1, 0.1f);
    // 0.05 less a step of 0.1 gives -0.05. Code that reads this timer has to compare it with zero
    // by sign, as it can pass zero without ever equalling it.
    EXPECT_NEAR(C->defenseDownTimer, -0.05f, 1e-6f);
}

TEST(BaseCreature, ABuffSwitchedOffBeforeItsTimeAppliesAgainWhenSwitchedOn)
{
    FGameTestWorld World;
    ABaseCreature* Fire = World.Spawn(TestCreatureClass());
    Fire->ElementType = EElementTypes::FIRE_TYPE;
    UBaseSkill* Skill = AddSkill(Fire, EElementTypes::FIRE_TYPE, 10.f);
    Fire->BuffCreature(true);
    World.Step(1, 1.f);
    Fire->BuffCreature(false); // a knock-out does this while the timer runs
    EXPECT_FLOAT_EQ(Skill->Value, 10.f);
    World.Step(1, 1.f);
    // About 3 of the 5 seconds would still be running at this point. Time left on the timer must
    // not make this call count as a mere refresh, or the value would stay at 10.
    Fire->BuffCreature(true);
    EXPECT_FLOAT_EQ(Skill->Value, 15.f);

    ABaseCreature* Water = World.Spawn(TestCreatureClass(), FVector(2000, 0, 0));
    Water->ElementType = EElementTypes::WATER_TYPE;
    const float Base = Water->GetCharacterMovement()->MaxWalkSpeed;
    Water->BuffCreature(true);
    Water->BuffCreature(false);
    // On, off and on again within one frame: the speed must end at one multiplication of Base,
    // neither zero nor two.
    Water->BuffCreature(true);
    EXPECT_FLOAT_EQ(Water->GetCharacterMovement()->MaxWalkSpeed, Base * World.GameInstance()->SpeedMultiplier);
    Water->BuffCreature(true);
    EXPECT_FLOAT_EQ(Water->GetCharacterMovement()->MaxWalkSpeed, Base * World.GameInstance()->SpeedMultiplier) << "a refresh does not stack";
}
