/*
 * Raises the reticle's two events on a scripted subclass and on the plain class. The script stores
 * each value in a static list, so the lists show both what arrived and that the plain reticle
 * added nothing.
 */
#include "Tests/Ostravine/CreatureTestTypes.h"

#include "Source/Ostravine/BaseReticle.h"

#include <gtest/gtest.h>

TEST(BaseReticle, ItsEventsRunTheScriptWithTheirValuesAndNothingWithoutOne)
{
    // Static, so the handlers can use the lists without capturing them.
    static TArray<float> Healths;
    static TArray<EElementTypes> Types;
    static UClass* Scripted = [] {
        FScriptClassBuilder B("Test_Reticle", ABaseReticle::StaticClass());
        B.Implement("UpdateHealth", [](FScriptFrame&, float Health) { Healths.Add(Health); });
        B.Implement("UpdateType", [](FScriptFrame&, EElementTypes Type) { Types.Add(Type); });
        return B.Build();
    }();
    // The statics outlive a run, so a repeated run in the same process would otherwise start with
    // old values.
    Healths.Empty();
    Types.Empty();
    FGameTestWorld World;
    auto* Reticle = Cast<ABaseReticle>(World->SpawnActor(Scripted));
    Reticle->UpdateHealth(0.25f);
    Reticle->UpdateType(EElementTypes::WATER_TYPE);
    EXPECT_EQ(Healths, TArray<float>({0.25f}));
    EXPECT_EQ(Types, TArray<EElementTypes>({EElementTypes::WATER_TYPE}));
    EXPECT_FALSE(Reticle->IsActorTickEnabled());

    const UFunction* UpdateHealth = ABaseReticle::StaticClass()->FindFunctionByName("UpdateHealth");
    EXPECT_EQ(UpdateHealth->GetParams()[0]->PropertyFlags, EPropertyFlags::Parm | EPropertyFlags::ConstParm) << "a const by-value parameter";

    FLogCapture Capture;
    auto* Plain = Cast<ABaseReticle>(World->SpawnActor(ABaseReticle::StaticClass()));
    Plain->UpdateHealth(0.5f);
    Plain->UpdateType(EElementTypes::FIRE_TYPE);
    // Still the one entry from the scripted reticle: the 0.5 sent to the plain one was not
    // recorded.
    EXPECT_EQ(Healths.Num(), 1);
    EXPECT_TRUE(Capture.GetLines().IsEmpty());
}
