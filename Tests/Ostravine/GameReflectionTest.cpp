/*
 * Checks what the game's package registers with the reflection system by asking the live class,
 * function and property objects. The tests go from delegate signatures and one struct to groups of
 * classes, then to single property and parameter flags, and finally to package-wide totals.
 * Helpers turn a class's own members into lines of text, so a whole class is compared with a
 * readable list in one step and a failure prints both lists. The tests share no state of their own
 * and only read the registry, so they can run in any order.
 */
#include "Platform/Object/CoreUObject.h"
#include "Source/Ostravine/EnemyStats.h"
#include "Source/Ostravine/OstravineSignatures.h"

#include <gtest/gtest.h>

// Each row pairs a delegate type's GetSignature with the name and parameters it must produce. The
// count of 16 and the Contains check work together: the rows name 16 different signatures, so when
// each is found and the total is 16, the package holds no others.
TEST(GameReflection, TheSixteenSignaturesRegisterWithTheirParametersInOrder)
{
    struct FCase
    {
        // A plain pointer to a static member function, which lets delegate types with no common
        // base share one table. It is called inside the loop.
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
        {&FObserverLevelNotify::GetSignature,
         "ObserverLevelNotify__DelegateSignature",
         {"InPlayer1:ABasePlayer*", "InPlayer2:ABasePlayer*", "InPlayer3:ABasePlayer*"}},
        {&FObserverNotify::GetSignature, "ObserverNotify__DelegateSignature", {}},
        {&FPlayerAnyNotify::GetSignature, "PlayerAnyNotify__DelegateSignature", {"InPlayer:ABasePlayer*"}},
        {&FPlayerHPNotify::GetSignature, "PlayerHPNotify__DelegateSignature", {"InPlayer:ABasePlayer*", "InBool:bool"}},
        {&FPlayerNotify::GetSignature, "PlayerNotify__DelegateSignature", {}},
    };
    UPackage* Package = FindPackage("/Script/Ostravine");
    ASSERT_NE(Package, nullptr);
    // Adding a delegate type to the game changes this number and needs a row of its own above;
    // raising the number alone would leave the new signature unchecked.
    EXPECT_EQ(Package->Signatures.Num(), 16);
    for (const FCase& C : Cases)
    {
        UFunction* Signature = C.Get();
        EXPECT_EQ(Signature->GetName(), FString(C.Name));
        EXPECT_TRUE(Package->Signatures.Contains(Signature)) << C.Name;
        // All three flags must be present, but others may be set too. The parameter check below is
        // stricter and compares for equality.
        EXPECT_TRUE(EnumHasAllFlags(Signature->FunctionFlags, EFunctionFlags::Delegate | EFunctionFlags::MulticastDelegate | EFunctionFlags::Public));
        TArray<FString> Params;
        for (FProperty* P : Signature->GetParams())
        {
            Params.Add(P->GetName() + ":" + P->GetCPPType());
            // Equality with Parm alone rules out const, out, reference and return flags at once. A
            // delegate that began to take a parameter by reference or to return a value would fail
            // here even if its type text stayed the same.
            EXPECT_EQ(P->PropertyFlags, EPropertyFlags::Parm) << C.Name << " passes everything by value";
        }
        EXPECT_EQ(Params, C.Params) << C.Name;
    }
}

// Fixes the struct's fields in name, type, order and specifiers, then samples the values of a
// newly made instance.
TEST(GameReflection, EnemyStatsHasItsTenFieldsAndZeroDefaults)
{
    UScriptStruct* Struct = StaticStruct<FEnemyStats>();
    EXPECT_EQ(Struct->GetName(), FString("EnemyStats"));
    // Position matters, since entry i is compared with registered property i. A field inserted in
    // the middle shifts the later ones and makes each of them fail, so the first failure is the
    // one to look at.
    const char* Expected[] = {"enemyToSpawn:TSubclassOf<ABaseEnemy>",
                              "totalToSpawn:int32",
                              "numPerSpawn:int32",
                              "numMinions:int32",
                              "level:int32",
                              "spawnDelay:float",
                              "spawnAtStart:bool",
                              "HP:float",
                              "timer:float",
                              "particleEffect:UParticleSystem*"};
    // Ends the test on any other count, because the loop runs to a fixed 10 and would read past
    // the end of a shorter list.
    ASSERT_EQ(Struct->GetProperties().Num(), 10);
    for (int32 i = 0; i < 10; ++i)
    {
        const FProperty* P = Struct->GetProperties()[i];
        EXPECT_EQ(P->GetName() + ":" + P->GetCPPType(), FString(Expected[i]));
        // Compared for equality, so a field with one more or one fewer specifier fails.
        EXPECT_EQ(P->PropertyFlags, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    }
    // Declared without an initializer, so the values read below are those the struct gives itself.
    // One class reference, one integer, one bool and one pointer are sampled.
    const FEnemyStats Defaults;
    EXPECT_EQ(Defaults.enemyToSpawn.Get(), nullptr);
    EXPECT_EQ(Defaults.totalToSpawn, 0);
    EXPECT_FALSE(Defaults.spawnAtStart);
    EXPECT_EQ(Defaults.particleEffect, nullptr);
}

// A coarse check of eight classes: parent, configuration section, package and number of
// properties. It catches a class registered under the wrong base or with a property added or
// dropped, but does not say which property.
TEST(GameReflection, CreatureClassesRegisterWithTheirParentsAndMembers)
{
    struct FCase
    {
        const char* Name;
        const char* Parent;
        const char* Config;
        // Counts what the class itself declares. BaseEnemy has 3 although it also inherits the 29
        // of BaseCreature, so moving a property from one to the other changes both numbers.
        int32 Properties;
    };
    const FCase Cases[] = {
        {"BaseCreature", "Character", "Game", 29},     {"BaseEnemy", "BaseCreature", "Game", 3},   {"BaseController", "AIController", "Engine", 1},
        {"BaseVisual", "Actor", "Engine", 8},          {"BaseAnim", "AnimInstance", "Engine", 10}, {"BaseCombatText", "UserWidget", "Engine", 5},
        {"BaseDamageType", "DamageType", "Engine", 1}, {"BaseSkill", "Object", "Engine", 20},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        // The lookup is by name without the C++ prefix, and a name that is not registered ends the
        // test here, before the pointer is used.
        ASSERT_NE(Class, nullptr) << C.Name;
        EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(C.Parent)) << C.Name;
        EXPECT_EQ(Class->ClassConfigName, FName(C.Config)) << C.Name;
        EXPECT_EQ(Class->GetOwnProperties().Num(), C.Properties) << C.Name;
        EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine")) << C.Name;
    }
    // These four traits each hold for particular classes, so they are checked one by one instead
    // of widening the table with a column that would be empty for most rows.
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseCreature")->ImplementsInterface(FClassRegistry::Get().FindClass("GenericTeamAgentInterface")));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseAnim")->HasAnyClassFlags(EClassFlags::Transient));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseDamageType")->HasAnyClassFlags(EClassFlags::Const));
    EXPECT_TRUE(FClassRegistry::Get().FindClass("BaseController")->HasAnyClassFlags(EClassFlags::NotPlaceable));
}

namespace
{
// Class lies in the game's package under Parent and reads configuration section Config.
void ExpectRegisteredUnder(const UClass* Class, const char* Parent, const char* Config)
{
    // Uses EXPECT throughout, so all three facts are reported for a class even if the first is
    // wrong. Class is dereferenced at once, so the caller has to rule out null first, as both
    // tests that use this helper do.
    EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Parent)) << *Class->GetName();
    EXPECT_EQ(Class->ClassConfigName, FName(Config)) << *Class->GetName();
    EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine")) << *Class->GetName();
}

// "name:type" of each own property of Class, in declaration order.
TArray<FString> OwnPropertiesOf(const UClass* Class)
{
    // Inherited properties are left out, so a class that declares none gives an empty list. For
    // BasePlayerSwapActor the result is the single entry "OverlapSphere:USphereComponent*".
    TArray<FString> Result;
    for (const FProperty* P : Class->GetOwnProperties()) Result.Add(P->GetName() + ":" + P->GetCPPType());
    return Result;
}

// "name(param:type,...)->result kind access" of each own function of Class, in declaration order.
TArray<FString> OwnFunctionsOf(const UClass* Class)
{
    // Builds one line per function, so name, parameters, result, kind and access are compared
    // together. BaseSpawner's Spawn becomes "Spawn(_enemyIndex:int32)->TArray<ABaseEnemy*>
    // NativeEvent protected". Changing this format means changing the expected texts in three
    // tests.
    TArray<FString> Result;
    for (const UFunction* F : Class->GetOwnFunctions())
    {
        FString Text = F->GetName() + "(";
        // Stays in place for a function that has no return parameter.
        FString ReturnType = "void";
        bool bFirst = true;
        for (const FProperty* P : F->GetParams())
        {
            // The result is stored among the parameters and told apart only by its flag, so it is
            // moved to the text after the arrow and must not appear between the parentheses.
            if (EnumHasAnyFlags(P->PropertyFlags, EPropertyFlags::ReturnParm))
            {
                ReturnType = P->GetCPPType();
                continue;
            }
            // The comma goes before each parameter except the first one printed. SwapFourth gives
            // "_currentSelected:ABasePlayer*" and then ",_extraPlayerLoc:FVector". Because bFirst
            // is cleared only after a printed parameter, a result that came first in the list
            // would not leave a stray comma.
            Text += (bFirst ? "" : ",") + P->GetName() + ":" + P->GetCPPType();
            bFirst = false;
        }
        // Anything that is neither kind of event prints as Native, static functions included. That
        // is why the StaticFuncLib lines say Native and the static flag is tested separately.
        const char* Kind = F->Kind == EFunctionKind::NativeEvent ? "NativeEvent" : F->Kind == EFunctionKind::ScriptEvent ? "ScriptEvent" : "Native";
        // Only protected is singled out; any other access prints as public. CancelDodge is
        // therefore listed as public, and its private flag is asserted on its own.
        const char* Access = F->Access == EMemberAccess::Protected ? "protected" : "public";
        Result.Add(Text + ")->" + ReturnType + " " + Kind + " " + Access);
    }
    return Result;
}
} // namespace

// Compares ten smaller classes member by member. Unlike the party classes further down, the
// properties here follow one rule without exception, public and editable with read and write
// access for scripts, so that is checked in a loop instead of being listed per class.
TEST(GameReflection, EncounterAndBossClassesRegisterWithTheirParentsAndMembers)
{
    struct FCase
    {
        const char* Name;
        const char* Parent;
        const char* Config;
        // Flags that must be present, not the full set. With None the check passes for any class,
        // so those rows make no statement about flags.
        EClassFlags InheritedFlags;
        TArray<FString> Properties;
        TArray<FString> Functions;
    };
    // The member texts must match what OwnPropertiesOf and OwnFunctionsOf produce, character for
    // character and in declaration order. An empty list is a claim too: Boss1Bot and the two
    // FinalBoss classes must declare nothing of their own.
    const FCase Cases[] = {
        {"BaseBattleDoor", "Actor", "Engine", EClassFlags::None, {"box:UBoxComponent*", "particle:UParticleSystemComponent*"}, {}},
        {"BaseSpawner",
         "TargetPoint",
         "Engine",
         EClassFlags::None,
         {"enemies:TArray<FEnemyStats>", "showInCutscene:bool"},
         {"Spawn(_enemyIndex:int32)->TArray<ABaseEnemy*> NativeEvent protected"}},
        {"BasePortal",
         "Actor",
         "Engine",
         EClassFlags::None,
         {"levelToLoad:FName", "portalEffect:UParticleSystemComponent*", "triggerBox:UBoxComponent*", "triggerSound:USoundBase*"},
         {"LoadNewLevel(OtherActor:AActor*)->void ScriptEvent protected"}},
        {"BaseMusicManager", "Actor", "Engine", EClassFlags::None, {}, {"SwapMusic(toBattle:bool)->void ScriptEvent public"}},
        {"Boss1Bot", "Character", "Game", EClassFlags::None, {}, {}},
        {"Boss1AIController",
         "BaseController",
         "Engine",
         EClassFlags::NotPlaceable,
         {"BlackBoardComp:UBlackboardComponent*", "BehaviourTreeComponent:UBehaviorTreeComponent*"},
         {"SearchForEnemy()->void Native public"}},
        {"FinalBossC", "Pawn", "Game", EClassFlags::None, {}, {}},
        {"FinalBossCclass", "Actor", "Engine", EClassFlags::None, {}, {}},
        {"BaseObserverController", "PlayerController", "Game", EClassFlags::NotPlaceable | EClassFlags::Config, {"PlayerLeader:ABasePlayer*"}, {}},
        {"BaseReticle",
         "Actor",
         "Engine",
         EClassFlags::None,
         {},
         {"UpdateHealth(_health:float)->void ScriptEvent public", "UpdateType(_myType:EElementTypes)->void ScriptEvent public"}},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        ASSERT_NE(Class, nullptr) << C.Name;
        ExpectRegisteredUnder(Class, C.Parent, C.Config);
        // Tests for presence only, so flags that a class has beyond the row do not fail it.
        EXPECT_TRUE(EnumHasAllFlags(Class->ClassFlags, C.InheritedFlags)) << C.Name;
        EXPECT_EQ(OwnPropertiesOf(Class), C.Properties) << C.Name;
        EXPECT_EQ(OwnFunctionsOf(Class), C.Functions) << C.Name;
        for (const FProperty* P : Class->GetOwnProperties())
        {
            // The flags are masked with the two specifiers before comparing. Component pointers
            // such as BaseBattleDoor's box also carry ExportObject and InstancedReference, and
            // comparing the full value would fail on them.
            EXPECT_EQ(P->PropertyFlags & (PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite),
                      PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite)
                << C.Name << "." << *P->GetName();
            EXPECT_EQ(P->Access, EMemberAccess::Public) << C.Name << "." << *P->GetName();
        }
        for (const UFunction* F : Class->GetOwnFunctions())
        {
            // Holds for native functions and script events alike in these classes. A new event
            // that scripts may implement but not call would need an exception here.
            EXPECT_TRUE(F->HasAnyFunctionFlags(EFunctionFlags::BlueprintCallable)) << C.Name << "." << *F->GetName();
        }
    }
    // The remaining checks pick one function of each kind, since the text lines show the kind but
    // not the flags behind it. Spawn, a native event, has to be both native and overridable by
    // scripts.
    const UFunction* Spawn = FClassRegistry::Get().FindClass("BaseSpawner")->FindFunctionByName("Spawn");
    EXPECT_TRUE(EnumHasAllFlags(Spawn->FunctionFlags, EFunctionFlags::Native | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent));
    const UFunction* LoadNewLevel = FClassRegistry::Get().FindClass("BasePortal")->FindFunctionByName("LoadNewLevel");
    EXPECT_FALSE(LoadNewLevel->HasAnyFunctionFlags(EFunctionFlags::Native)) << "a script-only event has no native body";
    const UFunction* Search = FClassRegistry::Get().FindClass("Boss1AIController")->FindFunctionByName("SearchForEnemy");
    // Final marks a native that is not virtual. The virtual ones are checked for the opposite in
    // the creature and skill test below.
    EXPECT_TRUE(EnumHasAllFlags(Search->FunctionFlags, EFunctionFlags::Native | EFunctionFlags::Final));
}

namespace
{
// Names of the own properties of Class that are registered as protected, in declaration order.
TArray<FString> ProtectedPropertiesOf(const UClass* Class)
{
    // Goes through the properties in the same order as OwnPropertiesOf, so the expected names are
    // a subsequence of the full property list and have to keep its order.
    TArray<FString> Result;
    for (const FProperty* P : Class->GetOwnProperties())
        if (P->Access == EMemberAccess::Protected) Result.Add(P->GetName());
    return Result;
}

// Judges by the Native flag and not by the kind, so native events and static functions count as
// well. BaseBattleBounds has nine functions and gives 8, because its BPEnemyInit is implemented by
// scripts only.
int32 NativeFunctionCountOf(const UClass* Class)
{
    int32 Count = 0;
    for (const UFunction* F : Class->GetOwnFunctions())
        if (F->HasAnyFunctionFlags(EFunctionFlags::Native)) ++Count;
    return Count;
}
} // namespace

// Compares the four party and arena classes in full. The property list carries name and type, a
// second list names those that are protected, and the function texts include access already.
// Reordering members in a class fails this test even when nothing else about them has changed.
TEST(GameReflection, PartyAndArenaClassesRegisterTheirMembersInDeclarationOrder)
{
    struct FCase
    {
        const char* Name;
        const char* Parent;
        const char* Config;
        // Follows from the function list of the row: BaseObserver has 21 native events and 8 plain
        // natives, which makes 29. It repeats that sum through the flags, so a function of a
        // native kind that lacks the Native flag is noticed.
        int32 Natives;
        TArray<FString> Properties;
        // An empty list means that no property is protected, as for BasePlayer. A property that
        // becomes protected has to be added here while its entry in Properties stays the same.
        TArray<FString> ProtectedProperties;
        TArray<FString> Functions;
    };
    const FCase Cases[] = {
        {"BaseObserver",
         "Pawn",
         "Game",
         29,
         {"CreateYouLoseMenu:FObserverNotify",
          "UpdateHUDSwap:FObserverHUDNotify",
          "UpdateHUDSwap2:FObserverHUDNotify",
          "UpdateHUDSkills:FObserverHUDNotify",
          "UpdateHUDSkills_2:FObserverHUDNotify2",
          "LevelTell:FObserverLevelNotify",
          "CreatePauseMenu:FObserverNotify",
          "SwapWithExtraPlayer:FObserverNotify",
          "Strafe:FObserverHUDNotifyStrafe",
          "dontSwapPlayerTypeIndex:int32",
          "softLockTarget:ABaseCreature*",
          "reticleBP:TSubclassOf<AActor>",
          "forwardAxis:float",
          "rightAxis:float",
          "PlayerTypes:TArray<TSubclassOf<AActor>>",
          "InStrafeMode:bool",
          "PlayerRefs:TArray<ABasePlayer*>",
          "leaderIndex:int32",
          "LeaderBlackboardName:FName",
          "NearbyEnemyCollider:USphereComponent*",
          "theSound:USoundBase*"},
         {"CreateYouLoseMenu", "UpdateHUDSwap", "UpdateHUDSwap2", "UpdateHUDSkills", "UpdateHUDSkills_2", "LevelTell", "CreatePauseMenu",
          "SwapWithExtraPlayer", "Strafe", "reticleBP", "forwardAxis", "rightAxis"},
         {"StartOutro()->void NativeEvent protected",
          "PauseGame()->void NativeEvent protected",
          "ToggleInventory()->void NativeEvent protected",
          "CastLeft()->void NativeEvent protected",
          "ReleaseLeft()->void NativeEvent protected",
          "CastRight()->void NativeEvent protected",
          "ReleaseRight()->void NativeEvent protected",
          "CycleLeft()->void NativeEvent protected",
          "CycleLeft2()->void NativeEvent protected",
          "CycleRight()->void NativeEvent protected",
          "CycleRight2()->void NativeEvent protected",
          "Interact()->void NativeEvent protected",
          "ToggleDebugInfo()->void NativeEvent protected",
          "PlayerKOed(KOedPlayer:ABasePlayer*)->void NativeEvent public",
          "SetOutline(thecolor:FLinearColor)->void NativeEvent public",
          "SwapFourth(_currentSelected:ABasePlayer*,_extraPlayerLoc:FVector)->void NativeEvent public",
          "SwapPlayer()->void NativeEvent public",
          "MoveFoward(AxisValue:float)->void NativeEvent public",
          "MoveRight(AxisValue:float)->void NativeEvent public",
          "LookUp(AxisValue:float)->void NativeEvent public",
          "LookRight(AxisValue:float)->void NativeEvent public",
          "ActivateStrafe()->void Native public",
          "DeactivateStrafe()->void Native public",
          "DestroyPlayerControllers()->void Native public",
          "GetLeader()->ABasePlayer* Native public",
          "GetOverlappingEnemies()->TArray<AActor*> Native public",
          "LoadExtraPlayer(_spawnTransform:FTransform)->void Native public",
          "PlayerFellKOed(KOedPlayer:ABasePlayer*)->void Native public",
          "ToggleStrafe()->void Native public"}},
        {"BasePlayer",
         "BaseCreature",
         "Game",
         19,
         {"ChargeSPMultiplier:float",
          "chargingLeft:bool",
          "chargingRight:bool",
          "okayToConsumeMana:bool",
          "KOed:FPlayerAnyNotify",
          "inBattle:bool",
          "AnyDamge:FPlayerAnyNotify",
          "FindNewTarget:FPlayerAnyNotify",
          "HPDamage:FPlayerHPNotify",
          "CantCast:FPlayerAnyNotify",
          "CreaturesToNextLvl:int32",
          "CurrentCreaturesDefeated:int32",
          "TotalCreaturesDefeated:int32",
          "LvlUpParticles:UParticleSystemComponent*",
          "SkillLvlUpParticles:UParticleSystemComponent*",
          "ChargeUpParticles:UParticleSystemComponent*",
          "ChargeFullParticles:UParticleSystemComponent*",
          "DodgeParticles:UParticleSystemComponent*",
          "SPUpdate:FPlayerAnyNotify",
          "SP:float",
          "SPTimer:float",
          "SPTimerRef:float",
          "HPTimer:float",
          "HPTimerRef:float",
          "SPRegenFactor:float",
          "HPRegenFactor:float",
          "KOTimer:float",
          "KOTimerRef:float",
          "SPRegen:bool",
          "HPRegen:bool",
          "MaxSP:float",
          "Boom:USpringArmComponent*",
          "CameraComp:UCameraComponent*",
          "leftSelectedSkillIndex:int32",
          "rightSelectedSkillIndex:int32",
          "playerIndex:int32",
          "lvlUpSound:USoundBase*"},
         {},
         {"ActivateChargeEffect()->void NativeEvent protected", "DeactivateChargeEffect()->void NativeEvent protected",
          "CastLeftSkill()->void NativeEvent public", "CastRightSkill()->void NativeEvent public", "Revive()->void NativeEvent public",
          "LvlUp(_showEffect:bool,_saveChanges:bool)->void NativeEvent public", "SkillHasLevelledUp()->void NativeEvent public",
          "CreatureDefeated(DefeatedType:EElementTypes)->void NativeEvent public", "SetBlackboardBool(KEY:FName,value:bool)->void NativeEvent public",
          "BeginLeftSkillCharge()->void Native public", "BeginRightSkillCharge()->void Native public", "CancelCharge()->void Native public",
          "GetLeftSkill()->UBaseSkill* Native public", "GetRightSkill()->UBaseSkill* Native public",
          "LoadPlayerData(saveData:FPlayerSaveData)->void Native public", "ReleaseLeftSkill()->void Native public",
          "ReleaseRightSkill()->void Native public", "ReleaseSkill()->void Native public", "TotalCurrentCharge()->float Native public"}},
        {"BaseBattleBounds",
         "Actor",
         "Engine",
         8,
         {"enemies:TArray<ABaseEnemy*>", "players:TArray<ABasePlayer*>", "BoxCollider:UBoxComponent*", "spawners:TArray<ABaseSpawner*>",
          "cameraViewDist:float", "index:int32", "theEnd:FBattleEndNotify", "theBeginning:FBattleBeginNotify", "doors:TArray<ABaseBattleDoor*>",
          "destroyBounds:bool"},
         {"enemies", "players", "BoxCollider", "spawners", "cameraViewDist", "index", "theEnd", "theBeginning"},
         {"StartBattle()->void NativeEvent protected", "EndBattle()->void NativeEvent protected", "ActivateDoors()->void Native protected",
          "CheckEnemiesKOStatus()->void Native protected", "EnsurePlayersInBounds()->void Native protected",
          "FindTargetForEnemy(_enemyCreature:ABaseCreature*)->void Native protected",
          "FindTargetForPlayer(_playerCreature:ABaseCreature*)->void Native protected", "OnOverlapBegin(OtherActor:AActor*)->void Native protected",
          "BPEnemyInit(_newEnemy:ABaseEnemy*)->void ScriptEvent protected"}},
        {"BasePlayerSwapActor", "Actor", "Engine", 0, {"OverlapSphere:USphereComponent*"}, {}, {}},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        ASSERT_NE(Class, nullptr) << C.Name;
        ExpectRegisteredUnder(Class, C.Parent, C.Config);
        EXPECT_EQ(OwnPropertiesOf(Class), C.Properties) << C.Name;
        // Access is not part of the property text, so without this comparison a change from public
        // to protected would pass the line above.
        EXPECT_EQ(ProtectedPropertiesOf(Class), C.ProtectedProperties) << C.Name;
        EXPECT_EQ(OwnFunctionsOf(Class), C.Functions) << C.Name;
        EXPECT_EQ(NativeFunctionCountOf(Class), C.Natives) << C.Name;
        for (const UFunction* F : Class->GetOwnFunctions())
        {
            // BPEnemyInit is the one function of these four classes that scripts cannot call. It
            // is matched by name alone, so a function of the same name in another of the classes
            // would fall under the same exception.
            if (F->GetName() == FString("BPEnemyInit"))
                EXPECT_FALSE(F->HasAnyFunctionFlags(EFunctionFlags::BlueprintCallable)) << "scripts only implement it";
            else EXPECT_TRUE(F->HasAnyFunctionFlags(EFunctionFlags::BlueprintCallable)) << C.Name << "." << *F->GetName();
        }
    }
}

// Samples properties that differ in how they may be used: read only, read and write, editable, and
// assignable events. The group tests above compare type and access but not these flags for the
// party classes.
TEST(GameReflection, PartyPropertiesCarryTheirSpecifiers)
{
    using namespace PropSpec;
    struct FCase
    {
        const char* Class;
        const char* Property;
        // The complete set of flags, not a minimum. It is compared for equality, so the two
        // component rows have to name ExportObject and InstancedReference besides the usual pair.
        EPropertyFlags Specifiers;
    };
    // Neighbouring rows show the contrast that matters: chargingLeft has BlueprintReadWrite alone
    // and must not become editable, while ChargeSPMultiplier is expected to be both. Events carry
    // BlueprintAssignable and BlueprintCallable and neither of the read or write specifiers.
    const FCase Cases[] = {
        {"BaseObserver", "dontSwapPlayerTypeIndex", BlueprintReadOnly},
        {"BaseObserver", "Strafe", BlueprintAssignable | BlueprintCallable},
        {"BaseObserver", "NearbyEnemyCollider",
         EditAnywhere | BlueprintReadWrite | EPropertyFlags::ExportObject | EPropertyFlags::InstancedReference},
        {"BaseObserver", "softLockTarget", EditAnywhere | BlueprintReadWrite},
        {"BasePlayer", "chargingLeft", BlueprintReadWrite},
        {"BasePlayer", "chargingRight", BlueprintReadWrite},
        {"BasePlayer", "okayToConsumeMana", BlueprintReadWrite},
        {"BasePlayer", "KOed", BlueprintAssignable | BlueprintCallable},
        {"BasePlayer", "ChargeSPMultiplier", EditAnywhere | BlueprintReadWrite},
        {"BasePlayer", "lvlUpSound", EditAnywhere | BlueprintReadWrite},
        {"BaseBattleBounds", "enemies", BlueprintReadWrite},
        {"BaseBattleBounds", "players", BlueprintReadWrite},
        {"BaseBattleBounds", "theEnd", BlueprintAssignable | BlueprintCallable},
        {"BaseBattleBounds", "doors", EditAnywhere | BlueprintReadWrite},
        {"BasePlayerSwapActor", "OverlapSphere",
         EditAnywhere | BlueprintReadWrite | EPropertyFlags::ExportObject | EPropertyFlags::InstancedReference},
    };
    for (const FCase& C : Cases)
    {
        const FProperty* P = FClassRegistry::Get().FindClass(C.Class)->FindPropertyByName(C.Property);
        ASSERT_NE(P, nullptr) << C.Class << "." << C.Property;
        EXPECT_EQ(P->PropertyFlags, C.Specifiers) << C.Class << "." << C.Property;
    }
}

// The text form of a function shows only a parameter's type, so a const reference and a plain
// value look alike there. This test looks at the flags that tell them apart.
TEST(GameReflection, PartyFunctionParametersCarryTheFlagsOfTheirDeclaredForm)
{
    struct FCase
    {
        const char* Class;
        const char* Function;
        const char* Param;
        // Compared for equality, so a parameter that gains or loses const or a reference fails.
        EPropertyFlags Flags;
    };
    // Four forms are covered. A const reference such as _spawnTransform has all four flags,
    // OutParm among them although it is const. A const value such as _hitSomeone has Parm and
    // ConstParm, a plain value such as KEY has Parm alone, and saveData has OutParm without
    // ConstParm or ReferenceParm.
    const FCase Cases[] = {
        {"BaseObserver", "LoadExtraPlayer", "_spawnTransform",
         EPropertyFlags::Parm | EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm},
        {"StaticFuncLib", "UpdateSave_Checkpoint", "_newLoadTransform",
         EPropertyFlags::Parm | EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm},
        {"BaseSkill", "CastSkill", "_spawnRotation",
         EPropertyFlags::Parm | EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm},
        {"BaseSkill", "CastSkill", "_spawnLocation",
         EPropertyFlags::Parm | EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm},
        {"BaseSkill", "AddXP", "_hitSomeone", EPropertyFlags::Parm | EPropertyFlags::ConstParm},
        {"BasePlayer", "LoadPlayerData", "saveData", EPropertyFlags::Parm | EPropertyFlags::OutParm},
        {"BasePlayer", "SetBlackboardBool", "value", EPropertyFlags::Parm | EPropertyFlags::ConstParm},
        {"BasePlayer", "SetBlackboardBool", "KEY", EPropertyFlags::Parm},
    };
    for (const FCase& C : Cases)
    {
        const UFunction* F = FClassRegistry::Get().FindClass(C.Class)->FindFunctionByName(C.Function);
        ASSERT_NE(F, nullptr) << C.Class << "." << C.Function;
        // The parameters are searched by name, and the pointer stays null if none matches, which
        // the check after the loop turns into a failure that names the function and parameter.
        const FProperty* Found = nullptr;
        for (const FProperty* P : F->GetParams())
            if (P->GetName() == FString(C.Param)) Found = P;
        ASSERT_NE(Found, nullptr) << C.Function << "." << C.Param;
        EXPECT_EQ(Found->PropertyFlags, C.Flags) << C.Function << "." << C.Param;
    }
}

// Compares the functions of the creature, the skill and the static library, then checks by flag
// what the text lines leave out: private access, virtual natives and static functions.
TEST(GameReflection, CreatureSkillAndLibraryFunctionsRegisterWithTheirKinds)
{
    struct FCase
    {
        const char* Name;
        // Lower than the length of the list where script events are present. BaseCreature lists
        // ten functions, two of them script events, which leaves 8; BaseSkill lists ten with four
        // script events, which leaves 6; all 14 of StaticFuncLib are native.
        int32 Natives;
        TArray<FString> Functions;
    };
    // The parameter names are part of the comparison, underscores included, so renaming a
    // parameter in the game's headers has to be repeated here.
    const FCase Cases[] = {
        {"BaseCreature",
         8,
         {"AnimAttackCallback()->void Native protected", "BuffCreature(_buffOn:bool)->void NativeEvent public", "CanCast()->bool Native public",
          "KO()->void NativeEvent public", "AddNewSkill(newSkill:TSubclassOf<UBaseSkill>)->void NativeEvent public",
          "CastSkill()->void NativeEvent public", "CancelDodge()->void Native public",
          "Dodge(_vDirection:FVector,_fDodgeSpeed:float)->void Native public",
          "CheckForDamageClamp(_damageToBeTaken:float)->float ScriptEvent protected", "DamageComplete(_amt:float)->void ScriptEvent public"}},
        {"BaseSkill",
         6,
         {"CastSkill(_spawnRotation:FRotator,_spawnLocation:FVector)->TArray<ABaseVisual*> NativeEvent public",
          "SpawnVisuals(toSpawn:TSubclassOf<AActor>,numToSpawn:int32)->TArray<AActor*> Native public",
          "UpdateSkillTarget(_newTarget:ABaseCreature*)->bool NativeEvent public", "LevelUp(_saveChanges:bool)->void NativeEvent public",
          "AddXP(_hitSomeone:bool)->void Native public", "AddSpecificXPAmount(_xpAmount:float)->void Native public",
          "Activate()->void ScriptEvent public", "CancelCharging()->void ScriptEvent public", "ChargeFull()->void ScriptEvent public",
          "Release(chargePercent:float)->void ScriptEvent public"}},
        {"StaticFuncLib",
         14,
         {"CheckpointIsValid(WorldContextObject:UObject*)->bool Native public",
          "FindCreaturesInCone(_potentialTargets:TArray<AActor*>,_inActor:AActor*,_FOVDegrees:float,_dist:float)->ABaseCreature* Native public",
          "GetColor(theCreatureElem:EElementTypes)->FVector4 Native public", "GetCurrentResolution()->FVector2D Native public",
          "GetDamageLevel(damageCauser:EElementTypes,damageReceiver:EElementTypes)->EDamageLevel Native public",
          "HandleEndCutsceneStrafe(observer:ABaseObserver*)->void Native public",
          "InitializeSavedGame(_gameInst:UOstravineGameInstance*)->void Native public",
          "LoadAllSaveGames(_actor:AActor*)->TArray<UOstravineSave*> Native public", "Load_BeginPlay(_observer:ABaseObserver*)->bool Native public",
          "SaveGame(_observer:ABaseObserver*)->bool Native public",
          "UpdateSave_Checkpoint(_observer:ABaseObserver*,_newLoadTransform:FTransform)->void Native public",
          "UpdateSave_GameplayValues(_observer:ABaseObserver*)->void Native public",
          "UpdateSave_PlayerData(_observer:ABaseObserver*)->void Native public",
          "UpdateSave_PlayerLeader(_observer:ABaseObserver*)->void Native public"}},
    };
    for (const FCase& C : Cases)
    {
        UClass* Class = FClassRegistry::Get().FindClass(C.Name);
        ASSERT_NE(Class, nullptr) << C.Name;
        EXPECT_EQ(OwnFunctionsOf(Class), C.Functions) << C.Name;
        EXPECT_EQ(NativeFunctionCountOf(Class), C.Natives) << C.Name;
    }
    UClass* Creature = FClassRegistry::Get().FindClass("BaseCreature");
    // Needed because the text for CancelDodge says public, the word used for any access other than
    // protected.
    EXPECT_TRUE(Creature->FindFunctionByName("CancelDodge")->HasAnyFunctionFlags(EFunctionFlags::Private));
    // A function that subclasses can override must not be Final, so the absence of the flag is
    // what shows that it is virtual. Making it non-virtual fails here, while its text line stays
    // the same.
    EXPECT_FALSE(Creature->FindFunctionByName("CanCast")->HasAnyFunctionFlags(EFunctionFlags::Final)) << "a virtual native";
    EXPECT_FALSE(Creature->FindFunctionByName("AnimAttackCallback")->HasAnyFunctionFlags(EFunctionFlags::Final)) << "a virtual native";
    for (const UFunction* F : FClassRegistry::Get().FindClass("StaticFuncLib")->GetOwnFunctions())
    {
        // Static functions appear as Native in the list above, so this is where they are shown to
        // need no object. The check covers each function the class declares, including any added
        // later.
        EXPECT_TRUE(EnumHasAllFlags(F->FunctionFlags, EFunctionFlags::Static | EFunctionFlags::Final | EFunctionFlags::BlueprintCallable))
            << *F->GetName();
    }
}

// Adds up the members of the 27 named classes straight from the registry. The same totals are
// expected of the JSON dump in the class table test, so a number that is wrong in only one of the
// two places helps to tell a registration change from a change in the dump.
TEST(GameReflection, TheTwentySevenGameClassesHoldEveryReflectedPropertyAndFunction)
{
    // The sums cover just these names. A new game class that is not added here leaves the totals
    // unchanged and this test passing; the class table test, which compares the number of classes,
    // is the one that notices it.
    const char* Names[] = {"BaseBattleBounds",
                           "BaseBattleDoor",
                           "BaseController",
                           "BaseCreature",
                           "BaseEnemy",
                           "BaseMusicManager",
                           "BaseObserver",
                           "BaseObserverController",
                           "BasePlayer",
                           "BasePlayerSwapActor",
                           "BasePortal",
                           "BaseReticle",
                           "BaseSpawner",
                           "BaseVisual",
                           "Boss1AIController",
                           "Boss1Bot",
                           "OstravineGameMode",
                           "FinalBossC",
                           "FinalBossCclass",
                           "BaseAnim",
                           "BaseCombatText",
                           "BaseDamageType",
                           "BaseSkill",
                           "BossAnimC",
                           "OstravineGameInstance",
                           "OstravineSave",
                           "StaticFuncLib"};
    int32 Properties = 0, Functions = 0, Natives = 0, NativeEvents = 0, ScriptEvents = 0, Statics = 0, ClassesWithNatives = 0;
    for (const char* Name : Names)
    {
        const UClass* Class = FClassRegistry::Get().FindClass(Name);
        ASSERT_NE(Class, nullptr) << Name;
        EXPECT_EQ(Class->GetPackage()->GetName(), FString("/Script/Ostravine")) << Name;
        // Own members only. BasePlayer and BaseEnemy both inherit from BaseCreature, and adding
        // inherited properties would count its 29 three times.
        Properties += Class->GetOwnProperties().Num();
        Functions += Class->GetOwnFunctions().Num();
        const int32 ClassNatives = NativeFunctionCountOf(Class);
        Natives += ClassNatives;
        // Counts the class, not its functions, so BaseObserver with 29 natives adds as much as
        // BaseController with one.
        if (ClassNatives > 0) ++ClassesWithNatives;
        for (const UFunction* F : Class->GetOwnFunctions())
        {
            // Each comparison adds 0 or 1, and a function has one kind, so it raises at most one
            // of the three sums. Plain natives raise none of them and are found by subtraction at
            // the end.
            NativeEvents += F->Kind == EFunctionKind::NativeEvent;
            ScriptEvents += F->Kind == EFunctionKind::ScriptEvent;
            Statics += F->Kind == EFunctionKind::Static;
        }
    }
    // These totals change together with the lists above. One more native event, for example,
    // raises Functions, Natives and NativeEvents by one each and leaves the difference of 34 as it
    // is.
    EXPECT_EQ(Properties, 220);
    EXPECT_EQ(Functions, 108);
    EXPECT_EQ(Natives, 92);
    EXPECT_EQ(ClassesWithNatives, 12);
    EXPECT_EQ(NativeEvents, 44);
    EXPECT_EQ(ScriptEvents, 16);
    EXPECT_EQ(Statics, 14);
    // What remains of 108 after 44, 16 and 14 are taken away. Together with the 44 native events
    // and 14 statics it also gives the 92 natives, which ties the kinds to the flag count.
    EXPECT_EQ(Functions - NativeEvents - ScriptEvents - Statics, 34) << "native member functions";
}
