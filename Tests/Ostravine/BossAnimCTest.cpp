/*
 * Pins down what the boss animation class offers to scripts: the names, order, type, flags and
 * access of its notifications, and that raising one reaches only its own listeners. One table of
 * names drives both tests, so a change to the class's declarations has to be matched there,
 * spelling included. The first test reads the registered class alone, while the second makes an
 * object and finds each notification by name.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BossAnimC.h"

#include <gtest/gtest.h>

namespace
{
// The names the boss scripts bind by, in declaration order.
const char* const DispatcherNames[] = {
    "RoarEventDispatcher",
    "JumpEventDispatcher",
    "JumpFinishedDispatcher",
    "StrikeBeginDispatcher",
    "ChargePrepCompleteDispatcher",
    "LeapBeginEventDispatcher",
    "LeapEndEventDispatcher",
    "StopCompleteEventDispatcher",
    "SlamsGroundEventDispatcher",
    "Slams2GroundEventDispatcher",
    "BossMeleeStrikeCompleteEventDispatcher",
    "ThrowsFireballEventDispatcher",
    "ThrowsFireballCompleteEventDispatcher",
    "BossLandedEventDispatcher",
    "BeatChestCompleteEventDispatcher",
    "Melee3StompEventDispatcher",
    "Melee3CompleteEventDispatcher",
    "EarthAttackCompleteEventDispatcher",
    "EarthAttackEventDispatcher",
    "LightningAttackCompleteEventDispatcher",
    "LightningSwingEventDispatcher",
    "WaterAttackCompleteEventDispatcher",
    "IdleCompleteEventDispatcher",
    "EarthMoveAnimationCompleteDispatecher",
    "EarthMoveAnimationTransitionCompleteDispatecher",
    "RevealOnClimbBeginTransitionCompleteDispatecher",
    "MeleeChargeCompleteDispatecher",
    "MeleeChargeCompleteNewDispatecher",
};
} // namespace

TEST(BossAnimC, RegistersItsTwentyEightNotificationsInOrderOnTopOfTheCreatureAnimation)
{
    UClass* Class = FClassRegistry::Get().FindClass("BossAnimC");
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(Class->GetSuperClass(), UBaseAnim::StaticClass());
    EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine"));
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_EQ(Class->ClassConfigName, FName("Engine"));
    EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
    // This has to stop the test on failure, since the loop below indexes the property list and the
    // name table up to 27.
    ASSERT_EQ(Class->GetOwnProperties().Num(), 28);
    for (int32 i = 0; i < 28; ++i)
    {
        const FProperty* P = Class->GetOwnProperties()[i];
        EXPECT_EQ(P->GetName(), FString(DispatcherNames[i])) << "property " << i;
        EXPECT_EQ(P->GetCPPType(), FString("FNotify")) << DispatcherNames[i];
        // The comparison is exact, so an extra flag fails just as a missing one does.
        EXPECT_EQ(P->PropertyFlags, PropSpec::BlueprintAssignable | PropSpec::BlueprintCallable) << DispatcherNames[i];
        EXPECT_EQ(P->Access, EMemberAccess::Public) << DispatcherNames[i];
    }
    // The property is not among the 28 own ones checked above, so finding it by name shows that
    // the lookup reaches the parent class.
    EXPECT_NE(Class->FindPropertyByName("IsAttacking"), nullptr) << "everything of the creature animation is inherited";
}

TEST(BossAnimC, NotificationsStartUnboundAndRaiseOnlyWhatIsBound)
{
    static int32 Roars = 0;
    static UClass* Listener = [] {
        FScriptClassBuilder B("Test_BossAnimListener", UObject::StaticClass());
        B.Function("OnRoar", {}, [](FScriptFrame&) { ++Roars; });
        return B.Build();
    }();
    // The count is static and would carry over if the test were repeated in the same process.
    Roars = 0;
    UBossAnimC* Anim = NewObject<UBossAnimC>(GetTransientPackage());
    UObject* Script = NewObject<UObject>(GetTransientPackage(), Listener);
    for (const char* Name : DispatcherNames)
    {
        const auto* Dispatcher = Anim->GetClass()->FindPropertyByName(Name)->ContainerPtrToValuePtr<FNotify>(Anim);
        EXPECT_FALSE(Dispatcher->IsBound()) << Name;
        Dispatcher->Broadcast();
    }
    EXPECT_EQ(Roars, 0);
    ASSERT_TRUE(Anim->RoarEventDispatcher.__Internal_AddDynamic(Script, "OnRoar"));
    Anim->RoarEventDispatcher.Broadcast();
    // Nothing is bound to this one, so the count has to stay at the 1 left by the roar.
    Anim->MeleeChargeCompleteNewDispatecher.Broadcast();
    EXPECT_EQ(Roars, 1);
    // Neither object belongs to a world whose end would remove it, so the test marks both and
    // collects them itself.
    Anim->MarkPendingKill();
    Script->MarkPendingKill();
    CollectGarbage();
}
