/*
 * Builds small AI scenes for tests: a character with its controller, a blackboard, a tree of
 * tasks, and a script-built task that counts how it is run. The task keeps its counters as
 * reflected script variables, so a test reads and sets them by name through the same reference
 * helpers that the task's own events use. The events also write to the shared FTestLog, which
 * keeps a trace beside the counts.
 */
#include "Tests/Platform/Framework/AITestTypes.h"

ACharacter* SpawnAICharacter(FTestWorld& World, const FVector& Location, UClass* ControllerClass)
{
    const FTransform Transform(Location);
    auto* Character = Cast<ACharacter>(World->SpawnActorDeferred(ACharacter::StaticClass(), Transform));
    // Both values are set between the deferred spawn and FinishSpawningActor, so that they are in
    // place before the spawn completes.
    Character->AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
    Character->AIControllerClass = ControllerClass;
    return Cast<ACharacter>(World->FinishSpawningActor(Character, Transform));
}

AAIController* AIControllerOf(const APawn* Pawn) { return Pawn ? Cast<AAIController>(Pawn->GetController()) : nullptr; }

UBlackboardData* MakeBlackboard(std::initializer_list<std::pair<const char*, EBlackboardKeyType>> Keys)
{
    auto* Blackboard = NewObject<UBlackboardData>();
    for (const auto& Key : Keys) Blackboard->AddKey(Key.first, Key.second);
    return Blackboard;
}

UBehaviorTree* MakeTree(UBlackboardData* Blackboard, std::initializer_list<UClass*> TaskClasses)
{
    auto* Tree = NewObject<UBehaviorTree>();
    Tree->BlackboardAsset = Blackboard;
    for (UClass* TaskClass : TaskClasses) Tree->AddTask(TaskClass);
    return Tree;
}

int32& TaskInt(UObject* Task, const char* VariableName)
{
    // The name must be that of an int32 variable of the task's class, as neither the lookup nor
    // the type is checked. The reference points into the task object and is good only while that
    // object lives.
    return *Task->GetClass()->FindPropertyByName(VariableName)->ContainerPtrToValuePtr<int32>(Task);
}

float& TaskFloat(UObject* Task, const char* VariableName)
{
    return *Task->GetClass()->FindPropertyByName(VariableName)->ContainerPtrToValuePtr<float>(Task);
}

namespace
{
void CheckArguments(UBTTaskNode* Task, AAIController* Controller, APawn* Pawn)
{
    // The null test comes before GetPawn, so a null controller is logged instead of dereferenced.
    if (Controller != Task->GetAIOwner() || !Controller || Pawn != Controller->GetPawn()) FTestLog::Add(Task->GetName() + ":WrongArguments");
}
} // namespace

UClass* CountingTaskClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("BTTest_CountingTask", UBTTaskNode::StaticClass());
        B.Variable<int32>("ExecuteCalls", 0);
        B.Variable<int32>("TickCalls", 0);
        B.Variable<int32>("AbortCalls", 0);
        B.Variable<float>("LastDelta", 0.f);
        B.Variable<int32>("FinishAfterTicks", 0);
        B.Implement("ReceiveExecuteAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn) {
            auto* Task = F.GetSelf<UBTTaskNode>();
            CheckArguments(Task, Controller, Pawn);
            ++TaskInt(Task, "ExecuteCalls");
            FTestLog::Add(Task->GetName() + ":Execute");
        });
        B.Implement("ReceiveTickAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn, float DeltaSeconds) {
            auto* Task = F.GetSelf<UBTTaskNode>();
            CheckArguments(Task, Controller, Pawn);
            const int32 Ticks = ++TaskInt(Task, "TickCalls");
            TaskFloat(Task, "LastDelta") = DeltaSeconds;
            const int32 FinishAfter = TaskInt(Task, "FinishAfterTicks");
            // Testing for zero first keeps the modulo from dividing by zero. TickCalls is not
            // reset on execute: with FinishAfterTicks at 3, one task object finishes on its ticks
            // 3, 6 and 9, even if they fall in different executions.
            if (FinishAfter > 0 && Ticks % FinishAfter == 0)
            {
                FTestLog::Add(Task->GetName() + ":Finish");
                CallFunctionByName<void(bool)>(Task, "FinishExecute", true);
            }
        });
        B.Implement("ReceiveAbortAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn) {
            auto* Task = F.GetSelf<UBTTaskNode>();
            ++TaskInt(Task, "AbortCalls");
            FTestLog::Add(Task->GetName() + ":Abort");
        });
        return B.Build();
    }();
    return Class;
}
