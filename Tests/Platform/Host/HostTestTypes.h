#pragma once
// Classes, an asset and helpers for the host's tests: an actor with one property of each kind a
// level file sets, a portal that asks for a level change, a player controller that records the
// keys it gets, temporary folders and running the built `ostravine` binary.

#include "Platform/Framework/GameFramework.h"
#include "Platform/Host/Commands.h"
#include "Platform/Object/JsonFwd.h"

#include <string>
#include <vector>

enum class EHostTestMode : uint8
{
    Idle,
    Patrol,
    Guard,
};
DECLARE_REFLECTED_ENUM(EHostTestMode)

// A reflected structure field for level values.
struct FHostTestStats
{
    int32 Level = 0;
    float Health = 0.f;
};
DECLARE_REFLECTED_STRUCT(FHostTestStats)

// What HostTestActor refers to by asset name. The asset "HostTestAsset_Red" is registered.
class UHostTestAsset : public UObject
{
    DECLARE_CLASS(UHostTestAsset, UObject)

public:
    UHostTestAsset() = default;
    FString Colour;
};

// Records the order of life steps in HostTestLog ("Name:PostInit(Target=Other)", "Name:BeginPlay").
class AHostTestActor : public AActor
{
    DECLARE_CLASS(AHostTestActor, AActor)

public:
    AHostTestActor();
    void PostInitializeComponents() override;
    void BeginPlay() override;

    float Speed = 0.f;
    bool bArmed = false;
    int32 Count = 0;
    FName Tag;
    FString Label;
    EHostTestMode Mode = EHostTestMode::Idle;
    FVector Offset = FVector::ZeroVector;
    FHostTestStats Stats;
    AActor* Target = nullptr;
    TArray<AActor*> Others;
    UHostTestAsset* Asset = nullptr;
    TSubclassOf<AActor> SpawnClass;
    USphereComponent* Shape = nullptr;
};

// Asks for the level LevelToLoad (OpenLevel) in its TravelOnFrame-th tick, once.
class AHostTestPortal : public AActor
{
    DECLARE_CLASS(AHostTestPortal, AActor)

public:
    AHostTestPortal();
    void Tick(float DeltaSeconds) override;

    FName LevelToLoad;
    int32 TravelOnFrame = 1;
    int32 Ticks = 0;
};

// A pawn with a place (a sphere root), so where it was spawned can be seen.
class AHostTestPawn : public APawn
{
    DECLARE_CLASS(AHostTestPawn, APawn)

public:
    AHostTestPawn();
    USphereComponent* Body = nullptr;
};

// A game instance that counts its Init and Shutdown calls.
class UHostTestGameInstance : public UGameInstance
{
    DECLARE_CLASS(UHostTestGameInstance, UGameInstance)

public:
    UHostTestGameInstance() = default;
    void Init() override;
    void Shutdown() override;

    int32 InitCalls = 0;
    static int32 ShutdownCalls;
};

// Records every key event it receives as "<world frame>:<key>:<pressed|released|value>".
class AHostTestPlayerController : public APlayerController
{
    DECLARE_CLASS(AHostTestPlayerController, APlayerController)

public:
    AHostTestPlayerController() = default;
    void InputKey(const FKey& Key, EInputEvent EventType) override;
    void InputAxisKey(const FKey& Key, float Value) override;

    static TArray<FString>& Received();
};

// Lines written by the test actors, in order.
TArray<FString>& HostTestLog();

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class FTempDir
{
public:
    FTempDir();
    ~FTempDir();
    FTempDir(const FTempDir&) = delete;
    FTempDir& operator=(const FTempDir&) = delete;

    const std::string& Path() const { return Root; }
    // Writes Contents to Path()/RelativePath (folders made as needed) and returns the full path.
    std::string Write(const std::string& RelativePath, const std::string& Contents) const;
    std::string File(const std::string& RelativePath) const { return Root + "/" + RelativePath; }

private:
    std::string Root;
};

std::string ReadFileText(const std::string& Path);
bool FileExists(const std::string& Path);

// The outcome of running the built `ostravine` binary.
struct FProcessResult
{
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

// Runs the binary (OSTRAVINE_BINARY) with Arguments in the working directory of the test (the
// source root), without a shell, and waits for it.
FProcessResult RunOstravine(const std::vector<std::string>& Arguments);

// The lines of Text, without their line ends.
std::vector<std::string> SplitLines(const std::string& Text);

// A config for tests: the layer's classes, start map "Main", one action and one axis mapping;
// each field of Overrides replaces the default one.
std::string MakeTestConfig(const FJson& Overrides);
std::string MakeTestConfig();

// A content folder (Content/Config, Content/Levels, Content/Input) in a fresh temporary folder,
// and an engine that plays from it in this process.
class FHostTestRun
{
public:
    // Writes the test config (MakeTestConfig()) as Content/Config/Game.json.
    FHostTestRun();

    std::string ContentDir() const { return Dir.File("Content"); }
    void WriteConfig(const FJson& Overrides) const;
    // Writes Content/Levels/<Name>.json.
    std::string WriteLevel(const std::string& Name, const std::string& Json) const;
    // Writes Content/Input/<Name>.json and returns its path.
    std::string WriteInput(const std::string& Name, const std::string& Json) const;

    // Initializes the engine, reads the files Options names (the content folder is this one) and
    // starts play. False with the failure in Error.
    bool Start(FPlayOptions Options = FPlayOptions());
    // Plays Frames frames; false with the failure in Error.
    bool Run(int64 Frames);

    FTempDir Dir;
    FHeadlessEngine Engine;
    FHostError Error;
};
