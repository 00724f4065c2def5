/*
 * Runs what all creatures share: component setup, buff and dodge timing, skill casting, damage and
 * knock-out. Most actions are raised by name through RaiseEvent and land in the _Implementation
 * bodies that RegisterReflection registers at the end. A cast takes two steps: CastSkill checks
 * the selection and starts an attack animation, and the animation's own CastSkill event later
 * reaches AnimAttackCallback, which releases the skill from a hand socket. A hit goes through
 * TakeDamage, which passes it to a script clamp, shows it, drops friendly fire, lowers HP and
 * raises KO when health runs out. KO switches the buff off while its timer may still be running,
 * so the buff code has to accept being switched off twice.
 */
#include "Source/Ostravine/BaseCreature.h"

#include "Platform/Framework/AI/AIController.h"
#include "Platform/Framework/AI/BehaviorTree.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Source/Ostravine/BaseAnim.h"
#include "Source/Ostravine/BaseCombatText.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/StaticFuncLib.h"

namespace
{
// Mesh sockets every creature mesh provides: where attack 1 and every other attack release.
const FName ProjectileLeftSocketName("ProjectileLeft");
const FName ProjectileRightSocketName("ProjectileRight");
} // namespace

ABaseCreature::ABaseCreature(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;

    // The text hangs from this plain scene component instead of the root, so turning
    // BillboardRotate turns the number without turning the creature.
    BillboardRotate = CreateDefaultSubobject<USceneComponent>("BillboardRotate");
    BillboardRotate->SetupAttachment(GetRootComponent());
    Combat_Text = CreateDefaultSubobject<UWidgetComponent>("CombatText");
    Combat_Text->SetupAttachment(BillboardRotate);
    // Begin-overlap events are what arenas use to collect creatures, so the floating text takes no
    // part in them.
    Combat_Text->bGenerateOverlapEvents = false;
    GetHitParticles = CreateDefaultSubobject<UParticleSystemComponent>("GetHitParticles");
    GetHitParticles->SetupAttachment(GetRootComponent());
    // Both effects stay off until code starts them: this one in TakeDamage, the buff effect in
    // BuffCreature_Implementation.
    GetHitParticles->bAutoActivate = false;
    // Attached to the mesh once the mesh is placed (PostInitializeComponents).
    BuffVisual = CreateDefaultSubobject<UParticleSystemComponent>("BuffParticles");
    BuffVisual->bAutoActivate = false;
}

// Every step depends on the one before it and returns early when its piece is missing, so one
// failure also skips the rest: without an anim instance there is no release binding, no behaviour
// tree and no combat text widget.
void ABaseCreature::PostInitializeComponents()
{
    Super::PostInitializeComponents();

    UCapsuleComponent* Capsule = GetCapsuleComponent();
    if (!UStaticFuncLib::ValidatePointer(Capsule, "ABaseCreature::PostInitializeComponents - Get capsule failed.", bPrintDebugToScreen)) return;
    // A half-height equal to the radius makes the capsule a sphere of 55 units. It is set here for
    // every creature, so sizes chosen in a subclass or level are overwritten.
    Capsule->SetCapsuleHalfHeight(55.f, true);
    Capsule->SetCapsuleRadius(55.f, true);

    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABaseCreature::PostInitializeComponents - Get mesh failed.", bPrintDebugToScreen)) return;
    // Puts the mesh origin 50 units below the capsule's centre, 5 above its lowest point at 55.
    // The yaw of -90 is the usual correction for a mesh modelled facing Y, so that it looks along
    // the actor's forward X axis.
    MeshComponent->SetRelativeLocationAndRotation(FVector(0.f, 0.f, -50.f), FRotator(0.f, -90.f, 0.f), false);
    MeshComponent->SetRelativeScale3D(FVector(0.5f, 0.5f, 0.5f));

    // The effect keeps its own relative offset, now measured from the mesh, so it follows the mesh
    // and shares its half scale.
    if (BuffVisual) BuffVisual->AttachToComponent(MeshComponent, FAttachmentTransformRules::KeepRelativeTransform);

    UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
    if (!UStaticFuncLib::ValidatePointer(Anim, "ABaseCreature::PostInitializeComponents - Get anim instance failed.", bPrintDebugToScreen)) return;
    // By name, so a subclass's override of AnimAttackCallback receives the event.
    Anim->CastSkill.AddDynamic(this, &ABaseCreature::AnimAttackCallback);

    AAIController* AIController = Cast<AAIController>(GetController());
    if (!UStaticFuncLib::ValidatePointer(AIController, "ABaseCreature::PostInitializeComponents - Get controller failed.", bPrintDebugToScreen))
        return;
    AIController->RunBehaviorTree(Behavior);

    if (!UStaticFuncLib::ValidatePointer(theActualWidgetClass.Get(), "Please set the Actual Widget Class variable to CombatText in the editor",
                                         bPrintDebugToScreen))
    {
        return;
    }
    if (Combat_Text)
    {
        Combat_Text->SetWidgetClass(theActualWidgetClass.Get());
        // The widget exists from here on but stays hidden; ShowActualDamage makes it visible when
        // a hit lands.
        UBaseCombatText* Widget = CreateWidget<UBaseCombatText>(GetWorld(), theActualWidgetClass.Get());
        Combat_Text->SetWidget(Widget);
        // A class that cannot be made leaves the creature without numbers (TakeDamage then
        // reports the missing widget on each hit).
        if (Widget) Widget->SetVisibility(ESlateVisibility::Hidden);
    }
}

void ABaseCreature::BeginPlay()
{
    Super::BeginPlay();
    // Play starts at full health, so an HP value entered in the editor has no effect; MaxHP is the
    // one to set.
    HP = MaxHP;

    UCharacterMovementComponent* Movement = GetCharacterMovement();
    if (Movement)
    {
        // Walking stops at ledges, while steps of up to 55 units, the capsule's radius, can still
        // be climbed.
        Movement->bCanWalkOffLedges = false;
        Movement->PerchRadiusThreshold = 40.f;
        Movement->MaxStepHeight = 55.f;
    }

    // An unset class adds no entry, so positions in Skills and SkillType can differ. With Skills
    // empty at first and SkillType holding A, unset, B, the skill made from B is Skills[1], and
    // SelectedSkillIndex counts in Skills.
    for (int32 i = 0; i < SkillType.Num(); ++i)
    {
        UClass* SkillClass = SkillType[i].Get();
        if (!SkillClass)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseCreature::BeginPlay - Skill class %d of %s is not set."), i, *GetName());
            continue;
        }
        // The object just made is the one set up, whatever Skills held before.
        UBaseSkill* Skill = NewObject<UBaseSkill>(this, SkillClass);
        Skills.Add(Skill);
        Skill->TeamID = TeamID;
        Skill->OwnerCreature = this;
    }

    // BuffCreature_Implementation goes back to this value when a speed buff ends, so a change made
    // to MaxWalkSpeed later in play is lost the next time a water or lightning creature's buff is
    // switched off.
    if (Movement) baseWalkSpeed = Movement->MaxWalkSpeed;
}

void ABaseCreature::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    // Only a positive timer is counted down, so the frame that crosses zero ends the buff exactly
    // once: 0.01 s left minus a 0.016 s frame gives -0.006, the buff goes off, and this block is
    // skipped until the timer is set again.
    if (currentBuffTime > 0.f)
    {
        currentBuffTime -= DeltaSeconds;
        if (currentBuffTime <= 0.f)
        {
            UGameInstance* GameInstance = GetGameInstance();
            if (UStaticFuncLib::ValidatePointer(GameInstance, "ABaseCreature::Tick - Get game instance failed.", false) &&
                Cast<UOstravineGameInstance>(GameInstance))
            {
                // A knock-out switches the buff off but leaves the timer running, so this call can
                // find nothing applied. The native handler then leaves skill damage alone and
                // merely sets the base walk speed again.
                BuffCreature(false);
            }
        }
    }

    // The last step may leave this slightly below zero, which is fine because TakeDamage only asks
    // whether it is above zero.
    if (defenseDownTimer > 0.f) defenseDownTimer -= DeltaSeconds;

    // A dodge has no timer of its own: it lasts until the push has worn off and the speed is back
    // under MaxWalkSpeed.
    if (isDodging)
    {
        UCharacterMovementComponent* Movement = GetCharacterMovement();
        if (UStaticFuncLib::ValidatePointer(Movement, "ABaseCreature::Tick - Get movement component failed", false) &&
            Movement->Velocity.Size() < Movement->MaxWalkSpeed)
        {
            isDodging = false;
        }
    }
}

void ABaseCreature::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) { Super::SetupPlayerInputComponent(PlayerInputComponent); }

void ABaseCreature::BuffCreature(bool _buffOn) { RaiseEvent<void(bool)>(this, OSTRAVINE_BuffCreature, _buffOn); }

// The element decides what a buff changes: fire and earth scale the damage of matching skills,
// water and lightning scale walking speed. The multipliers live in the game instance, so without
// it nothing happens, not even the timer or the visual.
void ABaseCreature::BuffCreature_Implementation(bool _buffOn)
{
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABaseCreature::BuffCreature_Implementation - Get game instance failed.", false)) return;

    switch (ElementType)
    {
    case EElementTypes::FIRE_TYPE:
    case EElementTypes::EARTH_TYPE: {
        // The effect is applied when none is applied (a buff that runs only refreshes its timer)
        // and off undoes exactly what on did: knock-outs and a late expiry also switch the buff
        // off, and must not shrink the skills' damage; a buff switched off before its timer ran
        // out applies again when switched on.
        const bool bApply = _buffOn && !bDamageBuffApplied;
        // At most one of the two flags is true, since one needs _buffOn and the other its
        // opposite. With a multiplier of 1.5, a matching skill's Value of 20 becomes 30, a second
        // switch-on leaves it at 30, switching off returns it to 20, and a second switch-off
        // changes nothing.
        const bool bRemove = !_buffOn && bDamageBuffApplied;
        for (UBaseSkill* Skill : Skills)
        {
            if (!Skill || Skill->ElementType != ElementType) continue;
            if (bRemove) Skill->Value /= GameInstance->DamageMultiplier;
            if (bApply) Skill->Value *= GameInstance->DamageMultiplier;
        }
        if (bApply) bDamageBuffApplied = true;
        if (bRemove) bDamageBuffApplied = false;
        // Each switch-on grants the full duration again, even when the multiplier was already
        // applied. Switching off does not touch the timer.
        if (_buffOn) currentBuffTime = maxBuffTime;
        break;
    }
    case EElementTypes::WATER_TYPE:
    case EElementTypes::LIGHTING_TYPE: {
        UCharacterMovementComponent* Movement = GetCharacterMovement();
        if (UStaticFuncLib::ValidatePointer(Movement, "ABaseCreature::BuffCreature_Implementation - Get movement component failed.", false))
        {
            if (!_buffOn)
            {
                // Restored from the stored speed instead of divided back, so switching off
                // repeatedly gives the same result and no rounding error builds up.
                Movement->MaxWalkSpeed = baseWalkSpeed;
                bSpeedBuffApplied = false;
            }
            else if (!bSpeedBuffApplied)
            {
                Movement->MaxWalkSpeed *= GameInstance->SpeedMultiplier;
                bSpeedBuffApplied = true;
            }
        }
        if (_buffOn) currentBuffTime = maxBuffTime;
        break;
    }
    // Elements without a case above get no change in strength or speed: for them a buff is just
    // its timer and its visual.
    default:
        if (_buffOn) currentBuffTime = maxBuffTime;
        break;
    }

    if (!UStaticFuncLib::ValidatePointer(BuffVisual, "ABaseCreature::BuffCreature_Implementation - Buff visual is null.", false)) return;
    // Passing false lets an effect that is already running continue when a buff is refreshed,
    // instead of starting it over.
    if (_buffOn) BuffVisual->Activate(false);
    else BuffVisual->Deactivate();
}

// Adds a sideways push to the current velocity and ignores the direction's Z. The direction is not
// normalised, so its length scales the push: (0.6, 0.8) adds 6000 and 8000, 10000 units per second
// in all, while a zero vector adds nothing but still counts as a dodge.
void ABaseCreature::Dodge(const FVector _vDirection, const float /*_fDodgeSpeed*/)
{
    UActorComponent* Component = GetComponentByClass(UCharacterMovementComponent::StaticClass());
    if (!Component)
    {
        UE_LOG(MyLog, Error, TEXT("UCharacterMovementComponent not found on this creature!"));
        return;
    }
    UCharacterMovementComponent* Movement = Cast<UCharacterMovementComponent>(Component);
    if (!Movement)
    {
        UE_LOG(MyLog, Error, TEXT("Casting of expected UCharacterMovementComponent from UActorComponent to UCharacterMovementComponent has failed!"));
        return;
    }
    Movement->Velocity.X += _vDirection.X * 10000.f;
    Movement->Velocity.Y += _vDirection.Y * 10000.f;
    // Set before the broadcast, so listeners already see the creature dodging; Tick clears it once
    // the creature has slowed down.
    isDodging = true;
    notifyDodge2.Broadcast();
}

// The returned number replaces the damage entirely, so a script that does not want to limit a hit
// must return its argument unchanged.
float ABaseCreature::CheckForDamageClamp(float _damageToBeTaken)
{
    return RaiseEvent<float(float)>(this, OSTRAVINE_CheckForDamageClamp, _damageToBeTaken);
}

void ABaseCreature::DamageComplete(float _amt) { RaiseEvent<void(float)>(this, OSTRAVINE_DamageComplete, _amt); }

// With defenseDownTimer still running, a hit of 50 reaches the clamp as 65, and what the clamp
// returns is used for the text, HP, the events and the return value. A hit from a creature of the
// same team returns 0 and leaves HP as it was.
float ABaseCreature::TakeDamage(float DamageAmount, const FDamageEvent& /*DamageEvent*/, AController* /*EventInstigator*/, AActor* DamageCauser)
{
    // The defence penalty, then the script's clamp (0 without a script): Damage is what is applied from here on.
    const float Damage = CheckForDamageClamp(defenseDownTimer > 0.f ? DamageAmount * 1.3f : DamageAmount);

    ensure(Combat_Text);
    bool bEffects = true;

    // Combat text.
    if (UStaticFuncLib::ValidatePointer(Combat_Text, "Combat Text was null", bPrintDebugToScreen))
    {
        UBaseCombatText* Text = Cast<UBaseCombatText>(Combat_Text->GetUserWidgetObject());
        if (!UStaticFuncLib::ValidatePointer(Text, "ABaseCreature::TakeDamage - Casting to Combat Text Failed.", bPrintDebugToScreen)) return 0.f;
        ABaseVisual* Visual = Cast<ABaseVisual>(DamageCauser);
        // The visual supplies the attacking element. A causer of another kind, or none, shows no
        // number, but the hit still goes on to the steps below.
        if (UStaticFuncLib::ValidatePointer(
                Visual, "ABaseCreature::TakeDamage - Casting the Damage Causer to Base Skill failed. Only for debug take damage !", false))
        {
            const EDamageLevel Level = UStaticFuncLib::GetDamageLevel(Visual->theElemType, ElementType);
            Text->ShowActualDamage(Damage, 1.0f, this, Level);
            // Hits from a visual marked isDOT show their number without the hit sound or
            // particles; the hit reaction still plays.
            bEffects = !Visual->isDOT;
        }
    }

    // Friendly fire is shown but never applied.
    if (UStaticFuncLib::ValidatePointer(DamageCauser, "DamageCause was null", bPrintDebugToScreen))
    {
        // The causer is the thing that struck, so the team is read from its owner. When the owner
        // is not a creature, no team can be compared and the damage applies.
        ABaseCreature* Caster = Cast<ABaseCreature>(DamageCauser->GetOwner());
        if (UStaticFuncLib::ValidatePointer(Caster, "ABaseCreature::TakeDamage- DamageCauser cast to ABaseCreature failed", false) &&
            Caster->TeamID == TeamID)
        {
            return 0.f;
        }
    }

    // A negative clamp result heals, but never past full health.
    HP = FMath::Min(HP - Damage, MaxHP);
    // Raised after HP has changed but before the knock-out check, so on a fatal hit a script sees
    // HP at or near zero, possibly negative, while IsKO is not yet set.
    DamageComplete(Damage);

    UWorld* World = GetWorld();
    if (!UStaticFuncLib::ValidatePointer(World, "ABaseCreature::TakeDamage - Get world failed.", bPrintDebugToScreen)) return 0.f;

    if (bEffects)
    {
        UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
        if (UStaticFuncLib::ValidatePointer(GameInstance, "BaseCreature--TakeDamage-- Getting and casting the game instance failed", false) &&
            doHitSound)
        {
            // Played at four fifths of the effects volume, with a random pitch from 0.36 to 1 so
            // that repeated hits do not sound alike.
            UGameplayStatics::PlaySoundAtLocation(this, GetHitSound, GetActorLocation(), FRotator::ZeroRotator, GameInstance->EffectsVolume * 0.8f,
                                                  FMath::FRandRange(0.36f, 1.0f), 0.f);
        }
    }

    // The effects below are cosmetic: a missing one is reported and the hit still counts,
    // knock-out included.
    if (UStaticFuncLib::ValidatePointer(GetHitParticles, "ABaseCreature::TakeDamage - Get hit particles ref not set.", bPrintDebugToScreen) &&
        bEffects)
    {
        // Here true restarts the burst, so a quick second hit is visible even while the first one
        // is still playing.
        GetHitParticles->Activate(true);
    }
    UBaseAnim* Anim = nullptr;
    if (USkeletalMeshComponent* MeshComponent = GetMesh())
    {
        Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
        UStaticFuncLib::ValidatePointer(Anim, "ABaseCreature::TakeDamage - Get anim instance failed.", false);
    }
    else
    {
        // Called with a plain null just for its report; the result is not needed.
        UStaticFuncLib::ValidatePointer(nullptr, "ABaseCreature::TakeDamage - Get mesh failed.", bPrintDebugToScreen);
    }

    // Anything up to 0.1 counts as no health, so a sliver too small to matter cannot keep a
    // creature standing: 10 minus 9.95 leaves 0.05, which becomes 0 and leads to the knock-out.
    if (HP <= 0.1f)
    {
        HP = 0.f;
        // A creature already down is not knocked out again.
        if (!IsKO)
        {
            // Starts death animation 0 or 1 at random, before KO shuts the creature's AI down.
            if (Anim) Anim->SetDeathAnim(FMath::Rand() % 2);
            KO();
        }
    }
    else if (Anim)
    {
        Anim->SetHitReaction(0);
    }

    // Comes last, so listeners see the outcome of the hit, a knock-out included. They get the
    // creature and the amount; the remaining arguments are null and cannot tell them who struck.
    OnTakeAnyDamage.Broadcast(this, Damage, nullptr, nullptr, nullptr);
    return Damage;
}

void ABaseCreature::KO() { RaiseEvent<void()>(this, OSTRAVINE_KO); }

void ABaseCreature::KO_Implementation()
{
    if (UCapsuleComponent* Capsule = GetCapsuleComponent())
    {
        Capsule->SetGenerateOverlapEvents(false);
        Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        // Gravity goes off together with collision, since a body that nothing can hold up would
        // otherwise fall through the floor.
        Capsule->SetEnableGravity(false);
    }
    else
    {
        UStaticFuncLib::ValidatePointer(nullptr, "ABaseCreature::KO_Implementation - Get capsule failed.", bPrintDebugToScreen);
    }

    // Set before the calls below, so whatever they trigger finds the creature already down. Arenas
    // read this flag to pass over fallen targets and to decide when a battle is won.
    IsKO = true;
    BuffCreature(false);

    ABaseController* CreatureController = Cast<ABaseController>(GetController());
    if (UStaticFuncLib::ValidatePointer(CreatureController, "ABaseCreature::KO_Implementation - Get controller failed.", false))
    {
        // For an enemy this also destroys the controller, so CreatureController must not be used
        // after this call.
        CreatureController->StopCreatureLogic();
    }

    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABaseCreature::KO_Implementation - Get mesh failed.", bPrintDebugToScreen)) return;
    UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
    // CanCast refuses while this is set. A knock-out can interrupt an attack before the animation
    // clears it, and a creature revived later would then be unable to cast.
    if (UStaticFuncLib::ValidatePointer(Anim, "ABaseCreature::KO_Implementation - Get anim failed.", bPrintDebugToScreen)) Anim->IsAttacking = false;
}

void ABaseCreature::AddNewSkill(TSubclassOf<UBaseSkill> newSkill)
{
    RaiseEvent<void(TSubclassOf<UBaseSkill>)>(this, OSTRAVINE_AddNewSkill, newSkill);
}

// Meant for use after BeginPlay, which makes an object for every class in SkillType: a class added
// before it would end up with two skill objects.
void ABaseCreature::AddNewSkill_Implementation(TSubclassOf<UBaseSkill> newSkill)
{
    UClass* SkillClass = newSkill.Get();
    if (!SkillClass || !SkillClass->IsChildOf(UBaseSkill::StaticClass()))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseCreature::AddNewSkill_Implementation - %s was given no skill class; no skill is added."), *GetName());
        return;
    }
    UBaseSkill* Skill = NewObject<UBaseSkill>(this, SkillClass);
    Skills.Add(Skill);
    // Only the team is copied: the owner stays unset until a script names it, and until then the
    // skill refuses to cast (it logs and spawns nothing).
    Skill->TeamID = TeamID;
    SkillType.Add(newSkill);
}

void ABaseCreature::CastSkill() { RaiseEvent<void()>(this, OSTRAVINE_CastSkill); }

void ABaseCreature::CastSkill_Implementation()
{
    // Checked before CanCast, which may charge the cost: a selection with nothing to cast is no cast.
    UBaseSkill* Skill = GetSelectedSkill(TEXT("ABaseCreature::CastSkill_Implementation"));
    if (!Skill) return;
    if (!CanCast()) return;

    USkeletalMeshComponent* MeshComponent = GetMesh();
    // The base CanCast already requires a mesh and an anim instance, but it is virtual and an
    // override need not, so both are checked again before use.
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABaseCreature::CastSkill_Implementation - Get mesh failed.", bPrintDebugToScreen)) return;
    UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
    if (!UStaticFuncLib::ValidatePointer(Anim, "ABaseCreature::CastSkill_Implementation - Get anim failed.", bPrintDebugToScreen)) return;

    Anim->SetAttacking(AttackAnimationIndexFor(Skill->SkillType));
}

// The base rule allows one attack at a time, and none without an anim instance, because the
// release comes from the animation. Overrides may charge a cost here, so call it only when a cast
// is really about to start.
bool ABaseCreature::CanCast()
{
    const USkeletalMeshComponent* MeshComponent = GetMesh();
    const UBaseAnim* Anim = MeshComponent ? Cast<UBaseAnim>(MeshComponent->GetAnimInstance()) : nullptr;
    return Anim && !Anim->IsAttacking;
}

void ABaseCreature::AnimAttackCallback()
{
    // A creature without any skill may still play attacks (scripts start them directly): its
    // release has nothing to cast and is no failure.
    if (Skills.IsEmpty()) return;

    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABaseCreature::AnimAttackCallback - Get mesh failed.", bPrintDebugToScreen)) return;
    const UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
    if (!UStaticFuncLib::ValidatePointer(Anim, "ABaseCreature::AnimAttackCallback - Get anim failed.", bPrintDebugToScreen)) return;

    // Attack 1 releases from the left hand, every other attack from the right.
    const FName SocketName = Anim->AttackIndex == 1 ? ProjectileLeftSocketName : ProjectileRightSocketName;
    // Without the socket there is no point to release from, so nothing is cast even though the
    // attack animation plays on.
    if (!UStaticFuncLib::ValidatePointer(MeshComponent->GetSocketByName(SocketName), "ABaseCreature::AnimAttackCallback - Get socket failed.",
                                         bPrintDebugToScreen))
    {
        return;
    }

    // Read now, not when the attack started: a selection changed in between redirects the cast.
    UBaseSkill* Skill = GetSelectedSkill(TEXT("ABaseCreature::AnimAttackCallback"));
    if (!Skill) return;
    // From the socket's position, but along the creature's facing.
    Skill->CastSkill(GetActorRotation(), MeshComponent->GetSocketLocation(SocketName));
}

// Gives null, with a log line, for an index outside Skills or an empty slot; with no skills at
// all, even index 0 is outside. Caller goes into that line and tells a failure at the start of a
// cast from one at its release. Both callers treat null as nothing to cast.
UBaseSkill* ABaseCreature::GetSelectedSkill(const TCHAR* Caller) const
{
    if (!Skills.IsValidIndex(SelectedSkillIndex))
    {
        UE_LOG(MyLog, Error, TEXT("%s - SelectedSkillIndex %d of %s is outside its %d skills."), Caller, SelectedSkillIndex, *GetName(),
               Skills.Num());
        return nullptr;
    }
    UBaseSkill* Skill = Skills[SelectedSkillIndex];
    if (!Skill) UE_LOG(MyLog, Error, TEXT("%s - Skill %d of %s is empty."), Caller, SelectedSkillIndex, *GetName());
    return Skill;
}

IMPLEMENT_CLASS_EX(ABaseCreature, TEXT("/Script/Ostravine"), EClassFlags::None, nullptr)

void ABaseCreature::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Interface(UGenericTeamAgentInterface::StaticClass());

    // PostInitializeComponents binds this function by name, so the name registered here has to
    // match the method, or attacks would play without releasing anything.
    R.VirtualFunction("AnimAttackCallback", &ABaseCreature::AnimAttackCallback, {}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);
    // A native event registers its _Implementation body under the plain name, which must agree
    // with the name that the matching wrapper above hands to RaiseEvent.
    R.NativeEvent("BuffCreature", &ABaseCreature::BuffCreature_Implementation, {"_buffOn"}, FuncSpec::BlueprintCallable);
    R.VirtualFunction("CanCast", &ABaseCreature::CanCast, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("KO", &ABaseCreature::KO_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("AddNewSkill", &ABaseCreature::AddNewSkill_Implementation, {"newSkill"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("CastSkill", &ABaseCreature::CastSkill_Implementation, {}, FuncSpec::BlueprintCallable);
    R.Function("CancelDodge", &ABaseCreature::CancelDodge, {}, FuncSpec::None, EMemberAccess::Private);
    R.Function("Dodge", &ABaseCreature::Dodge, {{"_vDirection", EPropertyFlags::ConstParm}, {"_fDodgeSpeed", EPropertyFlags::ConstParm}},
               FuncSpec::BlueprintCallable);
    // Script events have no native body to fall back on, which is why the damage clamp yields 0
    // when no script implements it.
    R.ScriptEvent<float(float)>("CheckForDamageClamp", {"_damageToBeTaken"}, FuncSpec::None, EMemberAccess::Protected);
    R.ScriptEvent<void(float)>("DamageComplete", {"_amt"}, FuncSpec::None);

    // Scripts and saved assets refer to properties by these names, so renaming one breaks them
    // even though the C++ still compiles.
    R.Property("BuffVisual", &ABaseCreature::BuffVisual, EditAnywhere | BlueprintReadWrite, EMemberAccess::Protected);
    R.Property("numTargeting", &ABaseCreature::numTargeting, EditAnywhere | BlueprintReadWrite, EMemberAccess::Protected);
    R.Property("maxBuffTime", &ABaseCreature::maxBuffTime, EditAnywhere | BlueprintReadWrite);
    R.Property("currentBuffTime", &ABaseCreature::currentBuffTime, EditAnywhere | BlueprintReadWrite);
    R.Property("defenseDownTimer", &ABaseCreature::defenseDownTimer, EditAnywhere | BlueprintReadWrite);
    R.Property("BillboardRotate", &ABaseCreature::BillboardRotate, EditAnywhere | BlueprintReadWrite);
    R.Property("Combat_Text", &ABaseCreature::Combat_Text, EditAnywhere | BlueprintReadWrite);
    R.Property("GetHitParticles", &ABaseCreature::GetHitParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("Behavior", &ABaseCreature::Behavior, EditAnywhere | BlueprintReadWrite);
    R.Property("GetHitSound", &ABaseCreature::GetHitSound, EditAnywhere | BlueprintReadWrite);
    R.Property("theActualWidgetClass", &ABaseCreature::theActualWidgetClass, EditAnywhere | BlueprintReadWrite);
    R.Property("Skills", &ABaseCreature::Skills, EditAnywhere | BlueprintReadWrite);
    R.Property("SkillType", &ABaseCreature::SkillType, EditAnywhere | BlueprintReadWrite);
    R.Property("SelectedSkillIndex", &ABaseCreature::SelectedSkillIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("Level", &ABaseCreature::Level, EditAnywhere | BlueprintReadWrite);
    // Scripts can write HP, IsKO and the timers directly, so the code above cannot assume that it
    // alone changes them. The flags for applied buffs and the base walk speed are not registered
    // here.
    R.Property("HP", &ABaseCreature::HP, EditAnywhere | BlueprintReadWrite);
    R.Property("MaxHP", &ABaseCreature::MaxHP, EditAnywhere | BlueprintReadWrite);
    R.Property("ElementType", &ABaseCreature::ElementType, EditAnywhere | BlueprintReadWrite);
    R.Property("IsKO", &ABaseCreature::IsKO, EditAnywhere | BlueprintReadWrite);
    R.Property("TeamID", &ABaseCreature::TeamID, EditAnywhere | BlueprintReadWrite);
    R.Property("NeedTarget", &ABaseCreature::NeedTarget, BlueprintAssignable | BlueprintCallable);
    R.Property("notifyDodge", &ABaseCreature::notifyDodge, BlueprintAssignable | BlueprintCallable);
    R.Property("notifyDodge2", &ABaseCreature::notifyDodge2, BlueprintAssignable | BlueprintCallable);
    R.Property("isDodging", &ABaseCreature::isDodging, EditAnywhere | BlueprintReadWrite);
    R.Property("isShielded", &ABaseCreature::isShielded, EditAnywhere | BlueprintReadWrite);
    R.Property("dodgeDistance", &ABaseCreature::dodgeDistance, EditAnywhere | BlueprintReadWrite);
    R.Property("dodgeSpeed", &ABaseCreature::dodgeSpeed, EditAnywhere | BlueprintReadWrite);
    R.Property("dodgeEpsilon", &ABaseCreature::dodgeEpsilon, EditAnywhere | BlueprintReadWrite);
    R.Property("doHitSound", &ABaseCreature::doHitSound, EditAnywhere | BlueprintReadWrite);
}
