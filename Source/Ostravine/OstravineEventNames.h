#pragma once
// The names of the game's native and script-only events, one constant per distinct name (the
// creature's and the skill's CastSkill share one). Entry functions raise their events by these
// constants, so raising an event never turns text into a name. Every constant is built during
// static initialisation; other static initialisers must not read them (they may still be None).

#include "Platform/Core/Name.h"

extern const FName OSTRAVINE_Activate;
extern const FName OSTRAVINE_ActivateChargeEffect;
extern const FName OSTRAVINE_AddNewSkill;
extern const FName OSTRAVINE_BPEnemyInit;
extern const FName OSTRAVINE_BuffCreature;
extern const FName OSTRAVINE_CancelCharging;
extern const FName OSTRAVINE_CastLeft;
extern const FName OSTRAVINE_CastLeftSkill;
extern const FName OSTRAVINE_CastRight;
extern const FName OSTRAVINE_CastRightSkill;
extern const FName OSTRAVINE_CastSkill;
extern const FName OSTRAVINE_ChargeFull;
extern const FName OSTRAVINE_CheckForDamageClamp;
extern const FName OSTRAVINE_CreatureDefeated;
extern const FName OSTRAVINE_CycleLeft;
extern const FName OSTRAVINE_CycleLeft2;
extern const FName OSTRAVINE_CycleRight;
extern const FName OSTRAVINE_CycleRight2;
extern const FName OSTRAVINE_DamageComplete;
extern const FName OSTRAVINE_DeactivateChargeEffect;
extern const FName OSTRAVINE_Die;
extern const FName OSTRAVINE_EndBattle;
extern const FName OSTRAVINE_HandleDamage;
extern const FName OSTRAVINE_Interact;
extern const FName OSTRAVINE_KO;
extern const FName OSTRAVINE_LevelUp;
extern const FName OSTRAVINE_LoadNewLevel;
extern const FName OSTRAVINE_LookRight;
extern const FName OSTRAVINE_LookUp;
extern const FName OSTRAVINE_LvlUp;
extern const FName OSTRAVINE_MoveFoward;
extern const FName OSTRAVINE_MoveRight;
extern const FName OSTRAVINE_OverlapOther;
extern const FName OSTRAVINE_PauseGame;
extern const FName OSTRAVINE_PlayerKOed;
extern const FName OSTRAVINE_Release;
extern const FName OSTRAVINE_ReleaseLeft;
extern const FName OSTRAVINE_ReleaseRight;
extern const FName OSTRAVINE_Revive;
extern const FName OSTRAVINE_SetAttacking;
extern const FName OSTRAVINE_SetBlackboardBool;
extern const FName OSTRAVINE_SetDeathAnim;
extern const FName OSTRAVINE_SetHitReaction;
extern const FName OSTRAVINE_SetNewTarget;
extern const FName OSTRAVINE_SetOutline;
extern const FName OSTRAVINE_ShowActualDamage;
extern const FName OSTRAVINE_ShowDamage;
extern const FName OSTRAVINE_SkillHasLevelledUp;
extern const FName OSTRAVINE_Spawn;
extern const FName OSTRAVINE_StartBattle;
extern const FName OSTRAVINE_StartOutro;
extern const FName OSTRAVINE_SwapFourth;
extern const FName OSTRAVINE_SwapMusic;
extern const FName OSTRAVINE_SwapPlayer;
extern const FName OSTRAVINE_ToggleDebugInfo;
extern const FName OSTRAVINE_ToggleInventory;
extern const FName OSTRAVINE_UpdateHealth;
extern const FName OSTRAVINE_UpdateSkillTarget;
extern const FName OSTRAVINE_UpdateType;
