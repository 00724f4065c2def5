#pragma once
// The game's event signatures: the dynamic multicast delegate types of its event properties,
// which scripts and widgets bind to. Each is registered as "<Name without F>__DelegateSignature"
// in "/Script/Ostravine"; parameters are passed by value, in the order given.

#include "Platform/Object/CoreUObject.h"

class ABaseCreature;
class ABaseEnemy;
class ABasePlayer;
class ABaseVisual;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FBattleBeginNotify)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBattleEndNotify, int32, inindex)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FDodgeNotify, ABaseVisual*, IncomingProjectile)
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FDodgeNotify2)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FGetTargetNotify, ABaseCreature*, InCreature)
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNotify)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNotifySkillLvlUp, ABasePlayer*, InPlayer)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNotifySkillXP, bool, _hitSomeone)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FObserverHUDNotify, ABasePlayer*, InPlayer)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FObserverHUDNotify2, ABasePlayer*, InPlayer, ABaseEnemy*, Target)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FObserverHUDNotifyStrafe, bool, InBool)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FObserverLevelNotify, ABasePlayer*, InPlayer1, ABasePlayer*, InPlayer2, ABasePlayer*, InPlayer3)
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FObserverNotify)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FPlayerAnyNotify, ABasePlayer*, InPlayer)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FPlayerHPNotify, ABasePlayer*, InPlayer, bool, InBool)
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FPlayerNotify)
