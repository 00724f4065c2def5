/*
 * Builds the run-wide settings object and publishes its fields to scripts. The constructor fills
 * in the tuning values, preferences and save slot, then appends the tips; after that the fields
 * are plain shared state that other code reads and writes directly, without setters or change
 * notices. No save is loaded here, so LoadedGame is null until something assigns it.
 */
#include "Source/Ostravine/OstravineGameInstance.h"

#include "Source/Ostravine/OstravineSave.h"

IMPLEMENT_CLASS(UOstravineGameInstance, TEXT("/Script/Ostravine"))

UOstravineGameInstance::UOstravineGameInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    CameraRotSpeed = 3.0f;
    FromLevel = TEXT("");
    HPFactor = 1.2f;
    SPFactor = 1.2f;
    EnemiesPerUpgradeFactor = 1.5f;
    SkillXPFactor = 0.6f;
    // Both volumes start at the same 1.0 as a new UOstravineSave, so fresh settings and a fresh
    // record agree; change the defaults together.
    BGMVolume = 1.0f;
    EffectsVolume = 1.0f;
    playTime = 0.0f;
    DamageMultiplier = 1.5f;
    SpeedMultiplier = 1.5f;
    // An inclusive upper index, not a count: 3 means indices 0 to 3, four members, which matches
    // the four formation slots of UOstravineSave. A loop over the party has to use <= with this
    // value.
    NumPlayers = 3;
    showsplash = true;
    // Has no line in RegisterReflection, so this assignment is where its value comes from.
    NearbyEnemyRadius = 3000.0f;
    slotName = TEXT("DefaultSaveSlot");
    slotIndex = 0;
    // Must run once per object, since a second call would append the tips again and leave 26
    // entries instead of 13.
    InitLoadingScreenTooltips();
}

void UOstravineGameInstance::InitLoadingScreenTooltips()
{
    // Shown as they are, never translated.
    static const TCHAR* const Tips[] = {
        TEXT("Look on the bright side of oranges"),
        TEXT("Loading Brisavolta"),
        TEXT("Press SHIFT to enable strafe mode!\nThis makes it easier to aim, but more awkward to move normally."),
        TEXT("Pay attention to the element wheel! Green means 'good against!'"),
        TEXT("Cuddling foxes"),
        TEXT("Don't get stuck using the same skill for everything!\n Level the others, you will need them"),
        TEXT("My, you look positively strapping today."),
        TEXT("I don't believe in Pokemon."),
        TEXT("Press SPACE to dodge in the direction you're moving!\n(You can also dodge the intro cutscene, but that's a bit rude)"),
        TEXT("Press W/A/S/D to press W/A/S/D!\nWait, that doesn't sound right..."),
        TEXT("Press R to switch between members of your party!, \n you can even do that during battle you know !"),
        TEXT("Pay attention to which element you are up against, \n use the correct force Luke"),
        TEXT("Feeling extra foxy ?"),
    };
    // Keeps the order of the table, so the first tip is at index 0 and the last at 12. The array
    // grows with the table, and code that picks a tip should use its length rather than a fixed
    // 13.
    for (const TCHAR* Tip : Tips) LoadingScreenTooltipArray.Add(FText::FromString(FString(Tip)));
}

void UOstravineGameInstance::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // One set of flags serves every property below: editable as a default and open to script reads
    // and writes. Nothing clamps what a script writes, so native readers can meet any value of the
    // type.
    const EPropertyFlags Flags = EditAnywhere | BlueprintReadWrite;
    R.Property("CameraRotSpeed", &UOstravineGameInstance::CameraRotSpeed, Flags);
    R.Property("FromLevel", &UOstravineGameInstance::FromLevel, Flags);
    R.Property("HPFactor", &UOstravineGameInstance::HPFactor, Flags);
    R.Property("SPFactor", &UOstravineGameInstance::SPFactor, Flags);
    R.Property("EnemiesPerUpgradeFactor", &UOstravineGameInstance::EnemiesPerUpgradeFactor, Flags);
    R.Property("SkillXPFactor", &UOstravineGameInstance::SkillXPFactor, Flags);
    R.Property("BGMVolume", &UOstravineGameInstance::BGMVolume, Flags);
    R.Property("EffectsVolume", &UOstravineGameInstance::EffectsVolume, Flags);
    R.Property("playTime", &UOstravineGameInstance::playTime, Flags);
    R.Property("DamageMultiplier", &UOstravineGameInstance::DamageMultiplier, Flags);
    R.Property("SpeedMultiplier", &UOstravineGameInstance::SpeedMultiplier, Flags);
    R.Property("NumPlayers", &UOstravineGameInstance::NumPlayers, Flags);
    R.Property("showsplash", &UOstravineGameInstance::showsplash, Flags);
    R.Property("isStrafing", &UOstravineGameInstance::isStrafing, Flags);
    R.Property("slotName", &UOstravineGameInstance::slotName, Flags);
    R.Property("slotIndex", &UOstravineGameInstance::slotIndex, Flags);
    R.Property("LoadedGame", &UOstravineGameInstance::LoadedGame, Flags);
    R.Property("LoadingScreenTooltip", &UOstravineGameInstance::LoadingScreenTooltip, Flags);
    R.Property("LoadingScreenTooltipArray", &UOstravineGameInstance::LoadingScreenTooltipArray, Flags);
    R.Property("LoadingScreenCurrentTopElement", &UOstravineGameInstance::LoadingScreenCurrentTopElement, Flags);
}
