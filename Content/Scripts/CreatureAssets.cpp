// Assets of the sample creatures: their mesh (with the two projectile sockets), their blackboard
// and their behaviour tree.
#include "Content/Scripts/CreatureContent.h"

#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Animation/SkeletalMesh.h"

static FAssetRegistrant SkCreature(TEXT("SK_Creature"), [] {
    USkeletalMesh* Mesh = NewObject<USkeletalMesh>(GetTransientPackage(), "SK_Creature");
    // The attack releases from the hands, in front of the creature at chest height.
    Mesh->AddSocket("ProjectileLeft", FTransform(FRotator::ZeroRotator, FVector(60.f, -40.f, 90.f)));
    Mesh->AddSocket("ProjectileRight", FTransform(FRotator::ZeroRotator, FVector(60.f, 40.f, 90.f)));
    return Mesh;
});

static FAssetRegistrant BbCreature(TEXT("BB_Creature"), [] {
    UBlackboardData* Data = NewObject<UBlackboardData>(GetTransientPackage(), "BB_Creature");
    Data->AddKey("Target", EBlackboardKeyType::Object);
    Data->AddKey("Leader", EBlackboardKeyType::Object);
    Data->AddKey("ProjIncoming", EBlackboardKeyType::Object);
    Data->AddKey("Agro", EBlackboardKeyType::Bool);
    Data->AddKey("Aggro", EBlackboardKeyType::Bool);
    return Data;
});

static FAssetRegistrant BtChaseAndAttack(TEXT("BT_ChaseAndAttack"), [] {
    UBehaviorTree* Tree = NewObject<UBehaviorTree>(GetTransientPackage(), "BT_ChaseAndAttack");
    Tree->BlackboardAsset = Cast<UBlackboardData>(FAssetRegistry::Get().Find("BB_Creature"));
    Tree->AddTask(GetScriptClass("BTTask_ChaseAndAttack"));
    return Tree;
});

// A tree that only gives its AI a blackboard (for creatures that act by script alone).
static FAssetRegistrant BtIdle(TEXT("BT_Idle"), [] {
    UBehaviorTree* Tree = NewObject<UBehaviorTree>(GetTransientPackage(), "BT_Idle");
    Tree->BlackboardAsset = Cast<UBlackboardData>(FAssetRegistry::Get().Find("BB_Creature"));
    return Tree;
});
