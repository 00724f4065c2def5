// Key events reaching input bindings through the project's mappings: actions on press and
// release, axes every frame, pause, consumption between the pawn's and the controller's
// components, and bindings that run event entry functions (so script overrides run).

#include "Platform/Framework/Input/PlayerInput.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Must match the name given to NativeEvent in RegisterReflection and to the script builder,
// because the event is raised by name.
const FName InputTest_Jump("InputTest_Jump");

// A pawn that records what its bindings receive. Jump is a native event, so a script override of
// it replaces the native body for input as well.
class AInputTestPawn : public APawn
{
    DECLARE_CLASS(AInputTestPawn, APawn)

public:
    AInputTestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }

    // Runs each time a player controller possesses the pawn. It makes four action bindings and two
    // axis bindings; tests below count the four and expect the press of Fire at index 0.
    void SetupPlayerInputComponent(UInputComponent* Input) override
    {
        Input->BindAction("Fire", IE_Pressed, this, &AInputTestPawn::FirePressed);
        Input->BindAction("Fire", IE_Released, this, &AInputTestPawn::FireReleased);
        Input->BindAction("Jump", IE_Pressed, this, &AInputTestPawn::Jump);
        // The flag is set on the binding that BindAction returns, which has to be the stored one
        // for the pause test to see it.
        Input->BindAction("Pause", IE_Pressed, this, &AInputTestPawn::PausePressed).bExecuteWhenPaused = true;
        Input->BindAxis("Forward", this, &AInputTestPawn::MoveForward);
        Input->BindAxis("Turn", this, &AInputTestPawn::Turn);
    }

    void FirePressed() { Calls.Add("Fire+"); }
    void FireReleased() { Calls.Add("Fire-"); }
    void PausePressed() { Calls.Add("Pause"); }
    // Adds an entry for each run, zeros included, so the list is a history of the axis by frame.
    void MoveForward(float Value) { ForwardValues.Add(Value); }
    void Turn(float Value) { TurnValues.Add(Value); }
    // Input is bound to this function rather than to Jump_Implementation. Raising the event runs a
    // script override if the class has one and the native body if not; binding the native body
    // directly would bypass the override.
    void Jump() { RaiseEvent<void()>(this, InputTest_Jump); }
    virtual void Jump_Implementation() { Calls.Add("Jump(native)"); }

    TArray<FString> Calls;
    TArray<float> ForwardValues;
    TArray<float> TurnValues;
};

// A controller that binds the same action as the pawn, to see which component gets the key.
class AInputTestController : public APlayerController
{
    DECLARE_CLASS(AInputTestController, APlayerController)

public:
    AInputTestController() = default;
    void FirePressed() { Calls.Add("Controller:Fire+"); }
    void Forward(float Value) { ForwardValues.Add(Value); }

    TArray<FString> Calls;
    TArray<float> ForwardValues;

protected:
    void SetupInputComponent() override
    {
        // The base goes first because the bindings below need InputComponent to exist.
        Super::SetupInputComponent();
        InputComponent->BindAction("Fire", IE_Pressed, this, &AInputTestController::FirePressed);
        InputComponent->BindAxis("Forward", this, &AInputTestController::Forward);
    }
};

// Swaps in known mappings for the length of one test and restores the whole settings object
// afterwards, since other tests in the process share it. The player input takes its key map from
// these settings, so they have to be in place before a controller is spawned.
class PlayerInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedSettings = FProjectSettings::Get();
        FProjectSettings& Settings = FProjectSettings::Get();
        // Fire has two keys on purpose: one test presses the second, and another expects them back
        // in this order.
        Settings.ActionMappings = {
            {"Fire", FKey("SpaceBar")},
            {"Fire", FKey("Gamepad_RightTrigger")},
            {"Jump", FKey("J")},
            {"Pause", FKey("P")},
        };
        // The last number is the scale. W and S pull Forward in opposite directions, and the 2 on
        // Turn makes a forgotten scale visible, as a stick at 0.25 has to give 0.5.
        Settings.AxisMappings = {
            {"Forward", FKey("W"), 1.f},
            {"Forward", FKey("S"), -1.f},
            {"Forward", FKey("Gamepad_LeftY"), 1.f},
            {"Turn", FKey("Gamepad_RightX"), 2.f},
        };
    }
    void TearDown() override { FProjectSettings::Get() = SavedSettings; }

    // A player controller of Class possessing a new test pawn of PawnClass.
    AInputTestPawn* SpawnPossessedPawn(FTestWorld& World, UClass* PawnClass = AInputTestPawn::StaticClass(),
                                       UClass* ControllerClass = APlayerController::StaticClass())
    {
        // Kept in the fixture because tests send their key events through the controller, while
        // the pawn is returned for checking what arrived.
        Controller = Cast<APlayerController>(World->SpawnActor(ControllerClass));
        World->AddPlayerController(Controller);
        auto* Pawn = Cast<AInputTestPawn>(World->SpawnActor(PawnClass));
        // Possession makes the pawn set up its input, so the bindings exist from here on.
        Controller->Possess(Pawn);
        return Pawn;
    }

    FProjectSettings SavedSettings;
    APlayerController* Controller = nullptr;
};
} // namespace

IMPLEMENT_CLASS(AInputTestPawn, TEXT("/Script/FrameworkTests"))
void AInputTestPawn::RegisterReflection(FClassRegistrar& R)
{
    // Registers the native body, not Jump: Jump raises this event, so registering it would make
    // the event call itself.
    R.NativeEvent("InputTest_Jump", &AInputTestPawn::Jump_Implementation, {}, FuncSpec::BlueprintCallable);
}
IMPLEMENT_CLASS(AInputTestController, TEXT("/Script/FrameworkTests"))
void AInputTestController::RegisterReflection(FClassRegistrar& R) {}

TEST_F(PlayerInputTest, APressAndAReleaseInOneFrameBothFireInArrivalOrder)
{
    FTestWorld World;
    AInputTestPawn* Pawn = SpawnPossessedPawn(World);

    // Both events arrive with no frame between them. Comparing the key's state from one frame to
    // the next would show no change, so the events themselves have to be kept for the step.
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    Controller->InputKey(FKey("SpaceBar"), IE_Released);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Fire+", "Fire-"})) << "both events of the frame reach their bindings, press first";

    // A key mapped to nothing fires nothing; a second mapping of the same action works alike.
    Pawn->Calls.Empty();
    Controller->InputKey(FKey("K"), IE_Pressed);
    Controller->InputKey(FKey("Gamepad_RightTrigger"), IE_Pressed);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Fire+"}));
    World.Step(3);
    EXPECT_EQ(Pawn->Calls.Num(), 1) << "an action fires once per event, not while the key is held";
}

TEST_F(PlayerInputTest, AxisBindingsRunEveryFrameWithZeroWhenIdleAndHeldValuesUntilChanged)
{
    FTestWorld World;
    AInputTestPawn* Pawn = SpawnPossessedPawn(World);

    World.Step(2);
    EXPECT_EQ(Pawn->ForwardValues, (TArray<float>{0.f, 0.f})) << "an idle axis still runs, with 0";

    // A stick value holds until it is changed; buttons add Scale while held.
    Controller->InputAxisKey(FKey("Gamepad_LeftY"), 0.5f);
    World.Step(2);
    Controller->InputKey(FKey("S"), IE_Pressed);
    World.Step(1);
    Controller->InputAxisKey(FKey("Gamepad_LeftY"), 0.f);
    World.Step(1);
    Controller->InputKey(FKey("S"), IE_Released);
    World.Step(1);
    // By frame: two idle, two with the stick at 0.5, then stick and S together at 0.5 - 1 = -0.5,
    // S alone at -1, and 0 once S is released.
    EXPECT_EQ(Pawn->ForwardValues, (TArray<float>{0.f, 0.f, 0.5f, 0.5f, -0.5f, -1.f, 0.f}));

    // Mapping scales apply to stick values.
    Controller->InputAxisKey(FKey("Gamepad_RightX"), 0.25f);
    World.Step(1);
    // The stick's 0.25 times the mapping's scale of 2.
    EXPECT_EQ(Pawn->TurnValues.Last(), 0.5f);

    // A tap within one frame counts for that frame only.
    Controller->InputKey(FKey("W"), IE_Pressed);
    Controller->InputKey(FKey("W"), IE_Released);
    World.Step(2);
    // Last(1) is the entry before the last one, which belongs to the frame of the tap; the frame
    // after it is idle again.
    EXPECT_EQ(Pawn->ForwardValues.Last(1), 1.f);
    EXPECT_EQ(Pawn->ForwardValues.Last(), 0.f);
}

TEST_F(PlayerInputTest, WhilePausedOnlyBindingsMarkedToRunWhenPausedRun)
{
    FTestWorld World;
    AInputTestPawn* Pawn = SpawnPossessedPawn(World);
    World.Step(1);
    // Taken after one running frame; the three paused frames must leave it unchanged.
    const int32 AxisRunsBefore = Pawn->ForwardValues.Num();

    ASSERT_TRUE(Controller->SetPause(true));
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    Controller->InputKey(FKey("P"), IE_Pressed);
    // W is not released again in this test, and the axis check after the pause depends on that.
    Controller->InputKey(FKey("W"), IE_Pressed);
    World.Step(3);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Pause"})) << "only the binding marked to run while paused fired";
    EXPECT_EQ(Pawn->ForwardValues.Num(), AxisRunsBefore) << "axis bindings do not run while paused";

    // The press made while paused is lost for the action; the held key still counts for axes.
    Controller->SetPause(false);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Pause"}));
    EXPECT_EQ(Pawn->ForwardValues.Last(), 1.f);
}

TEST_F(PlayerInputTest, KeysForAnActionAreItsMappingsInConfiguredOrderAndKeyDownFollowsTheEvents)
{
    FTestWorld World;
    SpawnPossessedPawn(World);
    ASSERT_NE(Controller->PlayerInput, nullptr);

    const TArray<FInputActionKeyMapping> Keys = Controller->PlayerInput->GetKeysForAction("Fire");
    ASSERT_EQ(Keys.Num(), 2);
    EXPECT_EQ(Keys[0].Key, FKey("SpaceBar"));
    EXPECT_EQ(Keys[1].Key, FKey("Gamepad_RightTrigger"));
    EXPECT_TRUE(Controller->PlayerInput->GetKeysForAction("NoSuchAction").IsEmpty());

    EXPECT_FALSE(Controller->IsInputKeyDown(FKey("SpaceBar")));
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    EXPECT_TRUE(Controller->IsInputKeyDown(FKey("SpaceBar"))) << "key state changes as the event arrives";
    // Frames alone must not clear the state; only the release below does.
    World.Step(5);
    EXPECT_TRUE(Controller->IsInputKeyDown(FKey("SpaceBar"))) << "a held key stays down";
    Controller->InputKey(FKey("SpaceBar"), IE_Released);
    EXPECT_FALSE(Controller->IsInputKeyDown(FKey("SpaceBar")));
}

TEST_F(PlayerInputTest, TheControllerMadeBeforeConfigChangesKeepsItsMappingsUntilRebuilt)
{
    FTestWorld World;
    SpawnPossessedPawn(World);
    // The player input works from a map it built earlier. The settings now list three keys for
    // Fire, but the answer stays at two until the map is rebuilt.
    FProjectSettings::Get().ActionMappings.Add({"Fire", FKey("F")});
    EXPECT_EQ(Controller->PlayerInput->GetKeysForAction("Fire").Num(), 2);
    Controller->PlayerInput->ForceRebuildingKeyMaps();
    EXPECT_EQ(Controller->PlayerInput->GetKeysForAction("Fire").Num(), 3);
}

TEST_F(PlayerInputTest, APawnBindingThatConsumesAKeyHidesItFromTheControllersBindings)
{
    FTestWorld World;
    // The pawn and this controller both bind the press of Fire and the Forward axis, so each key
    // below could reach two components.
    AInputTestPawn* Pawn = SpawnPossessedPawn(World, AInputTestPawn::StaticClass(), AInputTestController::StaticClass());
    auto* PC = Cast<AInputTestController>(Controller);
    ASSERT_NE(PC, nullptr);

    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    Controller->InputKey(FKey("W"), IE_Pressed);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Fire+"}));
    EXPECT_TRUE(PC->Calls.IsEmpty()) << "the pawn's binding consumed the key";
    EXPECT_EQ(Pawn->ForwardValues.Last(), 1.f);
    // Consuming a key does not stop the controller's axis binding from running; it runs without
    // that key's share.
    EXPECT_EQ(PC->ForwardValues.Last(), 0.f) << "the pawn's axis binding consumed W";

    // Without consumption both components see the key, the pawn's first.
    for (FInputActionBinding& Binding : Pawn->InputComponent->ActionBindings) Binding.bConsumeInput = false;
    // The flags are changed on the live component, so they count from the next frame without
    // possessing the pawn again.
    for (FInputAxisBinding& Binding : Pawn->InputComponent->AxisBindings) Binding.bConsumeInput = false;
    Pawn->Calls.Empty();
    // SpaceBar is still held from above, so it is released first to make the next press a new one.
    // The pawn binds both events and logs two; the controller binds the press alone and logs one.
    // W is held throughout, which gives both axes 1.
    Controller->InputKey(FKey("SpaceBar"), IE_Released);
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Fire-", "Fire+"}));
    EXPECT_EQ(PC->Calls, (TArray<FString>{"Controller:Fire+"}));
    EXPECT_EQ(PC->ForwardValues.Last(), 1.f);
}

TEST_F(PlayerInputTest, BindingsRunTheEventEntryFunctionSoAScriptOverrideRuns)
{
    FScriptClassBuilder Builder("BP_InputTestPawn", AInputTestPawn::StaticClass());
    // The script class derives from the native pawn and inherits its C++ input setup. The binding
    // stays the same, and only the body behind the event differs.
    Builder.Implement("InputTest_Jump", [](FScriptFrame& Frame) { Frame.GetSelf<AInputTestPawn>()->Calls.Add("Jump(script)"); });
    UClass* ScriptPawn = Builder.Build();

    FTestWorld World;
    AInputTestPawn* Pawn = SpawnPossessedPawn(World, ScriptPawn);
    Controller->InputKey(FKey("J"), IE_Pressed);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Jump(script)"})) << "the script implementation replaced the native body";

    // A binding whose object is gone does nothing.
    AInputTestPawn* Plain = Cast<AInputTestPawn>(World->SpawnActor(AInputTestPawn::StaticClass()));
    // No controller possesses this pawn, so its input component is made and filled by hand.
    UInputComponent* Orphan = Plain->CreatePlayerInputComponent();
    Plain->SetupPlayerInputComponent(Orphan);
    Plain->Destroy();
    // The binding outlives its pawn. Its handler then reports a null object, and executing it has
    // to do nothing.
    EXPECT_EQ(Orphan->ActionBindings[0].Handler.GetObject(), nullptr);
    Orphan->ActionBindings[0].Handler.Execute(); // must not crash
}

TEST_F(PlayerInputTest, PossessingThePawnAgainBindsAfreshSoNothingFiresTwice)
{
    FTestWorld World;
    AInputTestPawn* Pawn = SpawnPossessedPawn(World);
    Controller->UnPossess();
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    World.Step(1);
    EXPECT_TRUE(Pawn->Calls.IsEmpty()) << "an unpossessed pawn gets no input";

    Controller->Possess(Pawn);
    // The press sent while unpossessed left the key held, so a release comes before the new press.
    // Bindings left over from the first possession would log each of these events twice.
    Controller->InputKey(FKey("SpaceBar"), IE_Released);
    Controller->InputKey(FKey("SpaceBar"), IE_Pressed);
    World.Step(1);
    EXPECT_EQ(Pawn->Calls, (TArray<FString>{"Fire-", "Fire+"}));
    // One setup binds four actions; a set left over from the first possession would make eight.
    EXPECT_EQ(Pawn->InputComponent->ActionBindings.Num(), 4);
}
