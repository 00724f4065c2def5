#pragma once
// Helpers of the AI tests: characters with AI controllers, blackboards and behaviour trees made in
// a line, and a script task that counts what the tree does with it.

#include "Tests/Platform/Framework/MovementTestTypes.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BehaviorTreeComponent.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BlackboardData.h"

#include <initializer_list>
#include <utility>

// A character spawned at Location that its AI controller (of ControllerClass) possesses.
ACharacter* SpawnAICharacter(FTestWorld& World, const FVector& Location, UClass* ControllerClass = AAIController::StaticClass());
AAIController* AIControllerOf(const APawn* Pawn);

// A blackboard asset with the given keys (outer: the transient package; keep it referenced).
UBlackboardData* MakeBlackboard(std::initializer_list<std::pair<const char*, EBlackboardKeyType>> Keys);
// A tree of the given task classes, using Blackboard.
UBehaviorTree* MakeTree(UBlackboardData* Blackboard, std::initializer_list<UClass*> TaskClasses);

// "BTTest_CountingTask": a script task with variables ExecuteCalls, TickCalls, AbortCalls (int32)
// and LastDelta (float), and FinishAfterTicks (int32; 0: never finishes). Its events check that
// they get the controller running them and its pawn, adding "<task>:WrongArguments" to FTestLog if
// not, and log "<task>:Execute", "<task>:Abort" and "<task>:Finish".
UClass* CountingTaskClass();
int32& TaskInt(UObject* Task, const char* VariableName);
float& TaskFloat(UObject* Task, const char* VariableName);
