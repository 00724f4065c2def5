#pragma once
// The sample game's party and its foes, written as script classes (CreatureContent.h holds the
// creatures they build on). Per element E of Fire, Water, Earth, Lightning:
//   BP_<E>Member   a party member (team 1) with two trigger skills, run by BT_PartyMember
//   BP_<E>Bolt     its left skill: a quick shot fired by the attack animation; costs SP, no charge
//   BP_<E>Burst    its right skill: charged while the trigger is held (the drain pays for it),
//                  fired on release with more damage the longer it charged; a levelled burst
//                  fans out extra projectiles
//   BP_<E>Enemy    an enemy (team 2) of that element, run by BT_PartyEnemy, spitting BP_<E>Spit
//   BP_<E>Shot     the element's projectile: homes in on its target (launched without one, on the
//                  foe best in front), deals its element's damage to a creature of another team,
//                  credits the kill to the party member that fired it, then goes
// and BP_NeutralEnemy / BP_NeutralSpit / BP_NeutralShot for the neutral foe.
//   BP_Observer            the party pawn: the four members (lightning held back), BP_Reticle
//   BP_Reticle             the soft-lock marker; remembers the element and health it was shown
//   BTTask_PartyMember     follow the leader; attack the blackboard's "Target" (the arena's pick)
//   BTTask_PartyEnemy      chase and attack "Target" (or the nearest party member), side-step a
//                          projectile named by "ProjIncoming"
// Assets: BT_PartyMember, BT_PartyEnemy (both on BB_Creature), S_Strafe.

#include "Platform/Object/CoreUObject.h"
#include "Source/Ostravine/ElementTypes.h"

class AActor;
class ABaseObserver;
class ABasePlayer;
class UGameInstance;

namespace PartyContent
{
// The party in PlayerTypes order: fire leads, lightning is the reserve.
inline constexpr EElementTypes PartyElements[] = {EElementTypes::FIRE_TYPE, EElementTypes::WATER_TYPE, EElementTypes::EARTH_TYPE,
                                                  EElementTypes::LIGHTING_TYPE};

// Units: a member attacks its target from this far, and walks closer when it is farther.
inline constexpr float MemberAttackRange = 1600.f;
// Units: a member out of a fight keeps within this distance of the leader.
inline constexpr float FollowDistance = 450.f;
// Seconds between two attacks of a member under its AI.
inline constexpr float MemberAttackWait = 0.9f;
// Units: an enemy attacks from this far.
inline constexpr float EnemyAttackRange = 1100.f;
// Seconds between two attacks of an enemy.
inline constexpr float EnemyAttackWait = 3.f;
// Seconds between two searches for an opponent by an enemy that has no living target.
inline constexpr float EnemySearchWait = 1.f;
// Units: an enemy side-steps a projectile that comes this close; seconds before it can again.
inline constexpr float DodgeRange = 700.f;
inline constexpr float DodgeCooldown = 5.f;
// A projectile launched without a target seeks the foe best in front of it within this cone
// (degrees in all) and distance (units).
inline constexpr float ShotSeekCone = 40.f;
inline constexpr float ShotSeekDistance = 2500.f;
// A burst released at full charge (drained SP = MaxSP) deals 1 + this many times its damage.
inline constexpr float BurstChargeBonus = 2.f;

// "Fire", "Water", "Earth", "Lightning" or "Neutral".
const TCHAR* ElementName(EElementTypes Element);
// The game instance of Object's world, or null.
UGameInstance* GameInstanceOf(const UObject* Object);
// The party pawn of Member (its owner), or null.
ABaseObserver* ObserverOf(const AActor* Member);
// True when Actor is the party's leader.
bool IsPartyLeader(const AActor* Actor);
} // namespace PartyContent
