/*
 * Registers the script classes of a small battle, in which enemies and a turret seek each other
 * out, plus a timed door and a level portal. Each registrant gives a class name, a native parent
 * and a builder that declares variables, sets defaults and implements events. An enemy's behavior
 * tree task reads a target from the blackboard, moves the pawn and starts an attack on its
 * animation, which counts frames and then broadcasts the release. The turret writes itself into
 * the enemies' blackboards when play begins, then spawns projectiles and loads them with element,
 * damage and target. A projectile settles its own outcome, a hit on overlap or a miss once its
 * lifetime is spent.
 */
#include "Content/Scripts/CreatureContent.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BTTaskNode.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Animation/SkeletalMesh.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Game/Character.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Movement/ProjectileMovementComponent.h"
#include "Source/Ostravine/BaseAnim.h"
#include "Source/Ostravine/BaseBattleDoor.h"
#include "Source/Ostravine/BaseCombatText.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseDamageType.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BasePortal.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/StaticFuncLib.h"

namespace
{
// The names scripts look variables and blackboard keys up by, made once.
const FName NAME_CollisionSphere("CollisionSphere");
// The turret declares this variable, ProjectileDamage and ProjectileClass by string literal, so a
// rename has to change both places or the lookup no longer matches the declaration.
const FName NAME_FireInterval("FireInterval");
const FName NAME_ProjectileClass("ProjectileClass");
const FName NAME_ProjectileDamage("ProjectileDamage");
const FName NAME_ProjectileMovement("ProjectileMovement");
// The turret writes this key and the chase task both reads and writes it, so it has to match the
// key name in the enemies' blackboard.
const FName NAME_Target("Target");
// The variables scripts read every frame, each found once per class.
const TPropertyByName<float> AttackWaitVar(FName("AttackWait"));
// Variables read through these objects are also declared with GetName(), which keeps the declared
// name and the looked-up name the same.
const TPropertyByName<float> CooldownVar(FName("Cooldown"));
const TPropertyByName<float> LowerAfterVar(FName("LowerAfter"));
const TPropertyByName<bool> LoweredVar(FName("Lowered"));
const TPropertyByName<float> RangeVar(FName("Range"));
const TPropertyByName<int32> ReleaseCountdownVar(FName("ReleaseCountdown"));
// The casts the attack task makes every frame: of its pawn and of its target.
const TCastByClass<ABaseCreature> CastTaskPawn;
const TCastByClass<ABaseCreature> CastTaskTarget;
} // namespace

namespace CreatureContent
{
// Leaves team, behavior tree and element alone: the calling class sets those itself, as BP_Enemy
// and BP_Turret do right after this call.
void ApplyCreatureDefaults(ABaseCreature& C)
{
    C.GetMesh()->SetSkeletalMesh(Cast<USkeletalMesh>(FAssetRegistry::Get().Find("SK_Creature")));
    C.GetMesh()->AnimClass = GetScriptClass("BP_CreatureAnim");
    C.theActualWidgetClass = GetScriptClass("BP_CombatText");
    C.AIControllerClass = ABaseController::StaticClass();
    C.AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
}

float PassThroughDamage(FScriptFrame&, float Amount) { return Amount; }

// For classes built on ABaseVisual, since the defaults are written through that type. The two
// script variables are declared first because the defaults function stores the new components in
// them. Shape is captured by value, so the function does not depend on this call's argument still
// existing when it runs.
void DefineProjectileBody(FScriptClassBuilder& B, FProjectileShape Shape)
{
    B.Variable<USphereComponent*>("CollisionSphere", nullptr);
    B.Variable<UProjectileMovementComponent*>("ProjectileMovement", nullptr);
    B.Defaults<ABaseVisual>([Shape](ABaseVisual& V) {
        auto* Sphere = V.CreateDefaultSubobject<USphereComponent>("CollisionSphere");
        Sphere->SetSphereRadius(Shape.Radius);
        // The sphere is there to notice overlaps, which drive ReceiveActorBeginOverlap; it takes
        // no part in physics simulation.
        Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
        V.SetRootComponent(Sphere);
        auto* Movement = V.CreateDefaultSubobject<UProjectileMovementComponent>("ProjectileMovement");
        Movement->InitialSpeed = Shape.Speed;
        // With the cap equal to the launch speed, homing bends the path without making the
        // projectile faster. By default, a full reversal from 1500 one way to 1500 the other is a
        // change of 3000, about 0.5 s at an acceleration of 6000.
        Movement->MaxSpeed = Shape.Speed;
        Movement->bRotationFollowsVelocity = true;
        Movement->bIsHomingProjectile = true;
        Movement->HomingAccelerationMagnitude = Shape.HomingAcceleration;
        GetPropertyValue<USphereComponent*>(&V, NAME_CollisionSphere) = Sphere;
        GetPropertyValue<UProjectileMovementComponent*>(&V, NAME_ProjectileMovement) = Movement;
    });
}

// Looks through all creatures in the world on each call, with no range limit. Self must not be
// null, as its team and location are read for the comparison.
ABaseCreature* NearestOpponent(ABaseCreature* Self)
{
    TArray<AActor*> Creatures;
    UGameplayStatics::GetAllActorsOfClass(Self, ABaseCreature::StaticClass(), Creatures);
    ABaseCreature* Nearest = nullptr;
    // Has no meaning until Nearest is set, which is why the test below checks Nearest first: no
    // distance is less than 0. With opponents at 900, 400 and 400, the first is taken
    // unconditionally, the second replaces it and the third does not.
    float NearestDistance = 0.f;
    for (AActor* Actor : Creatures)
    {
        auto* Creature = Cast<ABaseCreature>(Actor);
        if (!Creature || Creature == Self || Creature->IsKO || Creature->TeamID == Self->TeamID) continue;
        const float Distance = FVector::Dist(Creature->GetActorLocation(), Self->GetActorLocation());
        // Strictly nearer only: of two at one distance the first spawned wins.
        if (!Nearest || Distance < NearestDistance)
        {
            Nearest = Creature;
            NearestDistance = Distance;
        }
    }
    return Nearest;
}
} // namespace CreatureContent

using namespace CreatureContent;

static FScriptClassRegistrant CreatureAnim(
    TEXT("BP_CreatureAnim"), [] { return UBaseAnim::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<int32>(ReleaseCountdownVar.GetName(), 0);
        // Starts the release countdown as well as the attack flags. A call during a running attack
        // sets the countdown back to its full length and so delays the release; the chase task
        // checks IsAttacking to avoid that.
        B.Implement("SetAttacking", [](FScriptFrame& F, int32 attackIndex) {
            UBaseAnim* Anim = F.GetSelf<UBaseAnim>();
            Anim->IsAttacking = true;
            Anim->AttackIndex = attackIndex;
            ReleaseCountdownVar.Get(Anim) = CreatureContent::AttackReleaseFrames;
        });
        B.Implement("SetDeathAnim", [](FScriptFrame& F, int32 deathIndex) {
            UBaseAnim* Anim = F.GetSelf<UBaseAnim>();
            Anim->IsDead = true;
            Anim->DeathIndex = deathIndex;
        });
        B.Implement("SetHitReaction", [](FScriptFrame& F, int32) { F.GetSelf<UBaseAnim>()->IsHit = true; });
        // Zero means no attack is pending. SetAttacking puts 3 in the countdown, so two updates
        // only lower it, to 2 and then 1, and the third reaches 0 and releases. The count is in
        // animation updates, not seconds, so the delay varies with the frame rate.
        B.Implement("BlueprintUpdateAnimation", [](FScriptFrame& F, float) {
            UBaseAnim* Anim = F.GetSelf<UBaseAnim>();
            int32& Countdown = ReleaseCountdownVar.Get(Anim);
            if (Countdown <= 0) return;
            if (--Countdown == 0)
            {
                Anim->CastSkill.Broadcast();
                // Cleared between the two broadcasts: CastSkill listeners still see an attack in
                // progress, while AttackAnimComplete listeners see it finished and can start the
                // next one. The countdown is already 0 by then, so a new value set by a listener
                // is kept.
                Anim->IsAttacking = false;
                Anim->AttackAnimComplete.Broadcast();
            }
        });
    });

// Adds nothing to its native parent. The class exists so that ApplyCreatureDefaults can find it by
// name.
static FScriptClassRegistrant CombatText(
    TEXT("BP_CombatText"), [] { return UBaseCombatText::StaticClass(); }, [](FScriptClassBuilder&) {});

static FScriptClassRegistrant Enemy(
    TEXT("BP_Enemy"), [] { return ABaseEnemy::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Defaults<ABaseCreature>([](ABaseCreature& C) {
            ApplyCreatureDefaults(C);
            C.Behavior = Cast<UBehaviorTree>(FAssetRegistry::Get().Find("BT_ChaseAndAttack"));
            // Differs from the turret's team 1, so NearestOpponent counts each as an opponent of
            // the other.
            C.TeamID = FGenericTeamId(2);
        });
        B.Implement("CheckForDamageClamp", &PassThroughDamage);
    });

static FScriptClassRegistrant Projectile(
    TEXT("BP_Projectile"), [] { return ABaseVisual::StaticClass(); },
    [](FScriptClassBuilder& B) {
        DefineProjectileBody(B, FProjectileShape{});
        // A hit: the damage scaled by the element level, dealt with the projectile as the causer.
        B.Implement("ReceiveActorBeginOverlap", [](FScriptFrame& F, AActor* Other) {
            ABaseVisual* Self = F.GetSelf<ABaseVisual>();
            ABaseCreature* Creature = Cast<ABaseCreature>(Other);
            // Ignores scenery, the shooter (set as Owner when the turret spawns the projectile)
            // and creatures already down. The IsPendingKill test keeps one projectile from dealing
            // damage twice when it overlaps several creatures before it is gone.
            if (!Creature || Creature == Self->GetOwner() || Creature->IsKO || Self->IsPendingKill()) return;
            const EDamageLevel Level = UStaticFuncLib::GetDamageLevel(Self->theElemType, Creature->ElementType);
            const float Damage = Self->HandleDamage(Self->ValueDamage, Level);
            UGameplayStatics::ApplyDamage(Creature, Damage, nullptr, Self, UBaseDamageType::StaticClass());
            // Listeners are told before Destroy, while the projectile is not yet marked for
            // removal.
            Self->HitNotify.Broadcast(true);
            Self->Destroy();
        });
        // Spent: a miss.
        B.Implement("ReceiveTick", [](FScriptFrame& F, float) {
            ABaseVisual* Self = F.GetSelf<ABaseVisual>();
            // Lifetime is only read here. A projectile that ticks with a Lifetime of 0 or less
            // counts as a miss at once, so whoever spawns one needs to give it a positive value;
            // the turret gives 3.
            if (Self->Lifetime > 0.f) return;
            Self->HitNotify.Broadcast(false);
            Self->Destroy();
        });
    });

static FScriptClassRegistrant Turret(
    TEXT("BP_Turret"), [] { return ABaseCreature::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<float>("FireInterval", 0.5f);
        B.Variable<float>(CooldownVar.GetName(), 0.f);
        B.Variable<float>(RangeVar.GetName(), 3000.f);
        B.Variable<float>("ProjectileDamage", 12.f);
        B.Variable<TSubclassOf<AActor>>("ProjectileClass", nullptr);
        B.Defaults<ABaseCreature>([](ABaseCreature& C) {
            ApplyCreatureDefaults(C);
            C.Behavior = Cast<UBehaviorTree>(FAssetRegistry::Get().Find("BT_Idle"));
            C.TeamID = FGenericTeamId(1);
            C.ElementType = EElementTypes::FIRE_TYPE;
            GetPropertyValue<TSubclassOf<AActor>>(&C, NAME_ProjectileClass) = GetScriptClass("BP_Projectile");
        });
        B.Implement("CheckForDamageClamp", &PassThroughDamage);
        // Every enemy of the level goes after the turret.
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) {
            ABaseCreature* Self = F.GetSelf<ABaseCreature>();
            TArray<AActor*> Enemies;
            UGameplayStatics::GetAllActorsOfClass(Self, ABaseEnemy::StaticClass(), Enemies);
            for (AActor* Enemy : Enemies)
            {
                // Enemies without a blackboard at this moment are passed over, and those spawned
                // later are not reached at all; the chase task finds a target for them itself.
                // With several turrets, the last one to begin play is the one the enemies keep.
                if (UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(Enemy))
                    Blackboard->SetValueAsObject(NAME_Target, Self);
            }
        });
        // Fires at the nearest living enemy in range, one projectile per interval.
        B.Implement("ReceiveTick", [](FScriptFrame& F, float DeltaSeconds) {
            ABaseCreature* Self = F.GetSelf<ABaseCreature>();
            float& Cooldown = CooldownVar.Get(Self);
            // Keeps falling below zero while no enemy is in range, so the turret fires on the
            // first tick that finds one. It starts at 0, so the first shot does not wait either.
            Cooldown -= DeltaSeconds;
            if (Cooldown > 0.f || Self->IsKO) return;
            TArray<AActor*> Enemies;
            UGameplayStatics::GetAllActorsOfClass(Self, ABaseEnemy::StaticClass(), Enemies);
            ABaseCreature* Nearest = nullptr;
            // Starting from the range makes one comparison serve as both the range limit and the
            // nearest search. With a range of 3000, an enemy at 3200 is refused, one at 2800 is
            // taken and one at 1200 then replaces it. An enemy at exactly 3000 still counts, and
            // of two at one distance the later in the list wins.
            float NearestDistance = RangeVar.Get(Self);
            for (AActor* Actor : Enemies)
            {
                auto* Enemy = Cast<ABaseCreature>(Actor);
                const float Distance = FVector::Dist(Enemy->GetActorLocation(), Self->GetActorLocation());
                if (!Enemy->IsKO && Distance <= NearestDistance)
                {
                    Nearest = Enemy;
                    NearestDistance = Distance;
                }
            }
            if (!Nearest) return;
            // Assigned rather than added, so a long idle time does not build up a burst of shots.
            // It is set before the spawn, so a failed spawn also waits out the interval before the
            // next try.
            Cooldown = GetPropertyValue<float>(Self, NAME_FireInterval);
            const FVector From = Self->GetActorLocation();
            const FRotator Aim = (Nearest->GetActorLocation() - From).Rotation();
            FActorSpawnParameters Params;
            // The projectile's overlap script compares against this owner to pass through its own
            // shooter.
            Params.Owner = Self;
            Params.Instigator = Self;
            auto* Shot = Cast<ABaseVisual>(
                Self->GetWorld()->SpawnActor(GetPropertyValue<TSubclassOf<AActor>>(Self, NAME_ProjectileClass).Get(), &From, &Aim, Params));
            if (!Shot) return;
            // From here the shot gets the values its own scripts work with: element and damage are
            // read on overlap, Lifetime on each tick.
            Shot->theElemType = Self->ElementType;
            Shot->ValueDamage = GetPropertyValue<float>(Self, NAME_ProjectileDamage);
            Shot->TeamID = Self->TeamID;
            Shot->Lifetime = 3.f;
            Shot->SetTargetCreature(Nearest);
        });
    });

// Chase the blackboard's Target; once within reach, face it and attack, then wait a second.
static FScriptClassRegistrant ChaseAndAttack(
    TEXT("BTTask_ChaseAndAttack"), [] { return UBTTaskNode::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<float>(AttackWaitVar.GetName(), 0.f);
        // Runs the whole chase on each tick: find a target, close in, then attack whenever the
        // wait has run out. Controller is used without a null test, so the caller must pass a
        // valid one.
        B.Implement("ReceiveTickAI", [](FScriptFrame& F, AAIController* Controller, APawn* Pawn, float DeltaSeconds) {
            UBTTaskNode* Task = F.GetSelf<UBTTaskNode>();
            ABaseCreature* Self = CastTaskPawn(Pawn);
            UBlackboardComponent* Blackboard = Task->GetBlackboardComponent();
            if (!Self || !Blackboard || Self->IsKO) return;
            ABaseCreature* Target = CastTaskTarget(Blackboard->GetValueAsObject(NAME_Target));
            // No one set a target (a creature spawned after the level began): go after the nearest opponent.
            if (!Target)
            {
                Target = NearestOpponent(Self);
                if (Target) Blackboard->SetValueAsObject(NAME_Target, Target);
            }
            // A target that is knocked out stays in the blackboard, and NearestOpponent is asked
            // only when the key holds no creature. The enemy therefore stands by until something
            // else changes the key.
            if (!Target || Target->IsKO) return;
            float& Wait = AttackWaitVar.Get(Task);
            // Counts down during the chase too, so an enemy that needed more than a second to
            // catch up attacks as soon as it is in reach.
            Wait -= DeltaSeconds;
            const FVector TargetLocation = Target->GetActorLocation();
            const FVector ToTarget = TargetLocation - Self->GetActorLocation();
            // Measured on the ground plane, so a difference in height does not keep the enemy from
            // attacking.
            if (ToTarget.Size2D() > CreatureContent::AttackRange)
            {
                // The move is accepted at 400 units, inside the attack range of 500. Stopping
                // right at 500 could leave the pawn just out of reach, asking to move again
                // without attacking. Repeating the request each tick makes it follow a moving
                // target.
                Controller->MoveToLocation(TargetLocation, CreatureContent::AttackRange * 0.8f);
                return;
            }
            if (Wait > 0.f) return;
            Wait = 1.f;
            // Only the yaw is used, so the body stays upright when the target stands higher or
            // lower.
            Self->SetActorRotation(FRotator(0.f, ToTarget.Rotation().Yaw, 0.f));
            if (auto* Anim = Cast<UBaseAnim>(Self->GetMesh()->GetAnimInstance()))
            {
                // This only starts the animation; the release follows from its countdown. The wait
                // has already been reset above, so an attack skipped here is tried again a second
                // later.
                if (!Anim->IsAttacking) Anim->SetAttacking(1);
            }
        });
    });

// A door raised at the start of play and lowered LowerAfter seconds later (0 or less: never).
static FScriptClassRegistrant BattleDoor(
    TEXT("BP_BattleDoor"), [] { return ABaseBattleDoor::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Variable<float>(LowerAfterVar.GetName(), 4.f);
        B.Variable<bool>(LoweredVar.GetName(), false);
        B.Implement("ReceiveBeginPlay", [](FScriptFrame& F) { F.GetSelf<ABaseBattleDoor>()->ActivateDoor(); });
        B.Implement("ReceiveTick", [](FScriptFrame& F, float DeltaSeconds) {
            ABaseBattleDoor* Self = F.GetSelf<ABaseBattleDoor>();
            // The variable itself is counted down and so holds the time left. From 4, with ticks
            // of 0.5 s, the door is lowered on the eighth tick.
            float& LowerAfter = LowerAfterVar.Get(Self);
            bool& Lowered = LoweredVar.Get(Self);
            // A LowerAfter of 0 or less stops the countdown, whether set from the start or during
            // play. Lowered makes it a single event: giving LowerAfter a new value afterwards does
            // not lower the door again.
            if (Lowered || LowerAfter <= 0.f) return;
            LowerAfter -= DeltaSeconds;
            if (LowerAfter > 0.f) return;
            Lowered = true;
            Self->DeactivateDoor();
        });
    });

// Opens levelToLoad once a party member (team 1) or the player's pawn enters; anything else passes.
static FScriptClassRegistrant Portal(
    TEXT("BP_Portal"), [] { return ABasePortal::StaticClass(); },
    [](FScriptClassBuilder& B) {
        B.Implement("LoadNewLevel", [](FScriptFrame& F, AActor* OtherActor) {
            ABasePortal* Self = F.GetSelf<ABasePortal>();
            // The null test also protects the pawn comparison below: with no player pawn in the
            // world, a null actor would compare equal to it and open the level. A portal with no
            // level name does nothing.
            if (!OtherActor || Self->levelToLoad.IsNone()) return;
            auto* Creature = Cast<ABaseCreature>(OtherActor);
            const bool bPartyMember = Creature && Creature->TeamID == static_cast<uint8>(1);
            // Checked apart from the team, so the player's pawn gets through even if it is not a
            // creature or is on another team.
            const bool bPlayerPawn = OtherActor == UGameplayStatics::GetPlayerPawn(Self, 0);
            if (!bPartyMember && !bPlayerPawn) return;
            UGameplayStatics::OpenLevel(Self, Self->levelToLoad);
        });
    });
