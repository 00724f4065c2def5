#pragma once
// The sample project's creatures, written as script classes:
//   BP_CreatureAnim        animation: an attack releases (CastSkill) a few frames after it starts
//   BP_CombatText          the floating combat text widget
//   BP_Enemy               an enemy with a pass-through damage clamp, run by BT_ChaseAndAttack
//   BP_Projectile          a homing projectile that deals its element's damage on overlap, then goes
//   BP_Turret              a party-side creature that fires projectiles at the nearest living enemy
//   BTTask_ChaseAndAttack  walks to the blackboard's "Target" and attacks it when close; without
//                          a target it takes the nearest creature standing of another team
//   BP_BattleDoor          a battle door raised at the start of play, lowered after LowerAfter s
//   BP_Portal              opens levelToLoad when a party member or the player's pawn enters
// Assets: SK_Creature (mesh with the "ProjectileLeft"/"ProjectileRight" sockets), BB_Creature,
// BT_ChaseAndAttack, BT_Idle (a blackboard and no tasks).

#include "Platform/Object/CoreUObject.h"

namespace CreatureContent
{
// Frames between the start of an attack animation and its release.
inline constexpr int32 AttackReleaseFrames = 3;
// Units: the distance at which an enemy stops chasing and attacks.
inline constexpr float AttackRange = 500.f;
} // namespace CreatureContent
