/*
 * Publishes moments of the boss animations as named events, pairing each name with the member that
 * stores its listeners. Control runs from the animation script, which raises an event, to
 * whichever scripts have bound to it; the native side supplies only the storage and the names. The
 * start and the end of a move are separate events with no shared state, so a listener waiting for
 * an end depends on the script raising it.
 */
#include "Source/Ostravine/BossAnimC.h"

IMPLEMENT_CLASS(UBossAnimC, TEXT("/Script/Ostravine"))

void UBossAnimC::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // BlueprintAssignable lets scripts bind handlers and BlueprintCallable lets them raise the
    // event. Both flags are needed because no native code does either: without the first nothing
    // could listen, without the second the animation script could not broadcast.
    R.Property("RoarEventDispatcher", &UBossAnimC::RoarEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("JumpEventDispatcher", &UBossAnimC::JumpEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("JumpFinishedDispatcher", &UBossAnimC::JumpFinishedDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("StrikeBeginDispatcher", &UBossAnimC::StrikeBeginDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("ChargePrepCompleteDispatcher", &UBossAnimC::ChargePrepCompleteDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("LeapBeginEventDispatcher", &UBossAnimC::LeapBeginEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("LeapEndEventDispatcher", &UBossAnimC::LeapEndEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("StopCompleteEventDispatcher", &UBossAnimC::StopCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("SlamsGroundEventDispatcher", &UBossAnimC::SlamsGroundEventDispatcher, BlueprintAssignable | BlueprintCallable);
    // Independent of SlamsGroundEventDispatcher: a handler bound to one does not run when the
    // other is raised, so a script reacting to both has to bind twice.
    R.Property("Slams2GroundEventDispatcher", &UBossAnimC::Slams2GroundEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("BossMeleeStrikeCompleteEventDispatcher", &UBossAnimC::BossMeleeStrikeCompleteEventDispatcher,
               BlueprintAssignable | BlueprintCallable);
    R.Property("ThrowsFireballEventDispatcher", &UBossAnimC::ThrowsFireballEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("ThrowsFireballCompleteEventDispatcher", &UBossAnimC::ThrowsFireballCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("BossLandedEventDispatcher", &UBossAnimC::BossLandedEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("BeatChestCompleteEventDispatcher", &UBossAnimC::BeatChestCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("Melee3StompEventDispatcher", &UBossAnimC::Melee3StompEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("Melee3CompleteEventDispatcher", &UBossAnimC::Melee3CompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    // The completion event is registered before EarthAttackEventDispatcher, as in the header. The
    // order of these lines says nothing about the order in which the events are raised.
    R.Property("EarthAttackCompleteEventDispatcher", &UBossAnimC::EarthAttackCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("EarthAttackEventDispatcher", &UBossAnimC::EarthAttackEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("LightningAttackCompleteEventDispatcher", &UBossAnimC::LightningAttackCompleteEventDispatcher,
               BlueprintAssignable | BlueprintCallable);
    R.Property("LightningSwingEventDispatcher", &UBossAnimC::LightningSwingEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("WaterAttackCompleteEventDispatcher", &UBossAnimC::WaterAttackCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    R.Property("IdleCompleteEventDispatcher", &UBossAnimC::IdleCompleteEventDispatcher, BlueprintAssignable | BlueprintCallable);
    // The compiler checks the member but not the string. Altering only the string would still
    // build, yet scripts that bind by the old name would no longer find the event.
    R.Property("EarthMoveAnimationCompleteDispatecher", &UBossAnimC::EarthMoveAnimationCompleteDispatecher, BlueprintAssignable | BlueprintCallable);
    R.Property("EarthMoveAnimationTransitionCompleteDispatecher", &UBossAnimC::EarthMoveAnimationTransitionCompleteDispatecher,
               BlueprintAssignable | BlueprintCallable);
    R.Property("RevealOnClimbBeginTransitionCompleteDispatecher", &UBossAnimC::RevealOnClimbBeginTransitionCompleteDispatecher,
               BlueprintAssignable | BlueprintCallable);
    R.Property("MeleeChargeCompleteDispatecher", &UBossAnimC::MeleeChargeCompleteDispatecher, BlueprintAssignable | BlueprintCallable);
    // A second event beside MeleeChargeCompleteDispatecher, not an alias of it, so a listener must
    // bind to the one its animation raises.
    R.Property("MeleeChargeCompleteNewDispatecher", &UBossAnimC::MeleeChargeCompleteNewDispatecher, BlueprintAssignable | BlueprintCallable);
}
