/*
 * Checks the event-name constants against a hand-written table that pairs the address of each
 * listed constant with the text it should hold. One loop takes a row at a time, first confirming
 * that the name was built, then comparing it as text and as a name. The loop also collects
 * comparison indexes in a set, which exposes repeated names and gives the final total. Failures
 * are non-fatal, so one run reports every bad row.
 */
#include "Source/Ostravine/OstravineEventNames.h"

#include <gtest/gtest.h>

#include <set>

TEST(OstravineEventNames, EveryConstantIsBuiltWithItsEventsExactSpelling)
{
    struct FNameCase
    {
        // Holds an address, so the loop reads the constant itself when the test runs, after static
        // initialisation has finished.
        const FName* Constant;
        const char* Spelling;
    };
    // Each string is written out apart from the constant it checks, so a respelling has to be made
    // in both places. MoveFoward, for instance, is matched letter for letter as it stands here,
    // and LevelUp and LvlUp are two separate events.
    const FNameCase Cases[] = {
        {&OSTRAVINE_Activate, "Activate"},
        {&OSTRAVINE_ActivateChargeEffect, "ActivateChargeEffect"},
        {&OSTRAVINE_AddNewSkill, "AddNewSkill"},
        {&OSTRAVINE_BPEnemyInit, "BPEnemyInit"},
        {&OSTRAVINE_BuffCreature, "BuffCreature"},
        {&OSTRAVINE_CancelCharging, "CancelCharging"},
        {&OSTRAVINE_CastLeft, "CastLeft"},
        {&OSTRAVINE_CastLeftSkill, "CastLeftSkill"},
        {&OSTRAVINE_CastRight, "CastRight"},
        {&OSTRAVINE_CastRightSkill, "CastRightSkill"},
        {&OSTRAVINE_CastSkill, "CastSkill"},
        {&OSTRAVINE_ChargeFull, "ChargeFull"},
        {&OSTRAVINE_CheckForDamageClamp, "CheckForDamageClamp"},
        {&OSTRAVINE_CreatureDefeated, "CreatureDefeated"},
        {&OSTRAVINE_CycleLeft, "CycleLeft"},
        {&OSTRAVINE_CycleLeft2, "CycleLeft2"},
        {&OSTRAVINE_CycleRight, "CycleRight"},
        {&OSTRAVINE_CycleRight2, "CycleRight2"},
        {&OSTRAVINE_DamageComplete, "DamageComplete"},
        {&OSTRAVINE_DeactivateChargeEffect, "DeactivateChargeEffect"},
        {&OSTRAVINE_Die, "Die"},
        {&OSTRAVINE_EndBattle, "EndBattle"},
        {&OSTRAVINE_HandleDamage, "HandleDamage"},
        {&OSTRAVINE_Interact, "Interact"},
        {&OSTRAVINE_KO, "KO"},
        {&OSTRAVINE_LevelUp, "LevelUp"},
        {&OSTRAVINE_LoadNewLevel, "LoadNewLevel"},
        {&OSTRAVINE_LookRight, "LookRight"},
        {&OSTRAVINE_LookUp, "LookUp"},
        {&OSTRAVINE_LvlUp, "LvlUp"},
        {&OSTRAVINE_MoveFoward, "MoveFoward"},
        {&OSTRAVINE_MoveRight, "MoveRight"},
        {&OSTRAVINE_OverlapOther, "OverlapOther"},
        {&OSTRAVINE_PauseGame, "PauseGame"},
        {&OSTRAVINE_PlayerKOed, "PlayerKOed"},
        {&OSTRAVINE_Release, "Release"},
        {&OSTRAVINE_ReleaseLeft, "ReleaseLeft"},
        {&OSTRAVINE_ReleaseRight, "ReleaseRight"},
        {&OSTRAVINE_Revive, "Revive"},
        {&OSTRAVINE_SetAttacking, "SetAttacking"},
        {&OSTRAVINE_SetBlackboardBool, "SetBlackboardBool"},
        {&OSTRAVINE_SetDeathAnim, "SetDeathAnim"},
        {&OSTRAVINE_SetHitReaction, "SetHitReaction"},
        {&OSTRAVINE_SetNewTarget, "SetNewTarget"},
        {&OSTRAVINE_SetOutline, "SetOutline"},
        {&OSTRAVINE_ShowActualDamage, "ShowActualDamage"},
        {&OSTRAVINE_ShowDamage, "ShowDamage"},
        {&OSTRAVINE_SkillHasLevelledUp, "SkillHasLevelledUp"},
        {&OSTRAVINE_Spawn, "Spawn"},
        {&OSTRAVINE_StartBattle, "StartBattle"},
        {&OSTRAVINE_StartOutro, "StartOutro"},
        {&OSTRAVINE_SwapFourth, "SwapFourth"},
        {&OSTRAVINE_SwapMusic, "SwapMusic"},
        {&OSTRAVINE_SwapPlayer, "SwapPlayer"},
        {&OSTRAVINE_ToggleDebugInfo, "ToggleDebugInfo"},
        {&OSTRAVINE_ToggleInventory, "ToggleInventory"},
        {&OSTRAVINE_UpdateHealth, "UpdateHealth"},
        {&OSTRAVINE_UpdateSkillTarget, "UpdateSkillTarget"},
        {&OSTRAVINE_UpdateType, "UpdateType"},
    };
    std::set<uint32> Seen;
    for (const FNameCase& C : Cases)
    {
        EXPECT_FALSE(C.Constant->IsNone()) << C.Spelling << " was not built during static initialisation";
        EXPECT_EQ(C.Constant->ToString(), FString(C.Spelling)) << "the constant for " << C.Spelling << " is spelled differently";
        EXPECT_EQ(*C.Constant, FName(C.Spelling)) << C.Spelling;
        // The insert reports false when the index is already in the set. A second CycleLeft row
        // would fail here and leave the set one short, at 58.
        EXPECT_TRUE(Seen.insert(C.Constant->GetComparisonIndex()).second) << C.Spelling << " is listed twice";
    }
    // Adding an event means adding its row and raising this number too, so 59 becomes 60.
    EXPECT_EQ(Seen.size(), 59u) << "one constant per distinct event name";
}
