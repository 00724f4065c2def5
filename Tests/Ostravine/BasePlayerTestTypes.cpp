/*
 * Builds the script classes, spawn helpers and event counters that the party member tests share.
 * Each class is made on first use and counts or stores what it hears in named script variables;
 * SkillEventsOf and FMemberListener::Counts read these back by the same names into plain structs.
 * There are two ways to get a member: SpawnMember adds ready-made skills after the spawn, while
 * SpawnListedMember fills the skill classes and the party list between the deferred spawn and its
 * finish, so that the start of play already finds them.
 */
#include "Tests/Ostravine/BasePlayerTestTypes.h"

#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Object/ScriptClass.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseObserver.h"

UClass* TestMemberAnimClass()
{
    // The lambda is called on the spot to initialise a local static, so the class is built on the
    // first call and later calls return the same pointer. The other class functions here work the
    // same way.
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_MemberAnim", UBaseAnim::StaticClass());
        B.Variable<int32>("Attacks", 0);
        // -1 is no valid index, so it tells "never called" apart from a call with index 0.
        B.Variable<int32>("LastAttack", -1);
        B.Implement("SetAttacking", [](FScriptFrame& F, int32 Index) {
            ++GetPropertyValue<int32>(F.Self, "Attacks");
            GetPropertyValue<int32>(F.Self, "LastAttack") = Index;
        });
        return B.Build();
    }();
    return Class;
}

namespace
{
UParticleSystem* TestLoopingEffect()
{
    static UParticleSystem* Effect = [] {
        auto* E = NewObject<UParticleSystem>(GetTransientPackage(), "P_TestLoop");
        // The static pointer is not a reference the garbage collector can see, so without the root
        // the effect could be collected between tests.
        E->AddToRoot();
        E->Duration = 0.f;
        return E;
    }();
    return Effect;
}
} // namespace

UClass* TestMemberTextClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_MemberText", UBaseCombatText::StaticClass());
        B.Variable<int32>("LastKind", -1);
        B.Implement("ShowActualDamage", [](FScriptFrame& F, float, float, ABaseCreature*, EDamageLevel Kind) {
            // The kind is stored before the parent runs; CallParent keeps the base widget's own
            // handling of the damage in place.
            GetPropertyValue<int32>(F.Self, "LastKind") = static_cast<int32>(Kind);
            F.CallParent();
        });
        return B.Build();
    }();
    return Class;
}

UClass* TestMemberClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_Member", ABasePlayer::StaticClass());
        // These values go on the class defaults, so a spawned member has them from the start,
        // before its controller or its start of play needs them.
        B.Defaults<ABasePlayer>([](ABasePlayer& P) {
            P.GetMesh()->AnimClass = TestMemberAnimClass();
            P.theActualWidgetClass = TestMemberTextClass();
            P.AIControllerClass = ABaseController::StaticClass();
            // Together with the controller class above, this gives a member its AI controller
            // whether it is placed or spawned by a test.
            P.AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
            P.Behavior = TestBehaviorTree();
            P.TeamID = FGenericTeamId(1);
            // Looping effects stay active until switched off, so a test sees what is on.
            for (UParticleSystemComponent* Effect : {P.LvlUpParticles, P.SkillLvlUpParticles, P.ChargeUpParticles, P.ChargeFullParticles})
            {
                Effect->SetTemplate(TestLoopingEffect());
            }
        });
        B.Implement("CheckForDamageClamp", [](FScriptFrame&, float Amount) { return Amount; });
        return B.Build();
    }();
    return Class;
}

UClass* TestChargeSkillClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_ChargeSkill", UBaseSkill::StaticClass());
        B.Variable<int32>("ActivateCount", 0);
        B.Variable<int32>("ChargeFullCount", 0);
        B.Variable<int32>("CancelCount", 0);
        B.Variable<int32>("ReleaseCount", 0);
        // Starts below zero so that a release with a charge of 0 can be told from no release at
        // all.
        B.Variable<float>("LastCharge", -1.f);
        B.Implement("Activate", [](FScriptFrame& F) { ++GetPropertyValue<int32>(F.Self, "ActivateCount"); });
        B.Implement("ChargeFull", [](FScriptFrame& F) { ++GetPropertyValue<int32>(F.Self, "ChargeFullCount"); });
        B.Implement("CancelCharging", [](FScriptFrame& F) { ++GetPropertyValue<int32>(F.Self, "CancelCount"); });
        B.Implement("Release", [](FScriptFrame& F, float Charge) {
            ++GetPropertyValue<int32>(F.Self, "ReleaseCount");
            GetPropertyValue<float>(F.Self, "LastCharge") = Charge;
        });
        // Takes off one level's worth of experience and keeps the remainder: 1.25 at level 0
        // becomes 0.25 at level 1. The parent is not called, and the bool is ignored.
        B.Implement("LevelUp", [](FScriptFrame& F, bool) {
            UBaseSkill* Skill = F.GetSelf<UBaseSkill>();
            Skill->XPToNextLvel -= 1.f;
            Skill->SkillLevel += 1;
        });
        return B.Build();
    }();
    return Class;
}

// Skill must be an instance of TestChargeSkillClass, since the variables read here are declared
// only there. The result is a snapshot and does not follow later events.
FSkillEvents SkillEventsOf(UBaseSkill* Skill)
{
    FSkillEvents E;
    E.Activate = GetPropertyValue<int32>(Skill, "ActivateCount");
    E.ChargeFull = GetPropertyValue<int32>(Skill, "ChargeFullCount");
    E.CancelCharging = GetPropertyValue<int32>(Skill, "CancelCount");
    E.Release = GetPropertyValue<int32>(Skill, "ReleaseCount");
    E.LastCharge = GetPropertyValue<float>(Skill, "LastCharge");
    return E;
}

namespace
{
// These names are used three times, as variables, in the handlers and in Counts, and must agree.
// HPDamageTrue has no event of its own: OnHPDamage fills it.
const char* const ListenerCounts[] = {"KOed", "CantCast", "AnyDamge", "HPDamage", "HPDamageTrue"};

// The listener's class: one reflected handler per event, each counting into a variable.
UClass* MemberListenerClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Test_MemberListener", UObject::StaticClass());
        for (const char* Count : ListenerCounts) B.Variable<int32>(Count, 0);
        B.Function("OnKOed", {"InPlayer"}, [](FScriptFrame& F, ABasePlayer*) { ++GetPropertyValue<int32>(F.Self, "KOed"); });
        B.Function("OnCantCast", {"InPlayer"}, [](FScriptFrame& F, ABasePlayer*) { ++GetPropertyValue<int32>(F.Self, "CantCast"); });
        B.Function("OnAnyDamge", {"InPlayer"}, [](FScriptFrame& F, ABasePlayer*) { ++GetPropertyValue<int32>(F.Self, "AnyDamge"); });
        // Counts every call and, separately, those with true: one call with true and one with
        // false give HPDamage 2 and HPDamageTrue 1.
        B.Function("OnHPDamage", {"InPlayer", "InBool"}, [](FScriptFrame& F, ABasePlayer*, bool InBool) {
            ++GetPropertyValue<int32>(F.Self, "HPDamage");
            if (InBool) ++GetPropertyValue<int32>(F.Self, "HPDamageTrue");
        });
        return B.Build();
    }();
    return Class;
}
} // namespace

// Member must not be null and must have its event delegates ready. The pointer is used only for
// binding and is not kept.
FMemberListener::FMemberListener(ABasePlayer* Member)
{
    Listener = NewObject<UObject>(GetTransientPackage(), MemberListenerClass());
    // Listener is a plain pointer in a plain class, which the collector does not follow, so the
    // root is what keeps the object alive.
    Listener->AddToRoot();
    // Bound by name because the handlers are made at run time and have no C++ member function to
    // point to. The name must match the one given to B.Function.
    Member->KOed.__Internal_AddDynamic(Listener, "OnKOed");
    Member->CantCast.__Internal_AddDynamic(Listener, "OnCantCast");
    Member->AnyDamge.__Internal_AddDynamic(Listener, "OnAnyDamge");
    Member->HPDamage.__Internal_AddDynamic(Listener, "OnHPDamage");
}

// Gives the listener back to the collector. The member is not touched, so it may already be gone.
FMemberListener::~FMemberListener() { Listener->RemoveFromRoot(); }

FMemberEvents FMemberListener::Counts() const
{
    FMemberEvents E;
    E.KOed = GetPropertyValue<int32>(Listener, "KOed");
    E.CantCast = GetPropertyValue<int32>(Listener, "CantCast");
    E.AnyDamge = GetPropertyValue<int32>(Listener, "AnyDamge");
    E.HPDamage = GetPropertyValue<int32>(Listener, "HPDamage");
    E.HPDamageTrue = GetPropertyValue<int32>(Listener, "HPDamageTrue");
    return E;
}

namespace
{
// Appends finished skill objects and sets by hand the owner and team they need. The member is also
// their outer, which ties each skill to the member's world.
void AddSkills(ABasePlayer* Member, int32 NumSkills)
{
    for (int32 i = 0; i < NumSkills; ++i)
    {
        UBaseSkill* Skill = NewObject<UBaseSkill>(Member, TestChargeSkillClass());
        Skill->OwnerCreature = Member;
        Skill->TeamID = Member->TeamID;
        Member->Skills.Add(Skill);
    }
}
} // namespace

ABasePlayer* SpawnMember(FGameTestWorld& World, int32 NumSkills, const FVector& Location)
{
    ABasePlayer* Member = World.Spawn<ABasePlayer>(TestMemberClass(), Location);
    // A failed spawn gives null, which is handed on to the caller without adding skills.
    if (Member) AddSkills(Member, NumSkills);
    return Member;
}

ABaseObserver* SpawnObserver(FGameTestWorld& World) { return Cast<ABaseObserver>(World->SpawnActor(ABaseObserver::StaticClass(), nullptr, nullptr)); }

// The steps between the deferred spawn and its finish must stay there: owner, skill classes and
// list entry all have to be in place before the member's start of play. Observer must not be null.
ABasePlayer* SpawnListedMember(FGameTestWorld& World, ABaseObserver* Observer, int32 PartyIndex, int32 NumSkills)
{
    FActorSpawnParameters Params;
    Params.Owner = Observer;
    FTransform At;
    // Spreads members along X by index, so index 0 stands at 300 and index 2 at 900, and none
    // starts inside another.
    At.SetLocation(FVector(300.f * (PartyIndex + 1), 0.f, 0.f));
    auto* Member = Cast<ABasePlayer>(World->SpawnActorDeferred(TestMemberClass(), At, Params));
    if (!Member) return nullptr;
    // The creature's start of play makes one skill object per class.
    for (int32 i = 0; i < NumSkills; ++i) Member->SkillType.Add(TestChargeSkillClass());
    while (Observer->PlayerRefs.Num() < PartyIndex) Observer->PlayerRefs.Add(nullptr);
    // Add appends, so the padding above is what makes the position right: index 2 in an empty list
    // gives null, null, member. The list must hold no more than PartyIndex entries beforehand, so
    // add members in rising order.
    Observer->PlayerRefs.Add(Member);
    // Uses the same transform as the deferred spawn, so the member ends up where it was first
    // placed.
    return Cast<ABasePlayer>(World->FinishSpawningActor(Member, At));
}
