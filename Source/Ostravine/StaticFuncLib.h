#pragma once
// UStaticFuncLib: the game's library of static functions (saving and loading, checkpoints, the
// element colour and damage-level tables, cone targeting) and its failure-report helper. Scripts
// reach the library through its reflected static functions; ValidatePointer is for native code
// only and is not reflected.

#include "Platform/Object/CoreUObject.h"
#include "Source/Ostravine/DamageLevel.h"
#include "Source/Ostravine/ElementTypes.h"

class AActor;
class APawn;
class ABaseCreature;
class ABaseObserver;
class UOstravineGameInstance;
class UOstravineSave;

class UStaticFuncLib : public UObject
{
    DECLARE_CLASS(UStaticFuncLib, UObject)

public:
    explicit UStaticFuncLib(const FObjectInitializer& ObjectInitializer);

    // True when the stored checkpoint names the level of WorldContextObject's world.
    static bool CheckpointIsValid(UObject* WorldContextObject);

    // Of the candidates, the living creature within _dist units of _inActor (inclusive) whose
    // direction is nearest _inActor's forward direction, inside the cone of full opening angle
    // _FOVDegrees; ties go to the earliest entry. Non-creatures pass through without blocking;
    // _inActor itself is never picked. Null when none qualifies or _inActor is null.
    static ABaseCreature* FindCreaturesInCone(TArray<AActor*> _potentialTargets, AActor* _inActor, float _FOVDegrees, float _dist);

    // The colour (red, green, blue, alpha) that stands for an element; BOSS_TYPE and values
    // outside the enumeration give the neutral colour (0, 0, 0, 1).
    static FVector4 GetColor(EElementTypes theCreatureElem);
    // The game viewport's size in pixels (width in X, height in Y); (0, 0) without a viewport.
    static FVector2D GetCurrentResolution();
    // The damage level of an attack of element damageCauser on a target of element
    // damageReceiver: NORMAL when either is neutral, BUFF for equal elements, else HIGH or LOW by
    // the cycle fire > earth > lightning > water > fire, else NORMAL. Never NONE, STATUS, LVLUP
    // or SKILLLVLUP.
    static EDamageLevel GetDamageLevel(EElementTypes damageCauser, EElementTypes damageReceiver);

    // --- saving and loading ---
    // The save record lives in the game instance's LoadedGame and is written to its slot
    // (slotName, user index slotIndex). Functions handed a party pawn find the game instance
    // through its world.

    // Brings the party pawn's strafe mode in line with the strafe key when a cutscene ends.
    static void HandleEndCutsceneStrafe(ABaseObserver* observer);
    // Creates or loads the save record, once per run. A loaded record that holds a level beyond
    // what its party member can hold (judged by the party member class's defaults) is refused:
    // its file is set aside, as an unreadable slot's is, and play goes on from a new record.
    static void InitializeSavedGame(UOstravineGameInstance* _gameInst);
    // Always empty.
    static TArray<UOstravineSave*> LoadAllSaveGames(AActor* _actor);
    // Loads the record and copies the preferences into the game instance; false when the game
    // instance is not found. The levels of a record loaded here are judged by the defaults of
    // the party pawn's PlayerTypes.
    static bool Load_BeginPlay(ABaseObserver* _observer);
    // Writes the record to the slot; the engine's result, false when the game instance is not found.
    static bool SaveGame(ABaseObserver* _observer);
    static void UpdateSave_Checkpoint(ABaseObserver* _observer, const FTransform& _newLoadTransform);
    static void UpdateSave_GameplayValues(ABaseObserver* _observer);
    // Copies every member's level, kill counters and first two skills into its entry (the
    // record grows to one entry per party index); an index without a member, a member that
    // refused its saved entry, and a skill slot a member lacks keep what the entry held. Writes
    // the slot unless the leader is in battle.
    static void UpdateSave_PlayerData(ABaseObserver* _observer);
    static void UpdateSave_PlayerLeader(ABaseObserver* _observer);

    // Reports a missing object. True when pointer is not null, and then nothing is logged or
    // shown. Otherwise writes message (null or empty: an empty line) to MyLog at Error while MyLog
    // admits Error, printed literally ("%" is not a placeholder); with printToScreen also adds it
    // to the on-screen debug messages as a new red line on top for 4 seconds, whatever MyLog's
    // verbosity; and returns false. The pointer is never dereferenced.
    static bool ValidatePointer(const void* pointer, const char* message, bool printToScreen);

    // Sets a bool key on the blackboard of the AI controlling pawn; reports (and does nothing)
    // when there is no controller, it is not an AI controller, or it has no blackboard. A key the
    // blackboard does not define as a bool changes nothing.
    static void SetPawnBlackboardBool(FName key, bool value, APawn* pawn);
};
