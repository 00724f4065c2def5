/*
 * Walks AI characters through a stepped world and checks how a move is accepted, how it steers and
 * how it ends. A request answers at once with success, already at the goal, or failure; an
 * accepted move is then carried out by later World.Step calls. Its end shows in the controller's
 * move status and in the Results that AMoveTestController collects from OnMoveCompleted. The last
 * test needs no world and compares two static reach functions with each other over many inputs.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include "Platform/Framework/Movement/PawnMovementComponent.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{
class AMoveTestController : public AAIController
{
    DECLARE_CLASS(AMoveTestController, AAIController)

public:
    AMoveTestController() = default;
    // Keeps every result in order, so a test can check that a move ended exactly once and not just
    // how it ended last.
    void OnMoveCompleted(EPathFollowingResult::Type Result) override { Results.Add(Result); }
    TArray<EPathFollowingResult::Type> Results;
};

// Gives null unless the character was spawned with AMoveTestController as its controller class.
AMoveTestController* MoverOf(ACharacter* Character) { return Cast<AMoveTestController>(AIControllerOf(Character)); }

// Steps until the controller stops moving, at most MaxFrames; returns the frames stepped.
int32 StepUntilIdle(FTestWorld& World, AAIController* Controller, int32 MaxFrames)
{
    int32 Frames = 0;
    // The status is checked before each step, so a controller that is already idle costs no frame.
    // The limit turns a move that never ends into a failed check instead of a hang.
    while (Controller->GetMoveStatus() == EPathFollowingStatus::Moving && Frames < MaxFrames)
    {
        World.Step();
        ++Frames;
    }
    return Frames;
}

struct FArrivalCase
{
    const char* Name;
    // A negative value asks for the default radius.
    float AcceptanceRadius;
    bool bStopOnOverlap;
    // Also gives the lower bound: the test wants the pawn to rest no more than 12 units closer
    // than this.
    float MaxDistance; // from the goal when it arrives
};
} // namespace

IMPLEMENT_CLASS(AMoveTestController, TEXT("/Script/FrameworkTests"))
void AMoveTestController::RegisterReflection(FClassRegistrar& R) {}

TEST(PathFollowing, MoveToLocationWalksAStraightLineToTheAcceptanceRadiusAndStops)
{
    // With bStopOnOverlap the pawn's capsule radius is added to the acceptance radius: 50 + 34 =
    // 84. The goal is a bare location here and adds nothing of its own.
    const FArrivalCase Cases[] = {
        {"radius 50", 50.f, false, 50.f},
        {"radius 50 with the capsule's 34", 50.f, true, 84.f},
        {"the default radius: at the goal, or one frame past it", -1.f, false, 10.f},
        {"the default radius with the capsule's 34", -1.f, true, 34.f},
    };
    for (const FArrivalCase& C : Cases)
    {
        FTestWorld World;
        ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
        AMoveTestController* Controller = MoverOf(Character);
        // The length of the way is the root of 900² + 400², about 985 units.
        const FVector Goal(900.f, 400.f, 0.f);
        ASSERT_EQ(Controller->MoveToLocation(Goal, C.AcceptanceRadius, C.bStopOnOverlap), EPathFollowingRequestResult::RequestSuccessful) << C.Name;
        EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Moving) << C.Name;
        float WorstOffLine = 0.f;
        int32 Frames = 0;
        // Steps by hand instead of through StepUntilIdle, because the distance from the line has
        // to be measured in every frame.
        while (Controller->GetMoveStatus() == EPathFollowingStatus::Moving && Frames < 600)
        {
            World.Step();
            ++Frames;
            // Distance from the straight line between the start and the goal.
            const FVector P = Character->GetActorLocation();
            // The cross product of position and goal, divided by the goal's length. This works
            // because the start is the origin. A pawn at (450, 210) would give |180000 - 189000| /
            // 985, about 9 units off the line.
            WorstOffLine = FMath::Max(WorstOffLine, FMath::Abs(P.X * Goal.Y - P.Y * Goal.X) / Goal.Size2D());
        }
        EXPECT_LT(Frames, 180) << C.Name << ": 985 units at up to 600 per second take under three seconds";
        // Compares the whole list, so a second report for the same move would fail too.
        EXPECT_EQ(Controller->Results, TArray<EPathFollowingResult::Type>({EPathFollowingResult::Success})) << C.Name;
        const float Distance = FVector::Dist2D(Character->GetActorLocation(), Goal);
        EXPECT_LE(Distance, C.MaxDistance) << C.Name;
        // At 600 units per second a frame covers 10 units, so a pawn may pass the radius by about
        // that much; 12 leaves a little room. With the reach at 84 it has to rest between 72 and
        // 84.
        EXPECT_GT(Distance, C.MaxDistance - 12.f) << C.Name << ": it stops at the radius, not beyond it";
        EXPECT_LT(WorstOffLine, 0.5f) << C.Name << ": the path is a straight line";
        EXPECT_EQ(Character->GetVelocity(), FVector::ZeroVector) << C.Name << ": the pawn stops where the move ends";
        const FVector Rest = Character->GetActorLocation();
        World.Step(10);
        // Ten more frames without a request must not move it, so no leftover speed or input
        // remains.
        EXPECT_EQ(Character->GetActorLocation(), Rest) << C.Name;
    }
}

TEST(PathFollowing, AMoveToWhereThePawnStandsIsAlreadyDone)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector(100.f, 0.f, 0.f), AMoveTestController::StaticClass());
    // The goal is 20 units away, less than the 34 of the pawn's own capsule.
    EXPECT_EQ(MoverOf(Character)->MoveToLocation(FVector(120.f, 0.f, 0.f)), EPathFollowingRequestResult::AlreadyAtGoal);
    EXPECT_EQ(MoverOf(Character)->GetMoveStatus(), EPathFollowingStatus::Idle);
    // No move was started, so no completion is reported; the caller learns of it from the returned
    // value alone.
    EXPECT_TRUE(MoverOf(Character)->Results.IsEmpty());
}

TEST(PathFollowing, TheReachCountsTheRootShapesOfPawnAndGoalOfEveryKind)
{
    struct FGoalCase
    {
        const char* Name;
        // Places a goal of this kind at the given point, so that one loop can test every shape
        // just inside and just outside the reach.
        std::function<AActor*(FTestWorld&, const FVector&)> Spawn;
        float GoalRadius; // of its root shape on the ground plane
    };
    const FGoalCase Cases[] = {
        {"a capsule", [](FTestWorld& W, const FVector& At) -> AActor* { return SpawnCharacter(W, At); }, 34.f},
        {"a sphere",
         [](FTestWorld& W, const FVector& At) -> AActor* {
             return W->SpawnActor<AFrameworkTestActor>(AFrameworkTestActor::StaticClass(), At, FRotator::ZeroRotator);
         },
         50.f},
        {"a sphere scaled by 2",
         [](FTestWorld& W, const FVector& At) -> AActor* {
             AActor* Actor = W->SpawnActor<AFrameworkTestActor>(AFrameworkTestActor::StaticClass(), At, FRotator::ZeroRotator);
             // Scaled after spawning, so the reach has to use the current size: 50 * 2 = 100.
             Actor->SetActorScale3D(FVector(2.f, 2.f, 2.f));
             return Actor;
         },
         100.f},
        {"a box, by its longer side on the ground",
         [](FTestWorld& W, const FVector& At) -> AActor* { return SpawnBlockingBox(W, At, FVector(40.f, 60.f, 10.f)); }, 60.f},
    };
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
    AMoveTestController* Controller = MoverOf(Character);
    // The goals by turns, so that the shapes of pawn and goal alternate in every reach test.
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (const FGoalCase& C : Cases)
        {
            // Acceptance radius, pawn capsule and goal shape together. For the unscaled sphere
            // that is 10 + 34 + 50 = 94, so a goal at 93 is already reached and one at 95 still
            // needs a move.
            const float Reach = 10.f + 34.f + C.GoalRadius;
            AActor* Near = C.Spawn(World, FVector(0.f, Reach - 1.f, 0.f));
            EXPECT_EQ(Controller->MoveToActor(Near, 10.f), EPathFollowingRequestResult::AlreadyAtGoal) << C.Name;
            Near->Destroy();
            AActor* Far = C.Spawn(World, FVector(0.f, Reach + 1.f, 0.f));
            EXPECT_EQ(Controller->MoveToActor(Far, 10.f), EPathFollowingRequestResult::RequestSuccessful) << C.Name;
            // Asked while the previous move is still on: a new request replaces it. Here just the
            // 10 of the acceptance radius count.
            EXPECT_EQ(Controller->MoveToActor(Far, 10.f, false), EPathFollowingRequestResult::RequestSuccessful)
                << C.Name << ": without stop on overlap no radius counts";
            // Stopped before any frame runs, because the distances above assume that the pawn is
            // still at the origin.
            Controller->StopMovement();
            Far->Destroy();
            // Lets the world deal with the destroyed goals before the next ones are spawned. With
            // the move stopped, this frame does not walk the pawn.
            World.Step();
        }
    }
    EXPECT_EQ(Character->GetActorLocation(), FVector::ZeroVector) << "no move ran for a frame";
}

TEST(PathFollowing, StopMovementEndsTheMoveWhereThePawnIs)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
    AMoveTestController* Controller = MoverOf(Character);
    Controller->MoveToLocation(FVector(2000.f, 0.f, 0.f));
    // Half a second, long enough to be in full walk and far too short for 2000 units.
    World.Step(30);
    Controller->StopMovement();
    EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
    // Stopping a move reports Aborted, once, from within the call.
    EXPECT_EQ(Controller->Results, TArray<EPathFollowingResult::Type>({EPathFollowingResult::Aborted}));
    const FVector Stopped = Character->GetActorLocation();
    World.Step(10);
    EXPECT_EQ(Character->GetActorLocation(), Stopped);
    // Shows that the pawn was really under way, so the standstill above is not that of a move that
    // never began.
    EXPECT_GT(Stopped.X, 100.f);
}

TEST(PathFollowing, AMoveIntoAWallEndsBlocked)
{
    FTestWorld World;
    // The third argument is half the size: the wall's near face is at 300 - 50 = 250, and it
    // reaches 500 units to either side, far wider than the pawn.
    SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 500.f, 100.f));
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
    AMoveTestController* Controller = MoverOf(Character);
    Controller->MoveToLocation(FVector(1000.f, 0.f, 0.f));
    const int32 Frames = StepUntilIdle(World, Controller, 600);
    EXPECT_LT(Frames, 180) << "a pawn that gets nowhere gives up within a few seconds";
    EXPECT_EQ(Controller->Results, TArray<EPathFollowingResult::Type>({EPathFollowingResult::Blocked}));
    // The capsule touches the wall's face with its radius: 250 - 34 = 216.
    EXPECT_NEAR(Character->GetActorLocation().X, 216.f, 0.5f);
}

TEST(PathFollowing, MoveToActorFollowsAMovingGoalAndEndsWhenItGoes)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
    AMoveTestController* Controller = MoverOf(Character);
    ACharacter* Goal = SpawnCharacter(World, FVector(1500.f, 0.f, 0.f));
    ASSERT_EQ(Controller->MoveToActor(Goal, 20.f), EPathFollowingRequestResult::RequestSuccessful);
    // The goal walks off sideways; the follower bends after it.
    WalkFrames(World, Goal, FVector(0.f, 1.f, 0.f), 60);
    // The request was made with the goal straight ahead on X, so any movement along Y comes from
    // following it.
    EXPECT_GT(Character->GetActorLocation().Y, 10.f) << "the follower heads for where the goal is now";
    StepUntilIdle(World, Controller, 600);
    EXPECT_EQ(Controller->Results, TArray<EPathFollowingResult::Type>({EPathFollowingResult::Success}));
    // Acceptance radius plus both capsules, 88 units between the centres.
    EXPECT_LE(FVector::Dist2D(Character->GetActorLocation(), Goal->GetActorLocation()), 20.f + 34.f + 34.f);

    Controller->MoveToActor(Goal, 20.f);
    ASSERT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle) << "already there";
    // Put out of reach without a walk, so that the next request starts a real move that can be cut
    // short.
    Goal->SetActorLocation(FVector(-2000.f, 0.f, 0.f));
    Controller->MoveToActor(Goal, 20.f);
    World.Step(5);
    Goal->Destroy();
    // The follower finds its goal gone when it is next updated, so one frame has to pass before
    // the status is checked.
    World.Step();
    EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
    // Only the last entry is checked, because Results still holds the Success of the first move.
    EXPECT_EQ(Controller->Results.Last(), EPathFollowingResult::Aborted);
}

TEST(PathFollowing, AMoveDrivesThePawnsFirstLiveMovementAsItsComponentsChange)
{
    FTestWorld World;
    ACharacter* Character = SpawnAICharacter(World, FVector::ZeroVector, AMoveTestController::StaticClass());
    AMoveTestController* Controller = MoverOf(Character);
    // Far enough away that the move is still on through all the changes below.
    ASSERT_EQ(Controller->MoveToLocation(FVector(5000.f, 0.f, 0.f)), EPathFollowingRequestResult::RequestSuccessful);
    World.Step(3);
    EXPECT_GT(Character->GetActorLocation().X, 0.f) << "the character's own movement walks it";

    // Pawn movements that come later in the components are not asked while an earlier one stands.
    auto* Spare = NewObject<UPawnMovementComponent>(Character, "SpareMovement");
    // The order of registration matters here: the spare comes before the last movement and is
    // expected to take over first.
    Spare->RegisterComponent();
    auto* Last = NewObject<UPawnMovementComponent>(Character, "LastMovement");
    Last->RegisterComponent();
    World.Step();
    // A zero result means that path following asked nothing of this component in the last frame.
    EXPECT_TRUE(Spare->ConsumePathMove().IsZero()) << "the character's movement is still the first";

    // Without the character's movement the next one is asked, towards the goal.
    Character->GetCharacterMovement()->DestroyComponent();
    World.Step();
    // The goal lies straight along X, so the direction asked for is (1, 0, 0).
    EXPECT_NEAR(Spare->ConsumePathMove().X, 1.f, 1e-4f) << "the spare movement is the first now";
    EXPECT_TRUE(Last->ConsumePathMove().IsZero());

    // A movement marked destroyed while still listed is passed over too, in the frame it is
    // marked and after the collection that frees it.
    Spare->MarkPendingKill();
    for (int32 Frame = 0; Frame < 2; ++Frame)
    {
        World.Step();
        EXPECT_NEAR(Last->ConsumePathMove().X, 1.f, 1e-4f) << "frame " << Frame << ": the last movement is the only live one";
    }
}

TEST(PathFollowing, AControllerWithoutAPawnCannotMove)
{
    FTestWorld World;
    auto* Controller = World->SpawnActor<AAIController>();
    FLogCapture Log;
    EXPECT_EQ(Controller->MoveToLocation(FVector(100.f, 0.f, 0.f)), EPathFollowingRequestResult::Failed);
    // Here both the pawn and the goal are missing. The answer is Failed again, without a crash on
    // the null actor.
    EXPECT_EQ(Controller->MoveToActor(nullptr), EPathFollowingRequestResult::Failed);
    EXPECT_TRUE(Log.Contains(Controller->GetName())) << "the refusal names the controller";
}

TEST(PathFollowing, TheReachTestOfAPawnStandingStillAnswersAsTheTestOfAWayOfLengthZero)
{
    const float Inf = std::numeric_limits<float>::infinity();
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Tiny = std::numeric_limits<float>::denorm_min();
    const float Big = std::numeric_limits<float>::max();
    // Signed zeros, the smallest denormal, values whose squares overflow to infinity, infinities
    // and NaN are where two formulas that agree on paper can part. Some places differ only in
    // height.
    const FVector Places[] = {
        FVector(0.f, 0.f, 0.f),   FVector(-0.f, -0.f, 0.f),  FVector(-0.f, 0.f, 7.f),         FVector(3.f, 4.f, 0.f),      FVector(-3.f, -4.f, 50.f),
        FVector(100.f, 0.f, 0.f), FVector(99.5f, 10.f, 0.f), FVector(Tiny, -Tiny, 0.f),       FVector(1e-20f, 1e20f, 0.f), FVector(Big, 0.f, 0.f),
        FVector(-Big, Big, 0.f),  FVector(Inf, 0.f, 0.f),    FVector(0.f, -Inf, 0.f),         FVector(NaN, 0.f, 0.f),      FVector(0.f, NaN, 0.f),
        FVector(0.f, 0.f, Inf),   FVector(0.f, 0.f, NaN),    FVector(1234.5f, -987.25f, 0.f),
    };
    // Places such as (3, 4) lie exactly 5 from the origin, so 5 and the next float below it fall
    // on either side of the limit. With 18 places, 18 goals and 12 radii the loops make 3888
    // comparisons.
    const float Radii[] = {0.f, -0.f, -1.f, 5.f, std::nextafter(5.f, 0.f), 10.f, 100.f, 100.5f, 434.f, Big, Inf, NaN};
    int32 Reached = 0;
    for (const FVector& Location : Places)
    {
        for (const FVector& Goal : Places)
        {
            for (float Radius : Radii)
            {
                const bool bStill = UPathFollowingComponent::IsWithinReach(Location, Goal, Radius);
                // Start and end of the way are the same point, so this function has to handle a
                // way without length or direction.
                EXPECT_EQ(bStill, UPathFollowingComponent::ReachedOnTheWay(Location, Location, Goal, Radius))
                    << "at " << *Location.ToString() << ", goal " << *Goal.ToString() << ", radius " << Radius;
                // Counted so that the comparison cannot pass just because both functions refuse
                // everything.
                Reached += bStill ? 1 : 0;
            }
        }
    }
    EXPECT_GT(Reached, 0) << "the table has cases of both answers";
    // Many ordinary places, goals and radii, from a fixed sequence.
    uint32 State = 12345u;
    // A linear congruential generator that relies on unsigned arithmetic wrapping around. The
    // fixed start value repeats the same inputs in every run, so a failure can be reproduced.
    auto Next = [&State](float Scale) {
        State = State * 1664525u + 1013904223u;
        // Takes the upper 24 bits, which a float holds exactly, and divides by 2^24 to get a value
        // from 0 up to but not including 1. Shifted and scaled, Next(4000) lies between -2000 and
        // 2000.
        return (static_cast<float>(State >> 8) / 16777216.f - 0.5f) * Scale;
    };
    for (int32 i = 0; i < 20000; ++i)
    {
        const FVector Location(Next(4000.f), Next(4000.f), Next(100.f));
        // Placed relative to the pawn, at most 500 units away on each ground axis.
        const FVector Goal = Location + FVector(Next(1000.f), Next(1000.f), Next(100.f));
        // Between 0 and 500, the same size as the offsets, so that both answers come up and not
        // just one.
        const float Radius = FMath::Abs(Next(1000.f));
        EXPECT_EQ(UPathFollowingComponent::IsWithinReach(Location, Goal, Radius),
                  UPathFollowingComponent::ReachedOnTheWay(Location, Location, Goal, Radius))
            << "at " << *Location.ToString() << ", goal " << *Goal.ToString() << ", radius " << Radius;
    }
}
