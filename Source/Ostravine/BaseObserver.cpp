#include "Source/Ostravine/BaseObserver.h"

#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/OstravineEventNames.h"

ABaseObserver::ABaseObserver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    NearbyEnemyCollider = CreateDefaultSubobject<USphereComponent>("NearbyEnemyCollider");
    SetRootComponent(NearbyEnemyCollider);
    LeaderBlackboardName = FName("Leader");
}

void ABaseObserver::BeginPlay()
{
    // BODY: 3.101
    Super::BeginPlay();
}

void ABaseObserver::Tick(float DeltaSeconds)
{
    // BODY: 3.102
    Super::Tick(DeltaSeconds);
}

void ABaseObserver::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    // BODY: 3.103
    Super::SetupPlayerInputComponent(PlayerInputComponent);
}

void ABaseObserver::PlayerKOed(ABasePlayer* KOedPlayer) { RaiseEvent<void(ABasePlayer*)>(this, OSTRAVINE_PlayerKOed, KOedPlayer); }
void ABaseObserver::PlayerKOed_Implementation(ABasePlayer* KOedPlayer)
{
    // BODY: 3.104
}

void ABaseObserver::SetOutline(FLinearColor thecolor) { RaiseEvent<void(FLinearColor)>(this, OSTRAVINE_SetOutline, thecolor); }
void ABaseObserver::SetOutline_Implementation(FLinearColor thecolor)
{
    // BODY: 3.102
}

void ABaseObserver::SwapFourth(ABasePlayer* _currentSelected, FVector _extraPlayerLoc)
{
    RaiseEvent<void(ABasePlayer*, FVector)>(this, OSTRAVINE_SwapFourth, _currentSelected, _extraPlayerLoc);
}
void ABaseObserver::SwapFourth_Implementation(ABasePlayer* _currentSelected, FVector _extraPlayerLoc)
{
    // BODY: 3.105
}

void ABaseObserver::SwapPlayer() { RaiseEvent<void()>(this, OSTRAVINE_SwapPlayer); }
void ABaseObserver::SwapPlayer_Implementation()
{
    // BODY: 3.104
}

void ABaseObserver::MoveFoward(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_MoveFoward, AxisValue); }
void ABaseObserver::MoveFoward_Implementation(float AxisValue)
{
    // BODY: 3.103
}

void ABaseObserver::MoveRight(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_MoveRight, AxisValue); }
void ABaseObserver::MoveRight_Implementation(float AxisValue)
{
    // BODY: 3.103
}

void ABaseObserver::LookUp(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_LookUp, AxisValue); }
void ABaseObserver::LookUp_Implementation(float AxisValue)
{
    // BODY: 3.103
}

void ABaseObserver::LookRight(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_LookRight, AxisValue); }
void ABaseObserver::LookRight_Implementation(float AxisValue)
{
    // BODY: 3.103
}

void ABaseObserver::StartOutro() { RaiseEvent<void()>(this, OSTRAVINE_StartOutro); }
void ABaseObserver::StartOutro_Implementation()
{
    // BODY: 3.104
}

void ABaseObserver::PauseGame() { RaiseEvent<void()>(this, OSTRAVINE_PauseGame); }
void ABaseObserver::PauseGame_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::ToggleInventory() { RaiseEvent<void()>(this, OSTRAVINE_ToggleInventory); }
void ABaseObserver::ToggleInventory_Implementation()
{
    // BODY: 3.102
}

void ABaseObserver::CastLeft() { RaiseEvent<void()>(this, OSTRAVINE_CastLeft); }
void ABaseObserver::CastLeft_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::ReleaseLeft() { RaiseEvent<void()>(this, OSTRAVINE_ReleaseLeft); }
void ABaseObserver::ReleaseLeft_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::CastRight() { RaiseEvent<void()>(this, OSTRAVINE_CastRight); }
void ABaseObserver::CastRight_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::ReleaseRight() { RaiseEvent<void()>(this, OSTRAVINE_ReleaseRight); }
void ABaseObserver::ReleaseRight_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::CycleLeft() { RaiseEvent<void()>(this, OSTRAVINE_CycleLeft); }
void ABaseObserver::CycleLeft_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::CycleLeft2() { RaiseEvent<void()>(this, OSTRAVINE_CycleLeft2); }
void ABaseObserver::CycleLeft2_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::CycleRight() { RaiseEvent<void()>(this, OSTRAVINE_CycleRight); }
void ABaseObserver::CycleRight_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::CycleRight2() { RaiseEvent<void()>(this, OSTRAVINE_CycleRight2); }
void ABaseObserver::CycleRight2_Implementation()
{
    // BODY: 3.103
}

void ABaseObserver::Interact() { RaiseEvent<void()>(this, OSTRAVINE_Interact); }
void ABaseObserver::Interact_Implementation()
{
    // BODY: 3.105
}

void ABaseObserver::ToggleDebugInfo() { RaiseEvent<void()>(this, OSTRAVINE_ToggleDebugInfo); }
void ABaseObserver::ToggleDebugInfo_Implementation()
{
    // BODY: 3.102
}

void ABaseObserver::ActivateStrafe()
{
    // BODY: 3.102
}

void ABaseObserver::DeactivateStrafe()
{
    // BODY: 3.102
}

void ABaseObserver::DestroyPlayerControllers()
{
    // BODY: 3.104
}

ABasePlayer* ABaseObserver::GetLeader() { return PlayerRefs.IsValidIndex(leaderIndex) ? PlayerRefs[leaderIndex] : nullptr; }

TArray<AActor*> ABaseObserver::GetOverlappingEnemies()
{
    // BODY: 3.102
    return {};
}

void ABaseObserver::LoadExtraPlayer(const FTransform& /*_spawnTransform*/)
{
    // BODY: 3.105
}

void ABaseObserver::PlayerFellKOed(ABasePlayer* /*KOedPlayer*/)
{
    // BODY: 3.104
}

void ABaseObserver::ToggleStrafe()
{
    // BODY: 3.102
}

IMPLEMENT_CLASS(ABaseObserver, TEXT("/Script/Ostravine"))

void ABaseObserver::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    constexpr EMemberAccess Protected = EMemberAccess::Protected;
    R.NativeEvent("StartOutro", &ABaseObserver::StartOutro_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("PauseGame", &ABaseObserver::PauseGame_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("ToggleInventory", &ABaseObserver::ToggleInventory_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CastLeft", &ABaseObserver::CastLeft_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("ReleaseLeft", &ABaseObserver::ReleaseLeft_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CastRight", &ABaseObserver::CastRight_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("ReleaseRight", &ABaseObserver::ReleaseRight_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CycleLeft", &ABaseObserver::CycleLeft_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CycleLeft2", &ABaseObserver::CycleLeft2_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CycleRight", &ABaseObserver::CycleRight_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("CycleRight2", &ABaseObserver::CycleRight2_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("Interact", &ABaseObserver::Interact_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("ToggleDebugInfo", &ABaseObserver::ToggleDebugInfo_Implementation, {}, FuncSpec::BlueprintCallable, Protected);
    R.NativeEvent("PlayerKOed", &ABaseObserver::PlayerKOed_Implementation, {"KOedPlayer"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SetOutline", &ABaseObserver::SetOutline_Implementation, {"thecolor"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SwapFourth", &ABaseObserver::SwapFourth_Implementation, {"_currentSelected", "_extraPlayerLoc"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("SwapPlayer", &ABaseObserver::SwapPlayer_Implementation, {}, FuncSpec::BlueprintCallable);
    R.NativeEvent("MoveFoward", &ABaseObserver::MoveFoward_Implementation, {"AxisValue"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("MoveRight", &ABaseObserver::MoveRight_Implementation, {"AxisValue"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("LookUp", &ABaseObserver::LookUp_Implementation, {"AxisValue"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("LookRight", &ABaseObserver::LookRight_Implementation, {"AxisValue"}, FuncSpec::BlueprintCallable);
    R.Function("ActivateStrafe", &ABaseObserver::ActivateStrafe, {}, FuncSpec::BlueprintCallable);
    R.Function("DeactivateStrafe", &ABaseObserver::DeactivateStrafe, {}, FuncSpec::BlueprintCallable);
    R.Function("DestroyPlayerControllers", &ABaseObserver::DestroyPlayerControllers, {}, FuncSpec::BlueprintCallable);
    R.Function("GetLeader", &ABaseObserver::GetLeader, {}, FuncSpec::BlueprintCallable);
    R.Function("GetOverlappingEnemies", &ABaseObserver::GetOverlappingEnemies, {}, FuncSpec::BlueprintCallable);
    R.Function("LoadExtraPlayer", &ABaseObserver::LoadExtraPlayer, {"_spawnTransform"}, FuncSpec::BlueprintCallable);
    R.Function("PlayerFellKOed", &ABaseObserver::PlayerFellKOed, {"KOedPlayer"}, FuncSpec::BlueprintCallable);
    R.Function("ToggleStrafe", &ABaseObserver::ToggleStrafe, {}, FuncSpec::BlueprintCallable);

    R.Property("CreateYouLoseMenu", &ABaseObserver::CreateYouLoseMenu, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("UpdateHUDSwap", &ABaseObserver::UpdateHUDSwap, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("UpdateHUDSwap2", &ABaseObserver::UpdateHUDSwap2, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("UpdateHUDSkills", &ABaseObserver::UpdateHUDSkills, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("UpdateHUDSkills_2", &ABaseObserver::UpdateHUDSkills_2, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("LevelTell", &ABaseObserver::LevelTell, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("CreatePauseMenu", &ABaseObserver::CreatePauseMenu, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("SwapWithExtraPlayer", &ABaseObserver::SwapWithExtraPlayer, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("Strafe", &ABaseObserver::Strafe, BlueprintAssignable | BlueprintCallable, Protected);
    R.Property("dontSwapPlayerTypeIndex", &ABaseObserver::dontSwapPlayerTypeIndex, BlueprintReadOnly);
    R.Property("softLockTarget", &ABaseObserver::softLockTarget, EditAnywhere | BlueprintReadWrite);
    R.Property("reticleBP", &ABaseObserver::reticleBP, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("forwardAxis", &ABaseObserver::forwardAxis, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("rightAxis", &ABaseObserver::rightAxis, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("PlayerTypes", &ABaseObserver::PlayerTypes, EditAnywhere | BlueprintReadWrite);
    R.Property("InStrafeMode", &ABaseObserver::InStrafeMode, EditAnywhere | BlueprintReadWrite);
    R.Property("PlayerRefs", &ABaseObserver::PlayerRefs, EditAnywhere | BlueprintReadWrite);
    R.Property("leaderIndex", &ABaseObserver::leaderIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("LeaderBlackboardName", &ABaseObserver::LeaderBlackboardName, EditAnywhere | BlueprintReadWrite);
    R.Property("NearbyEnemyCollider", &ABaseObserver::NearbyEnemyCollider, EditAnywhere | BlueprintReadWrite);
    R.Property("theSound", &ABaseObserver::theSound, EditAnywhere | BlueprintReadWrite);
}
