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

class ABaseCreature;
class FScriptClassBuilder;

namespace CreatureContent
{
// Frames between the start of an attack animation and its release.
inline constexpr int32 AttackReleaseFrames = 3;
// Units: the distance at which an enemy stops chasing and attacks.
inline constexpr float AttackRange = 500.f;

// What every sample creature shares: the SK_Creature mesh, the BP_CreatureAnim animation, the
// BP_CombatText widget and an ABaseController that possesses it when placed or spawned.
void ApplyCreatureDefaults(ABaseCreature& Creature);
// A damage clamp that takes every hit in full (a creature whose script implements none takes 0).
float PassThroughDamage(FScriptFrame& Frame, float Amount);
// How a homing projectile flies: the radius of its collision sphere (units), its speed (units per
// second) and its acceleration towards the homing target (units per second squared).
struct FProjectileShape
{
    float Radius = 20.f;
    float Speed = 1500.f;
    float HomingAcceleration = 6000.f;
};
// Gives a projectile class its body: the root sphere "CollisionSphere" (queries only) and the
// homing "ProjectileMovement", both also held in script variables of those names.
void DefineProjectileBody(FScriptClassBuilder& B, FProjectileShape Shape);
// The nearest creature standing of a team other than Self's; null when there is none. Of two at
// one distance the first spawned wins.
ABaseCreature* NearestOpponent(ABaseCreature* Self);
} // namespace CreatureContent
