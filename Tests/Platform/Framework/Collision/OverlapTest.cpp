/*
 * Checks that overlap events and queries follow spawning, moving, resizing, collision switches and
 * destruction, and that the shape tests agree with geometry. Typically a zone stands at the
 * origin, Listen ties its delegates to its own handlers, a second actor is changed, and the zone's
 * overlap state is read along with the lines its handlers left in FTestLog. No world step lies
 * between a change and its check, so overlaps must be settled inside the call that made the
 * change. Log counts add up over a test, and Listen has to run before the first event it is meant
 * to hear.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Binds the actor to its own delegates, so a log line starts with the listener's name, as in
// Zone:Begin(Visitor). The other actor of the pair stays unheard unless it is passed in too.
void Listen(AFrameworkTestActor* A)
{
    A->OnActorBeginOverlap.AddDynamic(A, &AFrameworkTestActor::HandleBeginOverlap);
    A->OnActorEndOverlap.AddDynamic(A, &AFrameworkTestActor::HandleEndOverlap);
}
} // namespace

TEST(Overlaps, BeginOnSpawnAndEndAndBeginAgainOnMove)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    Listen(Zone);
    // Both spheres have radius 50, so centres up to 100 apart overlap: 60 begins at the spawn
    // itself, 500 ends it, and 99 begins it again.
    AFrameworkTestActor* Visitor = World.Spawn(FVector(60, 0, 0), "Visitor");
    EXPECT_EQ(FTestLog::Count("Zone:Begin(Visitor)"), 1);
    EXPECT_TRUE(Zone->IsOverlappingActor(Visitor));

    Visitor->SetActorLocation(FVector(500, 0, 0));
    EXPECT_FALSE(Zone->IsOverlappingActor(Visitor)) << "a query right after a move sees the new state";
    EXPECT_EQ(FTestLog::Count("Zone:End(Visitor)"), 1);
    Visitor->SetActorLocation(FVector(0, 99, 0));
    EXPECT_EQ(FTestLog::Count("Zone:Begin(Visitor)"), 2);
    TArray<AActor*> Overlapping;
    Zone->GetOverlappingActors(Overlapping);
    // The whole list is compared, so the zone itself or a second entry for the visitor would fail
    // here.
    EXPECT_EQ(Overlapping, TArray<AActor*>({Visitor}));
}

TEST(Overlaps, ResizingWithOverlapUpdateBeginsAndEnds)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    Listen(Zone);
    AFrameworkTestActor* Far = World.Spawn(FVector(300, 0, 0), "Far");
    EXPECT_FALSE(Zone->IsOverlappingActor(Far));
    // 260 + 50 = 310 passes the 300 between the centres, and the update is on by default, so the
    // overlap begins inside this call.
    Zone->Sphere->SetSphereRadius(260.f);
    EXPECT_TRUE(Zone->IsOverlappingActor(Far));
    // 10 + 50 = 60 falls far short of 300, yet with false the pair stays recorded. Only the
    // explicit UpdateOverlaps below measures the new size and fires the end.
    Zone->Sphere->SetSphereRadius(10.f, false);
    EXPECT_TRUE(Zone->IsOverlappingActor(Far)) << "without overlap update the state waits for the next change";
    Zone->Sphere->UpdateOverlaps();
    EXPECT_FALSE(Zone->IsOverlappingActor(Far));
    EXPECT_EQ(FTestLog::Count("Zone:End(Far)"), 1);
}

TEST(Overlaps, CollisionOffEndsOverlapsAndOnRestoresThem)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    Listen(Zone);
    AFrameworkTestActor* Visitor = World.Spawn(FVector(10, 0, 0), "Visitor");
    // The visitor stays at 10 throughout, so the settings alone explain each change. The actor's
    // switch and the component's own setting are tried in turn, and either one must end the
    // overlap by itself.
    Visitor->SetActorEnableCollision(false);
    EXPECT_FALSE(Zone->IsOverlappingActor(Visitor));
    EXPECT_EQ(FTestLog::Count("Zone:End(Visitor)"), 1);
    Visitor->SetActorEnableCollision(true);
    EXPECT_TRUE(Zone->IsOverlappingActor(Visitor));
    Visitor->Sphere->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    EXPECT_FALSE(Zone->IsOverlappingActor(Visitor));
    EXPECT_EQ(FTestLog::Count("Zone:End(Visitor)"), 2);
    // Hiding does not stop overlaps.
    Visitor->Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    // Query collision had to come back on first; without it there would be no overlap here,
    // whatever hiding does.
    Visitor->SetActorHiddenInGame(true);
    EXPECT_TRUE(Zone->IsOverlappingActor(Visitor));
}

TEST(Overlaps, DestroyEndsOverlapsForTheOtherActor)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    Listen(Zone);
    AFrameworkTestActor* Visitor = World.Spawn(FVector(10, 0, 0), "Visitor");
    Visitor->Destroy();
    // Read before any step: the end has to fire during Destroy, not at a later tick or collection.
    EXPECT_EQ(FTestLog::Count("Zone:End(Visitor)"), 1);
    TArray<AActor*> Overlapping;
    Zone->GetOverlappingActors(Overlapping);
    EXPECT_TRUE(Overlapping.IsEmpty());
    World.Step(1);
}

TEST(Overlaps, EventsArePerActorNotPerComponent)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    Listen(Zone);
    ATwoShapeActor* Both = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(60, 0, 0), FRotator::ZeroRotator);
    EXPECT_EQ(FTestLog::Count("Zone:Begin(" + Both->GetName() + ")"), 1) << "two overlapping shapes, one begin";
    // Moving so only the sphere still touches: no event.
    Both->SetActorLocation(FVector(95, 0, 0));
    // At 95 the two spheres still reach each other (50 + 50 = 100), so the actor pair goes from
    // two touching shapes to one and lives on. The end belongs to the last shape pair that parts,
    // which is the move to 1000.
    EXPECT_EQ(FTestLog::Count("Zone:End(" + Both->GetName() + ")"), 0);
    Both->SetActorLocation(FVector(1000, 0, 0));
    EXPECT_EQ(FTestLog::Count("Zone:End(" + Both->GetName() + ")"), 1);
    // Components of one actor never overlap each other.
    EXPECT_FALSE(Both->Sphere->IsOverlappingComponent(Both->Box));
}

TEST(Overlaps, AClassFilterRestrictsTheOverlappingActors)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    World.Spawn(FVector(30, 0, 0), "Plain");
    World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(0, 30, 0), FRotator::ZeroRotator);
    TArray<AActor*> All, Filtered;
    Zone->GetOverlappingActors(All);
    Zone->GetOverlappingActors(Filtered, ATwoShapeActor::StaticClass());
    EXPECT_EQ(All.Num(), 2);
    // Stops the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(Filtered.Num(), 1);
    EXPECT_TRUE(Filtered[0]->IsA<ATwoShapeActor>());
}

// Calls the shape test directly, with no world, actors or events in between, so a failure here
// lies in the geometry alone.
TEST(Collision, ShapeTestsAgreeWithGeometry)
{
    struct FCase
    {
        const char* What;
        FCollisionShape A;
        FVector LA;
        FRotator RA;
        FCollisionShape B;
        FVector LB;
        FRotator RB;
        bool bOverlap;
    };
    const FCollisionShape Sphere = FCollisionShape::MakeSphere(50.f);
    // These are half sizes, thin along Y. A sphere centred at Y 70 is 60 from the face and misses
    // with its radius of 50; a yaw of 90 lays the long side along Y, and the centre is then inside
    // the box.
    const FCollisionShape Box = FCollisionShape::MakeBox(FVector(100.f, 10.f, 100.f));
    // The half height of 80 includes the round cap, so the tip is at Z 80. A sphere at 125 reaches
    // down to 75 and overlaps it, while one at X 71 lies just beyond 20 + 50.
    const FCollisionShape Capsule = FCollisionShape::MakeCapsule(20.f, 80.f);
    // Exact contact counts as overlap: centres 100 apart match 50 + 50 and are expected to
    // overlap, 101 not. The capsule at Y 25 is 15 from the box face, within its radius of 20; the
    // boxes 25 apart exceed 10 + 10.
    const FCase Cases[] = {
        {"spheres touching", Sphere, {0, 0, 0}, {}, Sphere, {100, 0, 0}, {}, true},
        {"spheres apart", Sphere, {0, 0, 0}, {}, Sphere, {101, 0, 0}, {}, false},
        {"sphere beside a thin box", Sphere, {0, 70, 0}, {}, Box, {0, 0, 0}, {}, false},
        {"the box turned onto the sphere", Sphere, {0, 70, 0}, {}, Box, {0, 0, 0}, {0, 90, 0}, true},
        {"capsule tip over a sphere", Capsule, {0, 0, 0}, {}, Sphere, {0, 0, 125}, {}, true},
        {"capsule side clear of a sphere", Capsule, {0, 0, 0}, {}, Sphere, {71, 0, 0}, {}, false},
        {"capsule through a box", Capsule, {0, 25, 0}, {}, Box, {0, 0, 0}, {}, true},
        {"boxes crossed", Box, {0, 0, 0}, {}, Box, {0, 0, 0}, {0, 90, 0}, true},
        {"boxes side by side", Box, {0, 0, 0}, {}, Box, {0, 25, 0}, {}, false},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(Collision::ShapesOverlap(C.A, C.LA, C.RA.Quaternion(), C.B, C.LB, C.RB.Quaternion()), C.bOverlap) << C.What;
    }
}

// Destroying the sphere ends its overlap, and the end handler moves that same sphere while its
// destruction is still under way. The new place is well within reach of the zone, so an ordinary
// overlap update from that move would begin the pair again and leave the zone holding a dead
// component.
TEST(Overlaps, AHandlerThatMovesAComponentBeingDestroyedCannotBringItBack)
{
    FTestWorld World;
    AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
    ATwoShapeActor* Visitor = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(60, 0, 0), FRotator::ZeroRotator);
    Visitor->Box->DestroyComponent(); // only the sphere is left to overlap
    ASSERT_TRUE(Zone->IsOverlappingActor(Visitor));
    USphereComponent* Sphere = Visitor->Sphere;
    // Static, so the lambda can use it without a capture, and the class, which is built once,
    // finds it on every run.
    static USphereComponent* ToMove = nullptr;
    ToMove = Sphere;
    // The initialiser runs once per process, so running the test again does not build a second
    // class of the same name.
    static UClass* Mover = [] {
        FScriptClassBuilder B("Test_EndOverlapMover", AActor::StaticClass());
        B.Function("OnEnd", {"Other"}, [](FScriptFrame&, AActor*) {
            if (ToMove) ToMove->SetWorldLocation(FVector(50, 0, 0)); // still over the zone
        });
        return B.Build();
    }();
    AActor* Listener = World->SpawnActor(Mover, &FTransform::Identity);
    // Bound by name, because OnEnd exists only in the class built at run time and has no member
    // pointer.
    ASSERT_TRUE(Zone->OnActorEndOverlap.__Internal_AddDynamic(Listener, "OnEnd"));
    Sphere->DestroyComponent();
    // Cleared at once, so a later end event cannot make the handler move a component that has been
    // freed.
    ToMove = nullptr;
    EXPECT_FALSE(Zone->IsOverlappingActor(Visitor));
    TArray<UPrimitiveComponent*> Left;
    Zone->Sphere->GetOverlappingComponents(Left);
    EXPECT_TRUE(Left.IsEmpty());
    World.Step(2); // the freed sphere is in no list the next updates read
    Zone->SetActorLocation(FVector(10, 0, 0));
}

TEST(Overlaps, MovingFollowsTheCollisionSettingsWhateverTheyWereBefore)
{
    // A primitive whose settings give it no collision role skips its overlap update on a move;
    // one whose settings were changed behind the setters' backs must still be updated in full.
    struct FCase
    {
        ECollisionEnabled::Type Collision;
        bool bEvents;
    };
    const FCase Cases[] = {{ECollisionEnabled::NoCollision, false},    {ECollisionEnabled::NoCollision, true},
                           {ECollisionEnabled::QueryOnly, false},      {ECollisionEnabled::QueryOnly, true},
                           {ECollisionEnabled::PhysicsOnly, false},    {ECollisionEnabled::PhysicsOnly, true},
                           {ECollisionEnabled::QueryAndPhysics, false}, {ECollisionEnabled::QueryAndPhysics, true}};
    // Tries each ordered pair of settings, 8 x 8 = 64, in a world of its own, so no overlap
    // carries over from one pair to the next.
    for (const FCase& Case : Cases)
    {
        for (const FCase& After : Cases)
        {
            FTestWorld World;
            AFrameworkTestActor* Zone = World.Spawn(FVector::ZeroVector, "Zone");
            AFrameworkTestActor* Visitor = World.Spawn(FVector(500, 0, 0), "Visitor");
            Visitor->Sphere->CollisionEnabled = Case.Collision;
            Visitor->Sphere->bGenerateOverlapEvents = Case.bEvents;
            // Run while the visitor is at 500, out of reach, so the first settings are taken up
            // before the move that should or should not begin an overlap.
            Visitor->Sphere->UpdateOverlaps();
            Visitor->SetActorLocation(FVector(10, 0, 0));
            // An overlap needs both the events flag and a mode that includes queries, so
            // PhysicsOnly gives none even with events on.
            const bool bOverlapsFirst = Case.bEvents && ECollisionEnabled::HasQuery(Case.Collision);
            EXPECT_EQ(Zone->IsOverlappingActor(Visitor), bOverlapsFirst) << Case.Collision << " " << Case.bEvents;

            // No UpdateOverlaps follows this time, so the move itself must notice the new values.
            // From NoCollision to QueryOnly with events it has to begin an overlap; from QueryOnly
            // with events to PhysicsOnly it has to end one.
            Visitor->Sphere->CollisionEnabled = After.Collision;
            Visitor->Sphere->bGenerateOverlapEvents = After.bEvents;
            // 10 and 20 are both well within reach, so a changed answer can come only from the
            // settings.
            Visitor->SetActorLocation(FVector(20, 0, 0));
            const bool bOverlapsAfter = After.bEvents && ECollisionEnabled::HasQuery(After.Collision);
            EXPECT_EQ(Zone->IsOverlappingActor(Visitor), bOverlapsAfter)
                << Case.Collision << " " << Case.bEvents << " then " << After.Collision << " " << After.bEvents;
        }
    }
}
