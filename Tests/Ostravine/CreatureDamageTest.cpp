/*
 * Checks how a creature takes damage and how its controller lets go of a target. Most damage tests
 * go through Hit, which calls TakeDamage directly, and then compare three results that can differ:
 * the returned amount, the health left and what the combat text shows. A projectile as causer
 * brings an element and a caster, and with them the friendly fire rule and the text; a null causer
 * leaves these out and is the shortest way to deal an exact amount. The controller tests follow
 * the target count, the blackboard and the controller's own survival.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Source/Ostravine/BaseDamageType.h"

#include <gtest/gtest.h>

namespace
{
// A projectile of Element cast by Caster.
ABaseVisual* Projectile(FGameTestWorld& World, ABaseCreature* Caster, EElementTypes Element, const FVector& At = FVector(5000, 5000, 0))
{
    // The caster is passed as the owner. The default place is far from the creatures, so the
    // projectile itself touches nobody and the only hit is the one a test makes by hand.
    ABaseVisual* V = World.Spawn<ABaseVisual>(TestVisualClass(), At, Caster);
    V->theElemType = Element;
    return V;
}

float Hit(ABaseCreature* Target, float Amount, AActor* Causer)
{
    return Target->TakeDamage(Amount, FDamageEvent(UBaseDamageType::StaticClass()), nullptr, Causer);
}

// The cast gives null when the widget is missing or of another class, so this is for creatures
// that still have their combat text.
UBaseCombatText* TextOf(ABaseCreature* C) { return Cast<UBaseCombatText>(C->Combat_Text->GetUserWidgetObject()); }
} // namespace

TEST(CreatureDamage, WithoutAClampScriptEveryHitIsZero)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureNoClampClass());
    ABaseCreature* Caster = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    EXPECT_FLOAT_EQ(Hit(C, 20.f, Projectile(World, Caster, EElementTypes::FIRE_TYPE)), 0.f);
    EXPECT_FLOAT_EQ(C->HP, 50.f);
    EXPECT_TRUE(TextOf(C)->inPlay) << "the combat text still shows the (zero) hit";
    EXPECT_FLOAT_EQ(TextOf(C)->toShow, 0.f);
}

TEST(CreatureDamage, TheRuleAppliesPenaltyTextLevelAndEffects)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->ElementType = EElementTypes::EARTH_TYPE;
    ABaseCreature* Caster = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    // Puts the caster on a different team from C, as a hit from an ally would be shown but not
    // applied.
    Caster->TeamID = FGenericTeamId(1);
    C->defenseDownTimer = 2.f;
    // The running defenseDownTimer raises 10 to 13 and leaves 37 health. Fire on earth has damage
    // level HIGH, yet the amount is not doubled here: the level does not scale what TakeDamage
    // applies.
    EXPECT_FLOAT_EQ(Hit(C, 10.f, Projectile(World, Caster, EElementTypes::FIRE_TYPE)), 10.f * 1.3f);
    EXPECT_FLOAT_EQ(C->HP, 50.f - 10.f * 1.3f);
    EXPECT_FLOAT_EQ(TextOf(C)->toShow, 13.f);
    EXPECT_EQ(TextOf(C)->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_TRUE(C->GetHitParticles->IsActive());

    C->defenseDownTimer = 0.f;
    const float Before = C->HP;
    ABaseVisual* Dot = Projectile(World, Caster, EElementTypes::FIRE_TYPE, FVector(6000, 6000, 0));
    Dot->isDOT = true;
    C->GetHitParticles->Deactivate();
    // The first hit left the effect running. It is stopped and given 60 frames to die down, so
    // that activity seen after the next hit could only come from that hit.
    World.Step(60);
    EXPECT_FALSE(C->GetHitParticles->IsActive());
    EXPECT_FLOAT_EQ(Hit(C, 10.f, Dot), 10.f);
    EXPECT_FLOAT_EQ(C->HP, Before - 10.f) << "damage over time is applied";
    EXPECT_FALSE(C->GetHitParticles->IsActive()) << "but plays no hit effects";
}

TEST(CreatureDamage, FriendlyFireIsShownButNotApplied)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    ABaseCreature* Ally = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    C->TeamID = Ally->TeamID = FGenericTeamId(1);
    // The zero is the applied amount, while the text below still shows the full 10.
    EXPECT_FLOAT_EQ(Hit(C, 10.f, Projectile(World, Ally, EElementTypes::FIRE_TYPE)), 0.f);
    EXPECT_FLOAT_EQ(C->HP, 50.f);
    EXPECT_FLOAT_EQ(TextOf(C)->toShow, 10.f);
}

TEST(CreatureDamage, DamageWithoutAProjectileIsAppliedWithoutText)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    FLogCapture Capture;
    EXPECT_FLOAT_EQ(Hit(C, 5.f, nullptr), 5.f);
    EXPECT_FLOAT_EQ(C->HP, 45.f);
    EXPECT_TRUE(
        Capture.Contains("MyLog: Error: ABaseCreature::TakeDamage - Casting the Damage Causer to Base Skill failed. Only for debug take damage !"));
    EXPECT_TRUE(Capture.Contains("MyLog: Error: DamageCause was null"));
    EXPECT_FALSE(TextOf(C)->inPlay);
}

TEST(CreatureDamage, KnockOutAtOrBelowATenthOnce)
{
    struct FCase
    {
        float HP;
        float Damage;
        bool bKO;
    };
    // The health left over would be 0.05, 0.2, 0 and -45. The first row is a knock-out although
    // some health remains, the second is not, and the last must end at 0 and not below it.
    const FCase Cases[] = {{5.f, 4.95f, true}, {5.f, 4.8f, false}, {5.f, 5.f, true}, {5.f, 50.f, true}};
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        ABaseCreature* C = World.Spawn(TestCreatureClass());
        C->HP = Case.HP;
        Hit(C, Case.Damage, nullptr);
        EXPECT_EQ(C->IsKO, Case.bKO) << "HP " << Case.HP << " hit " << Case.Damage;
        if (Case.bKO)
        {
            EXPECT_FLOAT_EQ(C->HP, 0.f);
            // A knocked-out creature no longer blocks or overlaps. Gravity has to go off as well,
            // since without collision the capsule would fall through the floor.
            EXPECT_EQ(C->GetCapsuleComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
            EXPECT_FALSE(C->GetCapsuleComponent()->IsGravityEnabled());
            EXPECT_FALSE(C->GetCapsuleComponent()->GetGenerateOverlapEvents());
        }
    }
}

TEST(CreatureDamage, AHitOnAKnockedOutCreatureDoesNotKnockItOutAgain)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->ElementType = EElementTypes::FIRE_TYPE;
    UBaseSkill* Skill = NewObject<UBaseSkill>(C, TestSkillClass());
    // The skill shares the creature's element, so a buff wrongly removed by a second knock-out
    // would show in Value.
    Skill->ElementType = EElementTypes::FIRE_TYPE;
    Skill->Value = 10.f;
    C->Skills.Add(Skill);
    Hit(C, 100.f, nullptr);
    ASSERT_TRUE(C->IsKO);
    // Capturing starts after the first knock-out, so only lines from the second hit are counted.
    FLogCapture Capture;
    Hit(C, 100.f, nullptr);
    EXPECT_FLOAT_EQ(C->HP, 0.f);
    EXPECT_EQ(Capture.CountContaining("KO_Implementation"), 0);
    EXPECT_FLOAT_EQ(Skill->Value, 10.f) << "no buff was applied, so none is taken off";
}

TEST(CreatureDamage, ANegativeClampHealsButNotPastFullHealth)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->HP = 40.f;
    // A negative amount is subtracted like any other: 40 becomes 45, and the next hit would give
    // 545 but stops at the full 50.
    Hit(C, -5.f, nullptr);
    EXPECT_FLOAT_EQ(C->HP, 45.f);
    Hit(C, -500.f, nullptr);
    EXPECT_FLOAT_EQ(C->HP, 50.f);
}

TEST(CreatureDamage, AMissingCosmeticDoesNotPreventTheKnockOut)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    C->GetHitParticles->DestroyComponent();
    // The pointer is cleared by hand so that TakeDamage meets a missing reference and not a
    // destroyed component.
    C->GetHitParticles = nullptr;
    FLogCapture Capture;
    Hit(C, 100.f, nullptr);
    EXPECT_TRUE(Capture.Contains("ABaseCreature::TakeDamage - Get hit particles ref not set."));
    EXPECT_TRUE(C->IsKO);
}

TEST(CreatureDamage, AWidgetOfTheWrongClassStopsTheHit)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    // Unlike the missing particles above, this ends the hit early: the cast to the combat text
    // fails before any health is taken, so the answer is 0.
    C->Combat_Text->SetWidget(nullptr);
    FLogCapture Capture;
    EXPECT_FLOAT_EQ(Hit(C, 10.f, nullptr), 0.f);
    EXPECT_FLOAT_EQ(C->HP, 50.f);
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseCreature::TakeDamage - Casting to Combat Text Failed."));
}

TEST(CreatureDamage, TakeAnyDamageIsBroadcastWithTheAppliedAmount)
{
    FGameTestWorld World;
    ABaseCreature* C = World.Spawn(TestCreatureClass());
    // The listener class is built once and its script body captures nothing, so the amount comes
    // back through a static, which is reset for repeated runs.
    static float Received = 0.f;
    Received = 0.f;
    static UClass* Listener = [] {
        FScriptClassBuilder B("Test_DamageListener", AActor::StaticClass());
        // The names and the parameters of the body below are matched by position, so both must
        // keep the order of the damage event.
        B.Function("OnDamage", {"DamagedActor", "Damage", "DamageType", "InstigatedBy", "DamageCauser"},
                   [](FScriptFrame&, AActor*, float Damage, const UDamageType*, AController*, AActor*) { Received = Damage; });
        return B.Build();
    }();
    AActor* L = World->SpawnActor(Listener);
    ASSERT_TRUE(C->OnTakeAnyDamage.__Internal_AddDynamic(L, "OnDamage"));
    Hit(C, 7.f, nullptr);
    EXPECT_FLOAT_EQ(Received, 7.f);
}

TEST(CreatureController, StoppingAPartyMembersLogicKeepsItsController)
{
    FGameTestWorld World;
    ABaseCreature* Member = World.Spawn(TestCreatureClass());
    Member->TeamID = FGenericTeamId(1);
    ABaseEnemy* Target = World.Spawn<ABaseEnemy>(TestEnemyClass(), FVector(2000, 0, 0));
    Target->IncrementNumTargeting();
    // Two counts are raised so that the check for 1 shows a single release; from one count, a
    // release could not be told from a reset to zero.
    Target->IncrementNumTargeting();
    auto* Controller = Cast<ABaseController>(Member->GetController());
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->GetGenericTeamId(), FGenericTeamId(1));
    UBlackboardComponent* Blackboard = Controller->GetBlackboardComponent();
    ASSERT_NE(Blackboard, nullptr);
    // The controller finds the creature to release through this key, so it must be set before the
    // logic is stopped.
    Blackboard->SetValueAsObject("Target", Target);
    Controller->StopCreatureLogic();
    EXPECT_EQ(Target->GetNumTargeting(), 1);
    EXPECT_EQ(Blackboard->GetValueAsObject("Target"), nullptr);
    EXPECT_FALSE(Controller->BrainComponent->IsRunning());
    EXPECT_TRUE(IsValid(Controller));
    EXPECT_EQ(Member->GetController(), Controller);
}

TEST(CreatureController, StoppingAnEnemysLogicReleasesAndDestroysTheController)
{
    FGameTestWorld World;
    ABaseEnemy* Enemy = World.Spawn<ABaseEnemy>(TestEnemyClass());
    auto* Controller = Cast<ABaseController>(Enemy->GetController());
    ASSERT_NE(Controller, nullptr);
    Controller->StopCreatureLogic();
    // A destroyed object's memory stays until the next garbage collection, so the old pointer can
    // still be tested here.
    EXPECT_FALSE(IsValid(Controller));
    EXPECT_EQ(Enemy->GetController(), nullptr);
    // A later knock-out finds no controller.
    FLogCapture Capture;
    Enemy->KO();
    EXPECT_TRUE(Capture.Contains("MyLog: Error: ABaseCreature::KO_Implementation - Get controller failed."));
    // No assertion follows: the frame only has to pass with the enemy knocked out and without a
    // controller.
    World.Step(1);
}

TEST(CreatureController, WithoutACreatureTheTeamIsNone)
{
    FGameTestWorld World;
    // This controller is spawned alone and possesses nothing, so there is no creature to ask for a
    // team.
    auto* Controller = World->SpawnActor<ABaseController>(ABaseController::StaticClass(), FTransform());
    FLogCapture Capture;
    EXPECT_EQ(Controller->GetGenericTeamId(), FGenericTeamId::NoTeam);
    EXPECT_TRUE(Capture.Contains("ABaseController::GetGenericTeamId - This Controller does not use a base Creature!!"));
}

TEST(Enemy, TakeDamageAnswersTheAmountAskedForAndSetNewTargetAimsEverySkill)
{
    FGameTestWorld World;
    ABaseEnemy* Enemy = World.Spawn<ABaseEnemy>(TestEnemyClass());
    Enemy->TeamID = FGenericTeamId(2);
    ABaseCreature* Ally = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
    Ally->TeamID = FGenericTeamId(2);
    // The enemy answers 9 even for friendly fire, where a plain creature answers 0. The return
    // value therefore does not tell what was applied; the health does.
    EXPECT_FLOAT_EQ(Enemy->TakeDamage(9.f, FDamageEvent(), nullptr, Projectile(World, Ally, EElementTypes::FIRE_TYPE)), 9.f);
    EXPECT_FLOAT_EQ(Enemy->HP, 50.f) << "friendly fire applied nothing";
    UBaseSkill* A = NewObject<UBaseSkill>(Enemy, TestSkillClass());
    UBaseSkill* B = NewObject<UBaseSkill>(Enemy, TestSkillClass());
    Enemy->Skills = {A, B};
    Enemy->SetNewTarget(Ally);
    EXPECT_EQ(A->TargetToShoot, Ally);
    EXPECT_EQ(B->TargetToShoot, Ally);
    // Null is passed on to the skills as well, which clears their target.
    Enemy->SetNewTarget(nullptr);
    EXPECT_EQ(A->TargetToShoot, nullptr);
    EXPECT_EQ(Enemy->BlackboardTarget, FName("Target"));
}

TEST(CreatureDamage, TheCombatTextIsToldTheDamageLevelOfTheProjectilesElement)
{
    // A combat text that remembers the level it was shown with (and still runs the native body).
    static UClass* RecordingText = [] {
        FScriptClassBuilder B("Test_RecordingCombatText", UBaseCombatText::StaticClass());
        B.Variable<EDamageLevel>("LastLevel", EDamageLevel::NONE);
        B.Implement("ShowActualDamage", [](FScriptFrame& F, float, float, ABaseCreature*, EDamageLevel dmgType) {
            GetPropertyValue<EDamageLevel>(F.Self, "LastLevel") = dmgType;
            // The script body replaces the native one, so without this call the text would never
            // go into play and the last check would fail.
            F.CallParent();
        });
        return B.Build();
    }();
    struct FCase
    {
        EElementTypes Projectile;
        EElementTypes Target;
        EDamageLevel Level;
    };
    const FCase Cases[] = {{EElementTypes::FIRE_TYPE, EElementTypes::EARTH_TYPE, EDamageLevel::HIGH},
                           {EElementTypes::FIRE_TYPE, EElementTypes::WATER_TYPE, EDamageLevel::LOW},
                           {EElementTypes::WATER_TYPE, EElementTypes::WATER_TYPE, EDamageLevel::BUFF},
                           {EElementTypes::NEUTRAL_TYPE, EElementTypes::FIRE_TYPE, EDamageLevel::NORMAL}};
    for (const FCase& Case : Cases)
    {
        FGameTestWorld World;
        const FTransform At;
        // The widget class and the element are set before the spawn finishes, so they are in place
        // when the creature makes its combat text.
        auto* C = Cast<ABaseCreature>(World->SpawnActorDeferred(TestCreatureClass(), At));
        C->theActualWidgetClass = RecordingText;
        C->ElementType = Case.Target;
        World->FinishSpawningActor(C, At);
        ABaseCreature* Caster = World.Spawn(TestCreatureClass(), FVector(1000, 0, 0));
        Hit(C, 10.f, Projectile(World, Caster, Case.Projectile));
        UBaseCombatText* Text = TextOf(C);
        ASSERT_NE(Text, nullptr);
        EXPECT_EQ(GetPropertyValue<EDamageLevel>(Text, "LastLevel"), Case.Level);
        EXPECT_TRUE(Text->inPlay) << "the native body ran as the parent";
    }
}
