#pragma once
// ABaseObserver: the party pawn. An invisible pawn that the player controller possesses and
// through which the player steers the party: it spawns the members (PlayerTypes, one per party
// index) when play begins and keeps them in PlayerRefs, remembers the leader (leaderIndex) and
// the reserve member held back (dontSwapPlayerTypeIndex), follows the leader every frame, owns
// the soft-lock target and the reticle marking it, and raises the events the HUD and menus bind.
// One exists per gameplay level; arenas and skills take the first one they find.
//
// Designer-set values: reticleBP (an ABaseReticle class), PlayerTypes (ABasePlayer classes, at
// least NumPlayers+1 entries), LeaderBlackboardName ("Leader"), theSound (played in 2D when
// strafe mode switches on).

#include "Platform/Framework/Game/Pawn.h"
#include "Source/Ostravine/OstravineSignatures.h"

class AActor;
class APlayerCameraManager;
class ABaseCreature;
class ABasePlayer;
class ABaseReticle;
class USoundBase;
class USphereComponent;
class UOstravineGameInstance;

class ABaseObserver : public APawn
{
    DECLARE_CLASS(ABaseObserver, APawn)

public:
    explicit ABaseObserver(const FObjectInitializer& ObjectInitializer);

    // --- engine overrides ---
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    // --- native events (public) ---
    // A party member fell; bound to each member's KOed event.
    void PlayerKOed(ABasePlayer* KOedPlayer);
    virtual void PlayerKOed_Implementation(ABasePlayer* KOedPlayer);
    // Draws the leader's outline in thecolor; the native body is empty (a script override draws).
    void SetOutline(FLinearColor thecolor);
    virtual void SetOutline_Implementation(FLinearColor thecolor);
    // Makes _currentSelected the reserve member, sending it to _extraPlayerLoc; the old reserve
    // member joins the party. The reserve index comes from the member's element (fire 0 ...
    // lightning 3); a neutral (-1) or boss (4) member leaves an index that holds no one back.
    void SwapFourth(ABasePlayer* _currentSelected, FVector _extraPlayerLoc);
    virtual void SwapFourth_Implementation(ABasePlayer* _currentSelected, FVector _extraPlayerLoc);
    // Hands the lead to the next member.
    void SwapPlayer();
    virtual void SwapPlayer_Implementation();
    // Axis inputs, raised every frame with the axis value (-1..1).
    void MoveFoward(float AxisValue);
    virtual void MoveFoward_Implementation(float AxisValue);
    void MoveRight(float AxisValue);
    virtual void MoveRight_Implementation(float AxisValue);
    void LookUp(float AxisValue);
    virtual void LookUp_Implementation(float AxisValue);
    void LookRight(float AxisValue);
    virtual void LookRight_Implementation(float AxisValue);

    // --- plain functions ---
    void ActivateStrafe();
    void DeactivateStrafe();
    void DestroyPlayerControllers();
    // PlayerRefs[leaderIndex]; null while leaderIndex is no valid index.
    ABasePlayer* GetLeader();
    // A new array with the enemies overlapping NearbyEnemyCollider.
    TArray<AActor*> GetOverlappingEnemies();
    // Places the reserve member at _spawnTransform and makes it visible and collidable.
    void LoadExtraPlayer(const FTransform& _spawnTransform);
    void PlayerFellKOed(ABasePlayer* KOedPlayer);
    void ToggleStrafe();

protected:
    // --- native events (protected) ---
    void StartOutro();
    virtual void StartOutro_Implementation();
    void PauseGame();
    virtual void PauseGame_Implementation();
    // The native body is empty.
    void ToggleInventory();
    virtual void ToggleInventory_Implementation();
    void CastLeft();
    virtual void CastLeft_Implementation();
    void ReleaseLeft();
    virtual void ReleaseLeft_Implementation();
    void CastRight();
    virtual void CastRight_Implementation();
    void ReleaseRight();
    virtual void ReleaseRight_Implementation();
    void CycleLeft();
    virtual void CycleLeft_Implementation();
    void CycleLeft2();
    virtual void CycleLeft2_Implementation();
    void CycleRight();
    virtual void CycleRight_Implementation();
    void CycleRight2();
    virtual void CycleRight2_Implementation();
    void Interact();
    virtual void Interact_Implementation();
    void ToggleDebugInfo();
    virtual void ToggleDebugInfo_Implementation();

    // --- properties (protected events) ---
    FObserverNotify CreateYouLoseMenu;
    FObserverHUDNotify UpdateHUDSwap;
    FObserverHUDNotify UpdateHUDSwap2;
    FObserverHUDNotify UpdateHUDSkills;
    FObserverHUDNotify2 UpdateHUDSkills_2;
    FObserverLevelNotify LevelTell;
    FObserverNotify CreatePauseMenu;
    FObserverNotify SwapWithExtraPlayer;
    FObserverHUDNotifyStrafe Strafe;

public:
    // Party index of the reserve member (read-only for scripts). It may name no member (-1, or the
    // party size, after a swap out of a neutral or boss member): then no one is held back.
    int32 dontSwapPlayerTypeIndex = 3;
    ABaseCreature* softLockTarget = nullptr;

protected:
    TSubclassOf<AActor> reticleBP;
    float forwardAxis = 0.f; // last forward movement axis value
    float rightAxis = 0.f;   // last sideways movement axis value

public:
    TArray<TSubclassOf<AActor>> PlayerTypes;
    bool InStrafeMode = false;
    // The spawned members in PlayerTypes order; the index is the party index of the save game.
    TArray<ABasePlayer*> PlayerRefs;
    int32 leaderIndex = 0;
    FName LeaderBlackboardName;
    // Root component: the sphere in which the soft lock looks for enemies.
    USphereComponent* NearbyEnemyCollider = nullptr;
    USoundBase* theSound = nullptr;

    // --- unreflected ---
    // The reticle spawned at the start of play; the level keeps it alive, the pawn never destroys it.
    ABaseReticle* spawnedReticle = nullptr;
    // The camera is turning back behind the leader.
    bool isRealigning = false;

private:
    // The start of play once the save record is loaded (BeginPlay calls it): reads the leader and
    // reserve indices from the save, places the pawn at a valid checkpoint, spawns the party in
    // formation and holds the reserve member back, makes the leader the view target and tells every
    // blackboard, outlines the leader, stops its AI and restores strafe mode. Stops with a MyLog
    // error at the first missing piece; what was done before stays done.
    void SetUpParty(UOstravineGameInstance& GameInstance);

    // Raises StartOutro once per defeat: later knock-outs and swaps of a party that is still down
    // do not raise it again (scripts may still call StartOutro themselves). It is armed again as
    // soon as the party stands (a member revives, or a standing member leads).
    void RaiseStartOutroOnce();
    // Whether any member but the reserve member is up; empty places are skipped, nothing is logged.
    bool AnyMemberStands() const;
    // Shared body of the four skill-cycling commands: steps the leader's selection index by Step
    // (+1 or -1), wrapping around the leader's skills.
    void CycleSkill(int32 ABasePlayer::*SelectedIndex, int32 Step, const char* MissingLeaderMessage);
    // The leader and the camera manager that movement input is made relative to; null (with the
    // failure reported by the caller's message) when either is missing or the leader dodges.
    APlayerCameraManager* GetMovementCamera(ABasePlayer*& OutLeader, const char* MissingLeader, const char* MissingController,
                                            const char* MissingCamera);
    // Runs Turn(boom) on every member's camera boom in party order; stops with the message of the
    // first member or boom that is missing. Allocates nothing (runs every frame).
    template <typename FTurn>
    void TurnMemberBooms(const char* MissingMember, const char* MissingBoom, FTurn&& Turn);

    // Set when the party pawn has raised StartOutro for the current defeat; cleared when the
    // party stands again.
    bool bOutroStarted = false;
};
