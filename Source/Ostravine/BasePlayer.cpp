#include "Source/Ostravine/BasePlayer.h"

#include "Platform/Framework/CameraComponent.h"
#include "Platform/Framework/ParticleSystemComponent.h"
#include "Platform/Framework/ShapeComponent.h"
#include "Platform/Framework/SkeletalMeshComponent.h"
#include "Platform/Framework/Sound.h"
#include "Platform/Framework/SpringArmComponent.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/StaticFuncLib.h"

namespace
{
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
    // BODY: 2.109
    Super::BeginPlay();
}

void ABasePlayer::Tick(float DeltaSeconds)
{
    // BODY: 2.115
    Super::Tick(DeltaSeconds);
}

float ABasePlayer::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // BODY: 2.115
    return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
}

bool ABasePlayer::CanCast()
{
    // BODY: 2.115
    return false;
}

void ABasePlayer::AnimAttackCallback()
{
    // BODY: 2.115
}

void ABasePlayer::KO_Implementation()
{
    // BODY: 2.109
    Super::KO_Implementation();
}

bool ABasePlayer::HandleSPCost()
{
    // BODY: 2.115
    return false;
}

void ABasePlayer::ActivateChargeEffect() { RaiseEvent<void()>(this, OSTRAVINE_ActivateChargeEffect); }
void ABasePlayer::ActivateChargeEffect_Implementation()
{
    // BODY: 2.115
}

void ABasePlayer::DeactivateChargeEffect() { RaiseEvent<void()>(this, OSTRAVINE_DeactivateChargeEffect); }
void ABasePlayer::DeactivateChargeEffect_Implementation()
{
    // BODY: 2.115
}

void ABasePlayer::CastLeftSkill() { RaiseEvent<void()>(this, OSTRAVINE_CastLeftSkill); }
void ABasePlayer::CastLeftSkill_Implementation()
{
    // BODY: 2.115
}

void ABasePlayer::CastRightSkill() { RaiseEvent<void()>(this, OSTRAVINE_CastRightSkill); }
void ABasePlayer::CastRightSkill_Implementation()
{
    // BODY: 2.115
}

void ABasePlayer::Revive() { RaiseEvent<void()>(this, OSTRAVINE_Revive); }
void ABasePlayer::Revive_Implementation()
{
    // BODY: 2.109
}

void ABasePlayer::LvlUp(bool _showEffect, bool _saveChanges) { RaiseEvent<void(bool, bool)>(this, OSTRAVINE_LvlUp, _showEffect, _saveChanges); }
void ABasePlayer::LvlUp_Implementation(bool _showEffect, bool _saveChanges)
{
    // BODY: 2.109
}

void ABasePlayer::SkillHasLevelledUp() { RaiseEvent<void()>(this, OSTRAVINE_SkillHasLevelledUp); }
void ABasePlayer::SkillHasLevelledUp_Implementation()
{
    // BODY: 2.109
}

void ABasePlayer::CreatureDefeated(EElementTypes DefeatedType) { RaiseEvent<void(EElementTypes)>(this, OSTRAVINE_CreatureDefeated, DefeatedType); }
void ABasePlayer::CreatureDefeated_Implementation(EElementTypes DefeatedType)
{
    // BODY: 2.109
}

void ABasePlayer::SetBlackboardBool(FName KEY, const bool value) { RaiseEvent<void(FName, const bool)>(this, OSTRAVINE_SetBlackboardBool, KEY, value); }
void ABasePlayer::SetBlackboardBool_Implementation(FName KEY, const bool value)
{
    // BODY: 2.115
}

void ABasePlayer::BeginLeftSkillCharge()
{
    // BODY: 2.115
}

void ABasePlayer::BeginRightSkillCharge()
{
    // BODY: 2.115
}

void ABasePlayer::CancelCharge()
{
    // BODY: 2.115
}

UBaseSkill* ABasePlayer::GetLeftSkill()
{
    // BODY: 2.115
    return nullptr;
}

UBaseSkill* ABasePlayer::GetRightSkill()
{
    // BODY: 2.115
    return nullptr;
}

void ABasePlayer::LoadPlayerData(FPlayerSaveData& /*saveData*/)
{
    // BODY: 2.109
}

void ABasePlayer::ReleaseLeftSkill()
{
    // BODY: 2.115
}

void ABasePlayer::ReleaseRightSkill()
{
    // BODY: 2.115
}

void ABasePlayer::ReleaseSkill()
{
    // BODY: 2.115
}

float ABasePlayer::TotalCurrentCharge()
{
    // BODY: 2.115
    return 0.f;
}

IMPLEMENT_CLASS(ABasePlayer, TEXT("/Script/Ostravine"))

void ABasePlayer::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("ActivateChargeEffect", &ABasePlayer::ActivateChargeEffect_Implementation, {}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);
    R.NativeEvent("DeactivateChargeEffect", &ABasePlayer::DeactivateChargeEffect_Implementation, {}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);
    R.NativeEvent("CastLeftSkill", &ABasePlayer::CastLeftSkill_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("CastRightSkill", &ABasePlayer::CastRightSkill_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("Revive", &ABasePlayer::Revive_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("LvlUp", &ABasePlayer::LvlUp_Implementation, {"_showEffect", "_saveChanges"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SkillHasLevelledUp", &ABasePlayer::SkillHasLevelledUp_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("CreatureDefeated", &ABasePlayer::CreatureDefeated_Implementation, {"DefeatedType"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SetBlackboardBool", &ABasePlayer::SetBlackboardBool_Implementation, {"KEY", {"value", EPropertyFlags::ConstParm}}, FuncSpec::BlueprintCallable);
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
