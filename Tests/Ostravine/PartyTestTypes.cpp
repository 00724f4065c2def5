/*
 * Builds the world the party pawn tests run in and the script classes that fill it. The
 * constructor prepares game instance, save record, world, controller and pawn; a test then calls
 * BeginPlay and drives the pawn with Play or Tap, which deliver key events ahead of world ticks.
 * Results come back through two process-wide records, the reticle's calls and the event lines.
 * Both are emptied when a new world is built, so two such worlds at once would mix their results.
 * Script classes and the behaviour tree are cached in statics and shared between tests.
 */
#include "Tests/Ostravine/PartyTestTypes.h"

#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardData.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Input/PlayerInput.h"
#include "Platform/Host/GameConfig.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BasePlayerSwapActor.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/StaticFuncLib.h"
#include "Tests/Ostravine/CreatureTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Loaded on the first call and kept for the process. A failed load is reported only in the test
// that made that call; the result is cached as it stands and not retried. The path is relative, so
// the tests depend on the working directory.
const FGameConfig& ProjectConfig()
{
    static FGameConfig Config = [] {
        FGameConfig Loaded;
        FHostError Error;
        const bool bLoaded = LoadGameConfig("Content/Config/Game.json", Loaded, Error);
        EXPECT_TRUE(bLoaded) << "the project config must load";
        return Loaded;
    }();
    return Config;
}
} // namespace

// False covers several cases alike: no member, a controller that is not an ABaseController, no
// brain component, or a brain that is not running.
bool RunsItsTree(ABasePlayer* Member)
{
    auto* Controller = Member ? Cast<ABaseController>(Member->GetController()) : nullptr;
    return Controller && Controller->GetBrainComponent() && Controller->GetBrainComponent()->IsRunning();
}

std::string NameOf(const UObject* Object) { return Object ? std::string(*Object->GetName()) : "null"; }

FPartyTestWorld::FPartyTestWorld(UClass* ObserverClass)
{
    GI = NewObject<UOstravineGameInstance>(GetTransientPackage());
    // The fixture is no UObject, so its pointers do not keep objects alive; the root entry does
    // that for the instance until the destructor removes it.
    GI->AddToRoot();
    GI->LoadedGame = NewObject<UOstravineSave>(GI);
    World = UWorld::CreateWorld("PartyTest", GI);
    GI->SetCurrentWorld(World);
    // A fixed seed makes draws from this stream repeatable between runs.
    SeedRunRandomStream(7);

    PC = Cast<ABaseObserverController>(World->SpawnActor(ABaseObserverController::StaticClass()));
    check(PC && PC->PlayerInput);
    World->AddPlayerController(PC);
    PC->PlayerInput->ActionMappings = ProjectConfig().ActionMappings;
    PC->PlayerInput->AxisMappings = ProjectConfig().AxisMappings;

    Pawn = Cast<ABaseObserver>(World->SpawnActor(ObserverClass ? ObserverClass : ABaseObserver::StaticClass()));
    check(Pawn);
    GetPropertyValue<TSubclassOf<AActor>>(Pawn, "reticleBP") = TestPartyReticleClass();
    for (int32 i = 0; i < 4; ++i) Pawn->PlayerTypes.Add(TestPartyMemberClass(i));
    PC->Possess(Pawn);
    FReticleCalls::Reset();
    // Comes after Possess, so events raised by the possession itself are not in the log.
    FPartyEventLog::Bind(World, Pawn);
}

FPartyTestWorld::~FPartyTestWorld()
{
    // The world goes while its game instance is still rooted; only then is the instance released
    // to the collector. The Saves folder outlasts this body, since members are destroyed after it.
    World->DestroyWorld();
    GI->RemoveFromRoot();
    CollectGarbage();
}

void FPartyTestWorld::BeginPlay() { World->BeginPlay(); }

// Frames in Keys are relative, while the script works with the running Frame count: after 10
// frames played, a key at 2 is due at 12. The script player lasts for this call alone, so a key at
// 5 in a Play of 5 frames, which delivers 0 to 4, is not sent.
void FPartyTestWorld::Play(int32 Frames, std::initializer_list<FPartyKey> Keys, float DeltaSeconds)
{
    FInputScript Script;
    for (const FPartyKey& K : Keys)
    {
        FInputScriptEvent Event;
        Event.Frame = Frame + K.Frame;
        Event.Key = FKey(K.Key);
        Event.bIsAxis = K.bIsAxis;
        Event.bDown = K.bDown;
        Event.Value = K.Value;
        Script.Events.Add(Event);
    }
    Script.Events.Sort([](const FInputScriptEvent& A, const FInputScriptEvent& B) { return A.Frame < B.Frame; });
    FInputScriptPlayer Player(std::move(Script));
    for (int32 i = 0; i < Frames; ++i, ++Frame)
    {
        // Input goes first, so the tick of the same frame already sees it.
        Player.DeliverFrame(Frame, PC);
        World->Tick(DeltaSeconds);
    }
}

void FPartyTestWorld::Tap(const char* Key) { Play(1, {FPartyKey::Press(0, Key), FPartyKey::Release(0, Key)}); }

UBehaviorTree* TestPartyTree()
{
    static UBehaviorTree* Tree = [] {
        UBehaviorTree* T = NewObject<UBehaviorTree>(GetTransientPackage(), "Test_PartyTree");
        // The fixture collects garbage when a test ends, so the shared tree is rooted; its
        // blackboard stays reachable through BlackboardAsset.
        T->AddToRoot();
        UBlackboardData* Data = NewObject<UBlackboardData>(T, "Test_PartyBlackboard");
        Data->AddKey("Leader", EBlackboardKeyType::Object);
        Data->AddKey("Target", EBlackboardKeyType::Object);
        Data->AddKey("Aggro", EBlackboardKeyType::Bool);
        T->BlackboardAsset = Data;
        return T;
    }();
    return Tree;
}

UClass* TestPartyMemberClass(int32 PartyIndex)
{
    static UClass* Classes[4] = {};
    static const char* Names[4] = {"Test_FireMember", "Test_WaterMember", "Test_EarthMember", "Test_LightningMember"};
    static const EElementTypes Elements[4] = {EElementTypes::FIRE_TYPE, EElementTypes::WATER_TYPE, EElementTypes::EARTH_TYPE,
                                              EElementTypes::LIGHTING_TYPE};
    check(PartyIndex >= 0 && PartyIndex < 4);
    if (!Classes[PartyIndex])
    {
        const EElementTypes Element = Elements[PartyIndex];
        FScriptClassBuilder B(Names[PartyIndex], ABasePlayer::StaticClass());
        B.Defaults<ABasePlayer>([Element](ABasePlayer& P) {
            P.GetMesh()->AnimClass = TestAnimClass();
            P.theActualWidgetClass = TestCombatTextClass();
            P.AIControllerClass = ABaseController::StaticClass();
            // Covers members spawned during play as well as placed ones. The controller they get
            // is an ABaseController, the type RunsItsTree looks for.
            P.AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
            P.Behavior = TestPartyTree();
            P.ElementType = Element;
        });
        // Passes the amount through unchanged, so 30 stays 30 and a test can reckon with the raw
        // value.
        B.Implement("CheckForDamageClamp", [](FScriptFrame&, float Amount) { return Amount; });
        Classes[PartyIndex] = B.Build();
    }
    return Classes[PartyIndex];
}

FReticleCalls& FReticleCalls::Get()
{
    static FReticleCalls Calls;
    return Calls;
}

UClass* TestPartyReticleClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_PartyReticle", ABaseReticle::StaticClass());
        // The visible part of the project's reticle; it gives the actor a root to attach.
        B.Variable<USceneComponent*>("Marker", nullptr);
        B.Defaults<ABaseReticle>([](ABaseReticle& R) {
            auto* Marker = R.CreateDefaultSubobject<USceneComponent>("Marker");
            R.SetRootComponent(Marker);
            GetPropertyValue<USceneComponent*>(&R, "Marker") = Marker;
        });
        B.Implement("UpdateType", [](FScriptFrame&, EElementTypes Type) {
            ++FReticleCalls::Get().UpdateType;
            FReticleCalls::Get().LastType = Type;
        });
        // LastHealth starts at -1, so a reported health of 0 can be told from no report.
        B.Implement("UpdateHealth", [](FScriptFrame&, float Health) {
            ++FReticleCalls::Get().UpdateHealth;
            FReticleCalls::Get().LastHealth = Health;
        });
        return B.Build();
    }();
    return Class;
}

UClass* TestSwapPointClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_SwapPoint", ABasePlayerSwapActor::StaticClass());
        // Sets the radius before scaling; the base class's scale of 10 then makes it 200.
        B.Defaults<ABasePlayerSwapActor>([](ABasePlayerSwapActor& S) { S.OverlapSphere->SetSphereRadius(20.f); });
        return B.Build();
    }();
    return Class;
}

std::vector<std::string>& FPartyEventLog::Lines()
{
    static std::vector<std::string> Recorded;
    return Recorded;
}

// rfind from position 0 matches only at the start of a line. "UpdateHUDSkills" therefore also
// counts UpdateHUDSkills_2 lines, while "UpdateHUDSkills(" does not.
int32 FPartyEventLog::Count(const std::string& Prefix)
{
    int32 N = 0;
    for (const std::string& Line : Lines()) N += Line.rfind(Prefix, 0) == 0 ? 1 : 0;
    return N;
}

void FPartyEventLog::Bind(UWorld* World, ABaseObserver* Observer)
{
    // The class is built once, but a recorder actor is spawned for each world that is bound.
    static UClass* Recorder = [] {
        auto Record = [](const std::string& Line) { Lines().push_back(Line); };
        FScriptClassBuilder B("Test_PartyEventRecorder", AActor::StaticClass());
        // The function names are the link to the bindings below: a rename has to be made in both
        // places, and the parameters have to fit the event.
        B.Function("OnUpdateHUDSwap", {"InPlayer"}, [Record](FScriptFrame&, ABasePlayer* P) { Record("UpdateHUDSwap(" + NameOf(P) + ")"); });
        B.Function("OnUpdateHUDSkills", {"InPlayer"}, [Record](FScriptFrame&, ABasePlayer* P) { Record("UpdateHUDSkills(" + NameOf(P) + ")"); });
        B.Function("OnUpdateHUDSkills_2", {"InPlayer", "Target"},
                   [Record](FScriptFrame&, ABasePlayer* P, ABaseEnemy* T) { Record("UpdateHUDSkills_2(" + NameOf(P) + ", " + NameOf(T) + ")"); });
        B.Function("OnCreateYouLoseMenu", {}, [Record](FScriptFrame&) { Record("CreateYouLoseMenu()"); });
        B.Function("OnCreatePauseMenu", {}, [Record](FScriptFrame&) { Record("CreatePauseMenu()"); });
        B.Function("OnSwapWithExtraPlayer", {}, [Record](FScriptFrame&) { Record("SwapWithExtraPlayer()"); });
        B.Function("OnStrafe", {"InBool"}, [Record](FScriptFrame&, bool On) { Record(On ? "Strafe(true)" : "Strafe(false)"); });
        return B.Build();
    }();
    AActor* R = World->SpawnActor(Recorder);
    check(R);
    GetPropertyValue<FObserverHUDNotify>(Observer, "UpdateHUDSwap").__Internal_AddDynamic(R, "OnUpdateHUDSwap");
    GetPropertyValue<FObserverHUDNotify>(Observer, "UpdateHUDSkills").__Internal_AddDynamic(R, "OnUpdateHUDSkills");
    GetPropertyValue<FObserverHUDNotify2>(Observer, "UpdateHUDSkills_2").__Internal_AddDynamic(R, "OnUpdateHUDSkills_2");
    GetPropertyValue<FObserverNotify>(Observer, "CreateYouLoseMenu").__Internal_AddDynamic(R, "OnCreateYouLoseMenu");
    GetPropertyValue<FObserverNotify>(Observer, "CreatePauseMenu").__Internal_AddDynamic(R, "OnCreatePauseMenu");
    GetPropertyValue<FObserverNotify>(Observer, "SwapWithExtraPlayer").__Internal_AddDynamic(R, "OnSwapWithExtraPlayer");
    GetPropertyValue<FObserverHUDNotifyStrafe>(Observer, "Strafe").__Internal_AddDynamic(R, "OnStrafe");
    Clear();
}
