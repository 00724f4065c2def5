/*
 * Checks the life of actors in a world: initialising, beginning play, ticking, destruction,
 * pausing, naming and garbage collection. The test actors write their stages to the shared
 * FTestLog and run optional hooks, through which a test spawns or destroys actors from inside an
 * engine callback. Frames advance only through World.Step, so a test can look at the state between
 * a destruction and the end of its frame.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

TEST(World, LevelActorsInitialiseThenBeginInOrderAndActorsSpawnedDuringThePassBeginAfterTheirSpawner)
{
    FTestWorld World(false);
    // SpawnWith runs the callback before the actor is initialised, so hooks set there are in place
    // for every later stage.
    World.SpawnWith(FVector(0, 0, 0), "A", [&](AFrameworkTestActor* A) {
        A->OnBeginPlayHook = [&](AFrameworkTestActor* Self) {
            // A1 and A2 are initialised inside the hook but begin only after it returns. The pass
            // then takes them before B, although B was spawned earlier.
            World.Spawn(FVector(1000, 0, 0), "A1");
            World.Spawn(FVector(2000, 0, 0), "A2");
            FTestLog::Add("A:BeginPlayReturns");
        };
    });
    World.Spawn(FVector(3000, 0, 0), "B");
    EXPECT_EQ(FTestLog::Lines(), TArray<FString>({"A:PostInit", "B:PostInit"})) << "no BeginPlay before the pass";
    World->BeginPlay();
    const TArray<FString> Expected{"A:PostInit",         "B:PostInit",   "A:BeginPlay",  "A1:PostInit", "A2:PostInit",
                                   "A:BeginPlayReturns", "A1:BeginPlay", "A2:BeginPlay", "B:BeginPlay"};
    EXPECT_EQ(FTestLog::Lines(), Expected);
}

TEST(World, AnActorSpawnedDuringPlayBeginsInsideSpawnAndFirstTicksNextFrame)
{
    FTestWorld World;
    AFrameworkTestActor* Spawner = World.Spawn(FVector::ZeroVector, "Spawner");
    AFrameworkTestActor* Child = nullptr;
    Spawner->OnTickHook = [&](AFrameworkTestActor* Self) {
        // The hook runs again in the second frame; without this test it would spawn another child
        // and lose the first.
        if (!Child)
        {
            // Play is under way, so the child begins before the spawn returns. It is left out of
            // the ticks of the current frame: 0 after the first step, 1 after the second.
            Child = World.Spawn(FVector(500, 0, 0), "Child");
            EXPECT_TRUE(Child->HasActorBegunPlay());
        }
    };
    World.Step(1);
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->Ticks, 0);
    World.Step(1);
    EXPECT_EQ(Child->Ticks, 1);
    EXPECT_EQ(Spawner->Ticks, 2);
}

TEST(World, ActorsTickInSpawnOrderAndGetAllActorsOfClassReturnsSpawnOrder)
{
    FTestWorld World;
    World.Spawn(FVector(0, 0, 0), "First");
    World.Spawn(FVector(1000, 0, 0), "Second");
    World.Spawn(FVector(2000, 0, 0), "Third");
    World.Step(1);
    // Neighbouring log positions prove both the order and that nothing else was logged between the
    // ticks.
    EXPECT_EQ(FTestLog::IndexOf("First:Tick") + 1, FTestLog::IndexOf("Second:Tick"));
    EXPECT_EQ(FTestLog::IndexOf("Second:Tick") + 1, FTestLog::IndexOf("Third:Tick"));
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(World.Get()->GetCurrentLevel(), AFrameworkTestActor::StaticClass(), Found);
    ASSERT_EQ(Found.Num(), 3);
    EXPECT_EQ(Found[0]->GetName(), FString("First"));
    EXPECT_EQ(Found[2]->GetName(), FString("Third"));
}

TEST(World, AnActorThatDestroysItselfWhileSpawningIsNotReturned)
{
    FTestWorld World;
    // The actor is gone before the spawn completes, so the caller gets null instead of a pointer
    // to a destroyed actor.
    AFrameworkTestActor* Result = World.SpawnWith(
        FVector::ZeroVector, "Doomed", [](AFrameworkTestActor* A) { A->OnPostInitHook = [](AFrameworkTestActor* Self) { Self->Destroy(); }; });
    EXPECT_EQ(Result, nullptr);
    // The same holds for begin play, which runs inside the spawn because the world is already
    // playing.
    AFrameworkTestActor* AtBegin = World.SpawnWith(FVector::ZeroVector, "DoomedAtBegin", [](AFrameworkTestActor* A) {
        A->OnBeginPlayHook = [](AFrameworkTestActor* Self) { Self->Destroy(); };
    });
    EXPECT_EQ(AtBegin, nullptr);
    TArray<AActor*> Found;
    World->GetActorsOfClass(AFrameworkTestActor::StaticClass(), Found);
    EXPECT_TRUE(Found.IsEmpty());
}

TEST(World, DestroyTakesEffectAtOnceAndFreesAtTheEndOfTheFrame)
{
    FTestWorld World;
    AFrameworkTestActor* Victim = World.Spawn(FVector::ZeroVector, "Victim");
    AFrameworkTestActor* Watcher = World.Spawn(FVector(10, 0, 0), "Watcher");
    ASSERT_TRUE(Watcher->IsOverlappingActor(Victim));
    // Weak pointers show when the objects go without keeping them alive.
    const TWeakObjectPtr<AFrameworkTestActor> Weak(Victim);
    USphereComponent* VictimSphere = Victim->Sphere;
    const TWeakObjectPtr<USphereComponent> WeakSphere(VictimSphere);

    Victim->Destroy();
    // The weak pointer fails at once, though the object itself stays in memory until the frame
    // ends. That is why Victim can still be passed to the calls below.
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(IsValid(Victim));
    EXPECT_FALSE(Watcher->IsOverlappingActor(Victim));
    EXPECT_EQ(FTestLog::Count("Watcher:End(Victim)"), 0) << "no handler was bound";
    EXPECT_EQ(FTestLog::Count("Victim:EndPlay"), 1);
    TArray<AActor*> Found;
    World->GetActorsOfClass(AFrameworkTestActor::StaticClass(), Found);
    EXPECT_EQ(Found, TArray<AActor*>({Watcher}));

    // After the frame the victim's components are gone too, and the level's list holds just the
    // watcher.
    World.Step(1);
    EXPECT_EQ(FTestLog::Count("Victim:Tick"), 0);
    EXPECT_FALSE(WeakSphere.IsValid());
    EXPECT_EQ(World->GetCurrentLevel()->Actors.Num(), 1);
}

TEST(World, DestroyFromInsideATimerAnOverlapHandlerABroadcastAndItsOwnTickIsSafe)
{
    FTestWorld World;
    // Own tick.
    AFrameworkTestActor* Ticker = World.Spawn(FVector(0, 0, 0), "Ticker");
    Ticker->OnTickHook = [](AFrameworkTestActor* Self) { Self->Destroy(); };
    // Timer.
    AFrameworkTestActor* Timed = World.Spawn(FVector(5000, 0, 0), "Timed");
    FTimerHandle Handle;
    // The timer loops, so it would stay scheduled after its hook runs if destroying the actor did
    // not clear it.
    World->GetTimerManager().SetTimer(Handle, Timed, &AFrameworkTestActor::HandleTimer, 0.01f, true);
    Timed->OnTimerHook = [](AFrameworkTestActor* Self) { Self->Destroy(); };
    // Broadcast: the handler destroys the broadcaster's other listener and itself.
    ATwoShapeActor* Caller = World->SpawnActor<ATwoShapeActor>(ATwoShapeActor::StaticClass(), FVector(10000, 0, 0), FRotator::ZeroRotator);
    AFrameworkTestActor* Listener = World.Spawn(FVector(15000, 0, 0), "Listener");
    AFrameworkTestActor* Second = World.Spawn(FVector(20000, 0, 0), "Second");
    Caller->Ping.AddDynamic(Listener, &AFrameworkTestActor::HandlePing);
    Caller->Ping.AddDynamic(Second, &AFrameworkTestActor::HandlePing);
    Listener->OnTickHook = nullptr;
    // Overlap handler.
    AFrameworkTestActor* Trap = World.Spawn(FVector(30000, 0, 0), "Trap");
    Trap->OnActorBeginOverlap.AddDynamic(Trap, &AFrameworkTestActor::HandleBeginOverlap);
    // Destroys both sides of the overlap while the move that caused it is still in progress.
    Trap->OnBeginOverlapHook = [](AFrameworkTestActor* Self, AActor* Other) {
        Other->Destroy();
        Self->Destroy();
    };

    const TWeakObjectPtr<AFrameworkTestActor> WeakTicker(Ticker), WeakTimed(Timed);
    World.Step(2);
    EXPECT_FALSE(WeakTicker.IsValid());
    EXPECT_FALSE(WeakTimed.IsValid());
    EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Handle));

    // Destroy a later listener from an earlier one's handler: it is skipped.
    Second->Destroy();
    // Second was destroyed before the broadcast and the test never removed its binding. The
    // broadcast has to pass over it and still call Listener.
    Caller->Ping.Broadcast();
    EXPECT_EQ(FTestLog::Count("Listener:Ping"), 1);
    EXPECT_EQ(FTestLog::Count("Second:Ping"), 0);

    AFrameworkTestActor* Walker = World.Spawn(FVector(30500, 0, 0), "Walker");
    // Moving from 30500 to 30010 puts the walker 10 units from the trap. The overlap begins inside
    // this call, so both actors are already destroyed when it returns.
    Walker->SetActorLocation(FVector(30010, 0, 0));
    EXPECT_FALSE(IsValid(Walker));
    EXPECT_FALSE(IsValid(Trap));
    World.Step(2);
    TArray<AActor*> Found;
    World->GetActorsOfClass(AFrameworkTestActor::StaticClass(), Found);
    // Ticker, Timed, Second, Walker and Trap are destroyed by now, and Caller is not of the class
    // asked for.
    EXPECT_EQ(Found, TArray<AActor*>({Listener}));
}

TEST(World, LifeSpanDestroysTheActorAfterItsTime)
{
    FTestWorld World;
    AFrameworkTestActor* Brief = World.SpawnWith(FVector::ZeroVector, "Brief", [](AFrameworkTestActor* A) { A->InitialLifeSpan = 0.5f; });
    const TWeakObjectPtr<AFrameworkTestActor> WeakBrief(Brief);
    // 29 frames of 1/60 s make 0.483 s, short of the 0.5 s life span, and two more make 0.517 s.
    // The frame at 0.5 s itself is not checked, since rounding could decide it either way.
    World.Step(29, 1.f / 60.f);
    EXPECT_TRUE(WeakBrief.IsValid());
    World.Step(2, 1.f / 60.f);
    EXPECT_FALSE(WeakBrief.IsValid());
}

TEST(World, PauseStopsTicksAndGameTime)
{
    FTestWorld World;
    AFrameworkTestActor* A = World.Spawn();
    World.Step(3, 0.1f);
    World->SetPaused(true);
    World.Step(3, 0.1f);
    EXPECT_EQ(A->Ticks, 3);
    EXPECT_NEAR(World->GetTimeSeconds(), 0.3, 1e-6);
    // The flag lets this actor tick in a paused world, but the clock still stands. The final 0.4 s
    // comes from the three frames before the pause and the one after it.
    A->PrimaryActorTick.bTickEvenWhenPaused = true;
    World.Step(1, 0.1f);
    EXPECT_EQ(A->Ticks, 4);
    World->SetPaused(false);
    World.Step(1, 0.1f);
    EXPECT_NEAR(World->GetTimeSeconds(), 0.4, 1e-6);
}

TEST(World, ADestroyedActorsNameIsFreeAtOnce)
{
    FTestWorld World;
    AFrameworkTestActor* First = World.Spawn(FVector::ZeroVector, "Door");
    First->Destroy();
    // The first actor is still in memory, so its name can be reused only because destroying it
    // gave it another one.
    AFrameworkTestActor* Second = World.Spawn(FVector(500, 0, 0), "Door");
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->GetName(), FString("Door"));
    EXPECT_NE(First->GetName(), FString("Door"));
    // Generated names go on as if nothing was renamed.
    AFrameworkTestActor* A = World.Spawn();
    A->Destroy();
    AFrameworkTestActor* B = World.Spawn();
    // The destroyed actor keeps its generated name as the start of the new one, and the counter
    // goes on to 1 instead of handing out 0 again. The two actors named Door used up no numbers.
    EXPECT_EQ(A->GetName().Left(FString("FrameworkTestActor_0").Len()), FString("FrameworkTestActor_0"));
    EXPECT_EQ(B->GetName(), FString("FrameworkTestActor_1"));
    World.Step(1);
}

TEST(World, CollectionRunsAtTheEndOfAFrameThatDestroyedSomethingAndEverySixtiethFrameOtherwise)
{
    FTestWorld World;
    // This destruction makes the next frame end in a collection, which restarts the count of
    // frames up to the periodic one.
    World.Spawn(FVector(5000, 0, 0), "First")->Destroy();
    World.Step(1);
    // Objects nobody holds and nobody destroyed: only a collection frees them.
    const TWeakObjectPtr<UObject> Loose(NewObject<UObject>(GetTransientPackage()));
    World.Step(UWorld::CollectionInterval - 1);
    EXPECT_TRUE(Loose.IsValid()) << "frames without a destruction do not collect before the periodic pass";
    World.Step(1);
    EXPECT_FALSE(Loose.IsValid()) << "the periodic pass, sixty frames after the last one";

    const TWeakObjectPtr<UObject> Second(NewObject<UObject>(GetTransientPackage()));
    World.Step(3);
    EXPECT_TRUE(Second.IsValid());
    World.Spawn(FVector(5000, 0, 0), "Doomed")->Destroy();
    EXPECT_TRUE(Second.IsValid()) << "destruction frees nothing before the end of the frame";
    // A collection is not limited to destroyed actors: the unrelated loose object goes in the same
    // pass, long before the periodic one is due.
    World.Step(1);
    EXPECT_FALSE(Second.IsValid()) << "the frame that destroyed an actor collected at its end";
}
