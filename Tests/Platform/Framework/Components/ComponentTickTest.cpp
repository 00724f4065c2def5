#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

// A component that can tick and logs "<name>:Tick"; its hook runs on each of its ticks.
class UTickTestComponent : public UActorComponent
{
    DECLARE_CLASS(UTickTestComponent, UActorComponent)

public:
    UTickTestComponent() { PrimaryComponentTick.bCanEverTick = true; }
    void TickComponent(float DeltaTime) override
    {
        FTestLog::Add(GetName() + ":Tick");
        if (OnTickHook) OnTickHook(this);
    }
    std::function<void(UTickTestComponent*)> OnTickHook;
};

IMPLEMENT_CLASS(UTickTestComponent, TEXT("/Script/FrameworkTests"))
void UTickTestComponent::RegisterReflection(FClassRegistrar& R) {}

namespace
{
// The tick lines of the log since the last call, and a fresh log.
TArray<FString> TakeTicks()
{
    TArray<FString> Ticks;
    for (const FString& Line : FTestLog::Lines())
    {
        if (Line.EndsWith(":Tick")) Ticks.Add(Line);
    }
    FTestLog::Clear();
    return Ticks;
}

UTickTestComponent* AddTicking(AActor* Owner, FName Name, bool bRegister = true)
{
    auto* Component = NewObject<UTickTestComponent>(Owner, Name);
    if (bRegister) Component->RegisterComponent();
    return Component;
}

// An actor "A" whose components are, in order: its sphere root, C1, a component that never ticks,
// C2 and C3 (the three tick-test components registered unless a case says otherwise).
struct FTickScene
{
    FTestWorld World;
    AFrameworkTestActor* A = nullptr;
    UTickTestComponent* C1 = nullptr;
    UTickTestComponent* C2 = nullptr;
    UTickTestComponent* C3 = nullptr;

    explicit FTickScene(bool bRegisterC2 = true)
    {
        A = World.Spawn(FVector::ZeroVector, "A");
        C1 = AddTicking(A, "C1");
        NewObject<UActorComponent>(A, "Idle")->RegisterComponent();
        C2 = AddTicking(A, "C2", bRegisterC2);
        C3 = AddTicking(A, "C3");
        FTestLog::Clear();
    }
};
} // namespace

TEST(ComponentTick, AnActorsComponentsTickAfterItInTheirOrderAndOnlyThoseRegisteredAndEnabled)
{
    FTickScene Scene(false);
    Scene.C3->SetComponentTickEnabled(false);
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C1:Tick"}));
    Scene.C2->RegisterComponent();
    Scene.C3->SetComponentTickEnabled(true);
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C1:Tick", "C2:Tick", "C3:Tick"}));
    Scene.C1->UnregisterComponent();
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C2:Tick", "C3:Tick"}));
}

// What an earlier tick of the same frame changes is seen by the components that tick after it; a
// component made during the frame first ticks in the next one, unless the actor's own tick made it.
TEST(ComponentTick, ChangesMadeByAnEarlierTickOfTheFrameAreSeenByTheLaterComponents)
{
    struct FCase
    {
        const char* What;
        bool bRegisterC2;
        bool bC2Enabled;
        std::function<void(FTickScene&)> FirstTickOfC1; // runs in C1's tick of the first frame
        TArray<FString> FirstFrame;
        TArray<FString> SecondFrame;
    };
    const TArray<FString> All{"A:Tick", "C1:Tick", "C2:Tick", "C3:Tick"};
    const TArray<FString> WithoutC2{"A:Tick", "C1:Tick", "C3:Tick"};
    const FCase Cases[] = {
        {"nothing", true, true, [](FTickScene&) {}, All, All},
        {"C2 destroyed", true, true, [](FTickScene& S) { S.C2->DestroyComponent(); }, WithoutC2, WithoutC2},
        {"C2 unregistered", true, true, [](FTickScene& S) { S.C2->UnregisterComponent(); }, WithoutC2, WithoutC2},
        {"C2 registered", false, true, [](FTickScene& S) { S.C2->RegisterComponent(); }, All, All},
        {"C2 switched off", true, true, [](FTickScene& S) { S.C2->SetComponentTickEnabled(false); }, WithoutC2, WithoutC2},
        {"C2 switched on", true, false, [](FTickScene& S) { S.C2->SetComponentTickEnabled(true); }, All, All},
        {"C2 deactivated and activated again", true, true,
         [](FTickScene& S) {
             S.C2->SetComponentTickEnabled(false);
             S.C2->Activate(true);
         },
         All, All},
        {"C4 added", true, true, [](FTickScene& S) { AddTicking(S.A, "C4"); }, All, {"A:Tick", "C1:Tick", "C2:Tick", "C3:Tick", "C4:Tick"}},
        {"C1 destroyed by itself", true, true, [](FTickScene& S) { S.C1->DestroyComponent(); }, All, {"A:Tick", "C2:Tick", "C3:Tick"}},
        {"the actor destroyed", true, true, [](FTickScene& S) { S.A->Destroy(); }, {"A:Tick", "C1:Tick"}, {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        FTickScene Scene(Case.bRegisterC2);
        Scene.C2->SetComponentTickEnabled(Case.bC2Enabled);
        bool bFirst = true;
        Scene.C1->OnTickHook = [&](UTickTestComponent*) {
            if (std::exchange(bFirst, false)) Case.FirstTickOfC1(Scene);
        };
        Scene.World.Step(1);
        EXPECT_EQ(TakeTicks(), Case.FirstFrame);
        Scene.World.Step(1);
        EXPECT_EQ(TakeTicks(), Case.SecondFrame);
    }
}

TEST(ComponentTick, AComponentMadeInItsActorsTickTicksInThatFrameAndOneMadeByAnotherActorNextFrame)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn(FVector::ZeroVector, "A");
    AFrameworkTestActor* B = World.Spawn(FVector(1000, 0, 0), "B");
    int32 Frame = 0;
    A->OnTickHook = [&](AFrameworkTestActor* Self) {
        if (++Frame == 1)
        {
            AddTicking(Self, "Own");
            AddTicking(B, "Given");
        }
    };
    World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "Own:Tick", "B:Tick", "Given:Tick"})) << "B ticks after A: it sees A's change";
    B->OnTickHook = [&](AFrameworkTestActor* Self) {
        if (Frame == 2) AddTicking(A, "Late");
    };
    World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "Own:Tick", "B:Tick", "Given:Tick"}));
    World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "Own:Tick", "Late:Tick", "B:Tick", "Given:Tick"}));
}

TEST(ComponentTick, PausedOnlyComponentsThatTickEvenWhenPausedTick)
{
    FTickScene Scene;
    Scene.C2->PrimaryComponentTick.bTickEvenWhenPaused = true;
    Scene.World->SetPaused(true);
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"C2:Tick"}));
    Scene.World->SetPaused(false);
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C1:Tick", "C2:Tick", "C3:Tick"}));
}

// A component destroyed behind its actor's back (not through DestroyComponent) is freed at the end
// of the frame while its actor still lists it; the actor ticks on without it.
TEST(ComponentTick, AnActorTicksOnAfterOneOfItsComponentsIsFreed)
{
    FTickScene Scene;
    const TWeakObjectPtr<UTickTestComponent> WeakC2(Scene.C2);
    Scene.C2->MarkPendingKill();
    Scene.World.Step(1);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C1:Tick", "C3:Tick"}));
    EXPECT_FALSE(WeakC2.IsValid());
    EXPECT_TRUE(Scene.A->GetComponents().Contains(nullptr)) << "the freed component's entry was nulled";
    AddTicking(Scene.A, "C4");
    Scene.World.Step(2);
    EXPECT_EQ(TakeTicks(), TArray<FString>({"A:Tick", "C1:Tick", "C3:Tick", "C4:Tick", "A:Tick", "C1:Tick", "C3:Tick", "C4:Tick"}));
}
