/*
 * Runs behavior trees in a stepped test world and checks when their tasks execute, tick, finish
 * and abort. Most tests build an FTreeRig, which starts a tree on a spawned character's AI
 * controller and hands out the component's own task instances. Counters and settings of the
 * counting tasks are read and written by name through TaskInt and TaskFloat. Nothing executes
 * before World.Step, so a setting such as FinishAfterTicks has to be written after the rig is
 * built and before the first step. Two native task classes cover a task that fails at once and one
 * that stops or restarts its own tree.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A character with an AI controller running a tree of one counting task.
struct FTreeRig
{
    // Each step needs the one before it: the controller comes from the character, and the brain is
    // fetched once RunBehaviorTree has been given the tree. The tree is started here but executes
    // nothing yet, which leaves room to adjust the instances. Naming a class twice gives two
    // separate tasks.
    explicit FTreeRig(FTestWorld& World, std::initializer_list<UClass*> Tasks = {CountingTaskClass()})
    {
        Character = SpawnAICharacter(World, FVector::ZeroVector);
        Controller = AIControllerOf(Character);
        Tree = MakeTree(MakeBlackboard({{"Target", EBlackboardKeyType::Object}}), Tasks);
        Controller->RunBehaviorTree(Tree);
        Brain = Cast<UBehaviorTreeComponent>(Controller->GetBrainComponent());
    }
    // Looks the instance up anew on each call, so after a Cleanup and restart it returns the new
    // one while a pointer kept from before does not. Between the two the list is empty and there
    // is nothing to index.
    UBTTaskNode* Task(int32 Index = 0) const { return Brain->GetTaskInstances()[Index]; }

    ACharacter* Character = nullptr;
    AAIController* Controller = nullptr;
    UBehaviorTree* Tree = nullptr;
    UBehaviorTreeComponent* Brain = nullptr;
};
} // namespace

TEST(BehaviorTree, ATaskRunsEveryFrameUntilStoppedAndAgainAfterRestart)
{
    FTestWorld World;
    FTreeRig Rig(World);
    UBTTaskNode* Task = Rig.Task();
    ASSERT_NE(Task, nullptr);
    EXPECT_NE(Task, Rig.Tree->Tasks[0]) << "the component runs its own instance, not the tree's template";
    EXPECT_EQ(TaskInt(Task, "ExecuteCalls"), 0) << "a tree starts running at the next frame";

    // The starting frame both executes and ticks the task, so five steps give one execute and five
    // ticks.
    World.Step(5);
    EXPECT_EQ(TaskInt(Task, "ExecuteCalls"), 1);
    EXPECT_EQ(TaskInt(Task, "TickCalls"), 5) << "ticked every frame, from the frame it started";
    EXPECT_FLOAT_EQ(TaskFloat(Task, "LastDelta"), 1.f / 60.f);
    EXPECT_EQ(Rig.Brain->GetActiveTask(), Task);

    Rig.Brain->StopLogic("test");
    EXPECT_FALSE(Rig.Brain->IsRunning());
    // The abort happens inside StopLogic, with no further step needed.
    EXPECT_EQ(TaskInt(Task, "AbortCalls"), 1);
    World.Step(5);
    EXPECT_EQ(TaskInt(Task, "TickCalls"), 5) << "a stopped tree runs nothing";

    Rig.Brain->RestartLogic();
    EXPECT_TRUE(Rig.Brain->IsRunning());
    World.Step(3);
    EXPECT_EQ(Rig.Task(), Task) << "restarting keeps the task instances";
    // The instance is the same, so its counters go on instead of starting at zero: executes 1 + 1
    // = 2, ticks 5 + 3 = 8.
    EXPECT_EQ(TaskInt(Task, "ExecuteCalls"), 2);
    EXPECT_EQ(TaskInt(Task, "TickCalls"), 8);
    EXPECT_EQ(FTestLog::Count(Task->GetName() + ":WrongArguments"), 0) << "the events get the controller and its pawn";
}

namespace
{
// One way of ending a running tree. The name goes into the failure messages, because all cases
// share one test body.
struct FStopCase
{
    const char* Name;
    std::function<void(FTreeRig&)> Stop;
};
} // namespace

TEST(BehaviorTree, EveryWayOfStoppingAbortsTheRunningTaskOnce)
{
    // Some rows stop the component directly, others by way of its controller. The last row stops a
    // tree that has already stopped, which must not abort the task a second time.
    const FStopCase Cases[] = {
        {"StopLogic", [](FTreeRig& R) { R.Brain->StopLogic("test"); }},
        {"StopTree safe", [](FTreeRig& R) { R.Brain->StopTree(EBTStopMode::Safe); }},
        {"StopTree forced", [](FTreeRig& R) { R.Brain->StopTree(EBTStopMode::Forced); }},
        {"Cleanup", [](FTreeRig& R) { R.Brain->Cleanup(); }},
        {"Deactivate", [](FTreeRig& R) { R.Brain->Deactivate(); }},
        {"DestroyComponent", [](FTreeRig& R) { R.Brain->DestroyComponent(); }},
        {"UnPossess", [](FTreeRig& R) { R.Controller->UnPossess(); }},
        {"controller destroyed", [](FTreeRig& R) { R.Controller->Destroy(); }},
        {"stopped twice",
         [](FTreeRig& R) {
             R.Brain->StopLogic("first");
             R.Brain->StopTree(EBTStopMode::Forced);
         }},
    };
    for (const FStopCase& C : Cases)
    {
        // A fresh world for each case, since some of them destroy the component or the controller.
        FTestWorld World;
        FTreeRig Rig(World);
        World.Step(3);
        // Fetched before the stop, because Cleanup empties the instance list.
        UBTTaskNode* Task = Rig.Task();
        // Tells later whether a collection has freed the instance, which the raw pointer cannot.
        TWeakObjectPtr<UBTTaskNode> WeakTask(Task);
        C.Stop(Rig);
        // Read before any step: destroyed objects stay in memory until a collection, so the raw
        // pointers can still be used here.
        EXPECT_EQ(TaskInt(Task, "AbortCalls"), 1) << C.Name;
        EXPECT_FALSE(Rig.Brain->IsRunning()) << C.Name;
        World.Step(1);
        if (!WeakTask.IsValid()) continue; // freed with its component
        World.Step(4);
        // The three ticks date from before the stop; the five frames since then must add none.
        EXPECT_EQ(TaskInt(Task, "TickCalls"), 3) << C.Name << ": no task runs after the stop";
    }
}

TEST(BehaviorTree, CleanupReleasesTheTaskInstancesAndARestartMakesNewOnes)
{
    FTestWorld World;
    FTreeRig Rig(World);
    World.Step(2);
    // Held weakly, so that the test itself does not keep the instance alive.
    const TWeakObjectPtr<UBTTaskNode> Old(Rig.Task());
    Rig.Brain->Cleanup();
    EXPECT_TRUE(Rig.Brain->GetTaskInstances().IsEmpty());
    // Nothing was destroyed, so the collection that frees them is the periodic one.
    World.Step(UWorld::CollectionInterval);
    EXPECT_FALSE(Old.IsValid()) << "released instances are collected";
    // No tree is passed in: the component still knows its tree after Cleanup and makes new
    // instances from it.
    Rig.Brain->RestartLogic();
    World.Step(2);
    ASSERT_EQ(Rig.Brain->GetTaskInstances().Num(), 1);
    // A new instance counts from zero, so the two frames before the cleanup are not in this
    // number.
    EXPECT_EQ(TaskInt(Rig.Task(), "TickCalls"), 2);
}

TEST(BehaviorTree, TasksRunInOrderAndALoopedTreeStartsOverAfterTheLast)
{
    FTestWorld World;
    FTreeRig Rig(World, {CountingTaskClass(), CountingTaskClass()});
    // TaskInt gives a reference into the instance, so this assignment changes the running task and
    // not the template.
    TaskInt(Rig.Task(0), "FinishAfterTicks") = 2;
    TaskInt(Rig.Task(1), "FinishAfterTicks") = 3;
    // Drops whatever was logged before, since the whole log is compared below.
    FTestLog::Clear();
    World.Step(8);
    const FString A = Rig.Task(0)->GetName(), B = Rig.Task(1)->GetName();
    // Frames 1-2: A; 3-5: B; 6-7: A again; 8: B again. The next task starts the frame after one finishes.
    const TArray<FString> Expected{A + ":Execute", A + ":Finish", B + ":Execute", B + ":Finish", A + ":Execute", A + ":Finish", B + ":Execute"};
    // The list ends with an Execute: B starts its second run in frame 8 and would need frames 8 to
    // 10 for its three ticks.
    EXPECT_EQ(FTestLog::Lines(), Expected);
}

TEST(BehaviorTree, ATreeRunOnceStopsAfterItsLastTask)
{
    FTestWorld World;
    FTreeRig Rig(World);
    TaskInt(Rig.Task(), "FinishAfterTicks") = 2;
    // Ends the run that the rig started before it had a frame, so there is no executing task to
    // abort. The FinishAfterTicks set above must survive this stop and the new start, or the task
    // would not finish in time.
    Rig.Brain->StopTree();
    Rig.Brain->StartTree(*Rig.Tree, EBTExecutionMode::SingleRun);
    // The task finishes in the second frame. The four frames after it would show a second execute
    // if the tree looped.
    World.Step(6);
    EXPECT_FALSE(Rig.Brain->IsRunning());
    EXPECT_EQ(TaskInt(Rig.Task(), "ExecuteCalls"), 1);
    EXPECT_EQ(TaskInt(Rig.Task(), "AbortCalls"), 0) << "a task that finished is not aborted";
}

namespace
{
// A task that fails at once (native).
class UFailingTestTask : public UBTTaskNode
{
    DECLARE_CLASS(UFailingTestTask, UBTTaskNode)

public:
    UFailingTestTask() = default;
    // Fails from the execute call itself, so the task takes up one frame and has no later finish
    // to report.
    EBTNodeResult::Type ExecuteTask(UBehaviorTreeComponent& OwnerComp) override
    {
        FTestLog::Add("Fail");
        return EBTNodeResult::Failed;
    }
};

// A task that stops or restarts its own tree from its tick.
class UStoppingTestTask : public UBTTaskNode
{
    DECLARE_CLASS(UStoppingTestTask, UBTTaskNode)

public:
    UStoppingTestTask() = default;
    // Counts the tick first, then ends or restarts the tree while the tree is still ticking this
    // task. Either way AbortTask runs on this object before the call returns.
    void TickTask(UBehaviorTreeComponent& OwnerComp, float DeltaSeconds) override
    {
        ++Ticks;
        if (bRestart) OwnerComp.RestartLogic();
        else OwnerComp.StopLogic("the task is done with it");
        FinishExecute(true); // too late: ignored
    }
    void AbortTask(UBehaviorTreeComponent& OwnerComp) override { ++Aborts; }
    int32 Ticks = 0;
    int32 Aborts = 0;
    bool bRestart = false;
};
} // namespace

IMPLEMENT_CLASS(UFailingTestTask, TEXT("/Script/FrameworkTests"))
void UFailingTestTask::RegisterReflection(FClassRegistrar& R) {}
// Only bRestart is registered as a property. Ticks and Aborts are plain members, so the test reads
// them through a cast to the class.
IMPLEMENT_CLASS(UStoppingTestTask, TEXT("/Script/FrameworkTests"))
void UStoppingTestTask::RegisterReflection(FClassRegistrar& R) { R.Property("bRestart", &UStoppingTestTask::bRestart, PropSpec::EditAnywhere); }

TEST(BehaviorTree, AFailedTaskStartsTheTreeOver)
{
    FTestWorld World;
    // The third task is there to show whether the tree goes on past the failure.
    FTreeRig Rig(World, {CountingTaskClass(), UFailingTestTask::StaticClass(), CountingTaskClass()});
    // One tick is enough to finish, so this task takes exactly one frame of each round.
    TaskInt(Rig.Task(0), "FinishAfterTicks") = 1;
    World.Step(6);
    EXPECT_EQ(TaskInt(Rig.Task(0), "ExecuteCalls"), 3) << "frames: A, Fail, A, Fail, A, Fail";
    EXPECT_EQ(TaskInt(Rig.Task(2), "ExecuteCalls"), 0) << "a task after a failing one never runs";
}

TEST(BehaviorTree, ATaskMayStopOrRestartItsOwnTreeFromItsTick)
{
    for (const bool bRestart : {false, true})
    {
        FTestWorld World;
        FTreeRig Rig(World, {UStoppingTestTask::StaticClass()});
        auto* Task = Cast<UStoppingTestTask>(Rig.Task());
        Task->bRestart = bRestart;
        World.Step(3);
        // A restart takes effect at the next frame, so three frames give three ticks and three
        // aborts on the same instance. After a stop the first frame is the last one to run.
        EXPECT_EQ(Task->Aborts, bRestart ? 3 : 1) << (bRestart ? "restart" : "stop");
        EXPECT_EQ(Task->Ticks, bRestart ? 3 : 1);
        EXPECT_EQ(Rig.Brain->IsRunning(), bRestart);
    }
}

TEST(BehaviorTree, EachComponentRunsItsOwnInstancesFromTheTemplatesValues)
{
    FTestWorld World;
    // This tree has no blackboard, which must not keep it from running.
    UBehaviorTree* Tree = MakeTree(nullptr, {CountingTaskClass()});
    // Set on the template before either controller runs the tree, since instances take their
    // values when they are made.
    TaskInt(Tree->Tasks[0], "FinishAfterTicks") = 4;
    AAIController* First = AIControllerOf(SpawnAICharacter(World, FVector::ZeroVector));
    AAIController* Second = AIControllerOf(SpawnAICharacter(World, FVector(500.f, 0.f, 0.f)));
    First->RunBehaviorTree(Tree);
    // A head start of two frames, so that the two tick counts differ.
    World.Step(2);
    Second->RunBehaviorTree(Tree);
    World.Step(3);
    UBTTaskNode* FirstTask = Cast<UBehaviorTreeComponent>(First->GetBrainComponent())->GetTaskInstances()[0];
    UBTTaskNode* SecondTask = Cast<UBehaviorTreeComponent>(Second->GetBrainComponent())->GetTaskInstances()[0];
    EXPECT_NE(FirstTask, SecondTask);
    // 2 + 3 frames. The task finishes at its fourth tick and starts again in the next frame, and
    // the count runs on through both.
    EXPECT_EQ(TaskInt(FirstTask, "TickCalls"), 5);
    EXPECT_EQ(TaskInt(SecondTask, "TickCalls"), 3);
    EXPECT_EQ(TaskInt(FirstTask, "FinishAfterTicks"), 4) << "instances start with the template's values";
    EXPECT_EQ(TaskInt(Tree->Tasks[0], "TickCalls"), 0) << "the template itself never runs";
}

TEST(BehaviorTree, EachInstanceKnowsItsOwnComponentControllerAndBlackboardAndATemplateNone)
{
    FTestWorld World;
    // Two rigs in one world, so an answer taken from the wrong component would show.
    FTreeRig First(World);
    FTreeRig Second(World);
    // Asked more than once, as every frame does: each answer stays the instance's own.
    for (int32 Ask = 0; Ask < 2; ++Ask)
    {
        for (const FTreeRig* Rig : {&First, &Second})
        {
            UBTTaskNode* Task = Rig->Task();
            EXPECT_EQ(Task->GetOwnerComponent(), Rig->Brain);
            EXPECT_EQ(Task->GetAIOwner(), Rig->Controller);
            EXPECT_EQ(Task->GetBlackboardComponent(), Rig->Controller->GetBlackboardComponent());
            EXPECT_EQ(Rig->Brain->GetAIOwner(), Rig->Controller);
        }
        // Asked after the instances have answered, so an owner remembered for an instance must not
        // show up on the template.
        UBTTaskNode* Template = First.Tree->Tasks[0];
        EXPECT_EQ(Template->GetOwnerComponent(), nullptr) << "a tree's template runs in no component";
        EXPECT_EQ(Template->GetAIOwner(), nullptr);
        EXPECT_EQ(Template->GetBlackboardComponent(), nullptr);
    }
}

TEST(BehaviorTree, ATreeInUseSurvivesGarbageCollection)
{
    FTestWorld World;
    TWeakObjectPtr<UBehaviorTree> Tree;
    TWeakObjectPtr<UBlackboardData> Keys;
    {
        // The rig holds plain pointers and frees nothing when it goes out of scope. From then on
        // it is the running component in the world that has to keep the tree and its blackboard
        // asset alive.
        FTreeRig Rig(World);
        Tree = Rig.Tree;
        Keys = Rig.Tree->BlackboardAsset;
    }
    World.Step(3); // collects at the end of every frame
    EXPECT_TRUE(Tree.IsValid());
    EXPECT_TRUE(Keys.IsValid());
    // The template tasks have to survive with the tree, since instances are made from them.
    EXPECT_TRUE(Tree->Tasks[0] != nullptr);
}

namespace
{
// Content's way of writing an AI: chase the blackboard's "Target", attack it in reach.
UClass* ChaseAndAttackTaskClass()
{
    // Built on the first call and shared afterwards, so the class is registered under its name
    // once.
    static UClass* Class = [] {
        FScriptClassBuilder B("BTTest_ChaseAndAttack", UBTTaskNode::StaticClass());
        B.Variable<int32>("Attacks", 0);
        B.Implement("ReceiveTickAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn, float DeltaSeconds) {
            // Read again every tick, so a target that is set, changed or destroyed takes effect in
            // the next frame.
            auto* Target = Cast<AActor>(Controller->GetBlackboardComponent()->GetValueAsObject("Target"));
            if (!Target) return;
            // The move ends within 100 units and attacks begin at 150, so a pawn that has arrived
            // is well inside attack range. With the two the other way round it could stop short
            // and never attack.
            if (FVector::Dist2D(Pawn->GetActorLocation(), Target->GetActorLocation()) > 150.f) Controller->MoveToActor(Target, 100.f, false);
            else ++TaskInt(F.Self, "Attacks");
        });
        return B.Build();
    }();
    return Class;
}
} // namespace

TEST(BehaviorTree, AScriptTaskCanChaseAndAttackTheBlackboardTarget)
{
    FTestWorld World;
    FTreeRig Rig(World, {ChaseAndAttackTaskClass()});
    // About 854 units away. At 600 units per second the 704 units to attack range take around 70
    // frames, well within the 180 stepped below.
    ACharacter* Prey = SpawnCharacter(World, FVector(800.f, 300.f, 0.f));
    World.Step(30);
    EXPECT_EQ(TaskInt(Rig.Task(), "Attacks"), 0) << "no target, nothing to do";
    Rig.Controller->GetBlackboardComponent()->SetValueAsObject("Target", Prey);
    World.Step(180);
    EXPECT_LE(FVector::Dist2D(Rig.Character->GetActorLocation(), Prey->GetActorLocation()), 150.f);
    EXPECT_GT(TaskInt(Rig.Task(), "Attacks"), 0);
    // The blackboard key is not cleared here: the stored value itself has to read as null once the
    // actor is destroyed.
    Prey->Destroy();
    const int32 Attacks = TaskInt(Rig.Task(), "Attacks");
    World.Step(10);
    EXPECT_EQ(TaskInt(Rig.Task(), "Attacks"), Attacks) << "a destroyed target reads as none";
}
