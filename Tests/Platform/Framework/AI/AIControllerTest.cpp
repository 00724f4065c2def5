/*
 * Checks the life of an AI controller: how a pawn gets one, how its control rotation follows the
 * pawn, how it runs a behaviour tree, and what stops when it lets the pawn go. The possession test
 * sets up pawns by hand through deferred spawning, because the controller is chosen while spawning
 * finishes; the other tests mostly start from SpawnAICharacter. Rotation is read after a world
 * step, since that is when the controller takes it over from the pawn. The two classes below only
 * record what happened, for the tests to read afterwards.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the result of each finished move in order of arrival, so a test can tell one report from
// several and see which kind it was.
class AAITestController : public AAIController
{
    DECLARE_CLASS(AAITestController, AAIController)

public:
    AAITestController() = default;
    void OnMoveCompleted(EPathFollowingResult::Type Result) override { Results.Add(Result); }
    TArray<EPathFollowingResult::Type> Results;
};

// Records, at BeginPlay, which controller possesses it.
class ABeginPlayTestCharacter : public ACharacter
{
    DECLARE_CLASS(ABeginPlayTestCharacter, ACharacter)

public:
    ABeginPlayTestCharacter() = default;
    void BeginPlay() override
    {
        Super::BeginPlay();
        // Stored at this moment because GetController, asked later, could not tell whether
        // possession came before or after BeginPlay.
        ControllerAtBeginPlay = GetController();
    }
    AController* ControllerAtBeginPlay = nullptr;
};

// One row of the possession table: how the pawn enters the world, its auto-possess setting, and
// whether a controller is expected.
struct FPossessionCase
{
    const char* Name;
    bool bPlacedInLevel;
    EAutoPossessAI AutoPossess;
    bool bPossessed;
};
} // namespace

// Gives the class the StaticClass that the tests pass as AIControllerClass and compare with
// GetClass. Its RegisterReflection is empty, as the test adds no reflected members.
IMPLEMENT_CLASS(AAITestController, TEXT("/Script/FrameworkTests"))
void AAITestController::RegisterReflection(FClassRegistrar& R) {}
IMPLEMENT_CLASS(ABeginPlayTestCharacter, TEXT("/Script/FrameworkTests"))
void ABeginPlayTestCharacter::RegisterReflection(FClassRegistrar& R) {}

TEST(AIController, PlacedAndSpawnedPawnsArePossessedByTheirAIControllerBeforeBeginPlay)
{
    // Each single setting is tried with both ways of entering the world, so a setting that ignored
    // the difference would fail one of its rows.
    const FPossessionCase Cases[] = {
        {"placed, auto-possess placed", true, EAutoPossessAI::PlacedInWorld, true},
        {"spawned, auto-possess placed", false, EAutoPossessAI::PlacedInWorld, false},
        {"spawned, auto-possess spawned", false, EAutoPossessAI::Spawned, true},
        {"placed, auto-possess spawned", true, EAutoPossessAI::Spawned, false},
        {"placed, auto-possess both", true, EAutoPossessAI::PlacedInWorldOrSpawned, true},
        {"spawned, auto-possess both", false, EAutoPossessAI::PlacedInWorldOrSpawned, true},
        {"placed, disabled", true, EAutoPossessAI::Disabled, false},
    };
    for (const FPossessionCase& C : Cases)
    {
        // Placed pawns are made before play begins, like a level's; spawned ones during play.
        FTestWorld World(!C.bPlacedInLevel);
        const FTransform Transform(FRotator(0.f, 30.f, 0.f), FVector(100.f, 0.f, 0.f));
        // Deferred spawning returns the pawn before its setup is complete, which leaves room to
        // set the three properties below. Set after FinishSpawningActor, they would come too late
        // to choose the controller.
        auto* Pawn = Cast<ABeginPlayTestCharacter>(World->SpawnActorDeferred(ABeginPlayTestCharacter::StaticClass(), Transform));
        // What a level file sets arrives before PostInitializeComponents, so it picks the controller.
        Pawn->bPlacedInLevel = C.bPlacedInLevel;
        Pawn->AutoPossessAI = C.AutoPossess;
        Pawn->AIControllerClass = AAITestController::StaticClass();
        World->FinishSpawningActor(Pawn, Transform);
        // A spawned pawn is finished in a world that already plays, so it has begun play by now. A
        // placed one waits for this call.
        if (C.bPlacedInLevel) World->BeginPlay();
        ASSERT_TRUE(Pawn->HasActorBegunPlay()) << C.Name;
        if (!C.bPossessed)
        {
            EXPECT_EQ(Pawn->GetController(), nullptr) << C.Name;
            // The checks below read through the controller, which is null for these rows.
            continue;
        }
        ASSERT_NE(Pawn->ControllerAtBeginPlay, nullptr) << C.Name << ": the pawn must be possessed before its BeginPlay";
        // An exact class match shows that the pawn's AIControllerClass was used, not the default
        // controller.
        EXPECT_EQ(Pawn->ControllerAtBeginPlay->GetClass(), AAITestController::StaticClass()) << C.Name;
        EXPECT_EQ(Pawn->ControllerAtBeginPlay->GetPawn(), Pawn) << C.Name;
        EXPECT_EQ(Pawn->GetOwner(), nullptr) << C.Name << ": possession does not change the owner";
        EXPECT_EQ(Pawn->ControllerAtBeginPlay->GetInstigator(), Pawn) << C.Name;
    }
}

TEST(AIController, PawnsUseAAIControllerUnlessToldOtherwise)
{
    // The class default object holds the value that a new pawn starts with, so no pawn has to be
    // spawned to read it.
    EXPECT_EQ(APawn::StaticClass()->GetDefaultObject<APawn>()->AIControllerClass.Get(), AAIController::StaticClass());
    FTestWorld World;
    // The default is passed on explicitly, so the spawned character shows what that default leads
    // to.
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, APawn::StaticClass()->GetDefaultObject<APawn>()->AIControllerClass);
    EXPECT_EQ(Character->GetController()->GetClass(), AAIController::StaticClass());
}

TEST(AIController, TheClassIsNotPlaceableKeepsItsParentsConfigAndIsATeamAgent)
{
    UClass* Class = AAIController::StaticClass();
    EXPECT_TRUE(Class->HasAnyClassFlags(EClassFlags::NotPlaceable));
    // The config name is compared with the parent's own value, so the test holds whatever that
    // name is.
    EXPECT_EQ(Class->ClassConfigName, AController::StaticClass()->ClassConfigName);
    EXPECT_TRUE(Class->ImplementsInterface(UGenericTeamAgentInterface::StaticClass()));
    EXPECT_TRUE(AAITestController::StaticClass()->ImplementsInterface(UGenericTeamAgentInterface::StaticClass())) << "subclasses implement it too";
}

TEST(AIController, ItsControlRotationFollowsThePawn)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector);
    AAIController* Controller = AIControllerOf(Character);
    // The character now turns towards where it walks, here yaw -90. Ten frames take it past -10,
    // far enough that a control rotation left at zero would fail.
    Character->GetCharacterMovement()->bOrientRotationToMovement = true;
    WalkFrames(World, Character, FVector(0.f, -1.f, 0.f), 10);
    ASSERT_LT(Character->GetActorRotation().Yaw, -10.f);
    EXPECT_TRUE(Controller->GetControlRotation().Equals(Character->GetActorRotation(), 1e-3f));
    // Asked for its control rotation, the possessed pawn gives the same answer as its controller.
    EXPECT_TRUE(Character->GetControlRotation().Equals(Character->GetActorRotation(), 1e-3f));
    Character->SetActorRotation(FRotator(0.f, 135.f, 0.f));
    // Setting the rotation changes the pawn alone; the step lets the controller catch up.
    World.Step();
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 135.f, 1e-3f);
}

TEST(AIController, ItsControlRotationIsExactlyThePawnsAfterEveryTurnAndEveryChangeOfPawn)
{
    FTestWorld World;
    ACharacter* First = SpawnAICharacter(World, FVector::ZeroVector);
    ACharacter* Second = SpawnAICharacter(World, FVector(600.f, 0.f, 0.f));
    AAIController* Controller = AIControllerOf(First);
    // Compares each axis with == instead of a tolerance, so an angle that is merely close fails.
    // The pawn is read through the controller on each call, so the helper follows a change of
    // pawn.
    auto ExpectPawnRotation = [Controller](const char* When) {
        const FRotator Expected = Controller->GetPawn()->GetActorRotation();
        const FRotator Got = Controller->GetControlRotation();
        EXPECT_TRUE(Got.Pitch == Expected.Pitch && Got.Yaw == Expected.Yaw && Got.Roll == Expected.Roll)
            << When << ": control rotation " << *Got.ToString() << ", pawn " << *Expected.ToString();
    };
    // Turns, a frame without a turn, and a turn back to an earlier rotation.
    const FRotator Turns[] = {FRotator(0.f, 30.f, 0.f), FRotator(0.f, 30.f, 0.f), FRotator(0.f, -120.f, 0.f), FRotator(5.f, 30.f, 0.f),
                              FRotator(0.f, 30.f, 0.f)};
    // The last turn differs from the one before in pitch alone, 5 back to 0, so an update that
    // watched only yaw would be caught.
    for (const FRotator& Turn : Turns)
    {
        First->SetActorRotation(Turn);
        World.Step();
        ExpectPawnRotation(*FString::Printf("after turning to %s", *Turn.ToString()));
    }
    // Another pawn facing elsewhere; then the first again, which has not turned meanwhile.
    Second->SetActorRotation(FRotator(0.f, 75.f, 0.f));
    // First still faces yaw 30 when it is possessed again below, while the controller last took 75
    // from Second. A controller that updated only when its pawn turned would stay at 75.
    Controller->Possess(Second);
    World.Step();
    ExpectPawnRotation("after possessing the second pawn");
    Controller->Possess(First);
    World.Step();
    ExpectPawnRotation("after possessing the first pawn again");
}

TEST(AIController, RunningNoTreeFailsWithAWarning)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector);
    AAIController* Controller = AIControllerOf(Character);
    // The capture must exist before the call, or the warning would be missed.
    FLogCapture Log;
    EXPECT_FALSE(Controller->RunBehaviorTree(nullptr));
    EXPECT_TRUE(Log.Contains("no behavior tree")) << "the refusal is reported";
    // The refusal leaves nothing behind: neither component is made for a null tree.
    EXPECT_EQ(Controller->GetBrainComponent(), nullptr);
    EXPECT_EQ(Controller->GetBlackboardComponent(), nullptr);
}

TEST(AIController, RunningATreeMakesItsBlackboardAndBrainAndReusesThem)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector);
    AAIController* Controller = AIControllerOf(Character);
    // The asset and the tree are kept in variables so that the test can compare pointers and run
    // the very same tree twice.
    UBlackboardData* Keys = MakeBlackboard({{"Target", EBlackboardKeyType::Object}});
    UBehaviorTree* Tree = MakeTree(Keys, {CountingTaskClass()});

    ASSERT_TRUE(Controller->RunBehaviorTree(Tree));
    auto* Brain = Cast<UBehaviorTreeComponent>(Controller->GetBrainComponent());
    ASSERT_NE(Brain, nullptr) << "the brain is a behaviour-tree component";
    UBlackboardComponent* Blackboard = Controller->GetBlackboardComponent();
    ASSERT_NE(Blackboard, nullptr);
    EXPECT_EQ(Blackboard->GetBlackboardAsset(), Keys);
    // Brain and controller must share one blackboard, or values set through one would not be seen
    // by the other.
    EXPECT_EQ(Brain->GetBlackboardComponent(), Blackboard);
    EXPECT_TRUE(Brain->IsRunning());
    EXPECT_EQ(Brain->GetCurrentTree(), Tree);

    Blackboard->SetValueAsObject("Target", Character);
    // Stopping first makes the last check meaningful: the brain can be running at the end only if
    // the second call started it again.
    Brain->StopLogic("test");
    ASSERT_TRUE(Controller->RunBehaviorTree(Tree));
    // The same pointers as before show that the components are reused, so pointers kept by other
    // code stay valid across a second run.
    EXPECT_EQ(Controller->GetBrainComponent(), Brain);
    EXPECT_EQ(Controller->GetBlackboardComponent(), Blackboard);
    EXPECT_EQ(Blackboard->GetValueAsObject("Target"), Character) << "running the same tree again keeps the blackboard's values";
    EXPECT_TRUE(Brain->IsRunning());
}

TEST(AIController, GivingUpThePawnStopsTheBrainAndTheMove)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AAITestController::StaticClass());
    auto* Controller = Cast<AAITestController>(AIControllerOf(Character));
    // The tree is made without a blackboard asset, as this test looks only at the brain and the
    // move.
    Controller->RunBehaviorTree(MakeTree(nullptr, {CountingTaskClass()}));
    // The request must be accepted, or there would be no move to abort and the checks below would
    // mean nothing.
    ASSERT_EQ(Controller->MoveToLocation(FVector(1000.f, 0.f, 0.f)), EPathFollowingRequestResult::RequestSuccessful);
    // A few frames are far too short to walk 1000 units, so the move is still under way when the
    // pawn is given up.
    World.Step(5);
    Controller->UnPossess();
    // The brain component stays on the controller after UnPossess; only its logic stops.
    EXPECT_FALSE(Controller->GetBrainComponent()->IsRunning());
    EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
    // The array must hold exactly one entry, so a move reported twice, or reported as anything but
    // aborted, fails.
    EXPECT_EQ(Controller->Results, TArray<EPathFollowingResult::Type>({EPathFollowingResult::Aborted}));
    EXPECT_EQ(Character->GetController(), nullptr);
}
