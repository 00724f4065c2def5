#pragma once
// Fixtures of the party pawn tests: a world in which a party controller possesses a party pawn
// whose party is four script members (fire, water, earth, lightning, in party index order), a
// script reticle and a recorder of the pawn's HUD and menu events. Input is played as key events
// through the layer's input-script player, with the key mappings of the project config.

#include "Platform/Framework/GameFramework.h"
#include "Platform/Host/InputScript.h"
#include "Source/Ostravine/BaseObserver.h"
#include "Source/Ostravine/BaseObserverController.h"
#include "Source/Ostravine/BasePlayer.h"
#include "Source/Ostravine/OstravineGameInstance.h"
#include "Source/Ostravine/OstravineSave.h"
#include "Tests/Platform/Framework/SaveTestTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

// One key event of a test's input, Frame counted from the start of the Play call it is given to.
struct FPartyKey
{
    int64 Frame = 0;
    const char* Key = "";
    bool bDown = true;
    bool bIsAxis = false;
    float Value = 0.f;

    static FPartyKey Press(int64 Frame, const char* Key) { return {Frame, Key, true, false, 0.f}; }
    static FPartyKey Release(int64 Frame, const char* Key) { return {Frame, Key, false, false, 0.f}; }
    static FPartyKey Axis(int64 Frame, const char* Key, float Value) { return {Frame, Key, false, true, Value}; }
};

class FPartyTestWorld
{
public:
    // Builds the world, the controller (with the config's key mappings) and the possessed pawn;
    // play has not begun, so a test can change the save record or the pawn first. ObserverClass
    // may be a script class of the party pawn.
    explicit FPartyTestWorld(UClass* ObserverClass = nullptr);
    ~FPartyTestWorld();
    UWorld* operator->() const { return World; }
    UWorld* Get() const { return World; }
    UOstravineGameInstance* GameInstance() const { return GI; }
    // The loaded save record the pawn starts from (defaults of a new record).
    UOstravineSave* Save() const { return GI->LoadedGame; }
    ABaseObserver* Observer() const { return Pawn; }
    ABaseObserverController* Controller() const { return PC; }
    ABasePlayer* Member(int32 Index) const { return Pawn->PlayerRefs.IsValidIndex(Index) ? Pawn->PlayerRefs[Index] : nullptr; }

    // Begins play. While the save functions cannot load a record in this build, the pawn stops
    // its start of play at the load; the party is then set up from the prepared record, as the
    // pawn does once the record is loaded.
    void BeginPlay();
    // Plays Frames frames of DeltaSeconds, delivering Keys at the start of their frames.
    void Play(int32 Frames, std::initializer_list<FPartyKey> Keys = {}, float DeltaSeconds = 1.f / 60.f);
    // Presses and releases Key in one frame, then plays one more frame.
    void Tap(const char* Key);

private:
    // Save slots written during the test go to a folder of its own, removed afterwards.
    FScopedSaveDir Saves;
    UOstravineGameInstance* GI;
    UWorld* World;
    ABaseObserverController* PC;
    ABaseObserver* Pawn;
    int64 Frame = 0;
};

// Whether the member's AI controller is running its behaviour tree.
bool RunsItsTree(ABasePlayer* Member);
// The object's name, "null" for none (for comparing event lines).
std::string NameOf(const UObject* Object);

// Script classes (made once per process).
UClass* TestPartyMemberClass(int32 PartyIndex); // 0 fire, 1 water, 2 earth, 3 lightning
UClass* TestPartyReticleClass();
UClass* TestSwapPointClass(); // ABasePlayerSwapActor with a sphere of radius 20 (200 in the world)
// A tree without tasks whose blackboard has "Leader", "Target" (objects) and "Aggro" (bool); rooted.
class UBehaviorTree* TestPartyTree();

// What the reticle was told, since the last Reset.
struct FReticleCalls
{
    int32 UpdateType = 0;
    int32 UpdateHealth = 0;
    EElementTypes LastType = EElementTypes::NEUTRAL_TYPE;
    float LastHealth = -1.f;
    static FReticleCalls& Get();
    static void Reset() { Get() = FReticleCalls(); }
};

// Records the pawn's HUD and menu events as "Event(argument names)" lines, in order.
class FPartyEventLog
{
public:
    // Binds a recorder to the pawn's events (everything but LevelTell) and clears the lines.
    static void Bind(UWorld* World, ABaseObserver* Observer);
    static std::vector<std::string>& Lines();
    static void Clear() { Lines().clear(); }
    static int32 Count(const std::string& Prefix);
};
