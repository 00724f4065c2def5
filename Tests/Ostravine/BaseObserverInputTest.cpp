// The party pawn's input, played as keys of the project config: walking relative to the camera,
// looking with its clamps, both triggers, skill cycling and pause.
#include "Tests/Ostravine/CreatureTestTypes.h"
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Object/ScriptClass.h"

#include <gtest/gtest.h>

namespace
{
// Looks the field up by its property name, so the text must match the property's name exactly.
float AxisMember(ABaseObserver* Observer, const char* Name) { return GetPropertyValue<float>(Observer, Name); }

// Shared between the script class and the test and kept for the whole run, so it must be cleared
// before events are counted.
std::vector<std::string>& TriggerCalls()
{
    static std::vector<std::string> Calls;
    return Calls;
}

// A party pawn whose trigger events are overridden by a script that records them and then runs
// the native bodies.
UClass* TriggerRecordingObserverClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_TriggerRecordingObserver", ABaseObserver::StaticClass());
        for (const char* Name : {"CastLeft", "ReleaseLeft", "CastRight", "ReleaseRight"})
        {
            // The lambda outlives the loop and therefore takes the pointer by value; the literals
            // it points to last as long as the program. Running the parent body after recording
            // keeps the pawn behaving as it would without the script.
            B.Implement(Name, [Name](FScriptFrame& F) {
                TriggerCalls().push_back(Name);
                F.CallParent();
            });
        }
        return B.Build();
    }();
    return Class;
}

// Empties the list first, so that the leader has exactly Count skills. Cycling wraps on that
// number.
void GiveLeaderSkills(ABasePlayer* Leader, int32 Count)
{
    Leader->Skills.Empty();
    for (int32 i = 0; i < Count; ++i) Leader->Skills.Add(NewObject<UBaseSkill>(Leader, TestSkillClass()));
}
} // namespace

TEST(BaseObserverInput, TheLeaderWalksTheWayTheCameraLooks)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABasePlayer* Leader = World.Member(0);
    ASSERT_NE(Leader, nullptr);
    // Turn every camera a quarter to the right (3 degrees a frame): forward is now +Y.
    World.Play(31, {FPartyKey::Press(0, "Right"), FPartyKey::Release(30, "Right")});
    // The key is held for 30 of the 31 frames: 30 x 3 = 90 degrees.
    ASSERT_NEAR(World.Controller()->PlayerCameraManager->GetCameraRotation().Yaw, 90.f, 1e-2f);

    const FVector Start = Leader->GetActorLocation();
    World.Play(30, {FPartyKey::Press(0, "W")});
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "forwardAxis"), 1.f);
    const FVector Walked = Leader->GetActorLocation() - Start;
    EXPECT_GT(Walked.Y, 50.f) << "forward follows the camera";
    EXPECT_NEAR(Walked.X, 0.f, 1.f);

    World.Play(60, {FPartyKey::Release(0, "W")});
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "forwardAxis"), 0.f) << "the axis runs every frame, with 0 when no key is held";

    // The camera's right hand, facing +Y, is -X.
    World.Play(1, {FPartyKey::Press(0, "D")});
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "rightAxis"), 1.f);
    // The input vector is read in place of the distance walked, so one frame is enough and
    // acceleration plays no part.
    const FVector Input = Leader->GetLastMovementInputVector();
    EXPECT_NEAR(Input.X, -1.f, 1e-3f);
    EXPECT_NEAR(Input.Y, 0.f, 1e-3f);
    // The second member is still at its place in the starting formation.
    EXPECT_EQ(World.Member(1)->GetActorLocation(), FVector(-200.f, -200.f, 0.f)) << "only the leader is steered";
}

TEST(BaseObserverInput, ADodgingLeaderIgnoresMovementAndKeepsTheLastAxisValues)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABasePlayer* Leader = World.Member(0);
    ASSERT_NE(Leader, nullptr);
    // Part values that differ in size and sign, so a kept value cannot be mistaken for the full 1
    // sent later or for a reset to 0.
    World.Play(1, {FPartyKey::Axis(0, "Gamepad_LeftY", 0.5f), FPartyKey::Axis(0, "Gamepad_LeftX", -0.25f)});
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "forwardAxis"), 0.5f);
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "rightAxis"), -0.25f);

    // The dodge flag is read by the input step, which comes first in the frame.
    Leader->isDodging = true;
    // Only one frame is played: the leader is below walk speed, so the dodge may end later in this
    // same frame, and a second frame could then steer again.
    World.Play(1, {FPartyKey::Axis(0, "Gamepad_LeftY", 1.f), FPartyKey::Axis(0, "Gamepad_LeftX", 1.f)});
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "forwardAxis"), 0.5f);
    EXPECT_FLOAT_EQ(AxisMember(World.Observer(), "rightAxis"), -0.25f);
}

// The cases cover a pitch beyond each end of the range -20 to 30, one inside it and both ends
// themselves. A pitch of 35 comes back as 30 and -25 as -20, while 10 stays and only its roll of
// 15 is levelled.
TEST(BaseObserverInput, EveryBoomsPitchIsHeldWithinItsRangeAndItsRollLevelEveryFrame)
{
    struct FCase
    {
        float Pitch, Roll, ExpectedPitch;
    };
    const FCase Cases[] = {{35.f, 0.f, 30.f}, {-25.f, 0.f, -20.f}, {10.f, 15.f, 10.f}, {30.f, 0.f, 30.f}, {-20.f, -5.f, -20.f}};
    for (const FCase& C : Cases)
    {
        FPartyTestWorld World;
        World.BeginPlay();
        ASSERT_EQ(World.Observer()->PlayerRefs.Num(), 4);
        for (ABasePlayer* Member : World.Observer()->PlayerRefs) Member->Boom->SetWorldRotation(FRotator(C.Pitch, 40.f, C.Roll));
        // The look axes run with 0 when no key is held, and the limits must be applied then too.
        // Otherwise a boom turned by other code would stay out of range until the player next
        // looked around.
        World.Play(1); // no key held
        for (ABasePlayer* Member : World.Observer()->PlayerRefs)
        {
            const FRotator R = Member->Boom->GetComponentRotation();
            EXPECT_NEAR(R.Pitch, C.ExpectedPitch, 1e-3f) << "from pitch " << C.Pitch;
            // Yaw has no limit and must come through untouched.
            EXPECT_NEAR(R.Yaw, 40.f, 1e-3f);
            EXPECT_NEAR(R.Roll, 0.f, 1e-3f) << "from roll " << C.Roll;
        }
    }
}

TEST(BaseObserverInput, HoldingALookKeyStopsAtThePitchLimits)
{
    FPartyTestWorld World;
    World.BeginPlay();
    World.Play(50, {FPartyKey::Press(0, "Down")});
    // Down raises the boom's pitch and Up lowers it. The third member is read because the limit
    // has to hold for every boom, not just the leader's.
    EXPECT_NEAR(World.Member(2)->Boom->GetComponentRotation().Pitch, 30.f, 1e-3f);
    // Longer than the first stretch because the pitch now has to cross the whole range of 50
    // degrees.
    World.Play(80, {FPartyKey::Release(0, "Down"), FPartyKey::Press(0, "Up")});
    EXPECT_NEAR(World.Member(2)->Boom->GetComponentRotation().Pitch, -20.f, 1e-3f);
}

TEST(BaseObserverInput, LookingRightTurnsEveryBoomButInStrafeModeTheLeader)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ASSERT_EQ(World.GameInstance()->CameraRotSpeed, 3.f);
    // Half a stick for one frame turns each boom by 0.5 x 3 = 1.5 degrees; the 0 waiting for the
    // next frame keeps the turn from going on.
    World.Play(1, {FPartyKey::Axis(0, "Gamepad_RightX", 0.5f), FPartyKey::Axis(1, "Gamepad_RightX", 0.f)});
    for (ABasePlayer* Member : World.Observer()->PlayerRefs) EXPECT_NEAR(Member->Boom->GetComponentRotation().Yaw, 1.5f, 1e-3f);
    EXPECT_NEAR(World.Member(0)->GetActorRotation().Yaw, 0.f, 1e-3f);

    World.Play(1, {FPartyKey::Axis(0, "Gamepad_RightX", 0.f)});
    // Set directly and not through ToggleStrafe, which would also start the realign and turn the
    // leader by itself.
    World.Observer()->InStrafeMode = true;
    World.Play(1, {FPartyKey::Axis(0, "Gamepad_RightX", 0.5f)});
    EXPECT_NEAR(World.Member(0)->GetActorRotation().Yaw, 1.5f, 1e-3f) << "strafing turns the leader";
    // Still the 1.5 degrees from the first turn; another turn would have made it 3.
    EXPECT_NEAR(World.Member(1)->Boom->GetComponentRotation().Yaw, 1.5f, 1e-3f) << "and no other camera";
}

// The two holds overlap: left goes down in frame 0 and up in frame 4, with the whole right press
// inside. The recorded order shows that neither trigger waits for the other or ends it.
TEST(BaseObserverInput, BothTriggersChargeOnPressAndReleaseOnRelease)
{
    FPartyTestWorld World(TriggerRecordingObserverClass());
    World.BeginPlay();
    ASSERT_NE(World.Member(0), nullptr);
    TriggerCalls().clear();
    World.Play(6, {FPartyKey::Press(0, "LeftMouseButton"), FPartyKey::Press(1, "Gamepad_RightTrigger"), FPartyKey::Release(2, "Gamepad_RightTrigger"),
                   FPartyKey::Release(4, "LeftMouseButton")});
    EXPECT_EQ(TriggerCalls(), std::vector<std::string>({"CastLeft", "CastRight", "ReleaseRight", "ReleaseLeft"}));
}

// Without BeginPlay there is no leader. Each of the four commands must then log its own name once
// and return without touching a player.
TEST(BaseObserverInput, TriggersWithoutALeaderSayWhichCommandFoundNone)
{
    FPartyTestWorld World;
    FLogCapture Capture;
    World.Play(3, {FPartyKey::Press(0, "LeftMouseButton"), FPartyKey::Release(1, "LeftMouseButton"), FPartyKey::Press(1, "RightMouseButton"),
                   FPartyKey::Release(2, "RightMouseButton")});
    for (const char* Text :
         {"ABaseObserver::CastLeft_Implementation - Player ref not set.", "ABaseObserver::ReleaseLeft_Implementation - Player ref not set.",
          "ABaseObserver::CastRight_Implementation - Player ref not set.", "ABaseObserver::ReleaseRight_Implementation - Player ref not set."})
    {
        EXPECT_EQ(Capture.CountContaining(FString("MyLog: Error: ") + Text), 1) << Text;
    }
}

// A forward step adds one and gives 0 on reaching the count; a backward step subtracts one and
// gives the count less one on falling below 0. With no skills, backwards therefore ends at 0 - 1 =
// -1, which is no valid index, so readers of the index must check it. From 7 with three skills,
// forwards gives 8 and wraps to 0, but backwards gives 6, which is not below 0 and stays.
TEST(BaseObserverInput, SkillCyclingStepsEitherWayAndWrapsAroundTheLeadersSkills)
{
    struct FCase
    {
        const char* Key;
        int32 Skills;
        int32 StartLeft, StartRight;
        int32 ExpectedLeft, ExpectedRight;
    };
    // Both indices are listed in every case, so a key that also moved the other side's skill would
    // be caught.
    const FCase Cases[] = {
        {"Two", 3, 2, 0, 0, 0},               // left skill forwards, wraps to the first
        {"One", 3, 0, 1, 2, 1},               // left skill backwards, wraps to the last
        {"One", 3, 2, 2, 1, 2},               // a plain step back
        {"Four", 3, 1, 2, 1, 0},              // right skill forwards
        {"Three", 3, 1, 0, 1, 2},             // right skill backwards
        {"Gamepad_DPad_Left", 3, 0, 0, 2, 0}, // the gamepad's left-skill step back
        {"Gamepad_DPad_Up", 3, 0, 1, 0, 2},   // the gamepad's right-skill step forwards
        {"One", 0, 0, 0, -1, 0},              // no skills: backwards gives -1
        {"Two", 0, 0, 0, 0, 0},               // no skills: forwards gives 0
        {"Two", 3, 7, 0, 0, 0},               // out of range before: only the wrap applies
        {"One", 3, 7, 0, 6, 0},
    };
    for (const FCase& C : Cases)
    {
        FPartyTestWorld World;
        World.BeginPlay();
        ABasePlayer* Leader = World.Member(0);
        ASSERT_NE(Leader, nullptr);
        GiveLeaderSkills(Leader, C.Skills);
        Leader->leftSelectedSkillIndex = C.StartLeft;
        Leader->rightSelectedSkillIndex = C.StartRight;
        // Drops what the start of play logged, so the list holds only what the key caused.
        FPartyEventLog::Clear();
        World.Tap(C.Key);
        EXPECT_EQ(Leader->leftSelectedSkillIndex, C.ExpectedLeft) << C.Key << " from " << C.StartLeft;
        EXPECT_EQ(Leader->rightSelectedSkillIndex, C.ExpectedRight) << C.Key << " from " << C.StartRight;
        EXPECT_EQ(FPartyEventLog::Lines(), std::vector<std::string>({"UpdateHUDSkills(" + std::string(*Leader->GetName()) + ")"}))
            << "without a soft-lock target only the skills are told";
    }
}

TEST(BaseObserverInput, SkillCyclingWithALockedEnemyAlsoTellsTheHUDTheTarget)
{
    FPartyTestWorld World;
    World.BeginPlay();
    ABasePlayer* Leader = World.Member(0);
    ASSERT_NE(Leader, nullptr);
    GiveLeaderSkills(Leader, 2);
    const FVector Ahead(900.f, 0.f, 0.f);
    FActorSpawnParameters Params;
    AActor* Enemy = World->SpawnActor(TestEnemyClass(), &Ahead, nullptr, Params);
    ASSERT_NE(Enemy, nullptr);
    World.Play(1);
    // The played frame has to find the enemy first, since cycling reads the lock that is already
    // there. Its own HUD events are cleared before the tap.
    ASSERT_EQ(World.Observer()->softLockTarget, Enemy);
    FPartyEventLog::Clear();
    World.Tap("Gamepad_DPad_Left");
    const std::string L = *Leader->GetName();
    // The comparison fixes the order as well: the skills are told first, then the target.
    EXPECT_EQ(FPartyEventLog::Lines(),
              std::vector<std::string>({"UpdateHUDSkills(" + L + ")", "UpdateHUDSkills_2(" + L + ", " + std::string(*Enemy->GetName()) + ")"}));
}

TEST(BaseObserverInput, PauseStopsTheGameAndAsksForTheMenuOnce)
{
    FPartyTestWorld World;
    World.BeginPlay();
    World.Tap("Escape");
    EXPECT_TRUE(World->IsPaused());
    EXPECT_EQ(FPartyEventLog::Count("CreatePauseMenu()"), 1);
    // This is the gamepad's key for the same action, pressed while the game is already paused.
    World.Tap("Gamepad_Special_Right");
    EXPECT_EQ(FPartyEventLog::Count("CreatePauseMenu()"), 1) << "the bindings do not run while paused";
}

TEST(BaseObserverInput, EveryActionAndAxisOfThePawnHasAKeyboardAndAGamepadKey)
{
    FPartyTestWorld World;
    UPlayerInput* Input = World.Controller()->PlayerInput;
    for (const char* Action : {"Swap_Y_Triangle", "Interact_A_Cross", "Pause", "Inventory", "Toggle_Strafe_Mode", "Cast1LeftTrigger",
                               "Cast2RightTrigger", "CycleCast1Left", "CycleCast2Left", "CycleCast1Right", "CycleCast2Right", "PrintDebugToScreen"})
    {
        bool bGamepad = false, bOther = false;
        // The conditional picks one of the two flags and the assignment sets it, so an action
        // passes only if its keys include both kinds.
        for (const FInputActionKeyMapping& M : Input->GetKeysForAction(Action)) (M.Key.IsGamepadKey() ? bGamepad : bOther) = true;
        EXPECT_TRUE(bGamepad && bOther) << Action;
    }
    for (const char* Axis : {"Forward", "Right", "LookUp", "LookRight"})
    {
        bool bGamepad = false, bOther = false;
        for (const FInputAxisKeyMapping& M : Input->GetKeysForAxis(Axis)) (M.Key.IsGamepadKey() ? bGamepad : bOther) = true;
        EXPECT_TRUE(bGamepad && bOther) << Axis;
    }
    // Every name the pawn binds is one the config maps.
    World.BeginPlay();
    // The check runs the other way here, from the bindings to the config. The pawn makes its
    // bindings when it is possessed at the start of play, and a misspelt name would otherwise just
    // never fire.
    for (const FInputActionBinding& Binding : World.Observer()->InputComponent->ActionBindings)
    {
        EXPECT_FALSE(Input->GetKeysForAction(Binding.ActionName).IsEmpty()) << *Binding.ActionName.ToString();
    }
    for (const FInputAxisBinding& Binding : World.Observer()->InputComponent->AxisBindings)
    {
        EXPECT_FALSE(Input->GetKeysForAxis(Binding.AxisName).IsEmpty()) << *Binding.AxisName.ToString();
    }
    // Twelve action names give fourteen bindings because each of the two triggers is bound to both
    // press and release. A new binding has to be counted here and its name added to the lists
    // above.
    EXPECT_EQ(World.Observer()->InputComponent->ActionBindings.Num(), 14);
    EXPECT_EQ(World.Observer()->InputComponent->AxisBindings.Num(), 4);
}
