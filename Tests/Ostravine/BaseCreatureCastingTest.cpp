// A creature's two-stage cast: CastSkill starts the attack animation of the selected skill, and the
// animation's CastSkill event releases the skill from a mesh socket.
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMesh.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Object/ScriptClass.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// One call of the recording skill's CastSkill. The order of the fields matters, because the record
// is filled by position. Skill is a plain pointer that says which of the creature's skills fired.
struct FCastRecord
{
    FRotator Rotation;
    FVector Location;
    UBaseSkill* Skill;
};

// The script functions below capture nothing and belong to classes shared by all tests, so they
// report through this function's static list. It outlives a single test, which is why SetUp clears
// it.
std::vector<int32>& AttacksStarted()
{
    static std::vector<int32> Attacks;
    return Attacks;
}

std::vector<FCastRecord>& SkillCasts()
{
    static std::vector<FCastRecord> Casts;
    return Casts;
}

// An animation that records the attacks it is asked to play and plays them as asked.
UClass* RecordingAnimClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_CastingAnim", UBaseAnim::StaticClass());
        // Storing the index matters as much as recording it, since the creature picks the release
        // socket from AttackIndex. IsAttacking is left alone here, so a test can call CastSkill
        // many times in a row without an earlier attack blocking the next one.
        B.Implement("SetAttacking", [](FScriptFrame& F, int32 attackIndex) {
            AttacksStarted().push_back(attackIndex);
            F.GetSelf<UBaseAnim>()->AttackIndex = attackIndex;
        });
        return B.Build();
    }();
    return Class;
}

UClass* CastingCreatureClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_CastingCreature", TestCreatureClass());
        // Set on the class defaults, so a creature has the recording animation as soon as it is
        // spawned. A test that wants none must clear it before the spawn is finished.
        B.Defaults<ABaseCreature>([](ABaseCreature& C) { C.GetMesh()->AnimClass = RecordingAnimClass(); });
        return B.Build();
    }();
    return Class;
}

// A skill whose cast only records where and how it was asked to fire.
UClass* RecordingSkillClass()
{
    // Built on first use and then reused, so tests can compare a skill's class with this pointer.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_RecordingSkill", TestSkillClass());
        B.Implement("CastSkill", [](FScriptFrame& F, const FRotator& Rotation, const FVector& Location) {
            SkillCasts().push_back({Rotation, Location, F.GetSelf<UBaseSkill>()});
            // The empty list means that no visual was spawned. Tests that need a real projectile
            // use TestSkillClass instead.
            return TArray<ABaseVisual*>();
        });
        return B.Build();
    }();
    return Class;
}

class BaseCreatureCasting : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use Anim without
    // checking it again.
    void SetUp() override
    {
        AttacksStarted().clear();
        SkillCasts().clear();
        Creature = World.Spawn(CastingCreatureClass(), FVector(100.f, 200.f, 0.f));
        Creature->SetActorRotation(FRotator(0.f, 30.f, 0.f));
        Anim = Cast<UBaseAnim>(Creature->GetMesh()->GetAnimInstance());
        ASSERT_NE(Anim, nullptr);
        // Sockets turned against the creature: the cast must still follow the creature's facing.
        Mesh = NewObject<USkeletalMesh>(GetTransientPackage());
        // The sockets lie 80 units apart on X, and their yaws of 80 and -80 both differ from the
        // creature's 30. A wrong socket shows in the location, and a rotation taken from the
        // socket shows in the yaw.
        Mesh->AddSocket("ProjectileLeft", FTransform(FRotator(0.f, 80.f, 0.f), FVector(-40.f, 10.f, 60.f)));
        Mesh->AddSocket("ProjectileRight", FTransform(FRotator(0.f, -80.f, 0.f), FVector(40.f, 10.f, 60.f)));
        Creature->GetMesh()->SetSkeletalMesh(Mesh);
    }

    // Builds the skill by hand instead of through AddNewSkill, because AddNewSkill leaves the
    // owner unset. The creature's SkillType list is not filled on this path.
    UBaseSkill* AddSkill(ESkillAnimType Type = ESkillAnimType::ONESHOT)
    {
        UBaseSkill* Skill = NewObject<UBaseSkill>(Creature, RecordingSkillClass());
        Skill->SkillType = Type;
        Skill->OwnerCreature = Creature;
        Creature->Skills.Add(Skill);
        return Skill;
    }

    FGameTestWorld World;
    ABaseCreature* Creature = nullptr;
    UBaseAnim* Anim = nullptr;
    USkeletalMesh* Mesh = nullptr;
};
} // namespace

TEST_F(BaseCreatureCasting, TheSkillKindChoosesTheAttackAnimation)
{
    const struct
    {
        ESkillAnimType Type;
        int32 Attack;
    } Cases[] = {{ESkillAnimType::ONESHOT, 1}, {ESkillAnimType::CHANNELING, 2}};
    for (const auto& Case : Cases)
    {
        // The selected index stays at 0, so the list must hold this case's skill alone for it to
        // be the one that is cast.
        Creature->Skills.Empty();
        AddSkill(Case.Type);
        AttacksStarted().clear();
        // Five casts in a row show that the choice is fixed for these kinds: ONESHOT must give 1,
        // 1, 1, 1, 1, while an undefined skill varies.
        for (int32 i = 0; i < 5; ++i) Creature->CastSkill();
        EXPECT_EQ(AttacksStarted(), std::vector<int32>(5, Case.Attack)) << static_cast<int32>(Case.Type);
    }
}

TEST_F(BaseCreatureCasting, AnUndefinedSkillSpreadsItsCastsOverAllThreeAttacks)
{
    AddSkill(ESkillAnimType::UNDEFINED);
    // The choice varies from cast to cast, so the test needs enough casts to see all of them. If
    // the three attacks are equally likely, the chance that sixty casts miss one is about 3 *
    // (2/3)^60, roughly one in ten billion.
    for (int32 i = 0; i < 60; ++i) Creature->CastSkill();
    ASSERT_EQ(AttacksStarted().size(), 60u);
    const std::set<int32> Seen(AttacksStarted().begin(), AttacksStarted().end());
    // Comparing whole sets also rules out an index outside 0 to 2.
    EXPECT_EQ(Seen, (std::set<int32>{0, 1, 2}));
}

TEST_F(BaseCreatureCasting, ACastWhileAnAttackPlaysStartsNothing)
{
    AddSkill();
    // Set by hand, because the recording animation does not raise the flag itself.
    Anim->IsAttacking = true;
    EXPECT_FALSE(Creature->CanCast());
    Creature->CastSkill();
    EXPECT_TRUE(AttacksStarted().empty());
    Anim->IsAttacking = false;
    EXPECT_TRUE(Creature->CanCast());
}

TEST_F(BaseCreatureCasting, WithoutABaseAnimTheCreatureCannotCastAndNothingIsLogged)
{
    FLogCapture Capture;
    const FTransform At;
    // The spawn is split in two so that the animation class can be cleared before the creature is
    // finished. The class defaults would otherwise give it the recording animation.
    auto* C = Cast<ABaseCreature>(World->SpawnActorDeferred(CastingCreatureClass(), At));
    C->GetMesh()->AnimClass = nullptr;
    World->FinishSpawningActor(C, At);
    UBaseSkill* Skill = NewObject<UBaseSkill>(C, RecordingSkillClass());
    // With a valid skill in the list, the missing animation is the one thing that can stop the
    // cast.
    C->Skills.Add(Skill);
    // Drops what the spawning may have logged, so the count below covers CanCast and CastSkill
    // alone.
    Capture.Clear();

    EXPECT_FALSE(C->CanCast());
    C->CastSkill();
    EXPECT_TRUE(AttacksStarted().empty());
    EXPECT_EQ(Capture.CountContaining("MyLog: Error"), 0);
}

// Index 1 releases from the left socket and every other index tried from the right, including 7,
// which no attack uses.
TEST_F(BaseCreatureCasting, TheAttackIndexChoosesTheSocketAndTheCreaturesFacingTheDirection)
{
    UBaseSkill* Skill = AddSkill();
    const struct
    {
        int32 AttackIndex;
        const char* Socket;
    } Cases[] = {{0, "ProjectileRight"}, {1, "ProjectileLeft"}, {2, "ProjectileRight"}, {7, "ProjectileRight"}};
    for (const auto& Case : Cases)
    {
        SkillCasts().clear();
        Anim->AttackIndex = Case.AttackIndex;
        // Raises the animation's event directly, so the release is tested for indices that
        // CastSkill would not choose.
        Anim->CastSkill.Broadcast();
        ASSERT_EQ(SkillCasts().size(), 1u) << Case.AttackIndex;
        EXPECT_EQ(SkillCasts()[0].Skill, Skill);
        // The expected place is asked of the mesh component, so it already contains the creature's
        // own position and rotation.
        EXPECT_TRUE(SkillCasts()[0].Location.Equals(Creature->GetMesh()->GetSocketLocation(Case.Socket), 1e-3f)) << Case.AttackIndex;
        EXPECT_TRUE(SkillCasts()[0].Rotation.Equals(FRotator(0.f, 30.f, 0.f), 1e-3f)) << Case.AttackIndex;
    }
    // The two sockets are apart, so the table above tells them apart.
    EXPECT_FALSE(Creature->GetMesh()->GetSocketLocation("ProjectileLeft").Equals(Creature->GetMesh()->GetSocketLocation("ProjectileRight"), 1.f));
}

TEST_F(BaseCreatureCasting, AMissingSocketIsReportedAndNothingIsCast)
{
    AddSkill();
    FLogCapture Capture;
    // The skill is valid and selected, so the lookup of the left socket is the only step that can
    // fail.
    Mesh->Sockets.Empty();
    Anim->AttackIndex = 1;
    Anim->CastSkill.Broadcast();
    EXPECT_TRUE(SkillCasts().empty());
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseCreature::AnimAttackCallback - Get socket failed."), 1);

    // A mesh component without a mesh asset has no sockets at all.
    Capture.Clear();
    Creature->GetMesh()->SetSkeletalMesh(nullptr);
    Anim->AttackIndex = 0;
    Anim->CastSkill.Broadcast();
    EXPECT_TRUE(SkillCasts().empty());
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseCreature::AnimAttackCallback - Get socket failed."), 1);
}

// Nothing about the chosen skill is carried from the start of the attack to its release: the
// callback reads SelectedSkillIndex again. Changing it from 0 to 1 in between fires the second
// skill.
TEST_F(BaseCreatureCasting, TheSelectionAtReleaseDecidesWhichSkillFires)
{
    AddSkill();
    UBaseSkill* Second = AddSkill();
    Creature->SelectedSkillIndex = 0;
    Creature->CastSkill();
    Creature->SelectedSkillIndex = 1;
    Anim->CastSkill.Broadcast();
    ASSERT_EQ(SkillCasts().size(), 1u);
    EXPECT_EQ(SkillCasts()[0].Skill, Second);
}

// Both stages check the selection for themselves. With two skills the valid indices are 0 and 1,
// so 2 is the first one past the end. A null entry at a valid index gets a text of its own.
TEST_F(BaseCreatureCasting, ASelectionWithNothingToCastIsReportedAndStartsNoAttack)
{
    const struct
    {
        const char* What;
        int32 NumSkills;
        bool bNullEntry;
        int32 Index;
        const char* Text;
    } Cases[] = {
        {"no skills", 0, false, 0, "SelectedSkillIndex 0 of"},
        {"past the end", 2, false, 2, "SelectedSkillIndex 2 of"},
        {"negative", 1, false, -1, "SelectedSkillIndex -1 of"},
        {"empty entry", 1, true, 0, "Skill 0 of"},
    };
    for (const auto& Case : Cases)
    {
        Creature->Skills.Empty();
        for (int32 i = 0; i < Case.NumSkills; ++i) AddSkill();
        if (Case.bNullEntry) Creature->Skills[0] = nullptr;
        Creature->SelectedSkillIndex = Case.Index;
        AttacksStarted().clear();
        SkillCasts().clear();

        FLogCapture Capture;
        Creature->CastSkill();
        EXPECT_TRUE(AttacksStarted().empty()) << Case.What;
        EXPECT_EQ(Capture.CountContaining(FString("MyLog: Error: ABaseCreature::CastSkill_Implementation - ") + Case.Text), 1) << Case.What;

        // No attack was started, so the release is raised by hand to reach the callback's own
        // check.
        Anim->CastSkill.Broadcast();
        EXPECT_TRUE(SkillCasts().empty()) << Case.What;
        // A creature without any skill may play attacks whose release has nothing to cast.
        const int32 ExpectedCallbackLines = Case.NumSkills == 0 ? 0 : 1;
        EXPECT_EQ(Capture.CountContaining(FString("MyLog: Error: ABaseCreature::AnimAttackCallback - ") + Case.Text), ExpectedCallbackLines)
            << Case.What;
    }
}

TEST_F(BaseCreatureCasting, AddNewSkillGivesEachNewSkillTheCreaturesTeamButNoOwner)
{
    // Set before the skills are added, because AddNewSkill hands the team over as it creates each
    // skill.
    Creature->TeamID = FGenericTeamId(1);
    Creature->AddNewSkill(RecordingSkillClass());
    Creature->AddNewSkill(RecordingSkillClass());
    ASSERT_EQ(Creature->Skills.Num(), 2);
    ASSERT_EQ(Creature->SkillType.Num(), 2);
    EXPECT_NE(Creature->Skills[0], Creature->Skills[1]);
    // SkillType gets one entry per added skill, repeats included, so its entries keep matching
    // those of Skills.
    EXPECT_EQ(Creature->SkillType[0], Creature->SkillType[1]);
    EXPECT_EQ(Creature->SkillType[0].Get(), RecordingSkillClass());
    for (UBaseSkill* Skill : Creature->Skills)
    {
        EXPECT_EQ(Skill->GetClass(), RecordingSkillClass());
        EXPECT_EQ(Skill->GetOuter(), Creature);
        EXPECT_EQ(Skill->TeamID, FGenericTeamId(1));
        EXPECT_EQ(Skill->OwnerCreature, nullptr) << "a script names the owner";
    }

    FLogCapture Capture;
    // A null class must leave both lists at two entries. If just one of them grew, later indices
    // would no longer match.
    Creature->AddNewSkill(nullptr);
    EXPECT_EQ(Creature->Skills.Num(), 2);
    EXPECT_EQ(Creature->SkillType.Num(), 2);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: ABaseCreature::AddNewSkill_Implementation - "), 1);
}

TEST_F(BaseCreatureCasting, AnAddedSkillCastsNothingUntilAScriptNamesItsOwner)
{
    Creature->AddNewSkill(TestSkillClass());
    ASSERT_EQ(Creature->Skills.Num(), 1);
    UBaseSkill* Added = Creature->Skills[0];
    // Visual and kind are filled in so that the owner is the only thing the skill still lacks.
    Added->Visual = TestVisualClass();
    Added->SkillType = ESkillAnimType::ONESHOT;
    auto ProjectilesInWorld = [this] {
        TArray<AActor*> Projectiles;
        UGameplayStatics::GetAllActorsOfClass(World.Get(), ABaseVisual::StaticClass(), Projectiles);
        return Projectiles.Num();
    };

    // The attack still plays; its release is refused by the skill, with one line and no experience.
    FLogCapture Capture;
    Creature->CastSkill();
    ASSERT_EQ(AttacksStarted(), std::vector<int32>{1});
    Anim->CastSkill.Broadcast();
    EXPECT_EQ(ProjectilesInWorld(), 0);
    EXPECT_EQ(Added->XPToNextLvel, 0.f);
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::CastSkill_Implementation - Owner creature null."), 1);

    Added->OwnerCreature = Creature;
    Anim->CastSkill.Broadcast();
    EXPECT_EQ(ProjectilesInWorld(), 1) << "once owned, the same skill fires";
    // The capture was not cleared, so a total of still one means that the second release logged no
    // refusal.
    EXPECT_EQ(Capture.CountContaining("MyLog: Error: UBaseSkill::CastSkill_Implementation - Owner creature null."), 1);
}

TEST_F(BaseCreatureCasting, TheAnimationsReleaseFiresTheSkillsProjectileFromTheSocket)
{
    // A real skill this time: the animation's event reaches the creature, and the skill spawns.
    UBaseSkill* Skill = NewObject<UBaseSkill>(Creature, TestSkillClass());
    Skill->OwnerCreature = Creature;
    Skill->Visual = TestVisualClass();
    Skill->Value = 7.f;
    Skill->SkillType = ESkillAnimType::ONESHOT;
    Creature->Skills.Add(Skill);

    Creature->CastSkill();
    ASSERT_EQ(AttacksStarted(), std::vector<int32>{1});
    Anim->CastSkill.Broadcast();

    TArray<AActor*> Projectiles;
    UGameplayStatics::GetAllActorsOfClass(World.Get(), ABaseVisual::StaticClass(), Projectiles);
    ASSERT_EQ(Projectiles.Num(), 1);
    EXPECT_EQ(Projectiles[0]->GetOwner(), Creature);
    // ONESHOT starts attack 1, the recording animation stores that index, and index 1 releases
    // from the left socket.
    EXPECT_TRUE(Projectiles[0]->GetActorLocation().Equals(Creature->GetMesh()->GetSocketLocation("ProjectileLeft"), 1e-3f));
    EXPECT_NEAR(Projectiles[0]->GetActorRotation().Yaw, 30.f, 1e-3f);
    // The skill's Value of 7 arrives as the projectile's damage.
    EXPECT_FLOAT_EQ(Cast<ABaseVisual>(Projectiles[0])->ValueDamage, 7.f);
}
