/*
 * Drives a party of creatures from one pawn: it spawns the members when play begins, follows
 * whichever one leads, and turns the player's input into that leader's movement, camera turns and
 * skill casts. Nearly everything rests on PlayerRefs, leaderIndex and dontSwapPlayerTypeIndex,
 * where entry i of the list is party index i, one index leads and one is held in reserve.
 * BeginPlay has to load the save before SetUpParty runs, since the save names both indices. From
 * then on Tick and the input handlers look the leader up afresh, and SwapPlayer moves the lead
 * after a key press, a knock-out, a fall or an exchange with the reserve. Many methods come in
 * pairs, a plain name that raises an event scripts can override and an _Implementation with the
 * native body, and results reach the HUD and menus through broadcasts.
 */
#include "Source/Ostravine/BaseObserver.h"

#include "Platform/Framework/AI/AIBlueprintHelperLibrary.h"
#include "Platform/Framework/AI/BlackboardComponent.h"
#include "Platform/Framework/AI/BrainComponent.h"
#include "Platform/Framework/Animation/SkeletalMeshComponent.h"
#include "Platform/Framework/Camera/PlayerCameraManager.h"
#include "Platform/Framework/Camera/SpringArmComponent.h"
#include "Platform/Framework/Collision/ShapeComponent.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/DamageType.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Platform/Framework/Game/World.h"
#include "Platform/Framework/Input/InputComponent.h"
#include "Platform/Framework/Movement/CharacterMovementComponent.h"
#include "Source/Ostravine/BaseController.h"
#include "Source/Ostravine/BaseDamageType.h"
#include "Source/Ostravine/BaseEnemy.h"
#include "Source/Ostravine/BaseObserverController.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/BasePlayerSwapActor.h"
#include "Source/Ostravine/BaseReticle.h"
#include "Source/Ostravine/BaseSkill.h"
#include "Source/Ostravine/Ostravine.h"
#include "Source/Ostravine/OstravineEventNames.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Source/Ostravine/StaticFuncLib.h"

namespace
{
// Soft lock: the cone in front of the leader (full opening angle, degrees) and its reach (units).
constexpr float SoftLockConeDegrees = 45.0f;
// Raising this alone does not widen the search: the candidates come from NearbyEnemyCollider,
// whose radius BeginPlay takes from the game instance. The 45 degree cone reaches 22.5 degrees to
// either side of its axis.
constexpr float SoftLockDistance = 3500.0f;
// Realign: interpolation speed of the leader's turn and the yaw difference (degrees) at which the
// camera counts as behind the leader again.
constexpr float RealignInterpSpeed = 10.0f;
// The turn covers a share of the remaining gap each frame, so it slows as it closes and needs a
// finishing threshold. At 60 frames a second the share is about 10/60, and a gap of 90 degrees
// falls below 0.05 after some 42 frames, or 0.7 seconds.
constexpr float RealignEndYaw = 0.05f;
// Formation: how far (units) the back members stand behind and beside the leader.
constexpr float FormationSpacing = 200.0f;
// Look: the world pitch (degrees) a camera boom is held within outside strafe mode.
constexpr float MinBoomPitch = -20.0f;
// Negative pitch points the boom down, so it may tip 20 degrees down and 30 degrees up. LookUp
// applies both limits to the world rotation, not to the turn it has just added.
constexpr float MaxBoomPitch = 30.0f;

// Switches the three flags together, so a boom either takes pitch and yaw from the controller or
// keeps the rotation it was given. The roll flag is left as it was. Strafe mode ends its realign
// with true; leaving the mode or losing the lead sets false.
void SetBoomFollowsController(USpringArmComponent& Boom, bool bFollow)
{
    Boom.bUsePawnControlRotation = bFollow;
    Boom.bInheritPitch = bFollow;
    Boom.bInheritYaw = bFollow;
}
} // namespace

// The tick is switched on because following the leader, the realign and the soft lock all live in
// Tick. Components are created here, but the sphere gets its real radius only in BeginPlay, when
// the game instance can be asked.
ABaseObserver::ABaseObserver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    NearbyEnemyCollider = CreateDefaultSubobject<USphereComponent>("NearbyEnemyCollider");
    // As the root, the sphere moves with the pawn, and Tick puts the pawn on the leader each
    // frame. That keeps the search for nearby enemies centred on the leader.
    SetRootComponent(NearbyEnemyCollider);
    // The key under which every member's behaviour tree finds the leader. A designer may change
    // it, but it has to match the key in the members' blackboards.
    LeaderBlackboardName = FName("Leader");
}

// Prepares what the party depends on, in order: the reticle, the game instance, the search radius
// and the save. Each failure logs and ends the set-up, so a missing reticle class also means that
// no party is spawned.
void ABaseObserver::BeginPlay()
{
    Super::BeginPlay();

    UObject* Outer = GetOuter();
    if (Outer && Outer->HasAnyFlags(RF_BeginDestroyed))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Outer has flag RF_BeginDestroyed."));
        return;
    }
    // The outer object's world is preferred, and the actor's own world is asked only when there is
    // no outer. Without a world nothing can be spawned, so the set-up ends without a log line.
    UWorld* World = Outer ? Outer->GetWorld() : GetWorld();
    if (!World) return;

    FActorSpawnParameters Params;
    Params.Owner = this;
    UClass* ReticleClass = reticleBP.Get();
    spawnedReticle = ReticleClass ? Cast<ABaseReticle>(World->SpawnActor(ReticleClass, &FTransform::Identity, Params)) : nullptr;
    if (!spawnedReticle)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Spawn reticle failed."));
        return;
    }

    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!GameInstance)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Get game instance failed."));
        return;
    }
    NearbyEnemyCollider->SetSphereRadius(GameInstance->NearbyEnemyRadius, true);
    // SetUpParty appends one entry per party index, so the list has to start empty. One leftover
    // entry would shift each member by one place and make leaderIndex name the wrong one.
    PlayerRefs.Empty();

    // Comes before SetUpParty, which reads the game instance's LoadedGame for the leader, the
    // reserve, the formation and the checkpoint.
    if (!UStaticFuncLib::Load_BeginPlay(this))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Load save failed."));
        return;
    }
    SetUpParty(*GameInstance);
}

// Spawns the party from the save, then readies the leader, then restores strafe mode. The stages
// build on one another: the leader can be looked up only once the list is filled, and strafe mode
// needs the leader's boom and movement. An early return can leave a shorter list, which is why
// SwapPlayer checks the length before it walks the party.
void ABaseObserver::SetUpParty(UOstravineGameInstance& GameInstance)
{
    UWorld* World = GetWorld();
    UOstravineSave* Save = GameInstance.LoadedGame;
    if (!World || !UStaticFuncLib::ValidatePointer(Save, "ABaseObserver::BeginPlay - Get save game failed.", false)) return;

    leaderIndex = Save->leaderIndex;
    dontSwapPlayerTypeIndex = Save->dontSwapIndex;
    // The pawn has to stand at the checkpoint before its rotation and axes are read below, because
    // each member's place is worked out from them.
    if (UStaticFuncLib::CheckpointIsValid(this)) SetActorTransform(Save->checkpoint, false, nullptr, ETeleportType::None);

    // --- the party in formation around the pawn ---
    const FRotator Rotation = GetActorRotation();
    const FVector Forward = GetActorForwardVector();
    const FVector Right = GetActorRightVector();
    FActorSpawnParameters Params;
    Params.Owner = this;
    // NumPlayers is the highest party index and not the count, hence the <= here and in the other
    // loops over the party. A value of 3 spawns four members, indices 0 to 3.
    for (int32 i = 0; i <= GameInstance.NumPlayers; ++i)
    {
        // The leader test comes first, so a leader that is also named back-left stands at the pawn.
        float ForwardFactor = -1.f;
        float RightFactor = 0.f;
        // A member that is neither the leader nor named back-left or back-right keeps the starting
        // factors and stands straight behind the leader.
        if (i == leaderIndex) ForwardFactor = 0.f;
        else if (i == Save->backLeftIndex) RightFactor = -1.f;
        else if (i == Save->backRightIndex) RightFactor = 1.f;
        // For a pawn at the origin facing along X, the leader stands at (0, 0), back-left at
        // (-200, -200), back-right at (-200, 200) and anyone else at (-200, 0).
        const FVector Location = GetActorLocation() + Forward * (FormationSpacing * ForwardFactor) + Right * (FormationSpacing * RightFactor);
        const FTransform SpawnTransform(Rotation, Location, FVector::OneVector);

        UClass* MemberClass = PlayerTypes.IsValidIndex(i) ? PlayerTypes[i].Get() : nullptr;
        if (!MemberClass)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Player class slot %d not set."), i);
            return;
        }
        // Spawning anything else would leave a stray actor in the level and a hole in the party.
        if (!MemberClass->IsChildOf(ABasePlayer::StaticClass()))
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Player class slot %d holds %s, which is not a party member class."), i,
                   *MemberClass->GetName());
            return;
        }
        // Appended even when the spawn fails, so entry i always belongs to party index i.
        ABasePlayer* Member = Cast<ABasePlayer>(World->SpawnActor(MemberClass, &SpawnTransform, Params));
        PlayerRefs.Add(Member);
        // The empty entry stays in the list to hold its index, so code that walks PlayerRefs has
        // to expect null.
        if (!Member) continue;

        // The boom keeps an absolute rotation: start the camera looking the way the member faces.
        if (Member->Boom) Member->Boom->SetRelativeRotation(Member->GetActorRotation());
        // Each member reports its own knock-out, and PlayerKOed then decides between passing the
        // lead on and ending the game.
        Member->KOed.AddDynamic(this, &ABaseObserver::PlayerKOed);

        if (i == dontSwapPlayerTypeIndex)
        {
            // The reserve member is spawned like the others and keeps its place in PlayerRefs, but
            // it is hidden, touches nothing and runs no behaviour tree. LoadExtraPlayer moves it
            // and makes it visible and solid again.
            Member->SetActorHiddenInGame(true);
            Member->SetActorEnableCollision(false);
            ABaseController* ReserveController = Cast<ABaseController>(Member->GetController());
            if (UStaticFuncLib::ValidatePointer(ReserveController, "ABaseObserver::BeginPlay - Get fourth controller failed.", false))
            {
                ReserveController->StopCreatureLogic();
            }
        }
    }

    // --- the leader ---
    ABaseObserverController* ObserverController = Cast<ABaseObserverController>(GetController());
    if (!ObserverController)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Get controller failed."));
        return;
    }
    // A damaged save can name a leader outside the party.
    ABasePlayer* Leader = GetLeader();
    if (!PlayerRefs.IsValidIndex(leaderIndex))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Leader index %d is outside the party of %d members."), leaderIndex, PlayerRefs.Num());
        return;
    }
    // A blend time of 0 cuts straight to the leader when play begins; SwapPlayer blends over 0.3
    // seconds instead.
    ObserverController->SetViewTargetWithBlend(Leader, 0.0f, VTBlend_Cubic, 0.5f, false);

    // Every member's AI finds the leader here, the reserve member's too.
    for (int32 j = 0; j <= GameInstance.NumPlayers; ++j)
    {
        UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(PlayerRefs[j]);
        if (!Blackboard)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::BeginPlay - Get blackboard component failed."));
            return;
        }
        Blackboard->SetValueAsObject(LeaderBlackboardName, Leader);
    }

    ABaseController* LeaderController = Leader ? Cast<ABaseController>(Leader->GetController()) : nullptr;
    if (!UStaticFuncLib::ValidatePointer(LeaderController, "ABaseObserver::BeginPlay - Get leader controller failed.", false)) return;
    if (USkeletalMeshComponent* LeaderMesh = Leader->GetMesh()) LeaderMesh->SetRenderCustomDepth(true);
    // Goes through the event, whose native body is empty, so the colour shows only where a script
    // implements SetOutline.
    SetOutline(FLinearColor(UStaticFuncLib::GetColor(Leader->ElementType)));
    Leader->AnyDamge.Broadcast(Leader);
    // The member the player steers runs no behaviour tree.
    if (UBrainComponent* Brain = LeaderController->GetBrainComponent()) Brain->StopLogic(TEXT("New leader"));

    if (!UStaticFuncLib::Load_BeginPlay(this)) return;
    // Fetched again after the second load instead of reusing Save, which was read before it.
    UOstravineSave* Restored = GameInstance.LoadedGame;
    if (!Restored) return;
    InStrafeMode = Restored->isStrafing;
    // Both branches act, so the boom flags, the movement setting, the listeners and the game
    // instance agree with the save even when strafe mode is off.
    if (InStrafeMode) ActivateStrafe();
    else DeactivateStrafe();
}

// Runs in a fixed order: the pawn moves to the leader, a pending realign advances, and the soft
// lock is searched last. The party is reported to the HUD before the leader is looked up, so
// listeners hear of it even in a frame without a leader.
void ABaseObserver::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    // A beaten party that is on its feet again (a member revived) can be beaten again.
    if (bOutroStarted && AnyMemberStands()) bOutroStarted = false;

    // A party smaller than three (or one still being built) tells the HUD about no one in the
    // missing places.
    auto MemberAt = [this](int32 Index) { return PlayerRefs.IsValidIndex(Index) ? PlayerRefs[Index] : nullptr; };
    LevelTell.Broadcast(MemberAt(0), MemberAt(1), MemberAt(2));

    ABasePlayer* Leader = GetLeader();
    if (!Leader)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::Tick - Player ref not set."));
        return;
    }
    // Moves without a sweep, so walls cannot hold the pawn back from the leader.
    SetActorLocation(Leader->GetActorLocation(), false, nullptr, ETeleportType::None);

    // --- realign: turn the leader to the camera's heading ---
    if (isRealigning)
    {
        // Each failure inside the realign leaves Tick altogether, so the soft lock is not
        // refreshed in that frame either.
        APlayerController* PlayerController = Cast<APlayerController>(GetController());
        if (!PlayerController)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::Tick - Get observer controller failed."));
            return;
        }
        APlayerCameraManager* CameraManager = PlayerController->PlayerCameraManager;
        if (!CameraManager)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::Tick - Get camera manager failed."));
            return;
        }
        const FRotator Heading(0.f, CameraManager->GetCameraRotation().Yaw, 0.f);
        const FRotator Current = Leader->GetActorRotation();
        const FRotator Turned = FMath::RInterpTo(Current, Heading, DeltaSeconds, RealignInterpSpeed);
        // Only the yaw comes from the turn. The leader's own pitch and roll are put back, so a
        // camera that looks down does not tilt the body.
        Leader->SetActorRotation(FRotator(Current.Pitch, Turned.Yaw, Current.Roll));

        USpringArmComponent* Boom = Leader->Boom;
        if (!Boom)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::Tick - Get player boom failed."));
            return;
        }
        const FRotator BoomRotation = Boom->GetComponentRotation();
        // While the leader comes round, the boom sinks or rises to level and keeps its yaw, so it
        // is close to horizontal when it starts to follow the controller.
        Boom->SetWorldRotation(FMath::RInterpTo(BoomRotation, FRotator(0.f, BoomRotation.Yaw, 0.f), DeltaSeconds, RealignInterpSpeed));

        // Compared across the wrap: a leader at 179.99 and a camera at -179.99 agree.
        const float YawGap = FRotator::NormalizeAxis(Leader->GetActorRotation().Yaw - CameraManager->GetCameraRotation().Yaw);
        // In the wrapped case above the raw difference is 359.98 degrees. Normalised it is -0.02,
        // whose size is under 0.05, so the realign ends. Without the wrap it would carry on.
        if (FMath::Abs(YawGap) < RealignEndYaw)
        {
            // Until now the boom has held its own rotation, which keeps the view still while the
            // leader turns beneath it. Following starts only once both face the same way; started
            // earlier, the view would jump.
            SetBoomFollowsController(*Boom, true);
            isRealigning = false;
        }
    }

    // --- soft lock: the enemy in front of the leader ---
    ABaseCreature* PreviousTarget = softLockTarget;
    ABaseCreature* NewTarget = UStaticFuncLib::FindCreaturesInCone(GetOverlappingEnemies(), Leader, SoftLockConeDegrees, SoftLockDistance);
    // The broadcast, the reticle's attachment and the skills' aim change only with the target, so
    // a target that stays the same costs nothing here.
    if (NewTarget != PreviousTarget)
    {
        softLockTarget = NewTarget;
        UpdateHUDSkills_2.Broadcast(Leader, Cast<ABaseEnemy>(NewTarget));
        if (spawnedReticle)
        {
            if (NewTarget)
            {
                // The reticle is hidden only when the target is lost. On a change from one enemy
                // to another it is visible already and just needs attaching to the new one.
                if (!PreviousTarget) spawnedReticle->SetActorHiddenInGame(false);
                spawnedReticle->AttachRootComponentToActor(NewTarget, NAME_None, EAttachLocation::SnapToTargetIncludingScale, false);
                spawnedReticle->UpdateType(NewTarget->ElementType);
            }
            else
            {
                spawnedReticle->SetActorHiddenInGame(true);
            }
        }
        // By index: a skill's script may change the list.
        for (int32 i = 0; i < Leader->Skills.Num(); ++i)
        {
            // Only the current leader's skills are told. A lost target is passed on as null.
            if (UBaseSkill* Skill = Leader->Skills[i]) Skill->UpdateSkillTarget(softLockTarget);
        }
    }
    // Stands outside the change test because the target's health moves while the target stays the
    // same. A creature with 25 of 50 health gives 0.5, and a MaxHP of zero is left out to avoid a
    // division by zero.
    if (NewTarget && NewTarget->MaxHP != 0.f && spawnedReticle) spawnedReticle->UpdateHealth(NewTarget->HP / NewTarget->MaxHP);
}

// Axis bindings call their handler every frame, with 0 when the input rests, while action bindings
// call on a press or a release. LookUp relies on the steady calls to keep the booms within their
// limits.
void ABaseObserver::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    if (!PlayerInputComponent) return;
    UInputComponent& Input = *PlayerInputComponent;
    // The entry functions, so a script override of an event also takes the input.
    Input.BindAxis("Forward", this, &ABaseObserver::MoveFoward);
    Input.BindAxis("Right", this, &ABaseObserver::MoveRight);
    Input.BindAxis("LookUp", this, &ABaseObserver::LookUp);
    Input.BindAxis("LookRight", this, &ABaseObserver::LookRight);
    Input.BindAction("Swap_Y_Triangle", IE_Pressed, this, &ABaseObserver::SwapPlayer);
    Input.BindAction("Interact_A_Cross", IE_Pressed, this, &ABaseObserver::Interact);
    Input.BindAction("Pause", IE_Pressed, this, &ABaseObserver::PauseGame);
    Input.BindAction("Inventory", IE_Pressed, this, &ABaseObserver::ToggleInventory);
    // Strafe mode has no event behind it: this binds the plain function, so a script cannot take
    // the key over by overriding it.
    Input.BindAction("Toggle_Strafe_Mode", IE_Pressed, this, &ABaseObserver::ToggleStrafe);
    // Press and release are bound apart because a cast is a charge: the press begins it and the
    // release lets it go.
    Input.BindAction("Cast1LeftTrigger", IE_Pressed, this, &ABaseObserver::CastLeft);
    Input.BindAction("Cast1LeftTrigger", IE_Released, this, &ABaseObserver::ReleaseLeft);
    Input.BindAction("Cast2RightTrigger", IE_Pressed, this, &ABaseObserver::CastRight);
    Input.BindAction("Cast2RightTrigger", IE_Released, this, &ABaseObserver::ReleaseRight);
    // The number in the name picks the skill slot and the last word the direction. CycleCast1
    // steps the leader's left index and CycleCast2 its right one, Left by -1 and Right by +1.
    Input.BindAction("CycleCast1Left", IE_Pressed, this, &ABaseObserver::CycleLeft);
    Input.BindAction("CycleCast2Left", IE_Pressed, this, &ABaseObserver::CycleLeft2);
    Input.BindAction("CycleCast1Right", IE_Pressed, this, &ABaseObserver::CycleRight);
    Input.BindAction("CycleCast2Right", IE_Pressed, this, &ABaseObserver::CycleRight2);
    Input.BindAction("PrintDebugToScreen", IE_Pressed, this, &ABaseObserver::ToggleDebugInfo);
}

// Called by each member's KOed broadcast. The native body ends the game when no one outside the
// reserve stands, and otherwise passes the lead on if the fallen member held it.
void ABaseObserver::PlayerKOed(ABasePlayer* KOedPlayer) { RaiseEvent<void(ABasePlayer*)>(this, OSTRAVINE_PlayerKOed, KOedPlayer); }
void ABaseObserver::PlayerKOed_Implementation(ABasePlayer* KOedPlayer)
{
    // The reserve member does not count: the party is beaten when everyone else is down.
    bool bSomeoneStands = false;
    for (int32 i = 0; i < PlayerRefs.Num(); ++i)
    {
        const ABasePlayer* Member = PlayerRefs[i];
        if (!Member)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::PlayerKOed_Implementation - Player ref not set."));
            return;
        }
        if (!Member->IsKO && i != dontSwapPlayerTypeIndex)
        {
            bSomeoneStands = true;
            break;
        }
    }
    if (!bSomeoneStands)
    {
        // Returns before the swap, as there is no standing member to take the lead.
        RaiseStartOutroOnce();
        return;
    }
    // Someone stands, so the party is not beaten: the next defeat is a new one.
    bOutroStarted = false;
    // The lead moves on only while the fallen member leads, so a fall told again moves nothing.
    if (KOedPlayer && KOedPlayer == GetLeader()) SwapPlayer();
}

void ABaseObserver::SetOutline(FLinearColor thecolor) { RaiseEvent<void(FLinearColor)>(this, OSTRAVINE_SetOutline, thecolor); }
void ABaseObserver::SetOutline_Implementation(FLinearColor /*thecolor*/) {}

// Exchanges a party member with the reserve. PlayerRefs keeps its order and only the roles change:
// playerIndex moves to the old reserve, dontSwapPlayerTypeIndex names the new one, and the
// behaviour trees are then started or stopped to match.
void ABaseObserver::SwapFourth(ABasePlayer* _currentSelected, FVector _extraPlayerLoc)
{
    RaiseEvent<void(ABasePlayer*, FVector)>(this, OSTRAVINE_SwapFourth, _currentSelected, _extraPlayerLoc);
}
void ABaseObserver::SwapFourth_Implementation(ABasePlayer* _currentSelected, FVector _extraPlayerLoc)
{
    // Null and a member outside the party both end as INDEX_NONE, so the single test below covers
    // them before anything is changed.
    const int32 Selected = _currentSelected ? PlayerRefs.Find(_currentSelected) : INDEX_NONE;
    if (Selected == INDEX_NONE)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapFourth_Implementation - The selected member's party index is wrong: it is not in PlayerRefs."));
        return;
    }

    // The old reserve member takes the chosen member's place in the party.
    if (ABasePlayer* OldReserve = PlayerRefs.IsValidIndex(dontSwapPlayerTypeIndex) ? PlayerRefs[dontSwapPlayerTypeIndex] : nullptr)
    {
        OldReserve->playerIndex = _currentSelected->playerIndex;
    }
    // Has to follow the hand-over above. The other way round, the old reserve would be given -1
    // instead of the chosen member's place.
    _currentSelected->playerIndex = -1;
    UpdateHUDSwap.Broadcast(_currentSelected);

    // The party lists its members in element order (fire, water, earth, lightning), so the element
    // names the party index. A neutral member gives -1 and a boss member 4: such an index names no
    // member, so no one is held back and the swaps skip no one; every reader checks it against
    // PlayerRefs before using it as an index.
    dontSwapPlayerTypeIndex = static_cast<int32>(_currentSelected->ElementType) - 1;

    // Comes after the new reserve index is set, so that the walk in SwapPlayer passes over the
    // member just chosen. SwapPlayer updates the save at its own end, which is why only the other
    // branch does it here.
    if (Selected == leaderIndex) SwapPlayer();
    else UStaticFuncLib::UpdateSave_PlayerLeader(this);

    // leaderIndex is read afresh: after a swap above the new leader is the one stopped.
    for (int32 j = 0; j < PlayerRefs.Num(); ++j)
    {
        ABasePlayer* Member = PlayerRefs[j];
        ABaseController* MemberController = Member ? Cast<ABaseController>(Member->GetController()) : nullptr;
        if (!MemberController) continue;
        // Two members go without a behaviour tree: the leader, because the player steers it, and
        // the reserve, because it is sent to a fixed place. The rest, the old reserve among them,
        // have theirs started.
        if (j == dontSwapPlayerTypeIndex || j == leaderIndex)
        {
            MemberController->StopCreatureLogic();
            // The tree is stopped first, so it cannot give orders that compete with this walk. The
            // -1 keeps the default acceptance radius; the move uses pathfinding and accepts a path
            // that gets only part of the way.
            if (j == dontSwapPlayerTypeIndex) MemberController->MoveToLocation(_extraPlayerLoc, -1.0f, true, true, false, true, nullptr, true);
        }
        else
        {
            MemberController->RunBehaviorTree(Member->Behavior);
        }
    }
    UpdateHUDSwap.Broadcast(GetLeader());
}

// Hands the lead to the next standing member. It collects the controllers, releases the outgoing
// leader, walks the party for a successor, moves the camera and strafe state over, and tells the
// blackboards, the HUD and the save. The checks are spread along the way, so a failure late in the
// method leaves the earlier steps done.
void ABaseObserver::SwapPlayer() { RaiseEvent<void()>(this, OSTRAVINE_SwapPlayer); }
void ABaseObserver::SwapPlayer_Implementation()
{
    ABaseObserverController* ObserverController = Cast<ABaseObserverController>(GetController());
    if (!ObserverController)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get observer controller failed."));
        return;
    }
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABaseObserver::SwapPlayer_Implementation - Get game instance failed.", false)) return;
    const int32 NumPlayers = GameInstance->NumPlayers;
    // A party that was not built whole (or a leader index from a damaged save) cannot be walked.
    if (PlayerRefs.Num() < NumPlayers + 1 || !PlayerRefs.IsValidIndex(leaderIndex))
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Party incomplete: %d members for %d party indices, leader index %d."),
               PlayerRefs.Num(), NumPlayers + 1, leaderIndex);
        return;
    }

    // --- the members' AI controllers; the outgoing leader's tree runs again ---
    TArray<ABaseController*> Controllers;
    for (int32 i = 0; i < PlayerRefs.Num(); ++i)
    {
        if (i == dontSwapPlayerTypeIndex)
        {
            // The null holds the reserve's place, so that Controllers and PlayerRefs share their
            // indices and Controllers[leaderIndex] below fits the new leader. The walk never picks
            // the reserve, so this entry is not used.
            Controllers.Add(nullptr);
            continue;
        }
        ABasePlayer* Member = PlayerRefs[i];
        if (!Member)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Player ref not set."));
            return;
        }
        ABaseController* MemberController = Cast<ABaseController>(Member->GetController());
        if (!MemberController)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get player controller failed."));
            return;
        }
        Controllers.Add(MemberController);
        // A leader that was just knocked out stays without AI until it revives.
        if (i == leaderIndex && !Member->IsKO) MemberController->RunBehaviorTree(Member->Behavior);
    }

    // --- the outgoing leader ---
    ABasePlayer* Outgoing = PlayerRefs[leaderIndex];
    if (!Outgoing)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Player ref not set."));
        return;
    }
    // The release of a cast key goes to whoever leads at that moment. A charge left running here
    // would not get the release meant for it.
    Outgoing->CancelCharge();
    // The new camera starts from the outgoing camera's direction.
    const bool bHasCameraRotation = Outgoing->Boom != nullptr;
    // Read before the boom stops following the controller, while it still holds the direction the
    // player sees.
    const FRotator CameraRotation = bHasCameraRotation ? Outgoing->Boom->GetComponentRotation() : FRotator::ZeroRotator;
    if (Outgoing->Boom) SetBoomFollowsController(*Outgoing->Boom, false);
    UCharacterMovementComponent* OutgoingMovement = Outgoing->GetCharacterMovement();
    if (!OutgoingMovement)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get movement component failed."));
        return;
    }
    if (InStrafeMode && UStaticFuncLib::ValidatePointer(Outgoing->Boom, "ABaseObserver::SwapPlayer_Implementation - Leader boom null.", false))
    {
        SetBoomFollowsController(*Outgoing->Boom, false);
        // Back under its AI, the member turns towards where it walks again; strafe mode had
        // switched that off.
        OutgoingMovement->bOrientRotationToMovement = true;
    }

    // --- the next standing member, the reserve skipped; the outgoing leader is the last candidate ---
    const int32 StartIndex = leaderIndex;
    bool bFound = false;
    // One try for each party index. With NumPlayers 3, leader 2 and reserve 3, the walk goes 3
    // (passed over), 0, 1 and then 2, the outgoing leader itself. If only that one stands, it
    // keeps the lead.
    for (int32 Tries = 0; Tries <= NumPlayers; ++Tries)
    {
        leaderIndex = leaderIndex + 1 > NumPlayers ? 0 : leaderIndex + 1;
        if (leaderIndex == dontSwapPlayerTypeIndex) continue;
        // Null entries cannot turn up here: the controller loop above has already returned on
        // them, and the reserve, which that loop does not check, is passed over one line earlier.
        if (!PlayerRefs[leaderIndex]->IsKO)
        {
            bFound = true;
            break;
        }
    }
    if (!bFound)
    {
        // A beaten party keeps its last leader index, so GetLeader still names the same member
        // during the outro.
        leaderIndex = StartIndex;
        RaiseStartOutroOnce();
        return;
    }
    // A standing member leads: a later defeat is a new one.
    bOutroStarted = false;

    // --- the new leader ---
    ABasePlayer* NewLeader = PlayerRefs[leaderIndex];
    ObserverController->PlayerLeader = NewLeader;
    UBrainComponent* Brain = Controllers[leaderIndex]->GetBrainComponent();
    if (!Brain)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get brain component failed."));
        return;
    }
    // The player steers this member from now on, so its tree must not. If the walk came back round
    // to the outgoing leader, this also stops the tree restarted for it above.
    Brain->StopLogic(TEXT("New Leader"));
    if (InStrafeMode)
    {
        UCharacterMovementComponent* NewMovement = NewLeader->GetCharacterMovement();
        if (!NewMovement)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get movement component failed."));
            return;
        }
        // Strafe mode belongs to the party and not to one member, so the new leader takes over its
        // settings. The boom is not set to follow yet; the realign in Tick does that once the
        // leader faces the camera's way.
        NewMovement->bOrientRotationToMovement = false;
        isRealigning = true;
    }
    // The new view starts in the old direction, so the blend moves the camera without swinging it
    // round. Without a stored rotation the boom is left alone, as the zero rotator would point it
    // along the world's X axis.
    if (NewLeader->Boom && bHasCameraRotation) NewLeader->Boom->SetWorldRotation(CameraRotation);
    ObserverController->SetViewTargetWithBlend(NewLeader, 0.3f, VTBlend_Cubic, 0.5f, false);

    // Every member's AI learns the new leader; the reserve member's is left alone.
    for (int32 i = 0; i <= NumPlayers; ++i)
    {
        if (i == dontSwapPlayerTypeIndex) continue;
        UBlackboardComponent* Blackboard = UAIBlueprintHelperLibrary::GetBlackboard(PlayerRefs[i]);
        if (!Blackboard)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::SwapPlayer_Implementation - Get blackboard component failed."));
            return;
        }
        Blackboard->SetValueAsObject(LeaderBlackboardName, NewLeader);
    }

    UpdateHUDSkills.Broadcast(NewLeader);
    if (softLockTarget) UpdateHUDSkills_2.Broadcast(NewLeader, Cast<ABaseEnemy>(softLockTarget));
    UpdateHUDSwap.Broadcast(NewLeader);
    // The pawn moves at once instead of waiting for the next Tick. PlayerFellKOed counts on it:
    // straight after a swap it puts the fallen member at the pawn's location.
    SetActorLocation(NewLeader->GetActorLocation(), false, nullptr, ETeleportType::None);
    NewLeader->CancelCharge();
    // Stands last, when leaderIndex is settled and the other steps have succeeded. The returns
    // above leave the save as it was.
    UStaticFuncLib::UpdateSave_PlayerLeader(this);
}

// Moves the leader along the camera's heading, flattened to the ground. forwardAxis is stored only
// when the input was used, so it keeps its value through a dodge.
void ABaseObserver::MoveFoward(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_MoveFoward, AxisValue); }
void ABaseObserver::MoveFoward_Implementation(float AxisValue)
{
    ABasePlayer* Leader = nullptr;
    APlayerCameraManager* CameraManager = GetMovementCamera(Leader, "ABaseObserver::MoveFoward_Implementation - Player ref not set.",
                                                            "ABaseObserver::MoveFoward_Implementation - Get observer controller failed.",
                                                            "ABaseObserver::MoveFoward_Implementation - Get camera manager failed.");
    if (!CameraManager) return;

    // Along the ground: a camera looking straight down gives no forward direction at all.
    FVector Direction = CameraManager->GetActorForwardVector();
    Direction.Z = 0.f;
    // Dropping Z shortens the vector when the camera tilts, and scaling it back keeps the pace
    // even. At 60 degrees down the ground part is 0.5 long, its square 0.25, so it is doubled.
    // Below the threshold the vector stays close to zero instead of being divided by almost
    // nothing.
    const float LengthSquared = Direction.X * Direction.X + Direction.Y * Direction.Y;
    if (LengthSquared > 1e-8f) Direction = Direction * (1.f / FMath::Sqrt(LengthSquared));
    Leader->AddMovementInput(Direction, AxisValue, true);
    forwardAxis = AxisValue;
}

void ABaseObserver::MoveRight(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_MoveRight, AxisValue); }
void ABaseObserver::MoveRight_Implementation(float AxisValue)
{
    ABasePlayer* Leader = nullptr;
    APlayerCameraManager* CameraManager = GetMovementCamera(Leader, "ABaseObserver::MoveRight_Implementation - Player ref not set.",
                                                            "ABaseObserver::MoveRight_Implementation - Get observer controller failed.",
                                                            "ABaseObserver::MoveRight_Implementation - Get camera manager failed.");
    if (!CameraManager) return;

    // The camera's right vector lies flat as long as the camera does not roll.
    Leader->AddMovementInput(CameraManager->GetActorRightVector(), AxisValue, true);
    rightAxis = AxisValue;
}

// The gate both movement handlers pass through. A returned camera means that OutLeader is set too,
// so callers need to test only the result; on null OutLeader may or may not be set. The messages
// come from the caller, so the log names the handler that failed.
APlayerCameraManager* ABaseObserver::GetMovementCamera(ABasePlayer*& OutLeader, const char* MissingLeader, const char* MissingController,
                                                       const char* MissingCamera)
{
    OutLeader = GetLeader();
    if (!UStaticFuncLib::ValidatePointer(OutLeader, MissingLeader, false)) return nullptr;
    // A dodge ignores movement input entirely; the axis values keep what they were before it.
    if (OutLeader->isDodging) return nullptr;
    ABaseObserverController* ObserverController = Cast<ABaseObserverController>(GetController());
    if (!UStaticFuncLib::ValidatePointer(ObserverController, MissingController, false)) return nullptr;
    APlayerCameraManager* CameraManager = ObserverController->PlayerCameraManager;
    if (!UStaticFuncLib::ValidatePointer(CameraManager, MissingCamera, false)) return nullptr;
    return CameraManager;
}

// Applies one turn to every member's boom, the reserve's included, so the cameras move together
// and not just the leader's. A missing member or boom ends the walk, and the booms before it have
// been turned by then.
template <typename FTurn>
void ABaseObserver::TurnMemberBooms(const char* MissingMember, const char* MissingBoom, FTurn&& Turn)
{
    for (ABasePlayer* Member : PlayerRefs)
    {
        if (!Member)
        {
            UE_LOG(MyLog, Error, TEXT("%s"), MissingMember);
            return;
        }
        if (!Member->Boom)
        {
            UE_LOG(MyLog, Error, TEXT("%s"), MissingBoom);
            return;
        }
        Turn(*Member->Boom);
    }
}

void ABaseObserver::LookUp(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_LookUp, AxisValue); }
void ABaseObserver::LookUp_Implementation(float AxisValue)
{
    // In strafe mode the realign levels the leader's boom and then lets it follow the controller,
    // so a pitch added here would work against it.
    if (InStrafeMode) return;
    // Runs every frame, so every boom's pitch stays clamped and its roll level even without input.
    TurnMemberBooms("ABaseObserver::LookUp_Implementation - Player ref not set.", "ABaseObserver::LookUp_Implementation - Player boom not set.",
                    [AxisValue](USpringArmComponent& Boom) {
                        Boom.AddLocalRotation(FRotator(AxisValue, 0.f, 0.f));
                        const FRotator Rotation = Boom.GetComponentRotation();
                        // The limits apply to the world pitch after the turn: a boom at 28 degrees
                        // with an input of 5 reaches 33 and is set back to 30. Writing 0 for the
                        // roll removes any tilt that local turns have built up.
                        Boom.SetWorldRotation(FRotator(FMath::Clamp(Rotation.Pitch, MinBoomPitch, MaxBoomPitch), Rotation.Yaw, 0.f));
                    });
}

// Outside strafe mode the booms turn round the members; in strafe mode the leader's body turns
// instead.
void ABaseObserver::LookRight(float AxisValue) { RaiseEvent<void(float)>(this, OSTRAVINE_LookRight, AxisValue); }
void ABaseObserver::LookRight_Implementation(float AxisValue)
{
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABaseObserver::LookRight_Implementation - Get game instance failed.", false)) return;
    // The turn is in degrees per call: an axis value of 0.5 with a CameraRotSpeed of 2 gives 1
    // degree.
    const FRotator Turn(0.f, AxisValue * GameInstance->CameraRotSpeed, 0.f);

    if (InStrafeMode)
    {
        // The leader turns; its camera turns along only while it is still coming round behind it.
        ABasePlayer* Leader = GetLeader();
        if (!Leader)
        {
            UE_LOG(MyLog, Error, TEXT("ABaseObserver::LookRight_Implementation - Player ref not set."));
            return;
        }
        // Boom and body turn by the same amount, so looking around during a realign does not widen
        // the gap that Tick is closing.
        if (isRealigning && Leader->Boom) Leader->Boom->AddLocalRotation(Turn);
        Leader->AddActorLocalRotation(Turn);
        return;
    }
    // A local yaw on a tilted boom brings in some roll as well, which LookUp levels out with its
    // next call.
    TurnMemberBooms("ABaseObserver::LookRight_Implementation - Player ref not set.", "ABaseObserver::LookRight_Implementation - Player boom not set.",
                    [&Turn](USpringArmComponent& Boom) { Boom.AddLocalRotation(Turn); });
}

// Ends a lost game: the listeners are told to show the menu, then the members lose their
// controllers and stop acting. Native code raises it through RaiseStartOutroOnce, so one defeat
// shows one menu.
void ABaseObserver::StartOutro() { RaiseEvent<void()>(this, OSTRAVINE_StartOutro); }
void ABaseObserver::StartOutro_Implementation()
{
    CreateYouLoseMenu.Broadcast();
    DestroyPlayerControllers();
}

// A defeat can be noticed twice, by PlayerKOed and by a swap that finds no one standing. The flag
// lets only the first through, until Tick, PlayerKOed or SwapPlayer sees a standing member and
// clears it.
void ABaseObserver::RaiseStartOutroOnce()
{
    if (bOutroStarted) return;
    // Set before the event is raised, so a knock-out or swap that happens during the outro finds
    // the flag up and does not start a second one.
    bOutroStarted = true;
    StartOutro();
}

// Uses the same rule as PlayerKOed: the reserve does not count. Empty entries count as fallen, and
// an empty party gives false, so Tick leaves the outro flag alone.
bool ABaseObserver::AnyMemberStands() const
{
    for (int32 i = 0; i < PlayerRefs.Num(); ++i)
    {
        if (PlayerRefs[i] && !PlayerRefs[i]->IsKO && i != dontSwapPlayerTypeIndex) return true;
    }
    return false;
}

// Pauses first and then asks for the menu. Without the controller neither happens, so no menu
// appears over a running game.
void ABaseObserver::PauseGame() { RaiseEvent<void()>(this, OSTRAVINE_PauseGame); }
void ABaseObserver::PauseGame_Implementation()
{
    ABaseObserverController* ObserverController = Cast<ABaseObserverController>(GetController());
    if (!ObserverController)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::PauseGame_Implementation - Get controller failed."));
        return;
    }
    // Unpausing belongs to the pause menu's scripts.
    ObserverController->SetPause(true);
    CreatePauseMenu.Broadcast();
}

// The key is bound and the event is raised, but the native body is empty; an inventory comes from
// a script that overrides it.
void ABaseObserver::ToggleInventory() { RaiseEvent<void()>(this, OSTRAVINE_ToggleInventory); }
void ABaseObserver::ToggleInventory_Implementation() {}

// The leader is looked up at the press, so the charge belongs to whoever leads then.
void ABaseObserver::CastLeft() { RaiseEvent<void()>(this, OSTRAVINE_CastLeft); }
void ABaseObserver::CastLeft_Implementation()
{
    ABasePlayer* Leader = GetLeader();
    if (!Leader)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::CastLeft_Implementation - Player ref not set."));
        return;
    }
    Leader->BeginLeftSkillCharge();
}

// Looks the leader up again at the release. After a swap between press and release this is the new
// leader, whose charge SwapPlayer has cancelled.
void ABaseObserver::ReleaseLeft() { RaiseEvent<void()>(this, OSTRAVINE_ReleaseLeft); }
void ABaseObserver::ReleaseLeft_Implementation()
{
    ABasePlayer* Leader = GetLeader();
    if (!UStaticFuncLib::ValidatePointer(Leader, "ABaseObserver::ReleaseLeft_Implementation - Player ref not set.", false)) return;
    Leader->ReleaseLeftSkill();
}

void ABaseObserver::CastRight() { RaiseEvent<void()>(this, OSTRAVINE_CastRight); }
void ABaseObserver::CastRight_Implementation()
{
    ABasePlayer* Leader = GetLeader();
    if (!Leader)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::CastRight_Implementation - Player ref not set."));
        return;
    }
    Leader->BeginRightSkillCharge();
}

void ABaseObserver::ReleaseRight() { RaiseEvent<void()>(this, OSTRAVINE_ReleaseRight); }
void ABaseObserver::ReleaseRight_Implementation()
{
    ABasePlayer* Leader = GetLeader();
    if (!UStaticFuncLib::ValidatePointer(Leader, "ABaseObserver::ReleaseRight_Implementation - Player ref not set.", false)) return;
    Leader->ReleaseRightSkill();
}

// One body for the four cycling handlers. The member pointer chooses the left or the right skill
// index, and the HUD is then told of the result, with the soft lock's target when there is one.
void ABaseObserver::CycleSkill(int32 ABasePlayer::*SelectedIndex, int32 Step, const char* MissingLeaderMessage)
{
    ABasePlayer* Leader = GetLeader();
    if (!Leader)
    {
        UE_LOG(MyLog, Error, TEXT("%s"), MissingLeaderMessage);
        return;
    }
    // Only the wrap in the direction of the step is applied: an index already out of range is not
    // otherwise corrected (stepping back from 7 in a list of three gives 6).
    const int32 Count = Leader->Skills.Num();
    // A reference into the leader, so the lines below change its selection directly.
    int32& Index = Leader->*SelectedIndex;
    Index += Step;
    // In a list of three, stepping back from 0 gives -1, which becomes 2, and stepping on from 2
    // gives 3, which becomes 0. With no skills at all, stepping back from 0 leaves -1 and stepping
    // on gives 0, and neither names an entry.
    if (Step < 0 && Index < 0) Index = Count - 1;
    if (Step > 0 && Index > Count - 1) Index = 0;

    UpdateHUDSkills.Broadcast(Leader);
    if (softLockTarget) UpdateHUDSkills_2.Broadcast(Leader, Cast<ABaseEnemy>(softLockTarget));
}

void ABaseObserver::CycleLeft() { RaiseEvent<void()>(this, OSTRAVINE_CycleLeft); }
void ABaseObserver::CycleLeft_Implementation()
{
    CycleSkill(&ABasePlayer::leftSelectedSkillIndex, -1, "ABaseObserver::CycleLeft_Implementation - Player ref not set.");
}

// The "2" stands for the right skill slot here, not for a second step to the left.
void ABaseObserver::CycleLeft2() { RaiseEvent<void()>(this, OSTRAVINE_CycleLeft2); }
void ABaseObserver::CycleLeft2_Implementation()
{
    CycleSkill(&ABasePlayer::rightSelectedSkillIndex, -1, "ABaseObserver::CycleLeft2_Implementation - Player ref not set.");
}

void ABaseObserver::CycleRight() { RaiseEvent<void()>(this, OSTRAVINE_CycleRight); }
void ABaseObserver::CycleRight_Implementation()
{
    CycleSkill(&ABasePlayer::leftSelectedSkillIndex, 1, "ABaseObserver::CycleRight_Implementation - Player ref not set.");
}

void ABaseObserver::CycleRight2() { RaiseEvent<void()>(this, OSTRAVINE_CycleRight2); }
void ABaseObserver::CycleRight2_Implementation()
{
    CycleSkill(&ABasePlayer::rightSelectedSkillIndex, 1, "ABaseObserver::CycleRight2_Implementation - Player ref not set.");
}

// Asks the leader's capsule what it touches at the moment of the press, so nothing has to remember
// entering or leaving a swap point. The exchange itself is left to whoever listens to the
// broadcast.
void ABaseObserver::Interact() { RaiseEvent<void()>(this, OSTRAVINE_Interact); }
void ABaseObserver::Interact_Implementation()
{
    ABasePlayer* Leader = GetLeader();
    UCapsuleComponent* Capsule = Leader ? Leader->GetCapsuleComponent() : nullptr;
    if (!Capsule) return;
    TArray<AActor*> Overlapping;
    Capsule->GetOverlappingActors(Overlapping);
    // Once per swap point the leader stands in.
    for (AActor* Actor : Overlapping)
    {
        if (Actor && Actor->IsA(ABasePlayerSwapActor::StaticClass())) SwapWithExtraPlayer.Broadcast();
    }
}

void ABaseObserver::ToggleDebugInfo() { RaiseEvent<void()>(this, OSTRAVINE_ToggleDebugInfo); }
void ABaseObserver::ToggleDebugInfo_Implementation() { bPrintDebugToScreen = !bPrintDebugToScreen; }

// Turns strafe mode on for the current leader. Leader, boom and movement are checked before
// anything changes, so a failure leaves all three as they were. InStrafeMode is not set here:
// ToggleStrafe and SetUpParty set it before they call.
void ABaseObserver::ActivateStrafe()
{
    ABasePlayer* Leader = GetLeader();
    if (!Leader)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::ActivateStrafe - Player ref not set."));
        return;
    }
    if (!Leader->Boom)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::ActivateStrafe - Player boom not set."));
        return;
    }
    UCharacterMovementComponent* Movement = Leader->GetCharacterMovement();
    if (!Movement)
    {
        UE_LOG(MyLog, Error, TEXT("ABaseObserver::ActivateStrafe - Get movement component failed."));
        return;
    }
    Movement->bOrientRotationToMovement = false;
    // The frame update turns the leader to the camera's heading, then lets the boom follow.
    isRealigning = true;

    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    // A missing game instance costs only the sound and the stored flag; the leader still strafes
    // and the listeners are still told.
    const bool bHasGameInstance = UStaticFuncLib::ValidatePointer(GameInstance, "BaseObserver-- Getting and casting the game instance failed", false);
    if (bHasGameInstance) UGameplayStatics::PlaySound2D(this, theSound, GameInstance->EffectsVolume, 1.0f, 0.0f);
    Strafe.Broadcast(true);
    // Set before the save update below, the order DeactivateStrafe keeps as well.
    if (bHasGameInstance) GameInstance->isStrafing = true;
    UStaticFuncLib::UpdateSave_GameplayValues(this);
}

// Undoes ActivateStrafe for the current leader and makes the same checks before the first change.
void ABaseObserver::DeactivateStrafe()
{
    ABasePlayer* Leader = GetLeader();
    if (!UStaticFuncLib::ValidatePointer(Leader, "ABaseObserver::DeactivateStrafe - Leader not set.", false)) return;
    if (!UStaticFuncLib::ValidatePointer(Leader->Boom, "ABaseObserver::DeactivateStrafe - Leader boom not set.", false)) return;
    UCharacterMovementComponent* Movement = Leader->GetCharacterMovement();
    if (!UStaticFuncLib::ValidatePointer(Movement, "ABaseObserver::DeactivateStrafe - Get movement component failed.", false)) return;

    // A realign still under way has to be called off. Otherwise Tick would finish it later and
    // make the boom follow the controller again after strafe mode had ended.
    isRealigning = false;
    SetBoomFollowsController(*Leader->Boom, false);
    Movement->bOrientRotationToMovement = true;
    Strafe.Broadcast(false);
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (UStaticFuncLib::ValidatePointer(GameInstance, "BaseObserver-- Getting and casting the game instance failed", false))
        GameInstance->isStrafing = false;
    UStaticFuncLib::UpdateSave_GameplayValues(this);
}

// Takes the controllers away from the members and leaves the player's own controller alone, so the
// menu that StartOutro has just asked for still has its player.
void ABaseObserver::DestroyPlayerControllers()
{
    UOstravineGameInstance* GameInstance = Cast<UOstravineGameInstance>(GetGameInstance());
    if (!UStaticFuncLib::ValidatePointer(GameInstance, "ABaseObserver::DestroyPlayerControllers - Get game instance failed.", false)) return;
    // The members stay in the level, without AI; the reserve member's controller goes too.
    for (int32 i = 0; i <= GameInstance->NumPlayers && i < PlayerRefs.Num(); ++i)
    {
        // An empty entry is stepped over, so one failed spawn does not keep the other members' AI
        // running.
        if (!PlayerRefs[i]) continue;
        if (AController* MemberController = PlayerRefs[i]->GetController()) MemberController->Destroy(false, true);
    }
}

// Gives null both for an index outside the list, as a damaged save can cause, and for a member
// that failed to spawn. Callers have to test the result and should not keep it, since a swap
// changes the answer.
ABasePlayer* ABaseObserver::GetLeader() { return PlayerRefs.IsValidIndex(leaderIndex) ? PlayerRefs[leaderIndex] : nullptr; }

// The class filter leaves party members out, so the soft lock cannot settle on one of them. The
// list is in no promised order and is empty when nothing is near.
TArray<AActor*> ABaseObserver::GetOverlappingEnemies()
{
    TArray<AActor*> Enemies;
    if (NearbyEnemyCollider) NearbyEnemyCollider->GetOverlappingActors(Enemies, ABaseEnemy::StaticClass());
    return Enemies;
}

// Brings the hidden reserve member into view at a given place, undoing what SetUpParty did to hide
// it. Its behaviour tree stays stopped, and the scale in the transform is not used.
void ABaseObserver::LoadExtraPlayer(const FTransform& _spawnTransform)
{
    // A reserve index that names no member (a neutral or boss member swapped out) holds no one back.
    ABasePlayer* Reserve = PlayerRefs.IsValidIndex(dontSwapPlayerTypeIndex) ? PlayerRefs[dontSwapPlayerTypeIndex] : nullptr;
    if (!Reserve) return;
    Reserve->SetActorLocation(_spawnTransform.GetLocation(), false, nullptr, ETeleportType::None);
    Reserve->SetActorRotation(_spawnTransform.Rotator());
    // Shown and made solid only after the move, so it neither appears nor collides at the spot
    // where it was waiting.
    Reserve->SetActorHiddenInGame(false);
    Reserve->SetActorEnableCollision(true);
}

// Handles a member that fell out of the level. A fallen leader gives up the lead first, so the
// knock-out that follows finds someone else leading and does not move the lead a second time. If
// no one else stands, the swap returns the lead to the same member, and its knock-out then starts
// the outro.
void ABaseObserver::PlayerFellKOed(ABasePlayer* KOedPlayer)
{
    if (!KOedPlayer) return;
    // The lead moves on before the fallen member is hurt.
    if (KOedPlayer == GetLeader()) SwapPlayer();
    const FDamageEvent Fall(UBaseDamageType::StaticClass());
    // Asks for exactly the health that is left, with the player's controller as instigator and
    // this pawn as the cause.
    KOedPlayer->TakeDamage(KOedPlayer->HP, Fall, GetController(), this);
    // After a swap the pawn already stands at the new leader, so the fallen member ends up with
    // the party and not where it fell.
    KOedPlayer->SetActorLocation(GetActorLocation(), false, nullptr, ETeleportType::None);
}

// Flips the flag before calling either function, because neither of them sets it.
void ABaseObserver::ToggleStrafe()
{
    InStrafeMode = !InStrafeMode;
    if (InStrafeMode) ActivateStrafe();
    else DeactivateStrafe();
}

IMPLEMENT_CLASS(ABaseObserver, TEXT("/Script/Ostravine"))

void ABaseObserver::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    constexpr EMemberAccess Protected = EMemberAccess::Protected;
    // An event is registered with its _Implementation, the body that runs when no script overrides
    // it. The names in braces belong to the parameters in order, so a changed signature has to be
    // changed here too.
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
    // These are registered as plain functions: scripts can call them but not replace them, and
    // native calls go straight to the body.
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
    // Scripts may read the reserve index but not write it, as a change has to come with the
    // playerIndex and behaviour tree changes that SwapFourth makes.
    R.Property("dontSwapPlayerTypeIndex", &ABaseObserver::dontSwapPlayerTypeIndex, BlueprintReadOnly);
    R.Property("softLockTarget", &ABaseObserver::softLockTarget, EditAnywhere | BlueprintReadWrite);
    R.Property("reticleBP", &ABaseObserver::reticleBP, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("forwardAxis", &ABaseObserver::forwardAxis, EditAnywhere | BlueprintReadWrite, Protected);
    R.Property("rightAxis", &ABaseObserver::rightAxis, EditAnywhere | BlueprintReadWrite, Protected);
    // Needs a party member class for each index from 0 to NumPlayers; SetUpParty stops at the
    // first slot that is empty or holds another kind of class.
    R.Property("PlayerTypes", &ABaseObserver::PlayerTypes, EditAnywhere | BlueprintReadWrite);
    R.Property("InStrafeMode", &ABaseObserver::InStrafeMode, EditAnywhere | BlueprintReadWrite);
    R.Property("PlayerRefs", &ABaseObserver::PlayerRefs, EditAnywhere | BlueprintReadWrite);
    // Scripts can write both the party list and the leader index, a further reason why native code
    // checks the index against the list before using it. Writing the index alone moves no camera
    // and stops no behaviour tree; SwapPlayer does that.
    R.Property("leaderIndex", &ABaseObserver::leaderIndex, EditAnywhere | BlueprintReadWrite);
    R.Property("LeaderBlackboardName", &ABaseObserver::LeaderBlackboardName, EditAnywhere | BlueprintReadWrite);
    R.Property("NearbyEnemyCollider", &ABaseObserver::NearbyEnemyCollider, EditAnywhere | BlueprintReadWrite);
    R.Property("theSound", &ABaseObserver::theSound, EditAnywhere | BlueprintReadWrite);
}
