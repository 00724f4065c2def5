// The party, its skills and projectiles, the enemies of each element and the party pawn.
#include "Content/Scripts/CreatureContent.h"
#include "Content/Scripts/PartyContent.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Movement/ProjectileMovementComponent.h"
#include "Source/Ostravine/BaseAnim.h"
#include "Source/Ostravine/BaseDamageType.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BasePlayerSwapActor.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/StaticFuncLib.h"

using namespace CreatureContent;
using namespace PartyContent;

namespace PartyContent
{
// Registers the script classes of the party, its foes, their skills and their shots, most of them
// by templates instantiated per element. The two AI tasks read the blackboard and choose between
// moving and attacking; an attack casts a skill, the skill launches its element's shot, and the
// shot deals damage on overlap and credits a party knock-out on the game instance. The names
// returned by ClassesOf tie the layers together, since creatures find their skills, and skills
// their shot, by class name. Values that must last from tick to tick are script variables on the
// task or the shot.
const TCHAR* ElementName(EElementTypes Element)
{
    switch (Element)
    {
    case EElementTypes::FIRE_TYPE: return TEXT("Fire");
    case EElementTypes::WATER_TYPE: return TEXT("Water");
    case EElementTypes::EARTH_TYPE: return TEXT("Earth");
    case EElementTypes::LIGHTING_TYPE: return TEXT("Lightning");
    default: return TEXT("Neutral");
    }
}

// Either link may be missing: a null Object, or one outside a world, gives null, so callers need
// to test only the final result.
UGameInstance* GameInstanceOf(const UObject* Object)
{
    UWorld* World = Object ? Object->GetWorld() : nullptr;
    return World ? World->GetGameInstance() : nullptr;
}

// Ownership is the only link from a member to its party, so an actor with no owner, or one owned
// by something else, has no observer and can never count as the leader.
ABaseObserver* ObserverOf(const AActor* Member) { return Member ? Cast<ABaseObserver>(Member->GetOwner()) : nullptr; }

// Compares pointers at leaderIndex; an index outside PlayerRefs gives false instead of reading
// past the array.
bool IsPartyLeader(const AActor* Actor)
{
    const ABaseObserver* Observer = ObserverOf(Actor);
    return Observer && Observer->PlayerRefs.IsValidIndex(Observer->leaderIndex) && Observer->PlayerRefs[Observer->leaderIndex] == Actor;
}
} // namespace PartyContent

namespace
{
// Names the scripts look up every frame, made once.
namespace Names
{
const FName AttackWait("AttackWait");
const FName DodgeWait("DodgeWait");
const FName DodgeSide("DodgeSide");
const FName SearchWait("SearchWait");
// This name and the next two are blackboard keys; the wait and side names above are script
// variables declared on the AI tasks.
const FName Target("Target");
const FName Leader("Leader");
const FName ProjIncoming("ProjIncoming");
const FName Sought("Sought");
const FName Knockouts("Knockouts");
const FName ProjectileRight("ProjectileRight");
} // namespace Names
} // namespace

namespace
{
// The script class names of one element's content.
struct FElementClasses
{
    // Null for the neutral element, like Bolt and Burst below: the neutral foe has no party side,
    // so no member or trigger skill may be built from its entry.
    const TCHAR* Member;
    const TCHAR* Bolt;
    const TCHAR* Burst;
    const TCHAR* Enemy;
    const TCHAR* Spit;
    const TCHAR* Shot;
};

// Registration and lookup both go through this table, so the two cannot drift apart. An element
// without its own case lands in the default and would share the neutral names.
constexpr FElementClasses ClassesOf(EElementTypes Element)
{
    switch (Element)
    {
    case EElementTypes::FIRE_TYPE:
        return {TEXT("BP_FireMember"), TEXT("BP_FireBolt"), TEXT("BP_FireBurst"), TEXT("BP_FireEnemy"), TEXT("BP_FireSpit"), TEXT("BP_FireShot")};
    case EElementTypes::WATER_TYPE:
        return {TEXT("BP_WaterMember"), TEXT("BP_WaterBolt"), TEXT("BP_WaterBurst"),
                TEXT("BP_WaterEnemy"),  TEXT("BP_WaterSpit"), TEXT("BP_WaterShot")};
    case EElementTypes::EARTH_TYPE:
        return {TEXT("BP_EarthMember"), TEXT("BP_EarthBolt"), TEXT("BP_EarthBurst"),
                TEXT("BP_EarthEnemy"),  TEXT("BP_EarthSpit"), TEXT("BP_EarthShot")};
    case EElementTypes::LIGHTING_TYPE:
        return {TEXT("BP_LightningMember"), TEXT("BP_LightningBolt"), TEXT("BP_LightningBurst"),
                TEXT("BP_LightningEnemy"),  TEXT("BP_LightningSpit"), TEXT("BP_LightningShot")};
    default: return {nullptr, nullptr, nullptr, TEXT("BP_NeutralEnemy"), TEXT("BP_NeutralSpit"), TEXT("BP_NeutralShot")};
    }
}

constexpr EElementTypes Fire = EElementTypes::FIRE_TYPE;
constexpr EElementTypes Water = EElementTypes::WATER_TYPE;
constexpr EElementTypes Earth = EElementTypes::EARTH_TYPE;
constexpr EElementTypes Lightning = EElementTypes::LIGHTING_TYPE;
constexpr EElementTypes Neutral = EElementTypes::NEUTRAL_TYPE;

// A knock-out by a party member's projectile: kill credit for the member (its level grows with
// it) and one more knock-out on the run's tally, when the game instance keeps one.
void CreditKnockOut(ABaseVisual* Shot, ABaseCreature* Victim)
{
    // A shot fired by an enemy fails this cast, so only party members earn credit.
    auto* Member = Cast<ABasePlayer>(Shot->GetOwner());
    if (!Member) return;
    // Comes before the checks on the game instance, so the member gets its credit even when no
    // tally is kept.
    Member->CreatureDefeated(Victim->ElementType);
    UGameInstance* GameInstance = GameInstanceOf(Member);
    ABaseObserver* Observer = ObserverOf(Member);
    // The tally is optional: the class is asked for the property before GetPropertyValue reads it
    // by name.
    if (!GameInstance || !Observer || !GameInstance->GetClass()->FindPropertyByName(Names::Knockouts)) return;
    const int32 PartyIndex = Observer->PlayerRefs.Find(Member);
    if (PartyIndex == INDEX_NONE) return;
    // Taken by reference, so the growth and the count land in the game instance itself. The tally
    // is indexed like PlayerRefs and padded with zeros on demand: for PartyIndex 2 and an empty
    // array, three zeros are added and the third becomes 1.
    TArray<int32>& Knockouts = GetPropertyValue<TArray<int32>>(GameInstance, Names::Knockouts);
    while (Knockouts.Num() <= PartyIndex) Knockouts.Add(0);
    ++Knockouts[PartyIndex];
}

// --- projectiles ---

template <EElementTypes E>
void DefineShot(FScriptClassBuilder& B)
{
    DefineProjectileBody(B, FProjectileShape{25.f, 1800.f, 7000.f});
    B.Defaults<ABaseVisual>([](ABaseVisual& V) { V.theElemType = E; });
    // A hit on a creature of another team: the damage scaled by the element level, dealt with the
    // projectile as the causer; team mates and the fallen are passed through.
    B.Implement("ReceiveActorBeginOverlap", [](FScriptFrame& F, AActor* Other) {
        auto* Self = F.GetSelf<ABaseVisual>();
        auto* Creature = Cast<ABaseCreature>(Other);
        // Returning here leaves the shot flying. The pending-kill test keeps a shot that has
        // already hit from dealing damage again when it overlaps a second creature before it is
        // gone.
        if (!Creature || Creature->IsKO || Self->IsPendingKill() || Creature == Self->GetOwner() || Creature->TeamID == Self->TeamID) return;
        const EDamageLevel Level = UStaticFuncLib::GetDamageLevel(Self->theElemType, Creature->ElementType);
        const float Damage = Self->HandleDamage(Self->ValueDamage, Level);
        UGameplayStatics::ApplyDamage(Creature, Damage, nullptr, Self, UBaseDamageType::StaticClass());
        // The creature was still standing at the check above, so being down now means this hit
        // felled it; testing before the damage would miss the knock-out.
        if (Creature->IsKO) CreditKnockOut(Self, Creature);
        // Sent before Destroy, so listeners hear of the hit while the shot still exists.
        Self->HitNotify.Broadcast(true);
        Self->Destroy();
    });
    B.Variable<bool>(Names::Sought, false);
    // Runs the target search at most once and then ends the shot when its Lifetime is used up. A
    // shot that hit is pending kill and leaves at once, so one shot does not report both a hit and
    // a miss.
    B.Implement("ReceiveTick", [](FScriptFrame& F, float) {
        auto* Self = F.GetSelf<ABaseVisual>();
        if (Self->IsPendingKill()) return;
        // Launched without a target: once, home in on the foe best in front, if there is one.
        bool& Sought = GetPropertyValue<bool>(Self, Names::Sought);
        if (!Sought && !Self->targetCreature)
        {
            // Set before the search, so a search that finds nobody is not repeated each tick; such
            // a shot goes on without a target.
            Sought = true;
            auto* Owner = Cast<ABaseCreature>(Self->GetOwner());
            TArray<AActor*> Foes;
            // The owner's team decides the side: team 1 looks for enemies, while any other owner,
            // or no owner at all, looks for party members.
            UGameplayStatics::GetAllActorsOfClass(Self, Owner && Owner->TeamID == 1 ? ABaseEnemy::StaticClass() : ABasePlayer::StaticClass(), Foes);
            Self->SetTargetCreature(UStaticFuncLib::FindCreaturesInCone(Foes, Self, ShotSeekCone, ShotSeekDistance));
        }
        // Spent without a hit: a miss.
        if (Self->Lifetime > 0.f) return;
        Self->HitNotify.Broadcast(false);
        Self->Destroy();
    });
}

// Each registrant joins a class name, its native parent and the template instance that fills it
// in. The element in ClassesOf and the one in the template argument must match, or a class would
// carry another element's values.
static FScriptClassRegistrant FireShot(
    ClassesOf(Fire).Shot, [] { return ABaseVisual::StaticClass(); }, &DefineShot<Fire>);
static FScriptClassRegistrant WaterShot(
    ClassesOf(Water).Shot, [] { return ABaseVisual::StaticClass(); }, &DefineShot<Water>);
static FScriptClassRegistrant EarthShot(
    ClassesOf(Earth).Shot, [] { return ABaseVisual::StaticClass(); }, &DefineShot<Earth>);
static FScriptClassRegistrant LightningShot(
    ClassesOf(Lightning).Shot, [] { return ABaseVisual::StaticClass(); }, &DefineShot<Lightning>);
static FScriptClassRegistrant NeutralShot(
    ClassesOf(Neutral).Shot, [] { return ABaseVisual::StaticClass(); }, &DefineShot<Neutral>);

// --- skills ---

// What every skill of the game shares: its element, its projectile and how long that flies.
template <EElementTypes E>
void SkillBasics(UBaseSkill& S, const TCHAR* Kind, float Value)
{
    S.ElementType = E;
    // Gives names such as "Fire Bolt" or "Neutral Spit".
    S.Name = FString::Printf("%s %s", ElementName(E), Kind);
    S.Value = Value;
    S.Lifetime = 2.5f;
    S.SkillType = ESkillAnimType::ONESHOT;
    // Bolt, burst and spit of one element all launch the same shot class, so a change in
    // DefineShot reaches the party and its foes alike.
    S.Visual = GetScriptClass(ClassesOf(E).Shot);
}

// The left trigger's quick shot: the release asks the member to cast (paying Cost), and the
// attack animation fires it from the "ProjectileLeft" socket.
template <EElementTypes E>
void DefineBolt(FScriptClassBuilder& B)
{
    B.Defaults<UBaseSkill>([](UBaseSkill& S) {
        SkillBasics<E>(S, TEXT("Bolt"), 12.f);
        S.Cost = 4.f;
        S.SPCostMultiplier = 0.f;
    });
    // Hands over to the creature's CastSkill instead of launching anything here. The charge
    // argument is left unnamed because a bolt ignores it.
    B.Implement("Release", [](FScriptFrame& F, float) {
        auto* Self = F.GetSelf<UBaseSkill>();
        if (Self->OwnerCreature && !Self->OwnerCreature->IsKO) Self->OwnerCreature->CastSkill();
    });
}

// The right trigger's charged shot: paid by the drain while charging, fired at once on release
// from the "ProjectileRight" socket, each projectile's damage raised by the charge. Levelled, it
// fans out pairs of extra projectiles.
template <EElementTypes E>
void DefineBurst(FScriptClassBuilder& B)
{
    B.Defaults<UBaseSkill>([](UBaseSkill& S) {
        SkillBasics<E>(S, TEXT("Burst"), 12.f);
        // The shots leave from Release below, so the attack animation must not fire the skill as
        // it does for a bolt.
        S.useAnimAttackCallback = false;
        S.SPCostMultiplier = 1.f;
        S.splitAngle = 10.f;
    });
    // Casts through the skill itself, not the creature, because it needs the list of launched
    // shots in order to raise their damage.
    B.Implement("Release", [](FScriptFrame& F, float chargePercent) {
        auto* Self = F.GetSelf<UBaseSkill>();
        ABaseCreature* Owner = Self->OwnerCreature;
        if (!Owner || Owner->IsKO) return;
        // A mesh without the socket still fires, from the creature's own location.
        const FVector From = Owner->GetMesh()->DoesSocketExist(Names::ProjectileRight) ? Owner->GetMesh()->GetSocketLocation(Names::ProjectileRight)
                                                                                       : Owner->GetActorLocation();
        // The clamp keeps the factor between 1 and 3: no charge gives 1, half charge 1 + 2 * 0.5 =
        // 2, and full charge or anything above it 3.
        const float Bonus = 1.f + BurstChargeBonus * FMath::Clamp(chargePercent, 0.f, 1.f);
        for (ABaseVisual* Shot : Self->CastSkill(Owner->GetActorRotation(), From))
        {
            // Scales the launched shots and not the skill's Value, so one charged release does not
            // carry over into the next. Null entries in the list are skipped.
            if (Shot) Shot->ValueDamage *= Bonus;
        }
    });
}

// An enemy's attack, fired by its attack animation.
template <EElementTypes E>
void DefineSpit(FScriptClassBuilder& B)
{
    // No Release is defined, since no trigger is involved: an enemy's AI casts this through
    // AttackWithFirstSkill.
    B.Defaults<UBaseSkill>([](UBaseSkill& S) { SkillBasics<E>(S, TEXT("Spit"), 2.f); });
}

static FScriptClassRegistrant FireBolt(
    ClassesOf(Fire).Bolt, [] { return UBaseSkill::StaticClass(); }, &DefineBolt<Fire>);
static FScriptClassRegistrant WaterBolt(
    ClassesOf(Water).Bolt, [] { return UBaseSkill::StaticClass(); }, &DefineBolt<Water>);
static FScriptClassRegistrant EarthBolt(
    ClassesOf(Earth).Bolt, [] { return UBaseSkill::StaticClass(); }, &DefineBolt<Earth>);
static FScriptClassRegistrant LightningBolt(
    ClassesOf(Lightning).Bolt, [] { return UBaseSkill::StaticClass(); }, &DefineBolt<Lightning>);
static FScriptClassRegistrant FireBurst(
    ClassesOf(Fire).Burst, [] { return UBaseSkill::StaticClass(); }, &DefineBurst<Fire>);
static FScriptClassRegistrant WaterBurst(
    ClassesOf(Water).Burst, [] { return UBaseSkill::StaticClass(); }, &DefineBurst<Water>);
static FScriptClassRegistrant EarthBurst(
    ClassesOf(Earth).Burst, [] { return UBaseSkill::StaticClass(); }, &DefineBurst<Earth>);
static FScriptClassRegistrant LightningBurst(
    ClassesOf(Lightning).Burst, [] { return UBaseSkill::StaticClass(); }, &DefineBurst<Lightning>);
static FScriptClassRegistrant FireSpit(
    ClassesOf(Fire).Spit, [] { return UBaseSkill::StaticClass(); }, &DefineSpit<Fire>);
static FScriptClassRegistrant WaterSpit(
    ClassesOf(Water).Spit, [] { return UBaseSkill::StaticClass(); }, &DefineSpit<Water>);
static FScriptClassRegistrant EarthSpit(
    ClassesOf(Earth).Spit, [] { return UBaseSkill::StaticClass(); }, &DefineSpit<Earth>);
static FScriptClassRegistrant LightningSpit(
    ClassesOf(Lightning).Spit, [] { return UBaseSkill::StaticClass(); }, &DefineSpit<Lightning>);
static FScriptClassRegistrant NeutralSpit(
    ClassesOf(Neutral).Spit, [] { return UBaseSkill::StaticClass(); }, &DefineSpit<Neutral>);

// --- creatures ---

template <EElementTypes E>
void DefineMember(FScriptClassBuilder& B)
{
    B.Defaults<ABasePlayer>([](ABasePlayer& P) {
        // Runs before the assignments below so that the member's own values win over any shared
        // default for the same field.
        ApplyCreatureDefaults(P);
        P.Behavior = Cast<UBehaviorTree>(FAssetRegistry::Get().Find("BT_PartyMember"));
        // Shots compare team ids to spare their own side, and the search in DefineShot tests for 1
        // literally, so this number and that test must change together.
        P.TeamID = FGenericTeamId(1);
        P.ElementType = E;
        P.MaxHP = 80.f;
        // The order counts: the two trigger indices below refer to it, and the bolt comes first
        // because AttackWithFirstSkill selects skill 0.
        P.SkillType.Add(GetScriptClass(ClassesOf(E).Bolt));
        P.SkillType.Add(GetScriptClass(ClassesOf(E).Burst));
        // The left trigger fires the bolt, the right one the burst.
        P.leftSelectedSkillIndex = 0;
        P.rightSelectedSkillIndex = 1;
    });
    B.Implement("CheckForDamageClamp", &PassThroughDamage);
}

static FScriptClassRegistrant FireMember(
    ClassesOf(Fire).Member, [] { return ABasePlayer::StaticClass(); }, &DefineMember<Fire>);
static FScriptClassRegistrant WaterMember(
    ClassesOf(Water).Member, [] { return ABasePlayer::StaticClass(); }, &DefineMember<Water>);
static FScriptClassRegistrant EarthMember(
    ClassesOf(Earth).Member, [] { return ABasePlayer::StaticClass(); }, &DefineMember<Earth>);
static FScriptClassRegistrant LightningMember(
    ClassesOf(Lightning).Member, [] { return ABasePlayer::StaticClass(); }, &DefineMember<Lightning>);

// The enemy counterpart of DefineMember: its own behaviour tree, team 2 and a single skill at
// index 0, the one AttackWithFirstSkill selects.
template <EElementTypes E>
void DefineEnemy(FScriptClassBuilder& B)
{
    B.Defaults<ABaseEnemy>([](ABaseEnemy& Enemy) {
        ApplyCreatureDefaults(Enemy);
        Enemy.Behavior = Cast<UBehaviorTree>(FAssetRegistry::Get().Find("BT_PartyEnemy"));
        Enemy.TeamID = FGenericTeamId(2);
        Enemy.ElementType = E;
        Enemy.MaxHP = 30.f;
        Enemy.SkillType.Add(GetScriptClass(ClassesOf(E).Spit));
    });
    B.Implement("CheckForDamageClamp", &PassThroughDamage);
}

static FScriptClassRegistrant FireEnemy(
    ClassesOf(Fire).Enemy, [] { return ABaseEnemy::StaticClass(); }, &DefineEnemy<Fire>);
static FScriptClassRegistrant WaterEnemy(
    ClassesOf(Water).Enemy, [] { return ABaseEnemy::StaticClass(); }, &DefineEnemy<Water>);
static FScriptClassRegistrant EarthEnemy(
    ClassesOf(Earth).Enemy, [] { return ABaseEnemy::StaticClass(); }, &DefineEnemy<Earth>);
static FScriptClassRegistrant LightningEnemy(
    ClassesOf(Lightning).Enemy, [] { return ABaseEnemy::StaticClass(); }, &DefineEnemy<Lightning>);
static FScriptClassRegistrant NeutralEnemy(
    ClassesOf(Neutral).Enemy, [] { return ABaseEnemy::StaticClass(); }, &DefineEnemy<Neutral>);

// Turns Self to face Target on the ground plane.
void Face(ABaseCreature* Self, const AActor* Target)
{
    // Only the yaw is kept, so a target standing higher or lower does not tilt the creature: an
    // offset of (0, 100, 50) gives yaw 90 with pitch and roll 0.
    const FVector ToTarget = Target->GetActorLocation() - Self->GetActorLocation();
    Self->SetActorRotation(FRotator(0.f, ToTarget.Rotation().Yaw, 0.f));
}

// Casts the creature's first skill: a member pays its cost, every creature waits for its attack
// animation to end.
void AttackWithFirstSkill(ABaseCreature* Self)
{
    if (Self->Skills.IsEmpty()) return;
    // CastSkill is called without an index, so the selection has to be set first. It is set on
    // each attack because another skill may have been selected since.
    Self->SelectedSkillIndex = 0;
    Self->CastSkill();
}

// A party member under its AI: fight the arena's pick while there is one, else keep near the leader.
static FScriptClassRegistrant PartyMemberTask(
    TEXT("BTTask_PartyMember"), [] { return UBTTaskNode::StaticClass(); },
    [](FScriptClassBuilder& B) {
        // Starts at 0, so a member may shoot on its first tick in range.
        B.Variable<float>(Names::AttackWait, 0.f);
        B.Implement("ReceiveTickAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn, float DeltaSeconds) {
            auto* Task = F.GetSelf<UBTTaskNode>();
            auto* Self = Cast<ABasePlayer>(Pawn);
            UBlackboardComponent* Blackboard = Task->GetBlackboardComponent();
            if (!Self || !Controller || !Blackboard || Self->IsKO) return;
            float& Wait = GetPropertyValue<float>(Task, Names::AttackWait);
            // Counts down while walking and following too, so a member that arrives after a long
            // walk shoots at once. The wait is later assigned, not added to, so time below zero is
            // not saved up for extra shots.
            Wait -= DeltaSeconds;

            auto* Target = Cast<ABaseCreature>(Blackboard->GetValueAsObject(Names::Target));
            if (Target && !Target->IsKO)
            {
                if (FVector::Dist2D(Target->GetActorLocation(), Self->GetActorLocation()) > MemberAttackRange)
                {
                    // Aims for 0.8 * 1600 = 1280 units, well inside the attack range, so the walk
                    // cannot end just short of it. The branch below stops the walk as soon as a
                    // tick finds the target within 1600.
                    Controller->MoveToLocation(Target->GetActorLocation(), MemberAttackRange * 0.8f);
                    return;
                }
                // In range: stand and shoot (a walk still under way would turn the member away).
                Controller->StopMovement();
                // Done before the wait is tested, so the member keeps turning with its target
                // between shots.
                Face(Self, Target);
                if (Wait > 0.f) return;
                Wait = MemberAttackWait;
                AttackWithFirstSkill(Self);
                return;
            }

            auto* Leader = Cast<AActor>(Blackboard->GetValueAsObject(Names::Leader));
            // The leader has nobody to follow and stays where it is.
            if (!Leader || Leader == Self) return;
            if (FVector::Dist2D(Leader->GetActorLocation(), Self->GetActorLocation()) > FollowDistance)
            {
                // Starts beyond 450 units and aims for 450 * 0.6 = 270 from where the leader
                // stood. The gap of 180 keeps the member from setting off again at each small step
                // of the leader.
                Controller->MoveToLocation(Leader->GetActorLocation(), FollowDistance * 0.6f);
            }
        });
    });

// An enemy: side-step a projectile on its way, chase the arena's pick (or the nearest party
// member) and attack it from range.
static FScriptClassRegistrant PartyEnemyTask(
    TEXT("BTTask_PartyEnemy"), [] { return UBTTaskNode::StaticClass(); },
    [](FScriptClassBuilder& B) {
        // Starts at 1, so an enemy holds its first shot for a second even when a target is already
        // in range.
        B.Variable<float>(Names::AttackWait, 1.f);
        B.Variable<float>(Names::DodgeWait, 0.f);
        // Holds 1 or -1 and changes sign after each side-step.
        B.Variable<int32>(Names::DodgeSide, 1);
        B.Variable<float>(Names::SearchWait, 0.f);
        B.Implement("ReceiveTickAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn, float DeltaSeconds) {
            auto* Task = F.GetSelf<UBTTaskNode>();
            auto* Self = Cast<ABaseCreature>(Pawn);
            UBlackboardComponent* Blackboard = Task->GetBlackboardComponent();
            if (!Self || !Controller || !Blackboard || Self->IsKO) return;
            float& Wait = GetPropertyValue<float>(Task, Names::AttackWait);
            float& DodgeWait = GetPropertyValue<float>(Task, Names::DodgeWait);
            Wait -= DeltaSeconds;
            DodgeWait -= DeltaSeconds;

            // A projectile aimed at this enemy: step aside once it comes close, left and right in turn.
            if (auto* Shot = Cast<AActor>(Blackboard->GetValueAsObject(Names::ProjIncoming)))
            {
                // The key can still name a shot that has already been destroyed; it is cleared
                // before anything reads the shot's location.
                if (!IsValid(Shot))
                {
                    Blackboard->SetValueAsObject(Names::ProjIncoming, nullptr);
                }
                else if (DodgeWait <= 0.f && !Self->isDodging && FVector::Dist2D(Shot->GetActorLocation(), Self->GetActorLocation()) < DodgeRange)
                {
                    int32& Side = GetPropertyValue<int32>(Task, Names::DodgeSide);
                    // The cross product with the up vector gives a level direction at right angles
                    // to the line from the shot. With the shot at the origin and the enemy at
                    // (100, 0, 0) it is (0, -1, 0); Side then picks that way or the opposite one.
                    FVector Across = FVector::CrossProduct(Self->GetActorLocation() - Shot->GetActorLocation(), FVector::UpVector).GetSafeNormal2D();
                    Self->Dodge(Across * static_cast<float>(Side), Self->dodgeSpeed);
                    Side = -Side;
                    DodgeWait = DodgeCooldown;
                    // Forgets the shot so that it is not dodged twice. A shot still too far away,
                    // or met during the cooldown, stays on the blackboard and is tested again next
                    // tick.
                    Blackboard->SetValueAsObject(Names::ProjIncoming, nullptr);
                    // Ends the tick here, so the StopMovement or walk below is not issued in the
                    // same tick as the dodge.
                    return;
                }
            }

            // Without a living target (none picked yet, or the party is down): look for the nearest
            // opponent now and then, not every frame.
            auto* Target = Cast<ABaseCreature>(Blackboard->GetValueAsObject(Names::Target));
            if (!Target || Target->IsKO)
            {
                // Counts down only while there is no living target. It starts at 0, so the first
                // search happens at once; after a search, successful or not, the next one is a
                // second of targetless time away.
                float& SearchWait = GetPropertyValue<float>(Task, Names::SearchWait);
                SearchWait -= DeltaSeconds;
                if (SearchWait > 0.f) return;
                SearchWait = EnemySearchWait;
                Target = NearestOpponent(Self);
                if (!Target) return;
                // Stored on the blackboard so that later ticks find the target there and skip the
                // search until it falls or the key changes.
                Blackboard->SetValueAsObject(Names::Target, Target);
            }
            if (FVector::Dist2D(Target->GetActorLocation(), Self->GetActorLocation()) > EnemyAttackRange)
            {
                // As for a member, the goal lies inside the range: 0.8 * 1100 = 880 units.
                Controller->MoveToLocation(Target->GetActorLocation(), EnemyAttackRange * 0.8f);
                return;
            }
            Controller->StopMovement();
            Face(Self, Target);
            if (Wait > 0.f) return;
            Wait = EnemyAttackWait;
            AttackWithFirstSkill(Self);
        });
    });

// --- the party pawn and its reticle ---

static FScriptClassRegistrant Reticle(
    TEXT("BP_Reticle"), [] { return ABaseReticle::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<EElementTypes>("ShownElement", EElementTypes::NEUTRAL_TYPE);
        B.Variable<float>("ShownHealth", 0.f);
        // Hidden until the party pawn first locks on.
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) { F.GetSelf<AActor>()->SetActorHiddenInGame(true); });
        // Only stores the latest element, as UpdateHealth does with the health; neither changes
        // how the marker looks.
        B.Implement("UpdateType", [](FScriptFrame& F, EElementTypes _myType) { GetPropertyValue<EElementTypes>(F.Self, "ShownElement") = _myType; });
        B.Implement("UpdateHealth", [](FScriptFrame& F, float _health) { GetPropertyValue<float>(F.Self, "ShownHealth") = _health; });
    });

// The party pawn of the game: fire, water and earth in the field, lightning held back. It counts
// the play time on the game instance, notes a lost party there, and runs the reserve swap at a
// swap point (the first member beside the leader goes to the marker, the reserve comes in).
static FScriptClassRegistrant Observer(
    TEXT("BP_Observer"), [] { return ABaseObserver::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Defaults<ABaseObserver>([](ABaseObserver& O) {
            GetPropertyValue<TSubclassOf<AActor>>(&O, "reticleBP") = GetScriptClass("BP_Reticle");
            // PlayerTypes takes over the order of PartyElements: fire at index 0, lightning at
            // index 3.
            for (EElementTypes Element : PartyElements) O.PlayerTypes.Add(GetScriptClass(ClassesOf(Element).Member));
            // The enemy-search sphere only looks; it must not stop anyone.
            O.NearbyEnemyCollider->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
            O.theSound = Cast<USoundBase>(FAssetRegistry::Get().Find("S_Strafe"));
        });
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) {
            auto* Self = F.GetSelf<ABaseObserver>();
            // Handlers are bound by name, so this string and the one below must match the
            // B.Function names further down; renaming one means changing both.
            GetPropertyValue<FObserverNotify>(Self, "SwapWithExtraPlayer").__Internal_AddDynamic(Self, "OnSwapWithExtraPlayer");
            GetPropertyValue<FObserverNotify>(Self, "CreateYouLoseMenu").__Internal_AddDynamic(Self, "OnPartyDefeated");
        });
        B.Implement("ReceiveTick", [](FScriptFrame& F, float DeltaSeconds) {
            // The cast gives null for a missing game instance or one of another class, and then no
            // time is counted.
            if (auto* GameInstance = Cast<UOstravineGameInstance>(GameInstanceOf(F.Self))) GameInstance->playTime += DeltaSeconds;
        });
        B.Function("OnPartyDefeated", {}, [](FScriptFrame& F) {
            UGameInstance* GameInstance = GameInstanceOf(F.Self);
            // The flag is optional, like the knock-out tally, and is only ever set here; resetting
            // it for a new run is left to its owner.
            if (GameInstance && GameInstance->GetClass()->FindPropertyByName("PartyDefeated"))
                GetPropertyValue<bool>(GameInstance, "PartyDefeated") = true;
        });
        B.Function("OnSwapWithExtraPlayer", {}, [](FScriptFrame& F) {
            auto* Self = F.GetSelf<ABaseObserver>();
            ABasePlayer* Leader = Self->GetLeader();
            const int32 Reserve = Self->dontSwapPlayerTypeIndex;
            if (!Leader || !Self->PlayerRefs.IsValidIndex(Reserve)) return;
            ABasePlayer* Outgoing = nullptr;
            // Stops at the first filled slot that is neither the leader nor the reserve. With the
            // reserve at 3, leader 0 sends out slot 1 and leader 1 sends out slot 0.
            for (int32 i = 0; i < Self->PlayerRefs.Num() && !Outgoing; ++i)
            {
                if (i != Reserve && i != Self->leaderIndex && Self->PlayerRefs[i]) Outgoing = Self->PlayerRefs[i];
            }
            TArray<AActor*> Touching;
            Leader->GetOverlappingActors(Touching, ABasePlayerSwapActor::StaticClass());
            // Both conditions are settled before anything moves, so a request away from a swap
            // point, or with nobody to send, leaves the party as it was.
            if (!Outgoing || Touching.IsEmpty()) return;
            FTransform Arrival = Leader->GetActorTransform();
            // The reserve appears 200 units to the leader's right, facing the same way, so that it
            // does not arrive inside the leader.
            Arrival.SetLocation(Leader->GetActorLocation() + Leader->GetActorRightVector() * 200.f);
            Self->LoadExtraPlayer(Arrival);
            // If the leader touches several markers, the first in the list is used.
            Self->SwapFourth(Outgoing, Touching[0]->GetActorLocation());
        });
    });
} // namespace
