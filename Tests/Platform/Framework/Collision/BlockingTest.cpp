/*
 * Checks how blocking shapes treat actors that spawn, sweep, walk and slide, against places worked
 * out from the shapes' sizes. Tests build a fresh FTestWorld, fill it with boxes, triggers and
 * characters, then either call Blocking::Sweep and Blocking::IsBlockedAt directly or drive the
 * character's movement and read where it ended. A sweep reports its stop as Hit.Time, a fraction
 * of the move, so tests multiply it by the move to get units. The spawned character's capsule has
 * radius 34, which recurs in the sums. Order matters: earlier spawns make later ones give way, and
 * a continued sweep follows the sweep and move it continues.
 */
#include "Tests/Platform/Framework/MovementTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// One way of handling a spawn inside a blocker, with its expected outcome. bMovesOut is read only
// when bSpawns is true, since a refused spawn leaves no actor to locate.
struct FPlacementCase
{
    const char* Name;
    ESpawnActorCollisionHandlingMethod Handling;
    bool bSpawns;
    bool bMovesOut;
};
} // namespace

TEST(Blocking, SpawningIntoABlockingShapeFollowsTheCollisionHandling)
{
    using H = ESpawnActorCollisionHandlingMethod;
    const FPlacementCase Cases[] = {
        {"always spawn stays inside", H::AlwaysSpawn, true, false},
        {"the class default (always) stays inside", H::Undefined, true, false},
        {"adjust, always spawn: moved out", H::AdjustIfPossibleButAlwaysSpawn, true, true},
        {"adjust, else do not spawn: moved out", H::AdjustIfPossibleButDontSpawnIfColliding, true, true},
        {"do not spawn if colliding: refused", H::DontSpawnIfColliding, false, false},
    };
    for (const FPlacementCase& C : Cases)
    {
        // A new world for each case, so that a character left by the case before cannot be in the
        // way of this one.
        FTestWorld World;
        SpawnBlockingBox(World, FVector::ZeroVector, FVector(100.f, 100.f, 100.f));
        // The box spans -100 to 100 on each axis, so a capsule centred at x = 10 starts deep
        // inside it and cannot be free by a rounding error.
        ACharacter* Character = SpawnCharacter(World, FVector(10.f, 0.f, 0.f), FRotator::ZeroRotator, C.Handling);
        if (!C.bSpawns)
        {
            EXPECT_EQ(Character, nullptr) << C.Name;
            // A refused spawn ends its case here; going on would reach the assertion below, which
            // needs an actor and would end the whole test.
            continue;
        }
        ASSERT_NE(Character, nullptr) << C.Name;
        const FVector Where = Character->GetActorLocation();
        const bool bBlocked = Blocking::IsBlockedAt(Character->GetCapsuleComponent(), Where, Character->GetActorQuat());
        EXPECT_EQ(bBlocked, !C.bMovesOut) << C.Name;
        if (C.bMovesOut)
        {
            // The box is centred on the origin, so Size2D measures from its centre. The shortest
            // way out puts the capsule's centre at 100 + 34 = 134, and leaving past a corner takes
            // it further; one unit is allowed for slack.
            EXPECT_GT(Where.Size2D(), 100.f + 34.f - 1.f) << C.Name << ": the capsule must clear the box";
            EXPECT_LT(Where.Size2D(), 250.f) << C.Name << ": the nearest free place is just outside the box";
            EXPECT_EQ(Where.Z, 0.f) << C.Name << ": it stays on the ground";
        }
        else
        {
            // An exact comparison, because a spawn that is not adjusted must keep the requested
            // place untouched.
            EXPECT_EQ(Where, FVector(10.f, 0.f, 0.f)) << C.Name;
        }
    }
}

TEST(Blocking, AdjustingOnlyMovesActorsThatAreInTheWay)
{
    FTestWorld World;
    SpawnBlockingBox(World, FVector::ZeroVector, FVector(100.f, 100.f, 100.f));
    ACharacter* Clear =
        SpawnCharacter(World, FVector(500.f, 0.f, 0.f), FRotator::ZeroRotator, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
    // The capsule's near side is at 500 - 34 = 466, far from the box face at 100, so adjusting
    // must return the very place asked for.
    EXPECT_EQ(Clear->GetActorLocation(), FVector(500.f, 0.f, 0.f));
    // Overlap-only shapes are not in the way: a trigger zone does not push a spawned character.
    AFrameworkTestActor* Zone = World.Spawn(FVector(0.f, 800.f, 0.f), "Zone");
    ACharacter* InZone =
        SpawnCharacter(World, FVector(0.f, 800.f, 0.f), FRotator::ZeroRotator, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn);
    EXPECT_EQ(InZone->GetActorLocation(), FVector(0.f, 800.f, 0.f));
    // Ignoring the zone when choosing a place must not cost the overlap itself: the character
    // spawned in it is still registered as overlapping.
    EXPECT_TRUE(Zone->IsOverlappingActor(InZone));
}

TEST(Blocking, ASweepStopsBeforeTheBlockerAndReportsIt)
{
    FTestWorld World;
    ABlockingBoxTestActor* Wall = SpawnBlockingBox(World, FVector(200.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f));
    AFrameworkTestActor* Mover = World.Spawn(FVector::ZeroVector, "Mover"); // sphere of radius 50, overlaps only
    FHitResult Hit;
    // The mover's sphere blocks nothing itself, yet the wall stops it: a shape that only overlaps
    // others can still be swept against blockers.
    ASSERT_TRUE(Blocking::Sweep(Mover->Sphere, FVector(400.f, 0.f, 0.f), FQuat::Identity, Hit));
    EXPECT_NEAR(Hit.Time, 100.f / 400.f, 1e-3f) << "the sphere (radius 50) touches the wall (face at x = 150) after 100 of its 400 units";
    // The normal points from the wall back towards the mover, against the direction of the move.
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.f, 0.f, 0.f), 1e-3f));
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_EQ(Hit.GetComponent(), Wall->Box);

    // Going along y at x = 0, the sphere reaches no further than x = 50, which leaves 100 units to
    // the wall's face at x = 150.
    EXPECT_FALSE(Blocking::Sweep(Mover->Sphere, FVector(0.f, 400.f, 0.f), FQuat::Identity, Hit)) << "a move past the wall is free";
    // Hit still held 0.25 from the blocked sweep above, so this also checks that a free sweep
    // overwrites the result with a full move.
    EXPECT_EQ(Hit.Time, 1.f);
    Mover->Sphere->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    // The same move that was stopped at the start of the test, so the switched-off collision is
    // what makes the difference.
    EXPECT_FALSE(Blocking::Sweep(Mover->Sphere, FVector(400.f, 0.f, 0.f), FQuat::Identity, Hit)) << "a shape without collision is never stopped";
}

TEST(Blocking, AThinWallIsNotSkippedByALongMove)
{
    FTestWorld World;
    // The wall is 2 units thick and the move ends 4000 units beyond it, so testing the end place
    // alone, or places far apart, would miss it.
    SpawnBlockingBox(World, FVector(1000.f, 0.f, 0.f), FVector(1.f, 500.f, 100.f));
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    FHitResult Hit;
    EXPECT_TRUE(Blocking::Sweep(Character->GetCapsuleComponent(), FVector(5000.f, 0.f, 0.f), FQuat::Identity, Hit));
    // The near face is at 1000 - 1 = 999 and the capsule's centre stops 34 before it, at 965,
    // which is a Time of about 0.193.
    EXPECT_NEAR(Hit.Time * 5000.f, 999.f - 34.f, 0.5f);
}

TEST(Blocking, AMoveOfAnyLengthStopsAtTheFirstWallOnItsWayAndOnlyThere)
{
    struct FCase
    {
        const char* Name;
        float Length;
        float WallAt; // 0: no wall
        float Behind; // a second wall further on (0: none)
    };
    const FCase Cases[] = {
        {"a wall a million units out", 1.0e7f, 1.0e6f, 0.f},
        {"the nearer of two walls", 1.0e8f, 2.0e7f, 6.0e7f},
        {"a wall beside the path is passed", 4.0e6f, 0.f, 0.f},
        {"no wall over a thousand million units", 1.0e9f, 0.f, 0.f},
    };
    for (const FCase& C : Cases)
    {
        FTestWorld World;
        // It covers y from 2500 to 3500 while the capsule reaches only y = 34. The moves of 4.0e6,
        // 1.0e8 and 1.0e9 units go past it, so a search that gathers too widely would report a
        // false hit here.
        SpawnBlockingBox(World, FVector(2.0e6f, 3000.f, 0.f), FVector(10.f, 500.f, 100.f)); // off the path
        if (C.WallAt > 0.f) SpawnBlockingBox(World, FVector(C.WallAt, 0.f, 0.f), FVector(1.f, 500.f, 100.f));
        if (C.Behind > 0.f) SpawnBlockingBox(World, FVector(C.Behind, 0.f, 0.f), FVector(1.f, 500.f, 100.f));
        ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
        FHitResult Hit;
        const bool bHit = Blocking::Sweep(Character->GetCapsuleComponent(), FVector(C.Length, 0.f, 0.f), FQuat::Identity, Hit);
        EXPECT_EQ(bHit, C.WallAt > 0.f) << C.Name;
        if (!bHit) continue;
        // Turns the fraction back into units travelled, which carries any rounding of Time
        // multiplied by the length of the move.
        const float Free = Hit.Time * C.Length;
        // The capsule (radius 34) stops short of the wall's face, to within a sample of the move.
        EXPECT_LE(Free, C.WallAt - 1.f - 34.f) << C.Name;
        // The slack grows with the move, as a fraction in a float resolves about one part in 2^24.
        // For the length 1.0e8 that is about 6 units, and with the fixed 20 the stop may fall
        // about 26 units short, but never past the face.
        EXPECT_GT(Free, C.WallAt - 1.f - 34.f - C.Length / (1 << 24) - 20.f) << C.Name;
    }
}

TEST(Blocking, AMoverCaughtInsideABlockerCanLeaveIt)
{
    FTestWorld World;
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    // Spawned after the character and round it, so spawn handling has no chance to move the
    // character out first.
    SpawnBlockingBox(World, FVector::ZeroVector, FVector(100.f, 100.f, 100.f)); // a door closing around it
    // Without this check the walk below would prove nothing, as a character that was never caught
    // could also walk away.
    ASSERT_TRUE(Blocking::IsBlockedAt(Character->GetCapsuleComponent(), FVector::ZeroVector, FQuat::Identity));
    WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 60);
    EXPECT_GT(Character->GetActorLocation().X, 300.f);
    // Once out, the door holds it back again.
    WalkFrames(World, Character, FVector(-1.f, 0.f, 0.f), 120);
    // Coming back from the positive side, the capsule meets the face at x = 100 and its centre
    // rests one radius before it. Being let out is no lasting permission to pass through.
    EXPECT_NEAR(Character->GetActorLocation().X, 100.f + 34.f, 0.5f);
}

TEST(Blocking, BlockersWithoutOverlapEventsStillBlock)
{
    // The two settings that must hold a walker back. QueryOnly is not among them: a later test
    // relies on a capsule with that setting giving up its place.
    const ECollisionEnabled::Type Settings[] = {ECollisionEnabled::PhysicsOnly, ECollisionEnabled::QueryAndPhysics};
    for (ECollisionEnabled::Type Setting : Settings)
    {
        FTestWorld World;
        ABlockingBoxTestActor* Wall = SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 200.f, 100.f));
        Wall->Box->SetGenerateOverlapEvents(false);
        Wall->Box->SetCollisionEnabled(Setting);
        ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
        WalkFrames(World, Character, FVector(1.f, 0.f, 0.f), 60);
        // The wall's near face is at 300 - 50 = 250, less the radius of 34 gives 216.
        EXPECT_NEAR(Character->GetActorLocation().X, 216.f, 0.5f) << "collision setting " << static_cast<int32>(Setting);
    }
}

namespace
{
// Spawns Count characters at one and the same Spot, so that each must be moved aside by those
// already there. The array keeps the spawn order, which the nearest-first check depends on.
TArray<ACharacter*> SpawnCrowdAt(FTestWorld& World, const FVector& Spot, int32 Count)
{
    TArray<ACharacter*> Crowd;
    for (int32 i = 0; i < Count; ++i)
    {
        Crowd.Add(SpawnCharacter(World, Spot, FRotator::ZeroRotator, ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn));
    }
    return Crowd;
}

// Every one of Crowd spawned and stands where nothing blocks it, none nearer Spot than the one before.
void ExpectClearAndNearestFirst(const TArray<ACharacter*>& Crowd, const FVector& Spot)
{
    // Starting at zero puts no lower bound on the first character, which may stand on Spot itself.
    float LastDistance = 0.f;
    for (int32 i = 0; i < Crowd.Num(); ++i)
    {
        // In a helper this assertion returns from the helper alone; a caller that goes on to use
        // the crowd has to check HasFatalFailure itself.
        ASSERT_NE(Crowd[i], nullptr);
        // Each capsule is tested at the place it already occupies, so the answer can be false only
        // because a mover does not count as its own blocker.
        EXPECT_FALSE(Blocking::IsBlockedAt(Crowd[i]->GetCapsuleComponent(), Crowd[i]->GetActorLocation(), Crowd[i]->GetActorQuat())) << i;
        const float Distance = FVector::Dist(Crowd[i]->GetActorLocation(), Spot);
        EXPECT_GE(Distance, LastDistance - 0.01f) << i << ": each takes the nearest free place, so none is nearer than the one before";
        LastDistance = Distance;
    }
}
} // namespace

TEST(Blocking, ACrowdSpawnedAtOneSpotStandsClearOfItselfNearestFirst)
{
    FTestWorld World;
    const FVector Spot(300.f, -200.f, 0.f);
    const TArray<ACharacter*> Crowd = SpawnCrowdAt(World, Spot, 60);
    ExpectClearAndNearestFirst(Crowd, Spot);
    // The helper may have stopped at a null character, and the next line dereferences the first
    // one.
    if (HasFatalFailure()) return;
    EXPECT_EQ(Crowd[0]->GetActorLocation(), Spot) << "the first finds the spot free";
}

TEST(Blocking, ACrowdSpawnedInACornerOfLongWallsStandsClearOfThemNearestFirst)
{
    FTestWorld World;
    // Walls far longer than a character is wide, meeting near the spot.
    SpawnBlockingBox(World, FVector(100.f, 0.f, 0.f), FVector(20.f, 1500.f, 200.f));
    // The walls cover x from 80 to 120 and y from -120 to -80. The spot itself is free, as the
    // capsule reaches 34, but places across a wall begin 120 + 34 = 154 away, so the crowd has to
    // fill the near side in order of distance first.
    SpawnBlockingBox(World, FVector(0.f, -100.f, 0.f), FVector(1500.f, 20.f, 200.f));
    const FVector Spot(0.f, 0.f, 0.f);
    const TArray<ACharacter*> Crowd = SpawnCrowdAt(World, Spot, 50);
    ExpectClearAndNearestFirst(Crowd, Spot);
}

TEST(Blocking, APlaceFreedInACrowdGoesToTheNextActorSpawnedAtItsSpot)
{
    using H = ESpawnActorCollisionHandlingMethod;
    // The ways a place becomes free: the actor moves off, is removed, has its collision switched
    // off as a whole, or keeps a capsule that no longer blocks. In the last two it still stands
    // there, so the search must go by what blocks and not by where actors are.
    enum class ELeave
    {
        Walk,
        Destroy,
        StopColliding,
        StopBlocking
    };
    struct FCase
    {
        const char* Name;
        int32 Leaver;
        ELeave How;
    };
    // Leaver indexes the crowd of 24 in spawn order, so 0 is the character on the spot and higher
    // numbers stand no nearer than lower ones.
    const FCase Cases[] = {{"one near the spot walks away", 2, ELeave::Walk},
                           {"one further out is destroyed", 17, ELeave::Destroy},
                           {"the one at the spot leaves", 0, ELeave::Walk},
                           {"one's actor stops colliding where it stands", 9, ELeave::StopColliding},
                           {"one's capsule keeps only query collision where it stands", 5, ELeave::StopBlocking}};
    for (const FCase& C : Cases)
    {
        FTestWorld World;
        const FVector Spot(0.f, 0.f, 0.f);
        const TArray<ACharacter*> Crowd = SpawnCrowdAt(World, Spot, 24);
        // Read before the character leaves, because walking away changes the location and
        // destroying the actor ends its use.
        const FVector Freed = Crowd[C.Leaver]->GetActorLocation();
        switch (C.How)
        {
        case ELeave::Walk: Crowd[C.Leaver]->SetActorLocation(FVector(5000.f, 5000.f, 0.f)); break;
        case ELeave::Destroy: Crowd[C.Leaver]->Destroy(); break;
        case ELeave::StopColliding: Crowd[C.Leaver]->SetActorEnableCollision(false); break;
        case ELeave::StopBlocking: Crowd[C.Leaver]->GetCapsuleComponent()->SetCollisionEnabled(ECollisionEnabled::QueryOnly); break;
        }
        ACharacter* Next = SpawnCharacter(World, Spot, FRotator::ZeroRotator, H::AdjustIfPossibleButAlwaysSpawn);
        ASSERT_NE(Next, nullptr) << C.Name;
        // Each character took the nearest place free in its turn, so a gap in the crowd is
        // preferred to a new place at the edge. Exact equality asks for the same place again, not
        // one close by.
        EXPECT_EQ(Next->GetActorLocation(), Freed) << C.Name;
    }
}

TEST(Blocking, ASlideIsStoppedByWhatGameCodeMovedIntoItsWayDuringTheMoveBeforeIt)
{
    FTestWorld World;
    SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(50.f, 2000.f, 100.f)); // its face at x = 250
    ABlockingBoxTestActor* Gate = SpawnBlockingBox(World, FVector(0.f, 5000.f, 0.f), FVector(50.f, 50.f, 100.f));
    // The capsule's front is at 214 + 34 = 248, 2 units before the wall, so the move of (4, 4) is
    // stopped halfway, near (216, 2), with about 2 units of y left for the slide.
    ACharacter* Character = SpawnCharacter(World, FVector(214.f, 0.f, 0.f));
    // The capsule (radius 34) reaches the trigger (radius 50) when it meets the wall; the trigger
    // then puts the gate half a unit beside it, across the slide along the wall.
    FVector AtTrigger;
    // At the start the centres are 85 apart, just over the 84 at which the two shapes touch. At
    // the wall they are about 83 apart, so it is the first move that begins the overlap.
    AFrameworkTestActor* Trigger = World.Spawn(FVector(299.f, 0.f, 0.f), "Trigger");
    Trigger->OnActorBeginOverlap.AddDynamic(Trigger, &AFrameworkTestActor::HandleBeginOverlap);
    Trigger->OnBeginOverlapHook = [&](AFrameworkTestActor*, AActor* Other) {
        // The gate also lands within the trigger's reach: its corner near (266, 36.5) is about 49
        // from the trigger's centre. Handling it like the character would overwrite AtTrigger and
        // shift the gate again.
        if (Other != Character) return;
        AtTrigger = Other->GetActorLocation();
        Gate->SetActorLocation(AtTrigger + FVector(0.f, 34.f + 50.f + 0.5f, 0.f));
    };
    const FHitResult Hit = Character->GetCharacterMovement()->SafeMoveAndSlide(FVector(4.f, 4.f, 0.f), Character->GetActorRotation());
    ASSERT_TRUE(Hit.bBlockingHit);
    ASSERT_NE(AtTrigger, FVector::ZeroVector) << "the trigger must be met by the move into the wall";
    const FVector End = Character->GetActorLocation();
    EXPECT_GT(End.Y, AtTrigger.Y) << "the slide goes on along the wall";
    // About 2 units of slide remain but the gate leaves only half a unit, so blockers gathered
    // before the trigger ran would let the character go too far.
    EXPECT_LE(End.Y, AtTrigger.Y + 0.5f) << "the slide stops at the gate the trigger moved in";
}

TEST(Blocking, ASlideFindsWhatAFreshSweepFinds)
{
    FTestWorld World;
    const FVector Spot(0.f, 0.f, 0.f);
    const TArray<ACharacter*> Crowd = SpawnCrowdAt(World, Spot, 24);
    int32 Slides = 0, BlockedSlides = 0;
    for (ACharacter* Character : Crowd)
    {
        UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
        const FVector Start = Capsule->GetComponentLocation();
        const FVector Towards = (Spot - Start).GetSafeNormal() * 6.f;
        // The character standing on the spot has no direction to go in: its safe normal is zero,
        // and there is nothing to sweep.
        if (Towards.IsZero()) continue;
        FHitResult First;
        if (!Blocking::Sweep(Capsule, Towards, FQuat::Identity, First)) continue;
        // Puts the capsule where the first sweep stopped, which is the state a continued sweep
        // starts from.
        Capsule->SetWorldLocation(Start + Towards * First.Time);
        // Towards turned by a quarter about Z, with its length kept: (6, 0, 0) becomes (0, 6, 0).
        const FVector Slide(-Towards.Y, Towards.X, 0.f);
        FHitResult Continued, Fresh;
        // The continued sweep runs first, directly after the sweep and move it continues, so that
        // the fresh sweep cannot prepare anything for it.
        const bool bContinued = Blocking::Sweep(Capsule, Slide, FQuat::Identity, Continued, true);
        const bool bFresh = Blocking::Sweep(Capsule, Slide, FQuat::Identity, Fresh, false);
        ++Slides;
        BlockedSlides += bFresh ? 1 : 0;
        EXPECT_EQ(bContinued, bFresh);
        // Exact equality, here and below: continuing is meant to save work, not to give a nearly
        // equal answer.
        EXPECT_EQ(Continued.Time, Fresh.Time);
        EXPECT_EQ(Continued.Location, Fresh.Location);
        EXPECT_EQ(Continued.ImpactNormal, Fresh.ImpactNormal);
        EXPECT_EQ(Continued.GetComponent(), Fresh.GetComponent());
    }
    EXPECT_GT(Slides, 10) << "most of the crowd meets a neighbour on the way to the spot";
    // Without these counts the comparisons could pass on sweeps that never met anything.
    EXPECT_GT(BlockedSlides, 0) << "some slides must meet a neighbour too";
}

TEST(Blocking, ASlideMeetsABlockerOfAnotherActorCarriedAlongByTheMoveBeforeIt)
{
    FTestWorld World;
    SpawnBlockingBox(World, FVector(100.f, 0.f, 0.f), FVector(20.f, 500.f, 100.f)); // its face at x = 80
    ACharacter* Character = SpawnCharacter(World, FVector(20.f, 0.f, 0.f));
    UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    // Another actor's blocker rides on the character, beside it and behind: clear of both moves
    // where it starts, in the way of the slide once the move to the wall has carried it along.
    ABlockingBoxTestActor* Rider = SpawnBlockingBox(World, FVector(0.f, 52.f, 0.f), FVector(3.f, 3.f, 50.f));
    ASSERT_TRUE(Rider->Box->AttachToComponent(Capsule, FAttachmentTransformRules::KeepWorldTransform));

    const FVector Start = Capsule->GetComponentLocation();
    const FVector Towards(30.f, 0.f, 0.f);
    FHitResult First;
    ASSERT_TRUE(Blocking::Sweep(Capsule, Towards, FQuat::Identity, First));
    // The wall leaves 80 - 54 = 26 of the 30 units, so the capsule ends near x = 46 and the
    // attached rider near x = 26.
    Capsule->SetWorldLocation(Start + Towards * First.Time);
    ASSERT_NEAR(Rider->Box->GetComponentLocation().X, Capsule->GetComponentLocation().X - 20.f, 1e-3f) << "the rider moves with the character";

    const FVector Slide(0.f, 25.f, 0.f);
    FHitResult Continued, Fresh;
    const bool bContinued = Blocking::Sweep(Capsule, Slide, FQuat::Identity, Continued, true);
    const bool bFresh = Blocking::Sweep(Capsule, Slide, FQuat::Identity, Fresh, false);
    ASSERT_TRUE(bFresh) << "the carried rider stands in the way of the slide";
    // Attachment does not make the rider part of the mover: it belongs to another actor and still
    // blocks. Contact comes when its corner is sqrt(34 * 34 - 17 * 17), about 29.4, ahead in y,
    // after some 19.6 of the 25 units.
    EXPECT_EQ(Fresh.GetComponent(), Rider->Box);
    EXPECT_EQ(bContinued, bFresh);
    EXPECT_EQ(Continued.Time, Fresh.Time);
    EXPECT_EQ(Continued.Location, Fresh.Location);
    EXPECT_EQ(Continued.GetComponent(), Fresh.GetComponent());
}

TEST(Blocking, ASweepGivesTheSameHitWhicheverSweepsCameBeforeIt)
{
    // Sweeps keep the mover's placed shape for the next sweep of the same shape turned the same
    // way; sweeps of other shapes, turns and movers in between must change nothing.
    FTestWorld World;
    SpawnBlockingBox(World, FVector(300.f, 0.f, 0.f), FVector(40.f, 40.f, 40.f)); // low: a tilted capsule reaches it sooner
    ACharacter* Character = SpawnCharacter(World, FVector::ZeroVector);
    ACharacter* Other = SpawnCharacter(World, FVector(0.f, 900.f, 0.f));
    // A size of its own, so that sweeping this capsule replaces or bypasses a kept shape made for
    // the other one.
    Other->GetCapsuleComponent()->SetCapsuleSize(20.f, 60.f);
    UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    const FQuat Turns[] = {FQuat::Identity, FRotator(0.f, 35.f, 0.f).Quaternion(), FRotator(60.f, 0.f, 0.f).Quaternion(),
                           FRotator(0.f, 0.f, -80.f).Quaternion(), FRotator(89.f, 10.f, 5.f).Quaternion()};
    const FVector Delta(400.f, 3.f, 0.f);
    for (const FQuat& Turn : Turns)
    {
        FHitResult Alone;
        // The reference for this turn; the sweeps below must reproduce it after each pairing of an
        // earlier turn and an earlier mover.
        Blocking::Sweep(Capsule, Delta, Turn, Alone);
        for (const FQuat& Before : Turns)
        {
            for (UCapsuleComponent* First : {Capsule, Other->GetCapsuleComponent()})
            {
                FHitResult Ignored, Hit;
                Blocking::Sweep(First, FVector(0.f, -5.f, 0.f), Before, Ignored);
                Blocking::Sweep(Capsule, Delta, Turn, Hit);
                EXPECT_EQ(Hit.bBlockingHit, Alone.bBlockingHit);
                // Compares bits because == would take 0 and -0 as equal, and a result that depends
                // on earlier sweeps may differ by no more than that.
                EXPECT_EQ(std::memcmp(&Hit.Time, &Alone.Time, sizeof(float)), 0);
                EXPECT_EQ(std::memcmp(&Hit.Location, &Alone.Location, sizeof(FVector)), 0);
                EXPECT_EQ(std::memcmp(&Hit.ImpactNormal, &Alone.ImpactNormal, sizeof(FVector)), 0);
                EXPECT_EQ(Hit.GetComponent(), Alone.GetComponent());
            }
        }
    }
    FHitResult Upright, Tilted;
    ASSERT_TRUE(Blocking::Sweep(Capsule, Delta, FQuat::Identity, Upright));
    ASSERT_TRUE(Blocking::Sweep(Capsule, Delta, FRotator(89.f, 10.f, 5.f).Quaternion(), Tilted));
    // The box face is at x = 260. Upright, the capsule reaches 34 ahead and stops at a Time near
    // 0.565; nearly flat it reaches about 88 ahead and stops near 0.43. A kept shape reused for
    // the wrong turn would make them equal.
    EXPECT_LT(Tilted.Time, Upright.Time) << "the capsule lying down reaches the box sooner: turns must tell";
}

TEST(Blocking, AWalkerIsStoppedOnlyByRoundBlockersWhoseHeightsItsOwnMeets)
{
    // A walker (capsule 34 by 88, centre at z = 0, bounds z from -88 to 88) walks along x beneath
    // and among upright capsules at other heights. One whose bounds miss the walker's along z can
    // never stop it, however close across; one that reaches into the walker's height stops it where
    // their round ends meet. A capsule at the same spot that cannot be met, registered first, must
    // not hide the one that can.
    struct FCase
    {
        const char* Name;
        float OtherZ;      // centre height of the capsule in the way (same size as the walker)
        bool bStops;
        float StopX;       // where the walker's centre stops, when it does
    };
    // At exactly 176 the round ends would just touch when one centre is right above the other, so
    // the smallest float above it is the tightest height that must not stop the walker.
    const float JustAbove = std::nextafter(176.f, 1000.f); // its bounds start one step above the walker's top
    // The capsules touch when their core segments, 54 either way from the centre, are 68 apart.
    // With centres 166 apart in height the cores are 166 - 108 = 58 apart along z, which leaves
    // sqrt(68 * 68 - 58 * 58), about 35.5, across: the walker stops near x = 64.5 instead of 32.
    const FCase Cases[] = {
        {"level", 0.f, true, 100.f - 68.f},
        {"reaching down 10 into its height", 166.f, true, 100.f - std::sqrt(68.f * 68.f - 58.f * 58.f)},
        {"reaching up 10 into its height", -166.f, true, 100.f - std::sqrt(68.f * 68.f - 58.f * 58.f)},
        {"just above its top", JustAbove, false, 0.f},
        {"just below its foot", -JustAbove, false, 0.f},
        {"far above", 1000.f, false, 0.f},
    };
    for (const FCase& C : Cases)
    {
        for (const bool bHiddenFirst : {false, true})
        {
            FTestWorld World;
            ACharacter* Walker = SpawnCharacter(World, FVector(0.f, 0.f, 0.f));
            // At z = 400 its bounds start at 312, clear of the walker's top at 88 and of the
            // highest capsule that stops it, whose top is at 254.
            ACharacter* Hidden = bHiddenFirst ? SpawnCharacter(World, FVector(100.f, 0.f, 400.f)) : nullptr;
            ACharacter* Other = SpawnCharacter(World, FVector(100.f, 0.f, C.OtherZ));
            UCapsuleComponent* Capsule = Walker->GetCapsuleComponent();
            FHitResult Hit;
            const bool bHit = Blocking::Sweep(Capsule, FVector(200.f, 0.f, 0.f), FQuat::Identity, Hit);
            EXPECT_EQ(bHit, C.bStops) << C.Name;
            if (!bHit) continue;
            EXPECT_EQ(Hit.GetComponent(), Other->GetCapsuleComponent()) << C.Name;
            // When no hidden capsule was spawned this compares with null, and so just checks that
            // a component was reported.
            EXPECT_NE(Hit.GetComponent(), Hidden ? Hidden->GetCapsuleComponent() : nullptr) << C.Name;
            EXPECT_NEAR(Hit.Location.X, C.StopX, 0.5f) << C.Name;
            // The reported location must lie on the free side of the contact, or a mover placed
            // there would begin its next move already blocked.
            EXPECT_FALSE(Blocking::IsBlockedAt(Capsule, Hit.Location, FQuat::Identity)) << C.Name << ": it stops where it is still free";
        }
    }
}
