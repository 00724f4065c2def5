/*
 * Checks what a skill has before it is ever used: its default values and class flags, how its
 * target is set, and which world it reports. The last two tests create the skill with a creature
 * as its outer, since the world is looked up through it.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include <gtest/gtest.h>

TEST(BaseSkill, DefaultsOfANewSkill)
{
    UBaseSkill* Skill = NewObject<UBaseSkill>(GetTransientPackage(), TestSkillClass());
    EXPECT_TRUE(Skill->useAnimAttackCallback);
    EXPECT_FLOAT_EQ(Skill->Lifetime, 1.0f);
    EXPECT_EQ(Skill->maxSkillLevel, 2);
    EXPECT_FLOAT_EQ(Skill->SPCostMultiplier, 1.0f);
    EXPECT_EQ(Skill->TeamID, FGenericTeamId::NoTeam);
    EXPECT_EQ(Skill->SkillLevel, 0);
    EXPECT_FLOAT_EQ(Skill->XPToNextLvel, 0.f);
    EXPECT_FLOAT_EQ(Skill->xpRate, 0.1f);
    EXPECT_TRUE(UBaseSkill::StaticClass()->HasAnyClassFlags(EClassFlags::EditInlineNew));
    EXPECT_TRUE(UBaseSkill::StaticClass()->HasAnyClassFlags(EClassFlags::DefaultToInstanced));
}

TEST(BaseSkill, UpdateSkillTargetSetsOrClearsTheTarget)
{
    FGameTestWorld World;
    ABaseCreature* Target = World.Spawn(TestCreatureClass());
    UBaseSkill* Skill = NewObject<UBaseSkill>(Target, TestSkillClass());
    EXPECT_TRUE(Skill->UpdateSkillTarget(Target));
    EXPECT_EQ(Skill->TargetToShoot, Target);
    // Clearing also returns true, so the result does not tell whether a target is set.
    EXPECT_TRUE(Skill->UpdateSkillTarget(nullptr));
    EXPECT_EQ(Skill->TargetToShoot, nullptr);
}

TEST(BaseSkill, TheWorldIsTheOwningCreaturesUntilItIsDestroyed)
{
    FGameTestWorld World;
    ABaseCreature* Owner = World.Spawn(TestCreatureClass());
    UBaseSkill* Skill = NewObject<UBaseSkill>(Owner, TestSkillClass());
    EXPECT_EQ(Skill->GetWorld(), World.Get());
    // The class default object belongs to no creature, so it must report null rather than fail.
    EXPECT_EQ(UBaseSkill::StaticClass()->GetDefaultObject()->GetWorld(), nullptr);
    Owner->Destroy();
    EXPECT_EQ(Skill->GetWorld(), nullptr);
}
