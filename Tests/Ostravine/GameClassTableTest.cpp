// The game's package as `ostravine reflect --package /Script/Ostravine` prints it: every one of
// the 27 classes with its parent, class flags, configuration, interfaces, numbers of properties
// and of functions by kind, and the properties that hold instanced objects.

#include "Platform/Host/ReflectionDump.h"
#include "Platform/Object/CoreUObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using FStrings = std::vector<std::string>;

// The dump is made on the first call and kept for the process, so the tests here read the same
// JSON. It is returned by const reference, which lets callers keep pointers into it.
const FJson& GamePackage()
{
    static const FJson Dump = DumpReflection("/Script/Ostravine");
    return Dump;
}

// Keeps the array's order, so comparing the result with a list also checks the order. An element
// that is not a string makes get throw; an empty array gives an empty list.
FStrings Strings(const FJson& Array)
{
    FStrings Out;
    for (const FJson& V : Array) Out.push_back(V.get<std::string>());
    return Out;
}

// Linear search by JSON equality, used where the position of a flag does not matter. An empty
// array gives false.
bool Has(const FJson& Array, const char* Value)
{
    for (const FJson& V : Array)
        if (V == Value) return true;
    return false;
}

// One expected class. The counts are tied together: Natives equals Plain plus NativeEvents plus
// Statics, as in BaseBattleBounds with 8 = 6 + 2 + 0, while script events have no native body and
// stay outside the sum. A new native function therefore changes two numbers in its row, and the
// package totals further down as well.
struct FClassRow
{
    const char* Name;
    const char* Parent;
    // Compared as a list, so a flag in another position fails the row just as an absent one does.
    FStrings Flags; // beyond "Native" and "Constructed", in the dump's order
    const char* Config;
    int32 Natives;
    int32 Properties;
    int32 Plain; // plain native member functions
    int32 NativeEvents;
    int32 ScriptEvents;
    int32 Statics;
};

// Class, parent, flags, config, natives, properties, functions (N, NE, BIE, S).
const FClassRow Table[] = {
    {"BaseBattleBounds", "Actor", {}, "Engine", 8, 10, 6, 2, 1, 0},
    {"BaseBattleDoor", "Actor", {}, "Engine", 0, 2, 0, 0, 0, 0},
    {"BaseController", "AIController", {"NotPlaceable"}, "Engine", 1, 1, 1, 0, 0, 0},
    {"BaseCreature", "Character", {}, "Game", 8, 29, 4, 4, 2, 0},
    {"BaseEnemy", "BaseCreature", {}, "Game", 2, 3, 0, 2, 0, 0},
    {"BaseMusicManager", "Actor", {}, "Engine", 0, 0, 0, 0, 1, 0},
    {"BaseObserver", "Pawn", {}, "Game", 29, 21, 8, 21, 0, 0},
    {"BaseObserverController", "PlayerController", {"Config", "NotPlaceable"}, "Game", 0, 1, 0, 0, 0, 0},
    {"BasePlayer", "BaseCreature", {}, "Game", 19, 37, 10, 9, 0, 0},
    {"BasePlayerSwapActor", "Actor", {}, "Engine", 0, 1, 0, 0, 0, 0},
    {"BasePortal", "Actor", {}, "Engine", 0, 4, 0, 0, 1, 0},
    {"BaseReticle", "Actor", {}, "Engine", 0, 0, 0, 0, 2, 0},
    {"BaseSpawner", "TargetPoint", {}, "Engine", 1, 2, 0, 1, 0, 0},
    {"BaseVisual", "Actor", {}, "Engine", 2, 8, 1, 1, 1, 0},
    {"Boss1AIController", "BaseController", {"NotPlaceable"}, "Engine", 1, 2, 1, 0, 0, 0},
    {"Boss1Bot", "Character", {}, "Game", 0, 0, 0, 0, 0, 0},
    {"OstravineGameMode", "GameMode", {"Config", "Transient", "NotPlaceable"}, "Game", 0, 0, 0, 0, 0, 0},
    {"FinalBossC", "Pawn", {}, "Game", 0, 0, 0, 0, 0, 0},
    {"FinalBossCclass", "Actor", {}, "Engine", 0, 0, 0, 0, 0, 0},
    {"BaseAnim", "AnimInstance", {"Transient"}, "Engine", 0, 10, 0, 0, 3, 0},
    {"BaseCombatText", "UserWidget", {"EditInlineNew"}, "Engine", 1, 5, 0, 1, 1, 0},
    {"BaseDamageType", "DamageType", {"Const"}, "Engine", 0, 1, 0, 0, 0, 0},
    {"BaseSkill", "Object", {"EditInlineNew", "DefaultToInstanced"}, "Engine", 6, 20, 3, 3, 4, 0},
    {"BossAnimC", "BaseAnim", {"Transient"}, "Engine", 0, 28, 0, 0, 0, 0},
    {"OstravineGameInstance", "GameInstance", {"Transient"}, "Game", 0, 20, 0, 0, 0, 0},
    {"OstravineSave", "SaveGame", {}, "Engine", 0, 15, 0, 0, 0, 0},
    {"StaticFuncLib", "Object", {}, "Engine", 14, 0, 0, 0, 0, 14},
};

// The dump's flags of a class without the two every native class carries.
FStrings OwnAndInheritedFlags(const FJson& Class)
{
    // Leaves the dump's order intact for the comparison with the row's Flags. A flag inherited
    // from a parent still appears here, which is why Boss1AIController lists NotPlaceable like
    // BaseController.
    FStrings Out;
    for (const std::string& Flag : Strings(Class.at("flags")))
        if (Flag != "Native" && Flag != "Constructed") Out.push_back(Flag);
    return Out;
}
} // namespace

TEST(GameClassTable, EveryClassIsListedWithItsParentFlagsConfigAndMemberCounts)
{
    const FJson& Package = GamePackage();
    ASSERT_TRUE(Package.is_object());
    std::map<std::string, const FJson*> Classes;
    // Indexes the classes by name so that rows can be in an order of their own. The pointers stay
    // valid because the dump is static and never modified.
    for (const FJson& Class : Package.at("classes")) Classes[Class.at("name").get<std::string>()] = &Class;
    // Checks the direction the loop cannot: the loop finds table rows without a class, while this
    // count finds a registered class that has no row.
    EXPECT_EQ(Classes.size(), std::size(Table)) << "the package holds exactly the game's classes";

    for (const FClassRow& Row : Table)
    {
        SCOPED_TRACE(Row.Name);
        // Has to end the test on failure, because the lookup below would otherwise insert a null
        // pointer for the name and dereference it.
        ASSERT_TRUE(Classes.count(Row.Name)) << "not listed";
        const FJson& Class = *Classes[Row.Name];
        EXPECT_EQ(Class.at("parent"), Row.Parent);
        EXPECT_EQ(OwnAndInheritedFlags(Class), Row.Flags);
        EXPECT_TRUE(Has(Class.at("flags"), "Native"));
        EXPECT_FALSE(Has(Class.at("flags"), "Abstract"));
        EXPECT_EQ(Class.at("config"), Row.Config);
        EXPECT_EQ(static_cast<int32>(Class.at("properties").size()), Row.Properties);

        // Natives is counted from the function's flags and the other four from its kind. The two
        // sources are independent, so a function whose kind and flags disagree breaks one of the
        // sums. Each comparison adds 0 or 1.
        int32 Natives = 0, Plain = 0, NativeEvents = 0, ScriptEvents = 0, Statics = 0;
        for (const FJson& F : Class.at("functions"))
        {
            const std::string Kind = F.at("kind");
            Natives += Has(F.at("flags"), "Native");
            Plain += Kind == "Native";
            NativeEvents += Kind == "NativeEvent";
            ScriptEvents += Kind == "ScriptEvent";
            Statics += Kind == "Static";
        }
        EXPECT_EQ(Natives, Row.Natives) << "registered native functions";
        EXPECT_EQ(Plain, Row.Plain) << "plain native functions";
        EXPECT_EQ(NativeEvents, Row.NativeEvents) << "native events";
        EXPECT_EQ(ScriptEvents, Row.ScriptEvents) << "script-only events";
        EXPECT_EQ(Statics, Row.Statics) << "static functions";

        const FStrings Interfaces = Strings(Class.at("interfaces"));
        // Only the class that declares the interface lists it. BaseEnemy and BasePlayer derive
        // from BaseCreature, yet their rows expect an empty list.
        EXPECT_EQ(Interfaces, std::string(Row.Name) == "BaseCreature" ? FStrings{"GenericTeamAgentInterface"} : FStrings{});
    }
}

// Adds up the whole package. The numbers cross-check: 34 plain natives, 44 native events and 14
// statics give the 92 natives, and the 16 script events bring that to 108 functions. Adding a
// member to a class means updating both its row and these totals.
TEST(GameClassTable, ThePackageTotalsAndItsOtherTypes)
{
    const FJson& Package = GamePackage();
    int32 Properties = 0, Functions = 0, Natives = 0, NativeEvents = 0, ScriptEvents = 0, Statics = 0, ClassesWithNatives = 0;
    std::set<std::string> NotCallableScriptEvents;
    for (const FJson& Class : Package.at("classes"))
    {
        Properties += static_cast<int32>(Class.at("properties").size());
        int32 ClassNatives = 0;
        for (const FJson& F : Class.at("functions"))
        {
            ++Functions;
            ClassNatives += Has(F.at("flags"), "Native");
            NativeEvents += F.at("kind") == "NativeEvent";
            Statics += F.at("kind") == "Static";
            if (F.at("kind") == "ScriptEvent")
            {
                ++ScriptEvents;
                // Collects the exceptions by qualified name. Four of the 16 script events are
                // expected here, so the other 12 must carry BlueprintCallable.
                if (!Has(F.at("flags"), "BlueprintCallable"))
                    NotCallableScriptEvents.insert(Class.at("name").get<std::string>() + "::" + F.at("name").get<std::string>());
            }
        }
        Natives += ClassNatives;
        // Counts a class once however many natives it has; 12 of the 27 rows have a non-zero
        // native count.
        ClassesWithNatives += ClassNatives > 0;
    }
    EXPECT_EQ(Properties, 220);
    EXPECT_EQ(Functions, 108);
    EXPECT_EQ(Functions - NativeEvents - ScriptEvents - Statics, 34) << "native member functions";
    EXPECT_EQ(Statics, 14);
    EXPECT_EQ(NativeEvents, 44);
    EXPECT_EQ(ScriptEvents, 16);
    EXPECT_EQ(Natives, 92);
    EXPECT_EQ(ClassesWithNatives, 12);
    EXPECT_EQ(NotCallableScriptEvents, (std::set<std::string>{"BaseBattleBounds::BPEnemyInit", "BaseCreature::CheckForDamageClamp",
                                                              "BaseCreature::DamageComplete", "BaseSkill::CancelCharging"}));
    EXPECT_EQ(Package.at("structs").size(), 2u);
    EXPECT_EQ(Package.at("enums").size(), 3u);
    EXPECT_EQ(Package.at("signatures").size(), 16u);
}

// Works from the dump inwards: whichever property prints a flags entry must carry exactly the two
// instancing flags, and the names gathered must equal the expected set. A component pointer that
// loses its flags therefore shows up as absent from the set, not as a failed flag comparison.
TEST(GameClassTable, ComponentPointersAndTheSkillsArrayAreExportedInstancedReferences)
{
    std::set<std::string> Instanced;
    for (const FJson& Class : GamePackage().at("classes"))
    {
        for (const FJson& P : Class.at("properties"))
        {
            const std::string Name = Class.at("name").get<std::string>() + "::" + P.at("name").get<std::string>();
            // A property without this key has no flags beyond its specifiers, so it is not an
            // instanced reference and is skipped.
            if (!P.contains("flags")) continue;
            EXPECT_EQ(Strings(P.at("flags")), (FStrings{"ExportObject", "InstancedReference"})) << Name;
            EXPECT_EQ(Strings(P.at("specifiers")), (FStrings{"EditAnywhere", "BlueprintReadWrite"})) << Name << " keeps its specifiers";
            Instanced.insert(Name);
        }
    }
    const std::set<std::string> Expected = {
        "BaseBattleBounds::BoxCollider",
        "BaseBattleDoor::box",
        "BaseBattleDoor::particle",
        "BaseCreature::BuffVisual",
        "BaseCreature::BillboardRotate",
        "BaseCreature::Combat_Text",
        "BaseCreature::GetHitParticles",
        "BaseCreature::Skills",
        "BaseObserver::NearbyEnemyCollider",
        "BasePlayer::LvlUpParticles",
        "BasePlayer::SkillLvlUpParticles",
        "BasePlayer::ChargeUpParticles",
        "BasePlayer::ChargeFullParticles",
        "BasePlayer::DodgeParticles",
        "BasePlayer::Boom",
        "BasePlayer::CameraComp",
        "BasePlayerSwapActor::OverlapSphere",
        "BasePortal::portalEffect",
        "BasePortal::triggerBox",
        "Boss1AIController::BlackBoardComp",
        "Boss1AIController::BehaviourTreeComponent",
    };
    EXPECT_EQ(Instanced, Expected) << "the 20 component pointers and the skills array";

    // Parameters and results are not members: a skill handed to or returned by a function is not owned by the call.
    const UFunction* GetLeftSkill = FClassRegistry::Get().FindClass("BasePlayer")->FindFunctionByName("GetLeftSkill");
    // GetLeftSkill is a telling case because it returns a UBaseSkill pointer, and that class is
    // DefaultToInstanced in the table above.
    ASSERT_NE(GetLeftSkill, nullptr);
    for (const FProperty* P : GetLeftSkill->GetParams()) EXPECT_FALSE(P->HasAnyPropertyFlags(EPropertyFlags::InstancedReference));
    // The array's elements carry the flags too.
    const auto* Skills = dynamic_cast<const FArrayProperty*>(FClassRegistry::Get().FindClass("BaseCreature")->FindPropertyByName("Skills"));
    // The cast gives null if Skills is registered as something other than an array, and this check
    // then stops before Inner is read.
    ASSERT_NE(Skills, nullptr);
    EXPECT_TRUE(EnumHasAllFlags(Skills->Inner->PropertyFlags, EPropertyFlags::ExportObject | EPropertyFlags::InstancedReference));
}
