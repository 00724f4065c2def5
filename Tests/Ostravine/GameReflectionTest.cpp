#include "Platform/Object/CoreUObject.h"
#include "Source/Ostravine/EnemyStats.h"
#include "Source/Ostravine/OstravineSignatures.h"

#include <gtest/gtest.h>

TEST(GameReflection, TheSixteenSignaturesRegisterWithTheirParametersInOrder)
{
    struct FCase
    {
        UFunction* (*Get)();
        const char* Name;
        TArray<FString> Params; // "name:type"
    };
    const FCase Cases[] = {
        {&FBattleBeginNotify::GetSignature, "BattleBeginNotify__DelegateSignature", {}},
        {&FBattleEndNotify::GetSignature, "BattleEndNotify__DelegateSignature", {"inindex:int32"}},
        {&FDodgeNotify::GetSignature, "DodgeNotify__DelegateSignature", {"IncomingProjectile:ABaseVisual*"}},
        {&FDodgeNotify2::GetSignature, "DodgeNotify2__DelegateSignature", {}},
        {&FGetTargetNotify::GetSignature, "GetTargetNotify__DelegateSignature", {"InCreature:ABaseCreature*"}},
        {&FNotify::GetSignature, "Notify__DelegateSignature", {}},
        {&FNotifySkillLvlUp::GetSignature, "NotifySkillLvlUp__DelegateSignature", {"InPlayer:ABasePlayer*"}},
        {&FNotifySkillXP::GetSignature, "NotifySkillXP__DelegateSignature", {"_hitSomeone:bool"}},
        {&FObserverHUDNotify::GetSignature, "ObserverHUDNotify__DelegateSignature", {"InPlayer:ABasePlayer*"}},
        {&FObserverHUDNotify2::GetSignature, "ObserverHUDNotify2__DelegateSignature", {"InPlayer:ABasePlayer*", "Target:ABaseEnemy*"}},
        {&FObserverHUDNotifyStrafe::GetSignature, "ObserverHUDNotifyStrafe__DelegateSignature", {"InBool:bool"}},
        {&FObserverLevelNotify::GetSignature, "ObserverLevelNotify__DelegateSignature",
         {"InPlayer1:ABasePlayer*", "InPlayer2:ABasePlayer*", "InPlayer3:ABasePlayer*"}},
        {&FObserverNotify::GetSignature, "ObserverNotify__DelegateSignature", {}},
        {&FPlayerAnyNotify::GetSignature, "PlayerAnyNotify__DelegateSignature", {"InPlayer:ABasePlayer*"}},
        {&FPlayerHPNotify::GetSignature, "PlayerHPNotify__DelegateSignature", {"InPlayer:ABasePlayer*", "InBool:bool"}},
        {&FPlayerNotify::GetSignature, "PlayerNotify__DelegateSignature", {}},
    };
    UPackage* Package = FindPackage("/Script/Ostravine");
    ASSERT_NE(Package, nullptr);
    EXPECT_EQ(Package->Signatures.Num(), 16);
    for (const FCase& C : Cases)
    {
        UFunction* Signature = C.Get();
        EXPECT_EQ(Signature->GetName(), FString(C.Name));
        EXPECT_TRUE(Package->Signatures.Contains(Signature)) << C.Name;
        EXPECT_TRUE(EnumHasAllFlags(Signature->FunctionFlags, EFunctionFlags::Delegate | EFunctionFlags::MulticastDelegate | EFunctionFlags::Public));
        TArray<FString> Params;
        for (FProperty* P : Signature->GetParams())
        {
            Params.Add(P->GetName() + ":" + P->GetCPPType());
            EXPECT_EQ(P->PropertyFlags, EPropertyFlags::Parm) << C.Name << " passes everything by value";
        }
        EXPECT_EQ(Params, C.Params) << C.Name;
    }
}

TEST(GameReflection, EnemyStatsHasItsTenFieldsAndZeroDefaults)
{
    UScriptStruct* Struct = StaticStruct<FEnemyStats>();
    EXPECT_EQ(Struct->GetName(), FString("EnemyStats"));
    const char* Expected[] = {"enemyToSpawn:TSubclassOf<ABaseEnemy>", "totalToSpawn:int32", "numPerSpawn:int32", "numMinions:int32", "level:int32",
                              "spawnDelay:float", "spawnAtStart:bool", "HP:float", "timer:float", "particleEffect:UParticleSystem*"};
    ASSERT_EQ(Struct->GetProperties().Num(), 10);
    for (int32 i = 0; i < 10; ++i)
    {
        const FProperty* P = Struct->GetProperties()[i];
        EXPECT_EQ(P->GetName() + ":" + P->GetCPPType(), FString(Expected[i]));
        EXPECT_EQ(P->PropertyFlags, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    }
    const FEnemyStats Defaults;
    EXPECT_EQ(Defaults.enemyToSpawn.Get(), nullptr);
    EXPECT_EQ(Defaults.totalToSpawn, 0);
    EXPECT_FALSE(Defaults.spawnAtStart);
    EXPECT_EQ(Defaults.particleEffect, nullptr);
}

TEST(GameReflection, CreatureClassesRegisterWithTheirParentsAndMembers)
{
    struct FCase
    {
        const char* Name;
        const char* Parent;
        const char* Config;
        int32 Properties;
    };
    const FCase Cases[] = {
        {"BaseCreature", "Character", "Game", 29}, {"BaseEnemy", "BaseCreature", "Game", 3}, {"BaseController", "AIController", "Engine", 1},
        {"BaseVisual", "Actor", "Engine", 8},     {"BaseAnim", "AnimInstance", "Engine", 10}, {"BaseCombatText", "UserWidget", "Engine", 5},
        {"BaseDamageType", "DamageType", "Engine", 1}, {"BaseSkill", "Object", "Engine", 20},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        ASSERT_NE(Class, nullptr) << C.Name;
        EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(C.Parent)) << C.Name;
        EXPECT_EQ(Class->ClassConfigName, FName(C.Config)) << C.Name;
        EXPECT_EQ(Class->GetOwnProperties().Num(), C.Properties) << C.Name;
        EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine")) << C.Name;
    }
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseCreature")->ImplementsInterface(FClassRegistry::Get().FindClass("GenericTeamAgentInterface")));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseAnim")->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseDamageType")->HasAnyClassFlags(EClassFlags::Const));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseController")->HasAnyClassFlags(EClassFlags::NotPlaceable));
}

namespace
{
// "name:type" of each own property of Class, in declaration order.
TArray<FString> OwnPropertiesOf(const UClass* Class)
{
    TArray<FString> Result;
    for (const FProperty* P : Class->GetOwnProperties()) Result.Add(P->GetName() + ":" + P->GetCPPType());
    return Result;
}

// "name(param:type,...)->result kind access" of each own function of Class, in declaration order.
TArray<FString> OwnFunctionsOf(const UClass* Class)
{
    TArray<FString> Result;
    for (const UFunction* F : Class->GetOwnFunctions())
    {
        FString Text = F->GetName() + "(";
        FString ReturnType = "void";
        bool bFirst = true;
        for (const FProperty* P : F->GetParams())
        {
            if (EnumHasAnyFlags(P->PropertyFlags, EPropertyFlags::ReturnParm))
            {
                ReturnType = P->GetCPPType();
                continue;
            }
            Text += (bFirst ? "" : ",") + P->GetName() + ":" + P->GetCPPType();
            bFirst = false;
        }
        const char* Kind = F->Kind == EFunctionKind::NativeEvent ? "NativeEvent" : F->Kind == EFunctionKind::ScriptEvent ? "ScriptEvent" : "Native";
        const char* Access = F->Access == EMemberAccess::Protected ? "protected" : "public";
        Result.Add(Text + ")->" + ReturnType + " " + Kind + " " + Access);
    }
    return Result;
}
} // namespace

TEST(GameReflection, EncounterAndBossClassesRegisterWithTheirParentsAndMembers)
{
    struct FCase
    {
        const char* Name;
        const char* Parent;
        const char* Config;
        EClassFlags InheritedFlags;
        TArray<FString> Properties;
        TArray<FString> Functions;
    };
    const FCase Cases[] = {
        {"BaseBattleDoor", "Actor", "Engine", EClassFlags::None, {"box:UBoxComponent*", "particle:UParticleSystemComponent*"}, {}},
        {"BaseSpawner", "TargetPoint", "Engine", EClassFlags::None, {"enemies:TArray<FEnemyStats>", "showInCutscene:bool"},
         {"Spawn(_enemyIndex:int32)->TArray<ABaseEnemy*> NativeEvent protected"}},
        {"BasePortal", "Actor", "Engine", EClassFlags::None,
         {"levelToLoad:FName", "portalEffect:UParticleSystemComponent*", "triggerBox:UBoxComponent*", "triggerSound:USoundBase*"},
         {"LoadNewLevel(OtherActor:AActor*)->void ScriptEvent protected"}},
        {"BaseMusicManager", "Actor", "Engine", EClassFlags::None, {}, {"SwapMusic(toBattle:bool)->void ScriptEvent public"}},
        {"Boss1Bot", "Character", "Game", EClassFlags::None, {}, {}},
        {"Boss1AIController", "BaseController", "Engine", EClassFlags::NotPlaceable,
         {"BlackBoardComp:UBlackboardComponent*", "BehaviourTreeComponent:UBehaviorTreeComponent*"}, {"SearchForEnemy()->void Native public"}},
        {"FinalBossC", "Pawn", "Game", EClassFlags::None, {}, {}},
        {"FinalBossCclass", "Actor", "Engine", EClassFlags::None, {}, {}},
        {"BaseObserverController", "PlayerController", "Game", EClassFlags::NotPlaceable | EClassFlags::Config, {"PlayerLeader:ABasePlayer*"}, {}},
        {"BaseReticle", "Actor", "Engine", EClassFlags::None, {},
         {"UpdateHealth(_health:float)->void ScriptEvent public", "UpdateType(_myType:EElementTypes)->void ScriptEvent public"}},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        ASSERT_NE(Class, nullptr) << C.Name;
        EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(C.Parent)) << C.Name;
        EXPECT_EQ(Class->ClassConfigName, FName(C.Config)) << C.Name;
        EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine")) << C.Name;
        EXPECT_TRUE(EnumHasAllFlags(Class->ClassFlags, C.InheritedFlags)) << C.Name;
        EXPECT_EQ(OwnPropertiesOf(Class), C.Properties) << C.Name;
        EXPECT_EQ(OwnFunctionsOf(Class), C.Functions) << C.Name;
        for (const FProperty* P : Class->GetOwnProperties())
        {
            EXPECT_EQ(P->PropertyFlags & (PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite), PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite)
                << C.Name << "." << *P->GetName();
            EXPECT_EQ(P->Access, EMemberAccess::Public) << C.Name << "." << *P->GetName();
        }
        for (const UFunction* F : Class->GetOwnFunctions())
        {
            EXPECT_TRUE(F->HasAnyFunctionFlags(EFunctionFlags::BlueprintCallable)) << C.Name << "." << *F->GetName();
        }
    }
    const UFunction* Spawn = FClassRegistry::Get().FindClass("BaseSpawner")->FindFunctionByName("Spawn");
    EXPECT_TRUE(EnumHasAllFlags(Spawn->FunctionFlags, EFunctionFlags::Native | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent));
    const UFunction* LoadNewLevel = FClassRegistry::Get().FindClass("BasePortal")->FindFunctionByName("LoadNewLevel");
    EXPECT_FALSE(LoadNewLevel->HasAnyFunctionFlags(EFunctionFlags::Native)) << "a script-only event has no native body";
    const UFunction* Search = FClassRegistry::Get().FindClass("Boss1AIController")->FindFunctionByName("SearchForEnemy");
    EXPECT_TRUE(EnumHasAllFlags(Search->FunctionFlags, EFunctionFlags::Native | EFunctionFlags::Final));
}
