// Assets of the party and its foes: their behaviour trees (on the creatures' blackboard, which
// holds "Target", "Leader", "ProjIncoming", "Agro" and "Aggro") and the strafe sound.
#include "Content/Scripts/PartyContent.h"

#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/Effects/Sound.h"

namespace
{
UBehaviorTree* MakeOneTaskTree(const char* Name, const char* Task)
{
    UBehaviorTree* Tree = NewObject<UBehaviorTree>(GetTransientPackage(), Name);
    Tree->BlackboardAsset = Cast<UBlackboardData>(FAssetRegistry::Get().Find("BB_Creature"));
    Tree->AddTask(GetScriptClass(Task));
    return Tree;
}
} // namespace

static FAssetRegistrant BtPartyMember(TEXT("BT_PartyMember"), [] { return MakeOneTaskTree("BT_PartyMember", "BTTask_PartyMember"); });
static FAssetRegistrant BtPartyEnemy(TEXT("BT_PartyEnemy"), [] { return MakeOneTaskTree("BT_PartyEnemy", "BTTask_PartyEnemy"); });
static FAssetRegistrant SStrafe(TEXT("S_Strafe"), [] { return NewObject<USoundBase>(GetTransientPackage(), "S_Strafe"); });
