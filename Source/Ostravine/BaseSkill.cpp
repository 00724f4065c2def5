#include "Source/Ostravine/BaseSkill.h"

#include "Platform/Framework/Actor.h"
#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BaseVisual.h"
#include "Source/Ostravine/OstravineEventNames.h"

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

TArray<ABaseVisual*> UBaseSkill::CastSkill_Implementation(const FRotator& /*_spawnRotation*/, const FVector& /*_spawnLocation*/)
{
    // BODY: 2.110
    return {};
}

TArray<AActor*> UBaseSkill::SpawnVisuals(TSubclassOf<AActor> /*toSpawn*/, int32 /*numToSpawn*/)
{
    // BODY: 2.110
    return {};
}

ABaseObserver* UBaseSkill::GetObserver()
{
    // BODY: 2.110
    return nullptr;
}

ABaseVisual* UBaseSkill::SetupVisual(ABaseVisual* /*Visual*/)
{
    // BODY: 2.110
    return nullptr;
}

void UBaseSkill::LevelUp(bool _saveChanges) { RaiseEvent<void(bool)>(this, OSTRAVINE_LevelUp, _saveChanges); }

void UBaseSkill::LevelUp_Implementation(bool /*_saveChanges*/)
{
    // BODY: 2.111
}

void UBaseSkill::AddXP(const bool /*_hitSomeone*/)
{
    // BODY: 2.111
}

void UBaseSkill::AddSpecificXPAmount(float /*_xpAmount*/)
{
    // BODY: 2.111
}

bool UBaseSkill::UpdateSkillTarget(ABaseCreature* _newTarget) { return RaiseEvent<bool(ABaseCreature*)>(this, OSTRAVINE_UpdateSkillTarget, _newTarget); }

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
