#include "Source/Ostravine/BaseSkill.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/StaticFuncLib.h"

#include <optional>

namespace
{
// The aim of a cone pick: full opening angle (degrees) and reach (units) from the projectile.
constexpr float ConeDegrees = 45.f;
constexpr float ConeRange = 3500.f;
// The object key a target's behaviour tree reads to react to a shot on its way.
const FName ProjIncomingKeyName("ProjIncoming");

// The party pawn: the first in the world, or null.
ABaseObserver* FindObserver(UWorld* World)
{
    TArray<AActor*> Observers;
    UGameplayStatics::GetAllActorsOfClass(World, ABaseObserver::StaticClass(), Observers);
    return Observers.IsEmpty() ? nullptr : Cast<ABaseObserver>(Observers[0]);
}

// Whom a skill of Owner shoots at: the party (team 1) at enemies, every other team at the party.
TArray<AActor*> GatherTargets(UWorld* World, const ABaseCreature& Owner)
{
    TArray<AActor*> Targets;
    UClass* TargetClass = Owner.TeamID.GetId() == 1 ? ABaseEnemy::StaticClass() : ABasePlayer::StaticClass();
    UGameplayStatics::GetAllActorsOfClass(World, TargetClass, Targets);
    return Targets;
}
} // namespace

UBaseSkill::UBaseSkill(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UWorld* UBaseSkill::GetWorld() const
{
    const UObject* Outer = GetOuter();
    if (!Outer || HasAnyFlags(RF_ClassDefaultObject) || Outer->HasAnyFlags(RF_BeginDestroyed)) return nullptr;
    return Outer->GetWorld();
}

void UBaseSkill::PostInitProperties() { Super::PostInitProperties(); }

TArray<ABaseVisual*> UBaseSkill::CastSkill(const FRotator& _spawnRotation, const FVector& _spawnLocation)
{
    return RaiseEvent<TArray<ABaseVisual*>(const FRotator&, const FVector&)>(this, OSTRAVINE_CastSkill, _spawnRotation, _spawnLocation);
}

TArray<ABaseVisual*> UBaseSkill::CastSkill_Implementation(const FRotator& _spawnRotation, const FVector& _spawnLocation)
{
    TArray<ABaseVisual*> Spawned;
    UWorld* World = GetWorld();
    if (!World) return Spawned;
    // The owner decides the targets and owns the projectiles: a skill made without one (by a
    // script) casts nothing rather than firing unowned projectiles that hurt friend and foe.
    if (!UStaticFuncLib::ValidatePointer(OwnerCreature, "UBaseSkill::CastSkill_Implementation - Owner creature null.", false)) return Spawned;

    FActorSpawnParameters Params;
    Params.Owner = OwnerCreature;
    Params.Instigator = OwnerCreature;
    const FTransform SpawnTransform(_spawnRotation, _spawnLocation, FVector::OneVector);
    const TArray<AActor*> Candidates = GatherTargets(World, *OwnerCreature);

    // The first projectile: a party member shoots at the soft-lock target (none included),
    // everyone else at the best creature in front of the projectile.
    if (ABaseVisual* First = Cast<ABaseVisual>(World->SpawnActor(Visual.Get(), &SpawnTransform, Params)))
    {
        if (Cast<ABasePlayer>(OwnerCreature))
        {
            ABaseObserver* Observer = FindObserver(World);
            if (UStaticFuncLib::ValidatePointer(Observer, "BaseSkill::CastSkill_Implementation: Couldn't find the observer!", false))
            {
                TargetToShoot = Observer->softLockTarget;
            }
        }
        else
        {
            TargetToShoot = UStaticFuncLib::FindCreaturesInCone(Candidates, First, ConeDegrees, ConeRange);
        }
        Spawned.Add(SetupVisual(First));
    }

    // Every cast earns the miss rate; a level gained here already counts for the upgrades below.
    AddXP(false);

    if (SkillLevel <= 0) return Spawned;

    // An upgraded projectile always picks its own target by cone.
    auto AddUpgrade = [&](AActor* Actor, std::optional<bool> GivesXP) {
        ABaseVisual* Projectile = Cast<ABaseVisual>(Actor);
        if (!Projectile) return;
        TargetToShoot = UStaticFuncLib::FindCreaturesInCone(Candidates, Projectile, ConeDegrees, ConeRange);
        if (GivesXP) Projectile->givesXP = *GivesXP;
        Spawned.Add(SetupVisual(Projectile));
    };

    if (splitAngle <= 0.f)
    {
        // Copies on the first projectile's spot; a failed spawn still counts as one.
        const int32 NumCopies = SkillLevel == 1 ? Upgrade1_ExtraSpawn : Upgrade2_ExtraSpawn;
        FActorSpawnParameters CopyParams = Params;
        CopyParams.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        for (int32 i = 0; i < NumCopies; ++i) AddUpgrade(World->SpawnActor(Visual.Get(), &SpawnTransform, CopyParams), true);
    }
    else
    {
        // Pairs fanned out by yaw, wider with each level: +-(i + splitAngle) * i / 2 degrees.
        for (int32 i = 1; i <= SkillLevel; ++i)
        {
            const float Offset = (static_cast<float>(i) + splitAngle) * static_cast<float>(i) * 0.5f;
            FRotator Plus = _spawnRotation;
            Plus.Yaw += Offset;
            AddUpgrade(World->SpawnActor(Visual.Get(), &_spawnLocation, &Plus, Params), false);
            FRotator Minus = _spawnRotation;
            Minus.Yaw -= Offset;
            // The minus side keeps its class's givesXP.
            AddUpgrade(World->SpawnActor(Visual.Get(), &_spawnLocation, &Minus, Params), std::nullopt);
        }
    }
    return Spawned;
}

TArray<AActor*> UBaseSkill::SpawnVisuals(TSubclassOf<AActor> toSpawn, int32 numToSpawn)
{
    TArray<AActor*> Spawned;
    UWorld* World = GetWorld();
    if (!UStaticFuncLib::ValidatePointer(World, "UBaseSkill::SpawnVisuals - Failed to get world.", false)) return Spawned;
    // The spawn point is the owner's: without one there is nowhere to spawn.
    if (!UStaticFuncLib::ValidatePointer(OwnerCreature, "UBaseSkill::SpawnVisuals - Owner creature null.", false)) return Spawned;

    FActorSpawnParameters Params;
    Params.Owner = OwnerCreature;
    Params.Instigator = OwnerCreature;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    const USceneComponent* Root = OwnerCreature->GetRootComponent();
    const FTransform SpawnTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;
    const TArray<AActor*> Candidates = GatherTargets(World, *OwnerCreature);

    if (Cast<ABasePlayer>(OwnerCreature))
    {
        ABaseObserver* Observer = FindObserver(World);
        if (UStaticFuncLib::ValidatePointer(Observer, "UBaseSkill::SpawnVisuals - Couldn't find the observer!", false))
        {
            TargetToShoot = Observer->softLockTarget;
        }
    }

    for (int32 i = 0; i < numToSpawn; ++i)
    {
        AActor* Actor = World->SpawnActor(toSpawn.Get(), &SpawnTransform, Params);
        if (!UStaticFuncLib::ValidatePointer(Actor, "UBaseSkill::SpawnVisuals - Failed to spawn visual.", false)) continue;
        // Unlike a cast, an existing target is kept.
        if (!TargetToShoot) TargetToShoot = UStaticFuncLib::FindCreaturesInCone(Candidates, Actor, ConeDegrees, ConeRange);
        if (ABaseVisual* Projectile = Cast<ABaseVisual>(Actor)) SetupVisual(Projectile);
        Spawned.Add(Actor);
    }
    return Spawned;
}

ABaseObserver* UBaseSkill::GetObserver()
{
    if (ABaseObserver* Cached = cachedObserver.Get()) return Cached;
    UWorld* World = GetWorld();
    if (!World) return nullptr;
    ABaseObserver* Found = FindObserver(World);
    cachedObserver = Found;
    return Found;
}

ABaseVisual* UBaseSkill::SetupVisual(ABaseVisual* Projectile)
{
    if (!Projectile) return nullptr;
    Projectile->SetTargetCreature(TargetToShoot);
    Projectile->ValueDamage = Value;
    Projectile->TeamID = TeamID;
    Projectile->Lifetime = Lifetime;
    if (Projectile->givesXP) Projectile->HitNotify.AddDynamic(this, &UBaseSkill::AddXP);

    // Warn the target's AI that a shot is on its way.
    if (TargetToShoot)
    {
        UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(TargetToShoot);
        if (UStaticFuncLib::ValidatePointer(Blackboard,
                                            "The blackboard component of Target to Shoot in UBaseSkill::CastSkill_Implementation was invalid", false))
        {
            Blackboard->SetValueAsObject(ProjIncomingKeyName, Projectile);
        }
    }
    return Projectile;
}

void UBaseSkill::LevelUp(bool _saveChanges) { RaiseEvent<void(bool)>(this, OSTRAVINE_LevelUp, _saveChanges); }

void UBaseSkill::LevelUp_Implementation(bool _saveChanges)
{
    XPToNextLvel -= 1.f;
    SkillLevel += 1;

    UWorld* World = GetWorld();
    UOstravineGameInstance* GameInstance = World ? Cast<UOstravineGameInstance>(World->GetGameInstance()) : nullptr;
    if (UStaticFuncLib::ValidatePointer(GameInstance, "UBaseSkill::LevelUp_Implementation - Get game instance failed.", false))
    {
        xpRate *= GameInstance->SkillXPFactor;
    }

    if (!UStaticFuncLib::ValidatePointer(OwnerCreature, "UBaseSkill::LevelUp_Implementation - Owner creature null.", false)) return;
    ABaseObserver* Observer = GetObserver();
    if (_saveChanges && UStaticFuncLib::ValidatePointer(Observer, "UBaseSkill::LevelUp_Implementation - Get observer failed.", false))
    {
        UStaticFuncLib::UpdateSave_PlayerData(Observer);
    }
}

void UBaseSkill::AddXP(const bool _hitSomeone)
{
    // Factors on xpRate, in float: a hit is worth 100 casts or misses, a neutral skill's hit 20.
    const float Factor = !_hitSomeone ? 0.005f : (IsNeutral() ? 0.1f : 0.5f);
    GainXP(xpRate * Factor, TEXT("UBaseSkill::AddXP"), "UBaseSkill::AddXP - Get observer failed.");
}

void UBaseSkill::AddSpecificXPAmount(float _xpAmount)
{
    GainXP(_xpAmount * (IsNeutral() ? 0.05f : 0.1f), TEXT("UBaseSkill::AddSpecificXPAmount"),
           "UBaseSkill::AddSpecificXPAmount - Get observer failed.");
}

bool UBaseSkill::IsNeutral() const { return Name.Contains(TEXT("Neutral"), ESearchCase::IgnoreCase); }

void UBaseSkill::GainXP(float Gain, const TCHAR* Caller, const char* ObserverFailedText)
{
    if (SkillLevel >= maxSkillLevel) return;
    // An infinite or undefined gain could never be worked off level by level.
    if (!FMath::IsFinite(Gain))
    {
        UE_LOG(MyLog, Error, TEXT("%s - The experience gain of %s is not a finite number; it is ignored."), Caller, *GetName());
        return;
    }
    ABasePlayer* Player = Cast<ABasePlayer>(OwnerCreature);

    XPToNextLvel += Gain;
    if (XPToNextLvel > 1.f)
    {
        // Each level-up takes 1 off; what is left over stays for the next level. The loop ends
        // when a level-up fails to lower the experience (a script override that does not, or a
        // value too large for one to make a difference in float).
        while (XPToNextLvel > 1.f)
        {
            const float Before = XPToNextLvel;
            LevelUp(true);
            if (!(XPToNextLvel < Before))
            {
                UE_LOG(MyLog, Error, TEXT("%s - A level-up of %s left XPToNextLvel at %f; no further levels are gained from this experience."),
                       Caller, *GetName(), XPToNextLvel);
                break;
            }
        }
        if (Player) Player->SkillHasLevelledUp();
    }

    notifySkill.Broadcast(Player);

    ABaseObserver* Observer = GetObserver();
    if (UStaticFuncLib::ValidatePointer(Observer, ObserverFailedText, false)) UStaticFuncLib::UpdateSave_PlayerData(Observer);
}

bool UBaseSkill::UpdateSkillTarget(ABaseCreature* _newTarget)
{
    return RaiseEvent<bool(ABaseCreature*)>(this, OSTRAVINE_UpdateSkillTarget, _newTarget);
}

bool UBaseSkill::UpdateSkillTarget_Implementation(ABaseCreature* _newTarget)
{
    TargetToShoot = _newTarget;
    return true;
}

void UBaseSkill::Activate() { RaiseEvent<void()>(this, OSTRAVINE_Activate); }
void UBaseSkill::CancelCharging() { RaiseEvent<void()>(this, OSTRAVINE_CancelCharging); }
void UBaseSkill::ChargeFull() { RaiseEvent<void()>(this, OSTRAVINE_ChargeFull); }
void UBaseSkill::Release(float chargePercent) { RaiseEvent<void(float)>(this, OSTRAVINE_Release, chargePercent); }

IMPLEMENT_CLASS_EX(UBaseSkill, TEXT("/Script/Ostravine"), EClassFlags::EditInlineNew | EClassFlags::DefaultToInstanced, nullptr)

void UBaseSkill::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("CastSkill", &UBaseSkill::CastSkill_Implementation, {"_spawnRotation", "_spawnLocation"}, FuncSpec::BlueprintCallable);
    R.Function("SpawnVisuals", &UBaseSkill::SpawnVisuals, {"toSpawn", "numToSpawn"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("UpdateSkillTarget", &UBaseSkill::UpdateSkillTarget_Implementation, {"_newTarget"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("LevelUp", &UBaseSkill::LevelUp_Implementation, {"_saveChanges"}, FuncSpec::BlueprintCallable);
    R.Function("AddXP", &UBaseSkill::AddXP, {{"_hitSomeone", EPropertyFlags::ConstParm}}, FuncSpec::BlueprintCallable);
    R.Function("AddSpecificXPAmount", &UBaseSkill::AddSpecificXPAmount, {"_xpAmount"}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void()>("Activate", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void()>("CancelCharging", {}, FuncSpec::None);
    R.ScriptEvent<void()>("ChargeFull", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<void(float)>("Release", {"chargePercent"}, FuncSpec::BlueprintCallable);

    R.Property("useAnimAttackCallback", &UBaseSkill::useAnimAttackCallback, EditAnywhere | BlueprintReadWrite);
    R.Property("notifySkill", &UBaseSkill::notifySkill, BlueprintAssignable | BlueprintCallable);
    R.Property("ElementType", &UBaseSkill::ElementType, EditAnywhere | BlueprintReadWrite);
    R.Property("Value", &UBaseSkill::Value, EditAnywhere | BlueprintReadWrite);
    R.Property("CoolDown", &UBaseSkill::CoolDown, EditAnywhere | BlueprintReadWrite);
    R.Property("Cost", &UBaseSkill::Cost, EditAnywhere | BlueprintReadWrite);
    R.Property("Lifetime", &UBaseSkill::Lifetime, EditAnywhere | BlueprintReadWrite);
    R.Property("OwnerCreature", &UBaseSkill::OwnerCreature, EditAnywhere | BlueprintReadWrite);
    R.Property("Name", &UBaseSkill::Name, EditAnywhere | BlueprintReadWrite);
    R.Property("SkillType", &UBaseSkill::SkillType, EditAnywhere | BlueprintReadWrite);
    R.Property("splitAngle", &UBaseSkill::splitAngle, EditAnywhere | BlueprintReadWrite);
    R.Property("Visual", &UBaseSkill::Visual, EditAnywhere | BlueprintReadWrite);
    R.Property("TargetToShoot", &UBaseSkill::TargetToShoot, EditAnywhere | BlueprintReadWrite);
    R.Property("TeamID", &UBaseSkill::TeamID, EditAnywhere | BlueprintReadWrite);
    R.Property("XPToNextLvel", &UBaseSkill::XPToNextLvel, EditAnywhere | BlueprintReadWrite);
    R.Property("SkillLevel", &UBaseSkill::SkillLevel, EditAnywhere | BlueprintReadWrite);
    R.Property("maxSkillLevel", &UBaseSkill::maxSkillLevel, EditAnywhere | BlueprintReadWrite);
    R.Property("Upgrade1_ExtraSpawn", &UBaseSkill::Upgrade1_ExtraSpawn, EditAnywhere | BlueprintReadWrite);
    R.Property("Upgrade2_ExtraSpawn", &UBaseSkill::Upgrade2_ExtraSpawn, EditAnywhere | BlueprintReadWrite);
    R.Property("SPCostMultiplier", &UBaseSkill::SPCostMultiplier, EditAnywhere | BlueprintReadWrite);
}
