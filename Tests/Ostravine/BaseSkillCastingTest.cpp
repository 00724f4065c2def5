// A skill's cast: how many projectiles a level fires and at which yaws, whom each one aims at
// (the party pawn's soft lock for a party member's first shot, the cone otherwise), what each
// projectile is handed, and the script-called SpawnVisuals.
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Movement/ProjectileMovementComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The point the casts fire from, 200 units in front of the origin; the cone is tested from here,
// so enemy positions are best read relative to it.
const FVector SpawnAt(200.f, 0.f, 0.f);

// A tree whose blackboard has the key a shot on its way is written to.
UBehaviorTree* ProjIncomingTree()
{
    static UBehaviorTree* Tree = [] {
        UBehaviorTree* T = NewObject<UBehaviorTree>(GetTransientPackage(), "Test_ProjIncomingTree");
        // Only a static pointer holds the tree, so it is rooted against collection; the blackboard
        // data stays alive through the tree that refers to it.
        T->AddToRoot();
        UBlackboardData* Data = NewObject<UBlackboardData>(T, "Test_ProjIncomingBlackboard");
        Data->AddKey("Target", EBlackboardKeyType::Object);
        Data->AddKey("ProjIncoming", EBlackboardKeyType::Object);
        T->BlackboardAsset = Data;
        return T;
    }();
    return Tree;
}

// A projectile class that does not report to the skill unless told to.
UClass* SilentVisualClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SilentVisual", TestVisualClass());
        // Changes just this default and inherits the rest, so differences in the results come from
        // givesXP alone.
        B.Defaults<ABaseVisual>([](ABaseVisual& V) { V.givesXP = false; });
        return B.Build();
    }();
    return Class;
}

// Gives each test a fresh world with one caster on team 1 and one skill. Tests about party members
// make a second skill with MakeSkill, because the fixture's own belongs to a plain creature.
class BaseSkillCasting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Caster = World.Spawn(TestCreatureClass());
        Caster->TeamID = FGenericTeamId(1);
        Skill = MakeSkill(Caster);
    }

    // Makes a skill ready to cast. The value 12 and lifetime 3 are what the tests later look for
    // on the projectiles. The team is copied once, so a later change to the owner's team does not
    // reach the skill.
    UBaseSkill* MakeSkill(ABaseCreature* Owner)
    {
        UBaseSkill* S = NewObject<UBaseSkill>(Owner, TestSkillClass());
        S->OwnerCreature = Owner;
        S->TeamID = Owner->TeamID;
        S->Visual = TestVisualClass();
        S->Value = 12.f;
        S->Lifetime = 3.f;
        Owner->Skills.Add(S); // kept alive by its creature, as in play
        return S;
    }

    // Spawns in two steps because the tree must be set before the spawn is finished: the
    // blackboard that a cast writes to comes from that tree.
    ABaseCreature* SpawnEnemy(const FVector& At)
    {
        const FTransform Transform(At);
        auto* Enemy = Cast<ABaseCreature>(World->SpawnActorDeferred(TestEnemyClass(), Transform));
        Enemy->Behavior = ProjIncomingTree();
        World->FinishSpawningActor(Enemy, Transform);
        return Enemy;
    }

    static UObject* ProjIncomingOf(ABaseCreature* Creature)
    {
        UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(Creature);
        // Null means either no blackboard or an empty key, so a test that expects null cannot tell
        // the two apart.
        return Blackboard ? Blackboard->GetValueAsObject("ProjIncoming") : nullptr;
    }

    // Counts every actor of the projectile base class or a subclass, including those left over
    // from earlier casts, so callers compare before and after.
    int32 ProjectilesInWorld() const
    {
        TArray<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(World.Get(), ABaseVisual::StaticClass(), Found);
        return Found.Num();
    }

    FGameTestWorld World;
    ABaseCreature* Caster = nullptr;
    UBaseSkill* Skill = nullptr;
};
} // namespace

TEST_F(BaseSkillCasting, TheLevelAndTheUpgradeRuleGiveTheProjectilesAndTheirYaws)
{
    const struct
    {
        const char* What;
        int32 Level;
        float SplitAngle;
        int32 Upgrade1, Upgrade2;
        std::vector<float> Yaws; // relative to the spawn yaw, in spawn order
        std::vector<bool> GivesXP;
    } Cases[] = {
        {"level 0 with a split angle", 0, 10.f, 2, 3, {0.f}, {true}},
        {"level 0 with copies", 0, 0.f, 2, 3, {0.f}, {true}},
        {"level 1 copies", 1, 0.f, 2, 5, {0.f, 0.f, 0.f}, {true, true, true}},
        {"level 2 copies", 2, 0.f, 2, 3, {0.f, 0.f, 0.f, 0.f}, {true, true, true, true}},
        {"level 3 uses the second count", 3, 0.f, 4, 1, {0.f, 0.f}, {true, true}},
        {"negative split angle copies", 2, -5.f, 0, 1, {0.f, 0.f}, {true, true}},
        {"negative count", 1, 0.f, -1, 4, {0.f}, {true}},
        {"level 1 pair", 1, 10.f, 2, 3, {0.f, 5.5f, -5.5f}, {true, false, true}},
        {"level 2 pairs", 2, 10.f, 0, 0, {0.f, 5.5f, -5.5f, 12.f, -12.f}, {true, false, true, false, true}},
    };
    // All three axes are non-zero, so the checks can show that only the yaw is offset while pitch
    // and roll pass through unchanged.
    const FRotator SpawnRotation(10.f, 30.f, 5.f);
    for (const auto& Case : Cases)
    {
        Skill->SkillLevel = Case.Level;
        Skill->splitAngle = Case.SplitAngle;
        Skill->Upgrade1_ExtraSpawn = Case.Upgrade1;
        Skill->Upgrade2_ExtraSpawn = Case.Upgrade2;
        // Projectiles of earlier cases are still in the world, so each case counts only the
        // difference it makes.
        const int32 Before = ProjectilesInWorld();

        const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(SpawnRotation, SpawnAt);
        ASSERT_EQ(Projectiles.Num(), static_cast<int32>(Case.Yaws.size())) << Case.What;
        EXPECT_EQ(ProjectilesInWorld() - Before, Projectiles.Num()) << Case.What << ": every projectile spawned is returned";
        for (int32 i = 0; i < Projectiles.Num(); ++i)
        {
            const ABaseVisual* P = Projectiles[i];
            const FRotator Rotation = P->GetActorRotation();
            // Subtracting the spawn yaw and normalising gives the signed offset, so an actual yaw
            // of 18 reads as -12 and not 348.
            EXPECT_NEAR(FRotator::NormalizeAxis(Rotation.Yaw - 30.f), Case.Yaws[i], 1e-3f) << Case.What << ", projectile " << i;
            EXPECT_NEAR(Rotation.Pitch, 10.f, 1e-3f) << Case.What << ", projectile " << i;
            EXPECT_NEAR(Rotation.Roll, 5.f, 1e-3f) << Case.What << ", projectile " << i;
            EXPECT_TRUE(P->GetActorLocation().Equals(SpawnAt, 1e-3f)) << Case.What << ", projectile " << i;
            EXPECT_EQ(P->givesXP, Case.GivesXP[i]) << Case.What << ", projectile " << i;
            EXPECT_EQ(P->GetOwner(), Caster);
            EXPECT_EQ(P->GetInstigator(), Caster);
            EXPECT_FLOAT_EQ(P->ValueDamage, 12.f);
            EXPECT_FLOAT_EQ(P->Lifetime, 3.f);
            EXPECT_EQ(P->TeamID, FGenericTeamId(1));
        }
    }
}

TEST_F(BaseSkillCasting, OnlyProjectilesThatGiveExperienceReportTheirHitsToTheSkill)
{
    Skill->SkillLevel = 1;
    Skill->maxSkillLevel = 5;
    Skill->splitAngle = 10.f;
    // Level 1 with a split angle gives three projectiles in the order straight, plus offset, minus
    // offset; the indices below rely on that order.
    const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 3);
    // The cast alone is worth 0.0005. A hit reported with true then adds 0.05 and one with false
    // another 0.0005, so the total goes 0.0005, 0.0505, 0.051.
    float Expected = 0.1f * 0.005f; // the cast itself
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, Expected);

    // Broadcasting by hand stands in for a hit, so the links are tested without any projectile
    // flying.
    Projectiles[1]->HitNotify.Broadcast(true); // the plus-offset one is not linked
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, Expected);
    Projectiles[0]->HitNotify.Broadcast(true);
    Expected += 0.1f * 0.5f;
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, Expected);
    Projectiles[2]->HitNotify.Broadcast(false);
    Expected += 0.1f * 0.005f;
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, Expected);
}

TEST_F(BaseSkillCasting, CopiesAlwaysReportToTheSkillWhilePairsKeepOrDropTheirClasssChoice)
{
    // The class says no to experience, so each true found below must have been set by the cast.
    Skill->Visual = SilentVisualClass();
    Skill->SkillLevel = 1;
    Skill->Upgrade1_ExtraSpawn = 2;
    TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 3);
    EXPECT_FALSE(Projectiles[0]->givesXP) << "the first keeps its class's choice";
    EXPECT_TRUE(Projectiles[1]->givesXP);
    EXPECT_TRUE(Projectiles[2]->givesXP);
    EXPECT_FALSE(Projectiles[0]->HitNotify.IsBound());
    EXPECT_TRUE(Projectiles[1]->HitNotify.IsBound());

    // Same level and counts, but the positive angle switches from copies to one pair. The total is
    // three again, so only the givesXP checks tell the two ways apart.
    Skill->splitAngle = 10.f;
    Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 3);
    for (ABaseVisual* P : Projectiles) EXPECT_FALSE(P->givesXP);
    for (ABaseVisual* P : Projectiles) EXPECT_FALSE(P->HitNotify.IsBound());
}

// Front lies straight along the shot from SpawnAt and Side at a right angle to it, so a cone
// facing forward can only find Front.
TEST_F(BaseSkillCasting, AnotherCreatureAimsEveryProjectileByConeAndWarnsTheTarget)
{
    ABaseCreature* Front = SpawnEnemy(FVector(1500.f, 0.f, 0.f));
    ABaseCreature* Side = SpawnEnemy(FVector(200.f, 1500.f, 0.f));
    // A target set earlier (as an enemy's new-target pick does) gives way to the cone pick.
    Skill->TargetToShoot = Side;
    Skill->SkillLevel = 1;
    // One extra copy, so the aim is checked for both the first shot and an upgrade.
    Skill->Upgrade1_ExtraSpawn = 1;

    const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 2);
    for (ABaseVisual* P : Projectiles)
    {
        EXPECT_EQ(P->targetCreature, Front);
        // Homing follows the target's root component, so both the stored creature and the movement
        // component have to agree.
        EXPECT_EQ(P->FindComponentByClass<UProjectileMovementComponent>()->HomingTargetComponent.Get(), Front->GetRootComponent());
    }
    EXPECT_EQ(Skill->TargetToShoot, Front);
    EXPECT_EQ(ProjIncomingOf(Front), Projectiles.Last()) << "the last projectile aimed at the target is the one on its blackboard";
    // Side was the target before the cast but is never warned, because the cone pick replaces it
    // before the blackboard is written.
    EXPECT_EQ(ProjIncomingOf(Side), nullptr);

    // Turned away from everyone: no target, no homing.
    const TArray<ABaseVisual*> Away = Skill->CastSkill(FRotator(0.f, 180.f, 0.f), SpawnAt);
    ASSERT_EQ(Away.Num(), 2);
    // The earlier pick is cleared, not kept, when the cone finds nobody.
    EXPECT_EQ(Skill->TargetToShoot, nullptr);
    EXPECT_EQ(Away[0]->targetCreature, nullptr);
    EXPECT_EQ(Away[0]->FindComponentByClass<UProjectileMovementComponent>()->HomingTargetComponent.Get(), nullptr);
}

TEST_F(BaseSkillCasting, TheTeamChoosesWhomTheConeConsiders)
{
    // Both stand on the line of fire, the enemy at 600 units from SpawnAt and the member at 1400.
    // Choosing the farther member for some teams therefore cannot be a matter of distance or
    // angle.
    ABaseCreature* Enemy = SpawnEnemy(FVector(800.f, 0.f, 0.f));
    ABaseCreature* Member = World.Spawn(TestSkillMemberClass(), FVector(1600.f, 0.f, 0.f));
    ASSERT_NE(Member, nullptr);
    const struct
    {
        uint8 Team;
        ABaseCreature* Expected;
    } Cases[] = {{1, Enemy}, {2, Member}, {255, Member}};
    for (const auto& Case : Cases)
    {
        // Only the caster's team changes; the skill keeps the team 1 it was given in SetUp, so the
        // choice follows the owner.
        Caster->TeamID = FGenericTeamId(Case.Team);
        const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
        ASSERT_EQ(Projectiles.Num(), 1);
        EXPECT_EQ(Projectiles[0]->targetCreature, Case.Expected) << "team " << int32(Case.Team);
    }
}

TEST_F(BaseSkillCasting, APartyMembersFirstShotTakesTheSoftLockTargetAndItsUpgradesPickByCone)
{
    ABaseCreature* Front = SpawnEnemy(FVector(1500.f, 0.f, 0.f));
    ABaseCreature* Side = SpawnEnemy(FVector(200.f, 1500.f, 0.f));
    auto* Observer = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
    ASSERT_NE(Observer, nullptr);
    // Stands off the line of fire, so it does not come between the shot and the enemies.
    ABaseCreature* Member = World.Spawn(TestSkillMemberClass(), FVector(0.f, -300.f, 0.f));
    UBaseSkill* MemberSkill = MakeSkill(Member);

    // The soft lock wins even outside the cone.
    Observer->softLockTarget = Side;
    TArray<ABaseVisual*> Projectiles = MemberSkill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 1);
    EXPECT_EQ(Projectiles[0]->targetCreature, Side);
    EXPECT_EQ(ProjIncomingOf(Side), Projectiles[0]);

    // No soft lock: the first shot flies straight, the upgrade finds the creature in front.
    Observer->softLockTarget = nullptr;
    // Level 1 with one extra gives two shots, which lets the two ways of aiming be compared within
    // a single cast.
    MemberSkill->SkillLevel = 1;
    MemberSkill->Upgrade1_ExtraSpawn = 1;
    Projectiles = MemberSkill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 2);
    // An empty soft lock is taken as it is: the first shot does not fall back to the cone even
    // though Front is in it.
    EXPECT_EQ(Projectiles[0]->targetCreature, nullptr);
    EXPECT_EQ(Projectiles[0]->FindComponentByClass<UProjectileMovementComponent>()->HomingTargetComponent.Get(), nullptr);
    EXPECT_EQ(Projectiles[1]->targetCreature, Front);
    EXPECT_EQ(ProjIncomingOf(Front), Projectiles[1]);
    // The upgrade's pick is written to the skill, so after the cast the target is no longer the
    // first shot's null.
    EXPECT_EQ(MemberSkill->TargetToShoot, Front);
}

TEST_F(BaseSkillCasting, WithoutAPartyPawnAPartyMemberKeepsItsTargetAndOthersCastSilently)
{
    // Stands in the cone as a decoy: if the member's shot fell back to the cone, it would aim here
    // and not at Side.
    SpawnEnemy(FVector(1500.f, 0.f, 0.f));
    ABaseCreature* Side = SpawnEnemy(FVector(200.f, 1500.f, 0.f));
    ABaseCreature* Member = World.Spawn(TestSkillMemberClass(), FVector(0.f, -300.f, 0.f));
    UBaseSkill* MemberSkill = MakeSkill(Member);
    MemberSkill->TargetToShoot = Side;

    FLogCapture Capture;
    const TArray<ABaseVisual*> Projectiles = MemberSkill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 1);
    EXPECT_EQ(Projectiles[0]->targetCreature, Side);
    // The missing party pawn is reported once, yet the shot is still fired at the target set
    // beforehand.
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: BaseSkill::CastSkill_Implementation: Couldn't find the observer!"), 1);

    Capture.Clear();
    // The fixture's caster is no party member, so its cast does not need the party pawn and logs
    // nothing about it.
    EXPECT_EQ(Skill->CastSkill(FRotator::ZeroRotator, SpawnAt).Num(), 1);
    EXPECT_EQ(Capture.CountContaining("Couldn't find the observer!"), 0);
}

TEST_F(BaseSkillCasting, ATargetWithoutABlackboardIsReportedAndStillAimedAt)
{
    const FTransform At(FVector(1500.f, 0.f, 0.f));
    auto* Target = Cast<ABaseCreature>(World->SpawnActorDeferred(TestEnemyClass(), At));
    // Without a controller no tree runs and so no blackboard exists. It has to be switched off
    // before the spawn is finished, as possession happens by then.
    Target->AutoPossessAI = EAutoPossessAI::Disabled;
    World->FinishSpawningActor(Target, At);

    FLogCapture Capture;
    const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    ASSERT_EQ(Projectiles.Num(), 1);
    EXPECT_EQ(Projectiles[0]->targetCreature, Target);
    // The damage is set in spite of the error, so a missing blackboard costs only the warning to
    // the target, not the projectile's set-up.
    EXPECT_FLOAT_EQ(Projectiles[0]->ValueDamage, 12.f);
    EXPECT_EQ(
        Capture.CountContaining("MyLog: Error: The blackboard component of Target to Shoot in UBaseSkill::CastSkill_Implementation was invalid"), 1);
}

TEST_F(BaseSkillCasting, ACastWhoseExperienceCrossesTheThresholdFiresTheNewLevelsUpgrades)
{
    // The cast adds 0.0005, giving 1.0004: one level is gained and 0.0004 is left over. Experience
    // must be counted before the projectiles are, or the two upgrade shots of level 1 would be
    // absent from this cast.
    Skill->XPToNextLvel = 0.9999f;
    Skill->Upgrade1_ExtraSpawn = 2;
    const TArray<ABaseVisual*> Projectiles = Skill->CastSkill(FRotator::ZeroRotator, SpawnAt);
    EXPECT_EQ(Skill->SkillLevel, 1);
    EXPECT_EQ(Projectiles.Num(), 3);
    // A tolerance is needed because subtracting 1 from a float so close to it leaves rounding
    // error in the small remainder.
    EXPECT_NEAR(Skill->XPToNextLvel, 0.0004f, 1e-6f);
}

TEST_F(BaseSkillCasting, ACastNeedsAWorldAndAnOwnerButNotAProjectileClass)
{
    // No world (a skill outside any creature): nothing at all.
    UBaseSkill* Loose = NewObject<UBaseSkill>(GetTransientPackage(), TestSkillClass());
    Loose->Visual = TestVisualClass();
    EXPECT_TRUE(Loose->CastSkill(FRotator::ZeroRotator, SpawnAt).IsEmpty());
    EXPECT_EQ(Loose->XPToNextLvel, 0.f);

    // A world but no owner: reported, nothing spawned, nothing learnt.
    FLogCapture Capture;
    // The caster as outer supplies the world, while OwnerCreature is left unset, so the two
    // conditions are tested apart.
    UBaseSkill* Unowned = NewObject<UBaseSkill>(Caster, TestSkillClass());
    Unowned->Visual = TestVisualClass();
    EXPECT_TRUE(Unowned->CastSkill(FRotator::ZeroRotator, SpawnAt).IsEmpty());
    EXPECT_EQ(ProjectilesInWorld(), 0);
    // The owner is checked before experience is given, so a refused cast teaches nothing.
    EXPECT_EQ(Unowned->XPToNextLvel, 0.f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::CastSkill_Implementation - Owner creature null."), 1);

    // A class that is no projectile spawns but is not returned; the cast still counts.
    Skill->Visual = AActor::StaticClass();
    const int32 ActorsBefore = World->GetCurrentLevel()->Actors.Num();
    EXPECT_TRUE(Skill->CastSkill(FRotator::ZeroRotator, SpawnAt).IsEmpty());
    // One more actor in the level shows that the spawn did happen, although the returned list is
    // empty.
    EXPECT_EQ(World->GetCurrentLevel()->Actors.Num(), ActorsBefore + 1);
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, 0.1f * 0.005f);
    Skill->Visual = nullptr;
    EXPECT_TRUE(Skill->CastSkill(FRotator::ZeroRotator, SpawnAt).IsEmpty());
    // Experience adds up over both casts, 0.0005 each, so even a skill with no projectile class
    // learns from being cast.
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, 0.1f * 0.005f * 2.f);
}

TEST_F(BaseSkillCasting, SpawnVisualsSpawnsAtTheOwnerAndKeepsAnExistingTarget)
{
    ABaseCreature* Front = SpawnEnemy(FVector(1500.f, 0.f, 0.f));
    ABaseCreature* Side = SpawnEnemy(FVector(0.f, 1500.f, 0.f));
    Caster->SetActorRotation(FRotator(0.f, 0.f, 0.f));
    // Level and extra count would add three shots to a cast; they are set here to show that
    // SpawnVisuals ignores them and spawns just the number asked for.
    Skill->SkillLevel = 1;
    Skill->Upgrade1_ExtraSpawn = 3;

    Skill->TargetToShoot = Side;
    TArray<AActor*> Spawned = Skill->SpawnVisuals(TestVisualClass(), 2);
    ASSERT_EQ(Spawned.Num(), 2) << "no upgrade projectiles";
    for (AActor* Actor : Spawned)
    {
        // The place comes from the owner's root component, unlike CastSkill, which is told where
        // to spawn.
        EXPECT_TRUE(Actor->GetActorTransform().Equals(Caster->GetRootComponent()->GetComponentTransform(), 1e-3f));
        EXPECT_EQ(Cast<ABaseVisual>(Actor)->targetCreature, Side);
        EXPECT_FLOAT_EQ(Cast<ABaseVisual>(Actor)->ValueDamage, 12.f);
    }
    EXPECT_EQ(Skill->XPToNextLvel, 0.f) << "spawning is no cast";

    // Without a target the first spawned picks one by cone, and the rest keep it.
    Skill->TargetToShoot = nullptr;
    Spawned = Skill->SpawnVisuals(TestVisualClass(), 2);
    ASSERT_EQ(Spawned.Num(), 2);
    // Checking the second one is enough to show that the pick was stored on the skill and reused.
    EXPECT_EQ(Cast<ABaseVisual>(Spawned[1])->targetCreature, Front);
    EXPECT_TRUE(Skill->SpawnVisuals(TestVisualClass(), 0).IsEmpty());

    // Every actor is returned, set up or not; a failed spawn is reported and skipped.
    EXPECT_EQ(Skill->SpawnVisuals(AActor::StaticClass(), 1).Num(), 1);
    FLogCapture Capture;
    EXPECT_TRUE(Skill->SpawnVisuals(nullptr, 2).IsEmpty());
    // Each of the two attempts fails and is reported on its own, so one failure does not end the
    // loop.
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::SpawnVisuals - Failed to spawn visual."), 2);
}

TEST_F(BaseSkillCasting, SpawnVisualsOfAPartyMemberTakesTheSoftLockAndNeedsAnOwner)
{
    ABaseCreature* Side = SpawnEnemy(FVector(0.f, 1500.f, 0.f));
    ABaseCreature* Member = World.Spawn(TestSkillMemberClass(), FVector(0.f, -300.f, 0.f));
    UBaseSkill* MemberSkill = MakeSkill(Member);

    FLogCapture Capture;
    // Without a party pawn the error is logged, but the visual is still spawned.
    EXPECT_EQ(MemberSkill->SpawnVisuals(TestVisualClass(), 1).Num(), 1);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::SpawnVisuals - Couldn't find the observer!"), 1);

    auto* Observer = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
    // The same skill finds the pawn now, so the earlier failed search was not remembered.
    Observer->softLockTarget = Side;
    const TArray<AActor*> Spawned = MemberSkill->SpawnVisuals(TestVisualClass(), 1);
    ASSERT_EQ(Spawned.Num(), 1);
    EXPECT_EQ(Cast<ABaseVisual>(Spawned[0])->targetCreature, Side);

    Capture.Clear();
    // Cleared after the member was used normally, so only the owner is lacking; the world is still
    // reachable through the skill's outer.
    MemberSkill->OwnerCreature = nullptr;
    EXPECT_TRUE(MemberSkill->SpawnVisuals(TestVisualClass(), 1).IsEmpty());
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::SpawnVisuals - Owner creature null."), 1);
    UBaseSkill* Loose = NewObject<UBaseSkill>(GetTransientPackage(), TestSkillClass());
    EXPECT_TRUE(Loose->SpawnVisuals(TestVisualClass(), 1).IsEmpty());
    // This skill has neither world nor owner, and the world is what gets reported.
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::SpawnVisuals - Failed to get world."), 1);
}

TEST_F(BaseSkillCasting, ThePartyPawnIsFoundOnceAndKept)
{
    EXPECT_EQ(Skill->GetObserver(), nullptr) << "none in the level yet";
    // A failed search is not final: the skill that just got null finds the pawn once it exists.
    auto* First = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
    EXPECT_EQ(Skill->GetObserver(), First);
    auto* Second = Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass()));
    ASSERT_NE(Second, nullptr);
    // A second pawn does not displace the one already found, as long as that one lives.
    EXPECT_EQ(Skill->GetObserver(), First);
    UBaseSkill* Loose = NewObject<UBaseSkill>(GetTransientPackage(), TestSkillClass());
    EXPECT_EQ(Loose->GetObserver(), nullptr);

    // One destroyed during play is never handed out again; the next one is found.
    First->Destroy();
    // The step lets the destruction run its course before the skill is asked again.
    World.Step(1);
    EXPECT_EQ(Skill->GetObserver(), Second);
    Second->Destroy();
    World.Step(1);
    // With both pawns gone the answer is null again, not a stale pointer.
    EXPECT_EQ(Skill->GetObserver(), nullptr);
}
