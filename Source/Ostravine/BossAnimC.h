#pragma once
// UBossAnimC: the animation instance of the bosses. On top of everything of UBaseAnim it carries
// one event per moment of a boss animation; the boss's animation script raises them and its other
// scripts bind to them. No native code raises or binds any of them; all start unbound.
//
// The names are the ones the project's scripts bind by, spelling included (the last five end in
// "Dispatecher").

#include "Source/Ostravine/BaseAnim.h"

class UBossAnimC : public UBaseAnim
{
    DECLARE_CLASS(UBossAnimC, UBaseAnim)

public:
    FNotify RoarEventDispatcher;
    FNotify JumpEventDispatcher;
    FNotify JumpFinishedDispatcher;
    FNotify StrikeBeginDispatcher;
    FNotify ChargePrepCompleteDispatcher;
    FNotify LeapBeginEventDispatcher;
    FNotify LeapEndEventDispatcher;
    FNotify StopCompleteEventDispatcher;
    FNotify SlamsGroundEventDispatcher;
    FNotify Slams2GroundEventDispatcher;
    FNotify BossMeleeStrikeCompleteEventDispatcher;
    FNotify ThrowsFireballEventDispatcher;
    FNotify ThrowsFireballCompleteEventDispatcher;
    FNotify BossLandedEventDispatcher;
    FNotify BeatChestCompleteEventDispatcher;
    FNotify Melee3StompEventDispatcher;
    FNotify Melee3CompleteEventDispatcher;
    FNotify EarthAttackCompleteEventDispatcher;
    FNotify EarthAttackEventDispatcher;
    FNotify LightningAttackCompleteEventDispatcher;
    FNotify LightningSwingEventDispatcher;
    FNotify WaterAttackCompleteEventDispatcher;
    FNotify IdleCompleteEventDispatcher;
    FNotify EarthMoveAnimationCompleteDispatecher;
    FNotify EarthMoveAnimationTransitionCompleteDispatecher;
    FNotify RevealOnClimbBeginTransitionCompleteDispatecher;
    FNotify MeleeChargeCompleteDispatecher;
    FNotify MeleeChargeCompleteNewDispatecher;
};
