/*
 * Emits the reflection definitions of the game's event signatures, one line per delegate type.
 * Classes then declare members of these types: UBossAnimC uses FNotify for all its dispatchers,
 * and ABaseVisual uses FNotifySkillXP for HitNotify.
 */
#include "Source/Ostravine/OstravineSignatures.h"

#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseVisual.h"

// The lines are in alphabetical order, which makes a missing signature easy to spot. Types with
// similar names, such as FDodgeNotify and FDodgeNotify2, are distinct and each need their own
// line.
IMPLEMENT_DELEGATE_SIGNATURE(FBattleBeginNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FBattleEndNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FDodgeNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FDodgeNotify2, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FGetTargetNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FNotifySkillLvlUp, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FNotifySkillXP, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FObserverHUDNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FObserverHUDNotify2, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FObserverHUDNotifyStrafe, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FObserverLevelNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FObserverNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FPlayerAnyNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FPlayerHPNotify, TEXT("/Script/Ostravine"))
IMPLEMENT_DELEGATE_SIGNATURE(FPlayerNotify, TEXT("/Script/Ostravine"))
