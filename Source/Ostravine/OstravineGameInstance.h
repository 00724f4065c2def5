#pragma once
// UOstravineGameInstance: the one object of the game that lives for the whole run, across every
// level change. It holds the tuning values of the whole game, the player's volume and strafe
// preferences, the play time, the save slot's name and user index, the save record in use and the
// loading-screen tips. It has no behaviour beyond its constructor: other classes and the project's
// scripts read and write its fields. A script subclass may override any reflected default.
//
// Defaults (all reflected properties are EditAnywhere and BlueprintReadWrite):
//   CameraRotSpeed 3.0 (degrees of yaw per unit of look-right input), FromLevel "",
//   HPFactor 1.2, SPFactor 1.2, EnemiesPerUpgradeFactor 1.5, SkillXPFactor 0.6 (level-up factors),
//   BGMVolume 1.0, EffectsVolume 1.0, playTime 0.0 (seconds; nothing advances it natively),
//   DamageMultiplier 1.5, SpeedMultiplier 1.5 (a creature's buff), NumPlayers 3 (the highest
//   party index: a party of NumPlayers + 1), showsplash true, isStrafing false,
//   slotName "DefaultSaveSlot", slotIndex 0 (the save slot's user index), LoadedGame null (set
//   once per run when the first level with the party pawn loads the record), LoadingScreenTooltip
//   empty, LoadingScreenTooltipArray the 13 tips, LoadingScreenCurrentTopElement 0.

#include "Platform/Framework/Game/GameInstance.h"

class UOstravineSave;

class UOstravineGameInstance : public UGameInstance
{
    DECLARE_CLASS(UOstravineGameInstance, UGameInstance)

public:
    // Sets the defaults above, then appends the loading-screen tips.
    explicit UOstravineGameInstance(const FObjectInitializer& ObjectInitializer);

    float CameraRotSpeed;
    FString FromLevel;
    float HPFactor;
    float SPFactor;
    float EnemiesPerUpgradeFactor;
    float SkillXPFactor;
    float BGMVolume;
    float EffectsVolume;
    float playTime;
    float DamageMultiplier;
    float SpeedMultiplier;
    int32 NumPlayers;
    bool showsplash;
    // Radius (units) of the party pawn's enemy-search sphere. Not reflected: scripts and level
    // files cannot change it.
    float NearbyEnemyRadius;
    bool isStrafing = false;
    FString slotName;
    int32 slotIndex = 0;
    // The save record of this run; the reference keeps it alive.
    UOstravineSave* LoadedGame = nullptr;
    FText LoadingScreenTooltip;
    TArray<FText> LoadingScreenTooltipArray;
    int32 LoadingScreenCurrentTopElement = 0;

private:
    // Appends the 13 tips in order; does not clear the array first.
    void InitLoadingScreenTooltips();
};
