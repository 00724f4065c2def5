#include "Source/Ostravine/BasePlayer.h"

#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Camera/CameraComponent.h"
#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Source/Ostravine/BaseAnim.h"
#include "Source/Ostravine/BaseCombatText.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <cstring>
#include <limits>

namespace
{
// Health at or below which the creature's damage rule knocks a creature out (and sets HP to 0).
constexpr float KnockOutHealth = 0.1f;

// The most level-ups that one kill credit raises, and that restoring a skill raises: far beyond
// what play reaches, it keeps a damaged counter or skill level from stalling the game in a loop.
// (A member's own saved level is restored whole; see LoadPlayerData.)
constexpr int32 MaxLevelUpsAtOnce = 100;

// The most level-ups that restoring a saved level raises one by one as events; the growth of any
// further ones is applied at once, as LvlUp would have applied it. Far beyond the few hundred
// levels the game's factors let a member hold.
constexpr int32 MaxLevelUpsRaisedOnRestore = 10000;

// Kill points a defeated creature of Element is worth.
int32 KillPoints(EElementTypes Element)
{
    switch (Element)
    {
    case EElementTypes::NEUTRAL_TYPE: return 1;
    case EElementTypes::BOSS_TYPE: return 4;
    default: return 2;
    }
}

// A + B for B >= 0, held at the largest int32 instead of wrapping.
int32 SaturatingAdd(int32 A, int32 B)
{
    constexpr int32 Largest = std::numeric_limits<int32>::max();
    return A > Largest - B ? Largest : A + B;
}

// Kill points for the next level: Current x Factor truncated toward zero, at least 1 (so the
// kill-credit loop always ends) and at most the largest int32 (a factor that is not a number or
// overflows gives a defined value).
int32 PointsToNextLevel(int32 Current, float Factor)
{
    const float Next = static_cast<float>(Current) * Factor;
    if (!(Next >= 1.f)) return 1;
    if (Next >= 2147483648.f) return std::numeric_limits<int32>::max();
    return static_cast<int32>(Next);
}

// What a level-up grows: the health and skill point maxima (HP and SP are filled to them) and
// the kill points the next level costs.
struct FLevelStats
{
    float MaxHP;
    float MaxSP;
    int32 CreaturesToNextLvl;
};

FLevelStats StatsOf(const ABasePlayer& Member) { return {Member.MaxHP, Member.MaxSP, Member.CreaturesToNextLvl}; }

// Bit for bit, so that a repeat is a true repeat of what a level-up leaves (0 and -0 differ).
bool SameStats(const FLevelStats& A, const FLevelStats& B)
{
    return std::memcmp(&A.MaxHP, &B.MaxHP, sizeof(float)) == 0 && std::memcmp(&A.MaxSP, &B.MaxSP, sizeof(float)) == 0 &&
           A.CreaturesToNextLvl == B.CreaturesToNextLvl;
}

// One level-up's growth; LvlUp and the walk below both grow through it, so a walked level and a
// raised one come out bit for bit the same.
FLevelStats GrownOnce(const FLevelStats& Stats, const UOstravineGameInstance& GameInstance)
{
    return {Stats.MaxHP * GameInstance.HPFactor, Stats.MaxSP * GameInstance.SPFactor,
            PointsToNextLevel(Stats.CreaturesToNextLvl, GameInstance.EnemiesPerUpgradeFactor)};
}

// Where LevelUps level-ups take a member's stats, walked without raising anything: one step per
// level-up, ending early at the first stats that are not finite (bFinite false) or once the stats
// repeat, a level-up leaving them as they were or two bringing them back (a negative factor);
// from there on level-ups only swap between the last two, so the rest need no walking. With the
// game's factors health or skill points overflow within a few hundred level-ups, and with a
// factor of 1 the stats repeat at once; only a factor within a float step or two of 1 walks far.
struct FLevelWalk
{
    bool bFinite = true;
    int32 Changing = 0;  // level-ups before the stats repeat (all of them when they never do)
    FLevelStats Final{}; // the stats after all LevelUps level-ups, when finite
};

FLevelWalk WalkLevels(FLevelStats Stats, int32 LevelUps, const UOstravineGameInstance& GameInstance)
{
    FLevelWalk Walk;
    FLevelStats Before = Stats; // the stats one level-up earlier, once there is one
    for (int32 Done = 0; Done < LevelUps; ++Done)
    {
        const FLevelStats Next = GrownOnce(Stats, GameInstance);
        if (!FMath::IsFinite(Next.MaxHP) || !FMath::IsFinite(Next.MaxSP))
        {
            Walk.bFinite = false;
            Walk.Changing = Done;
            return Walk;
        }
        if (SameStats(Next, Stats))
        {
            Walk.Changing = Done;
            Walk.Final = Stats;
            return Walk;
        }
        if (Done > 0 && SameStats(Next, Before))
        {
            // From Done - 1 level-ups on, the stats swap between Before and Stats.
            Walk.Changing = Done - 1;
            Walk.Final = (LevelUps - Walk.Changing) % 2 == 0 ? Before : Stats;
            return Walk;
        }
        Before = Stats;
        Stats = Next;
    }
    Walk.Changing = LevelUps;
    Walk.Final = Stats;
    return Walk;
}

// A particle effect of the member: made with it, attached to Parent, started only by code.
UParticleSystemComponent* MakeEffect(ABasePlayer* Player, const char* Name, USceneComponent* Parent)
{
    UParticleSystemComponent* Effect = Player->CreateDefaultSubobject<UParticleSystemComponent>(Name);
    Effect->SetupAttachment(Parent);
    Effect->bAutoActivate = false;
    return Effect;
}
} // namespace

ABasePlayer::ABasePlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    USceneComponent* Root = GetRootComponent();
    LvlUpParticles = MakeEffect(this, "LvlUpParticles", Root);
    SkillLvlUpParticles = MakeEffect(this, "SkillLvlUpParticles", Root);
    ChargeUpParticles = MakeEffect(this, "ChargeUpParticles", Root);
    ChargeFullParticles = MakeEffect(this, "ChargeFullParticles", Root);
    DodgeParticles = MakeEffect(this, "DodgeParticles", GetMesh());

    Boom = CreateDefaultSubobject<USpringArmComponent>("Boom");
    Boom->SetupAttachment(Root);
    // The party pawn steers the boom; it does not turn with the member.
    Boom->SetUsingAbsoluteRotation(true);
    CameraComp = CreateDefaultSubobject<UCameraComponent>("Camera");
    CameraComp->SetupAttachment(Boom);
}

void ABasePlayer::PostInitializeComponents()
{
    Super::PostInitializeComponents();

    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABasePlayer::PostInitializeComponents - Get mesh failed.", bPrintDebugToScreen)) return;
    const UCapsuleComponent* Capsule = GetCapsuleComponent();
    const float HalfHeight = Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f;
    MeshComponent->SetRelativeLocationAndRotation(FVector(0.f, 0.f, -HalfHeight), FRotator(0.f, -90.f, 0.f), false);
    MeshComponent->SetRelativeScale3D(FVector(1.5f, 1.5f, 1.5f));
}

void ABasePlayer::BeginPlay()
{
    Super::BeginPlay();

    // The party pawn lists the member before its BeginPlay runs; the list's index is the member's
    // entry in the save record.
    ABaseObserver* Observer = Cast<ABaseObserver>(GetOwner());
    if (!UStaticFuncLib::ValidatePointer(Observer, "ABasePlayer::BeginPlay - Get observer failed.", false)) return;
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABasePlayer::BeginPlay - Get game instance failed.", false)) return;

    const int32 PartyIndex = Observer->PlayerRefs.Find(this);
    UOstravineSave* Save = GameInstance->LoadedGame;
    // An older or damaged record may hold fewer entries than the party has members.
    if (PartyIndex != INDEX_NONE && Save && PartyIndex < Save->playerSaveData.Num())
    {
        // A copy: a level-up handler that saves rewrites (and may resize) the record while the
        // entry is still being read.
        FPlayerSaveData Entry = Save->playerSaveData[PartyIndex];
        LoadPlayerData(Entry);
        return;
    }
    UE_LOG(MyLog, Error, TEXT("ABasePlayer::BeginPlay - Player not found in observer refs array or playerSaveData index invalid."));
}

void ABasePlayer::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds; // seconds

    // Knocked out: held idle; out of battle the revival countdown runs.
    if (IsKO)
    {
        CancelCharge();
        if (!inBattle)
        {
            KOTimer -= Dt;
            if (!(KOTimer > 0.f))
            {
                KOTimer = KOTimerRef;
                Revive();
            }
        }
        return;
    }

    // A running charge drains SP until it reaches 0 (charge full).
    if (SP > 0.f && (chargingLeft || chargingRight) && okayToConsumeMana)
    {
        UBaseSkill* Skill = SkillAt(SelectedSkillIndex);
        // A selection moved off the skills mid-charge drains nothing.
        const float CostMultiplier = Skill ? Skill->SPCostMultiplier : 0.f;
        SP = SP - (Dt * ChargeSPMultiplier) * CostMultiplier;
        HPDamage.Broadcast(this, false);
        if (SP <= 0.f)
        {
            DeactivateChargeEffect();
            if (ChargeFullParticles) ChargeFullParticles->Activate(true);
            SP = 0.f;
            if (Skill) Skill->ChargeFull();
        }
        // Regeneration waits the full delay after the drain stops.
        SPTimer = SPTimerRef;
    }

    // Held at its reference while up, so a knock-out always waits the full delay.
    KOTimer = KOTimerRef;

    // Skill points regenerate after their delay, never during a charge.
    SPTimer -= Dt;
    if (!(SPTimer > 0.f))
    {
        SPTimer = 0.f;
        if (!chargingLeft && !chargingRight) SP = (Dt * SPRegenFactor) * MaxSP + SP;
        HPDamage.Broadcast(this, false);
        if (SP >= MaxSP)
        {
            SPTimer = SPTimerRef;
            SP = MaxSP;
            SPRegen = false;
        }
    }

    // Health regenerates only out of battle, HPTimerRef seconds after the last hit.
    if (inBattle) return;
    HPTimer -= Dt;
    if (HPTimer > 0.f) return;
    HPTimer = 0.f;
    if (HP >= MaxHP) return;
    HP = (Dt * HPRegenFactor) * MaxHP + HP;
    HPDamage.Broadcast(this, false);
    if (HP >= MaxHP)
    {
        HPTimer = HPTimerRef;
        HP = MaxHP;
        HPRegen = false;
    }
}

float ABasePlayer::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    const float HPBefore = HP;
    Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);

    // A hit fires what was charged so far; a knock-out has cancelled the charge instead.
    if ((chargingLeft || chargingRight) && HP > 0.f) ReleaseSkill();
    HPDamage.Broadcast(this, HP > KnockOutHealth && HP < HPBefore);
    HPTimer = HPTimerRef;
    UStaticFuncLib::SetPawnBlackboardBool(FName("Aggro"), true, this);
    // Told after every hit that leaves the member without health, not only the one that knocked
    // it out, so a member put down by a script's KO() is reported by the next hit that empties it.
    // The party pawn's answer is harmless to repeat: it hands the lead on only while the fallen
    // member leads, and ends the game once per defeat.
    if (HP < KnockOutHealth) KOed.Broadcast(this);
    return DamageAmount;
}

bool ABasePlayer::CanCast()
{
    if (!ABaseCreature::CanCast()) return false;
    // The cost is paid only for an attack that can start: the mesh and its animation must be
    // there (the creature's cast checks them only after asking this).
    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!MeshComponent || !Cast<UBaseAnim>(MeshComponent->GetAnimInstance())) return false;
    return HandleSPCost();
}

void ABasePlayer::AnimAttackCallback()
{
    UBaseSkill* Skill = SkillAt(SelectedSkillIndex);
    if (Skill && Skill->useAnimAttackCallback) ABaseCreature::AnimAttackCallback();
}

void ABasePlayer::KO_Implementation()
{
    Super::KO_Implementation();
    // The drained skill points come back.
    if (chargingLeft || chargingRight) CancelCharge();
}

bool ABasePlayer::HandleSPCost()
{
    UBaseSkill* Skill = SkillAt(SelectedSkillIndex);
    if (!Skill)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::HandleSPCost - Selected skill %d of %s is not set."), SelectedSkillIndex, *GetName());
        return false;
    }
    const float Cost = Skill->Cost;
    if (Cost > SP)
    {
        CantCast.Broadcast(this);
        return false;
    }
    SP -= Cost;
    HPDamage.Broadcast(this, false);
    // A cast of the first slot does not delay regeneration.
    if (SelectedSkillIndex != 0) SPTimer = SPTimerRef;
    return true;
}

void ABasePlayer::ActivateChargeEffect() { RaiseEvent<void()>(this, OSTRAVINE_ActivateChargeEffect); }
void ABasePlayer::ActivateChargeEffect_Implementation()
{
    if (ChargeUpParticles) ChargeUpParticles->Activate(true);
}

void ABasePlayer::DeactivateChargeEffect() { RaiseEvent<void()>(this, OSTRAVINE_DeactivateChargeEffect); }
void ABasePlayer::DeactivateChargeEffect_Implementation()
{
    if (ChargeUpParticles) ChargeUpParticles->Deactivate();
}

void ABasePlayer::CastLeftSkill() { RaiseEvent<void()>(this, OSTRAVINE_CastLeftSkill); }
void ABasePlayer::CastLeftSkill_Implementation()
{
    SelectedSkillIndex = leftSelectedSkillIndex;
    CastSkill();
}

void ABasePlayer::CastRightSkill() { RaiseEvent<void()>(this, OSTRAVINE_CastRightSkill); }
void ABasePlayer::CastRightSkill_Implementation()
{
    SelectedSkillIndex = rightSelectedSkillIndex;
    CastSkill();
}

void ABasePlayer::Revive() { RaiseEvent<void()>(this, OSTRAVINE_Revive); }
void ABasePlayer::Revive_Implementation()
{
    IsKO = false;
    // Health is not restored: it regenerates, starting a fixed second after the revival.
    HPTimer = 1.0f;

    if (USkeletalMeshComponent* MeshComponent = GetMesh())
    {
        if (UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance())) Anim->IsDead = false;
    }

    UCapsuleComponent* Capsule = GetCapsuleComponent();
    if (!UStaticFuncLib::ValidatePointer(Capsule, "ABasePlayer::Revive_Implementation - Get capsule failed.", false)) return;
    Capsule->SetGenerateOverlapEvents(true);
    Capsule->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Capsule->SetEnableGravity(true);

    ABaseController* CreatureController = Cast<ABaseController>(GetController());
    if (!UStaticFuncLib::ValidatePointer(CreatureController, "ABasePlayer::Revive_Implementation - Get controller failed.", false)) return;
    // The knock-out stopped the behaviour tree.
    if (UBrainComponent* Brain = CreatureController->GetBrainComponent()) Brain->RestartLogic();
}

void ABasePlayer::LvlUp(bool _showEffect, bool _saveChanges) { RaiseEvent<void(bool, bool)>(this, OSTRAVINE_LvlUp, _showEffect, _saveChanges); }
void ABasePlayer::LvlUp_Implementation(bool _showEffect, bool _saveChanges)
{
    // Held at the largest level rather than wrapping.
    Level = SaturatingAdd(Level, 1);

    // Saved with the new level, before the stats grow.
    if (_saveChanges)
    {
        ABaseObserver* Observer = Cast<ABaseObserver>(GetOwner());
        if (UStaticFuncLib::ValidatePointer(Observer, "ABasePlayer::LvlUp_Implementation - Get observer failed.", false))
        {
            UStaticFuncLib::UpdateSave_PlayerData(Observer);
        }
    }

    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!GameInstance)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::LvlUp_Implementation - Get game instance failed."));
        return;
    }
    const FLevelStats Grown = GrownOnce(StatsOf(*this), *GameInstance);
    MaxHP = Grown.MaxHP;
    HP = MaxHP;
    MaxSP = Grown.MaxSP;
    SP = MaxSP;
    CreaturesToNextLvl = Grown.CreaturesToNextLvl;

    if (!_showEffect)
    {
        AnyDamge.Broadcast(this);
        return;
    }
    if (!LvlUpParticles)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::LvlUp_Implementation - Level up particles ref not set."));
        return;
    }
    LvlUpParticles->Activate(true);
    if (ensure(Combat_Text)) ShowProgressText(EDamageLevel::LVLUP);
    if (lvlUpSound && !lvlUpSound->IsPendingKill())
    {
        UGameplayStatics::PlaySound2D(this, lvlUpSound, GameInstance->EffectsVolume * 0.9f, 1.0f);
    }
    AnyDamge.Broadcast(this);
}

void ABasePlayer::SkillHasLevelledUp() { RaiseEvent<void()>(this, OSTRAVINE_SkillHasLevelledUp); }
void ABasePlayer::SkillHasLevelledUp_Implementation()
{
    if (SkillLvlUpParticles) SkillLvlUpParticles->Activate(true);
    if (lvlUpSound && !lvlUpSound->IsPendingKill())
    {
        UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
        if (UStaticFuncLib::ValidatePointer(GameInstance, "ABasePlayer::SkillHasLevelledUp_Implementation - Get game instance failed.", false))
        {
            UGameplayStatics::PlaySound2D(this, lvlUpSound, GameInstance->EffectsVolume, 1.0f);
        }
    }
    if (ensure(Combat_Text)) ShowProgressText(EDamageLevel::SKILLLVLUP);
}

void ABasePlayer::CreatureDefeated(EElementTypes DefeatedType) { RaiseEvent<void(EElementTypes)>(this, OSTRAVINE_CreatureDefeated, DefeatedType); }
void ABasePlayer::CreatureDefeated_Implementation(EElementTypes DefeatedType)
{
    const int32 Points = KillPoints(DefeatedType);
    CurrentCreaturesDefeated = SaturatingAdd(CurrentCreaturesDefeated, Points);
    TotalCreaturesDefeated = SaturatingAdd(TotalCreaturesDefeated, Points);

    // Each level costs at least one point, so the loop ends whatever CreaturesToNextLvl a script
    // left; the bound on level-ups per call keeps a damaged counter from stalling the frame (the
    // points left over carry to the next kill).
    for (int32 LevelUps = 0; LevelUps < MaxLevelUpsAtOnce; ++LevelUps)
    {
        const int32 Needed = FMath::Max(CreaturesToNextLvl, 1);
        if (CurrentCreaturesDefeated < Needed) break;
        CurrentCreaturesDefeated -= Needed;
        LvlUp(true, true);
    }
    HPDamage.Broadcast(this, true);
}

void ABasePlayer::SetBlackboardBool(FName KEY, const bool value)
{
    RaiseEvent<void(FName, const bool)>(this, OSTRAVINE_SetBlackboardBool, KEY, value);
}
void ABasePlayer::SetBlackboardBool_Implementation(FName KEY, const bool value) { UStaticFuncLib::SetPawnBlackboardBool(KEY, value, this); }

void ABasePlayer::BeginLeftSkillCharge() { BeginCharge(true); }

void ABasePlayer::BeginRightSkillCharge() { BeginCharge(false); }

void ABasePlayer::BeginCharge(bool bLeft)
{
    // One side at a time; the same side again restarts the charge from the current SP.
    if (bLeft ? chargingRight : chargingLeft) return;
    const int32 SkillIndex = bLeft ? leftSelectedSkillIndex : rightSelectedSkillIndex;
    UBaseSkill* Skill = SkillAt(SkillIndex);
    if (!Skill)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::%s - Skill %d of %s is not set; no charge starts."),
               bLeft ? TEXT("BeginLeftSkillCharge") : TEXT("BeginRightSkillCharge"), SkillIndex, *GetName());
        return;
    }

    ActivateChargeEffect();
    SelectedSkillIndex = SkillIndex;
    chargeStartSP = SP;
    (bLeft ? chargingLeft : chargingRight) = true;
    okayToConsumeMana = true;
    Skill->Activate();
}

void ABasePlayer::CancelCharge()
{
    DeactivateChargeEffect();
    if (ChargeFullParticles) ChargeFullParticles->Deactivate();
    if (!chargingLeft && !chargingRight) return;

    // The skill that is charging hears of it (the one the drain, the charge-full and the release
    // address), whichever trigger slot it sits in.
    if (UBaseSkill* Skill = SkillAt(SelectedSkillIndex)) Skill->CancelCharging();
    SP = chargeStartSP;
    chargingLeft = false;
    chargingRight = false;
    okayToConsumeMana = false;
}

UBaseSkill* ABasePlayer::GetLeftSkill() { return SkillAt(leftSelectedSkillIndex); }

UBaseSkill* ABasePlayer::GetRightSkill() { return SkillAt(rightSelectedSkillIndex); }

void ABasePlayer::LoadPlayerData(FPlayerSaveData& saveData)
{
    // The saved level in full: LvlUp (silent, unsaved) once per level above 1. A walk of the same
    // growth goes first and bounds the work: a level whose health or skill points would not stay
    // finite is refused before anything changes, and level-ups past the point where the stats
    // repeat (or past MaxLevelUpsRaisedOnRestore) are applied at once, bit for bit as raising each
    // would leave the stats.
    const int32 LevelUps = saveData.creatureLevel > 1 ? saveData.creatureLevel - 1 : 0;
    const UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    FLevelWalk Walk;
    // Without the game's instance a level-up raises only the level (the first one says why).
    if (!GameInstance) Walk.Changing = FMath::Min(LevelUps, 1);
    else if (LevelUps > 0) Walk = WalkLevels(StatsOf(*this), LevelUps, *GameInstance);
    if (!Walk.bFinite)
    {
        // The entry stays in the record as it is: saving the party's progress passes this member by.
        bSavedEntryRefused = true;
        UE_LOG(MyLog, Error,
               TEXT("ABasePlayer::LoadPlayerData - Field 'creatureLevel' of the saved entry of %s holds %d, a level beyond what the member can "
                    "hold (its health or skill points would stop being finite at level-up %d); the entry is refused and kept as it is."),
               *GetName(), saveData.creatureLevel, Walk.Changing + 1);
        return;
    }
    const int32 Raised = FMath::Min(Walk.Changing, MaxLevelUpsRaisedOnRestore);
    for (int32 i = 0; i < Raised; ++i) LvlUp(false, false);
    if (Raised < LevelUps)
    {
        // The rest at once, and the HUD told once.
        Level = SaturatingAdd(Level, LevelUps - Raised);
        if (GameInstance)
        {
            MaxHP = Walk.Final.MaxHP;
            HP = MaxHP;
            MaxSP = Walk.Final.MaxSP;
            SP = MaxSP;
            CreaturesToNextLvl = Walk.Final.CreaturesToNextLvl;
            AnyDamge.Broadcast(this);
        }
    }

    CurrentCreaturesDefeated = saveData.creaturesKilled;
    TotalCreaturesDefeated = saveData.creaturesKilledTotal;

    // The save's left skill is always slot 0 and its right skill slot 1.
    RestoreSkillProgress(0, saveData.leftSkillLevel, saveData.leftSkillXPToAdd);
    RestoreSkillProgress(1, saveData.rightSkillLevel, saveData.rightSkillXPToAdd);
}

bool ABasePlayer::CanHoldLevel(int32 SavedLevel, const UOstravineGameInstance& GameInstance) const
{
    return SavedLevel <= 1 || WalkLevels(StatsOf(*this), SavedLevel - 1, GameInstance).bFinite;
}

void ABasePlayer::RestoreSkillProgress(int32 SkillIndex, int32 SavedLevel, float SavedXP)
{
    UBaseSkill* Skill = SkillAt(SkillIndex);
    if (!Skill)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::LoadPlayerData - Skill slot %d of %s is empty; its saved progress is not restored."), SkillIndex,
               *GetName());
        return;
    }
    for (int32 i = 0; i < MaxLevelUpsAtOnce && Skill->SkillLevel < SavedLevel; ++i)
    {
        const int32 Before = Skill->SkillLevel;
        Skill->LevelUp(false);
        // A level-up that did not raise the level would repeat for ever.
        if (Skill->SkillLevel <= Before)
        {
            UE_LOG(MyLog, Error, TEXT("ABasePlayer::LoadPlayerData - Skill slot %d of %s did not gain a level; restored to level %d of %d."),
                   SkillIndex, *GetName(), Skill->SkillLevel, SavedLevel);
            break;
        }
    }
    // Written after the level-ups, replacing the experience they took away. A value that is not a
    // number would keep every later gain levelling up for ever.
    if (FMath::IsFinite(SavedXP))
    {
        Skill->XPToNextLvel = SavedXP;
    }
    else
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::LoadPlayerData - Saved experience of skill slot %d of %s is not a finite number; 0 is used."),
               SkillIndex, *GetName());
        Skill->XPToNextLvel = 0.f;
    }
}

void ABasePlayer::ReleaseLeftSkill()
{
    if (chargingLeft) ReleaseSkill();
}

void ABasePlayer::ReleaseRightSkill()
{
    if (chargingRight) ReleaseSkill();
}

void ABasePlayer::ReleaseSkill()
{
    DeactivateChargeEffect();
    if (ChargeFullParticles) ChargeFullParticles->Deactivate();
    chargingLeft = false;
    chargingRight = false;
    okayToConsumeMana = false;

    const float Charge = TotalCurrentCharge();
    UBaseSkill* Skill = SkillAt(SelectedSkillIndex);
    if (!Skill)
    {
        UE_LOG(MyLog, Error, TEXT("ABasePlayer::ReleaseSkill - Selected skill %d of %s is not set."), SelectedSkillIndex, *GetName());
        return;
    }
    Skill->Release(Charge);
    // Such a skill attacks when the animation calls back, not at the release.
    if (Skill->useAnimAttackCallback) return;

    USkeletalMeshComponent* MeshComponent = GetMesh();
    if (!UStaticFuncLib::ValidatePointer(MeshComponent, "ABasePlayer::ReleaseSkill - Get mesh failed.", bPrintDebugToScreen)) return;
    UBaseAnim* Anim = Cast<UBaseAnim>(MeshComponent->GetAnimInstance());
    if (!UStaticFuncLib::ValidatePointer(Anim, "ABasePlayer::ReleaseSkill - Get anim failed.", bPrintDebugToScreen)) return;
    Anim->SetAttacking(AttackAnimationIndexFor(Skill->SkillType));
}

float ABasePlayer::TotalCurrentCharge()
{
    const float Drained = chargeStartSP - SP;
    return (MaxSP > 0.f && Drained > 0.f) ? Drained / MaxSP : 0.f;
}

UBaseSkill* ABasePlayer::SkillAt(int32 Index) const { return Skills.IsValidIndex(Index) ? Skills[Index] : nullptr; }

void ABasePlayer::ShowProgressText(EDamageLevel Kind)
{
    if (!Combat_Text) return;
    if (UBaseCombatText* Text = Cast<UBaseCombatText>(Combat_Text->GetUserWidgetObject())) Text->ShowActualDamage(0.f, 1.0f, this, Kind);
}

IMPLEMENT_CLASS(ABasePlayer, TEXT("/Script/Ostravine"))

void ABasePlayer::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("ActivateChargeEffect", &ABasePlayer::ActivateChargeEffect_Implementation, {}, FuncSpec::BlueprintCallable,
                  EMemberAccess::Protected);
    R.NativeEvent("DeactivateChargeEffect", &ABasePlayer::DeactivateChargeEffect_Implementation, {}, FuncSpec::BlueprintCallable,
                  EMemberAccess::Protected);
    R.NativeEvent("CastLeftSkill", &ABasePlayer::CastLeftSkill_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("CastRightSkill", &ABasePlayer::CastRightSkill_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("Revive", &ABasePlayer::Revive_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("LvlUp", &ABasePlayer::LvlUp_Implementation, {"_showEffect", "_saveChanges"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SkillHasLevelledUp", &ABasePlayer::SkillHasLevelledUp_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("CreatureDefeated", &ABasePlayer::CreatureDefeated_Implementation, {"DefeatedType"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SetBlackboardBool", &ABasePlayer::SetBlackboardBool_Implementation, {"KEY", {"value", EPropertyFlags::ConstParm}},
                  FuncSpec::BlueprintCallable);
    R.Function("BeginLeftSkillCharge", &ABasePlayer::BeginLeftSkillCharge, {}, FuncSpec::BlueprintCallable);
    R.Function("BeginRightSkillCharge", &ABasePlayer::BeginRightSkillCharge, {}, FuncSpec::BlueprintCallable);
    R.Function("CancelCharge", &ABasePlayer::CancelCharge, {}, FuncSpec::BlueprintCallable);
    R.Function("GetLeftSkill", &ABasePlayer::GetLeftSkill, {}, FuncSpec::BlueprintCallable);
    R.Function("GetRightSkill", &ABasePlayer::GetRightSkill, {}, FuncSpec::BlueprintCallable);
    R.Function("LoadPlayerData", &ABasePlayer::LoadPlayerData, {"saveData"}, FuncSpec::BlueprintCallable);
    R.Function("ReleaseLeftSkill", &ABasePlayer::ReleaseLeftSkill, {}, FuncSpec::BlueprintCallable);
    R.Function("ReleaseRightSkill", &ABasePlayer::ReleaseRightSkill, {}, FuncSpec::BlueprintCallable);
    R.Function("ReleaseSkill", &ABasePlayer::ReleaseSkill, {}, FuncSpec::BlueprintCallable);
    R.Function("TotalCurrentCharge", &ABasePlayer::TotalCurrentCharge, {}, FuncSpec::BlueprintCallable);

    R.Property("ChargeSPMultiplier", &ABasePlayer::ChargeSPMultiplier, EditAnywhere | BlueprintReadWrite);
    R.Property("chargingLeft", &ABasePlayer::chargingLeft, BlueprintReadWrite);
    R.Property("chargingRight", &ABasePlayer::chargingRight, BlueprintReadWrite);
    R.Property("okayToConsumeMana", &ABasePlayer::okayToConsumeMana, BlueprintReadWrite);
    R.Property("KOed", &ABasePlayer::KOed, BlueprintAssignable | BlueprintCallable);
    R.Property("inBattle", &ABasePlayer::inBattle, EditAnywhere | BlueprintReadWrite);
    R.Property("AnyDamge", &ABasePlayer::AnyDamge, BlueprintAssignable | BlueprintCallable);
    R.Property("FindNewTarget", &ABasePlayer::FindNewTarget, BlueprintAssignable | BlueprintCallable);
    R.Property("HPDamage", &ABasePlayer::HPDamage, BlueprintAssignable | BlueprintCallable);
    R.Property("CantCast", &ABasePlayer::CantCast, BlueprintAssignable | BlueprintCallable);
    R.Property("CreaturesToNextLvl", &ABasePlayer::CreaturesToNextLvl, EditAnywhere | BlueprintReadWrite);
    R.Property("CurrentCreaturesDefeated", &ABasePlayer::CurrentCreaturesDefeated, EditAnywhere | BlueprintReadWrite);
    R.Property("TotalCreaturesDefeated", &ABasePlayer::TotalCreaturesDefeated, EditAnywhere | BlueprintReadWrite);
    R.Property("LvlUpParticles", &ABasePlayer::LvlUpParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("SkillLvlUpParticles", &ABasePlayer::SkillLvlUpParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("ChargeUpParticles", &ABasePlayer::ChargeUpParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("ChargeFullParticles", &ABasePlayer::ChargeFullParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("DodgeParticles", &ABasePlayer::DodgeParticles, EditAnywhere | BlueprintReadWrite);
    R.Property("SPUpdate", &ABasePlayer::SPUpdate, BlueprintAssignable | BlueprintCallable);
    R.Property("SP", &ABasePlayer::SP, EditAnywhere | BlueprintReadWrite);
    R.Property("SPTimer", &ABasePlayer::SPTimer, EditAnywhere | BlueprintReadWrite);
    R.Property("SPTimerRef", &ABasePlayer::SPTimerRef, EditAnywhere | BlueprintReadWrite);
    R.Property("HPTimer", &ABasePlayer::HPTimer, EditAnywhere | BlueprintReadWrite);
    R.Property("HPTimerRef", &ABasePlayer::HPTimerRef, EditAnywhere | BlueprintReadWrite);
    R.Property("SPRegenFactor", &ABasePlayer::SPRegenFactor, EditAnywhere | BlueprintReadWrite);
    R.Property("HPRegenFactor", &ABasePlayer::HPRegenFactor, EditAnywhere | BlueprintReadWrite);
    R.Property("KOTimer", &ABasePlayer::KOTimer, EditAnywhere | BlueprintReadWrite);
    R.Property("KOTimerRef", &ABasePlayer::KOTimerRef, EditAnywhere | BlueprintReadWrite);
    R.Property("SPRegen", &ABasePlayer::SPRegen, EditAnywhere | BlueprintReadWrite);
    R.Property("HPRegen", &ABasePlayer::HPRegen, EditAnywhere | BlueprintReadWrite);
    R.Property("MaxSP", &ABasePlayer::MaxSP, EditAnywhere | BlueprintReadWrite);
    R.Property("Boom", &ABasePlayer::Boom, EditAnywhere | BlueprintReadWrite);
    R.Property("CameraComp", &ABasePlayer::CameraComp, EditAnywhere | BlueprintReadWrite);
    R.Property("leftSelectedSkillIndex", &ABasePlayer::leftSelectedSkillIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("rightSelectedSkillIndex", &ABasePlayer::rightSelectedSkillIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("playerIndex", &ABasePlayer::playerIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("lvlUpSound", &ABasePlayer::lvlUpSound, EditAnywhere | BlueprintReadWrite);
}
