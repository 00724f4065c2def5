/*
 * Builds a tree asset's list of task templates and reflects its two properties, so the blackboard
 * and tasks can be edited and read outside C++.
 */
#include "Platform/Framework/AI/BehaviorTree.h"

#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BlackboardData.h"

IMPLEMENT_CLASS(UBehaviorTree, TEXT("/Script/AIModule"))

UBTTaskNode* UBehaviorTree::AddTask(TSubclassOf<UBTTaskNode> TaskClass)
{
    UClass* Class = TaskClass.Get();
    // The check comes before creation, so a refused class leaves Tasks unchanged and AddTask never
    // appends a null entry.
    if (!Class || Class->HasAnyClassFlags(EClassFlags::Abstract))
    {
        UE_LOG(LogBehaviorTree, Error, "Behavior tree %s: cannot add a task of %s", *GetName(),
               Class ? *(Class->GetName() + ", an abstract class") : "no class");
        return nullptr;
    }
    // The object is built from the runtime Class, so a subclass keeps its own type behind the base
    // pointer.
    UBTTaskNode* Task = NewObject<UBTTaskNode>(this, Class);
    Tasks.Add(Task);
    return Task;
}

void UBehaviorTree::RegisterReflection(FClassRegistrar& R)
{
    R.Property("BlackboardAsset", &UBehaviorTree::BlackboardAsset, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
    R.Property("Tasks", &UBehaviorTree::Tasks, PropSpec::EditAnywhere | PropSpec::BlueprintReadOnly);
}
