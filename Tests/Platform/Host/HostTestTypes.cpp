/*
 * Supplies what the host tests share: small reflected classes that record what the engine does to
 * them, helpers for temporary files and child processes, and a harness that plays a game from a
 * temporary content directory. Actors and controllers append lines to process-wide logs, which the
 * FHostTestRun constructor empties so that one run does not see another's lines. The harness
 * writes a base config when it is built, lets a test overwrite it or add levels and input, and
 * then drives the engine through Start and Run. Engine failures come back as false, with the
 * reason in the run's Error.
 */
#include "Tests/Platform/Host/HostTestTypes.h"

#include "Platform/Object/Assets.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so that the child inherits this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

IMPLEMENT_ENUM(EHostTestMode, TEXT("/Script/HostTests"), {{"Idle", 0}, {"Patrol", 1}, {"Guard", 2}})

IMPLEMENT_STRUCT(FHostTestStats, TEXT("/Script/HostTests"))
{
    R.Field("Level", &FHostTestStats::Level);
    R.Field("Health", &FHostTestStats::Health);
}

IMPLEMENT_CLASS(UHostTestAsset, TEXT("/Script/HostTests"))
void UHostTestAsset::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Colour", &UHostTestAsset::Colour, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

// Registered assets live for the whole process. The registry's own tables are destroyed at exit
// before the leak checker looks, so a plain pointer keeps this one visibly reachable.
static UHostTestAsset* GHostTestAssetRed = nullptr;
static FAssetRegistrant HostTestAssetRed("HostTestAsset_Red", [] {
    GHostTestAssetRed = NewObject<UHostTestAsset>(GetTransientPackage(), "HostTestAsset_Red");
    GHostTestAssetRed->Colour = "red";
    return GHostTestAssetRed;
});

// A function-local static is built on first use, so it exists whenever an actor writes to it. The
// reference lets callers append to the list, read it and empty it.
TArray<FString>& HostTestLog()
{
    static TArray<FString> Lines;
    return Lines;
}

IMPLEMENT_CLASS(AHostTestActor, TEXT("/Script/HostTests"))

AHostTestActor::AHostTestActor()
{
    // The sphere is the root component, so the actor's location is the sphere's.
    Shape = CreateDefaultSubobject<USphereComponent>("Shape");
    Shape->SetSphereRadius(50.f, false);
    Shape->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    RootComponent = Shape;
}

void AHostTestActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Records the target as it stands at this moment, so a test can tell whether a reference to
    // another actor was already filled in before BeginPlay. An unset target reads
    // "Thing:PostInit(Target=null)".
    HostTestLog().Add(GetName() + ":PostInit(Target=" + (Target ? Target->GetName() : FString("null")) + ")");
}

void AHostTestActor::BeginPlay()
{
    Super::BeginPlay();
    HostTestLog().Add(GetName() + ":BeginPlay");
}

void AHostTestActor::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("Speed", &AHostTestActor::Speed, EditAnywhere | BlueprintReadWrite);
    R.Property("bArmed", &AHostTestActor::bArmed, EditAnywhere | BlueprintReadWrite);
    R.Property("Count", &AHostTestActor::Count, EditAnywhere | BlueprintReadWrite);
    R.Property("Tag", &AHostTestActor::Tag, EditAnywhere | BlueprintReadWrite);
    R.Property("Label", &AHostTestActor::Label, EditAnywhere | BlueprintReadWrite);
    R.Property("Mode", &AHostTestActor::Mode, EditAnywhere | BlueprintReadWrite);
    R.Property("Offset", &AHostTestActor::Offset, EditAnywhere | BlueprintReadWrite);
    R.Property("Stats", &AHostTestActor::Stats, EditAnywhere | BlueprintReadWrite);
    R.Property("Target", &AHostTestActor::Target, EditAnywhere | BlueprintReadWrite);
    R.Property("Others", &AHostTestActor::Others, EditAnywhere | BlueprintReadWrite);
    R.Property("Asset", &AHostTestActor::Asset, EditAnywhere | BlueprintReadWrite);
    R.Property("SpawnClass", &AHostTestActor::SpawnClass, EditAnywhere | BlueprintReadWrite);
    R.Property("Shape", &AHostTestActor::Shape, EditAnywhere | BlueprintReadWrite);
}

IMPLEMENT_CLASS(AHostTestPortal, TEXT("/Script/HostTests"))

AHostTestPortal::AHostTestPortal() { PrimaryActorTick.bCanEverTick = true; }

// Ticks at all because the constructor sets bCanEverTick.
void AHostTestPortal::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The count is raised before it is compared, so a TravelOnFrame of 3 asks on the third tick.
    // Equality makes it ask once; later counts have passed the number.
    if (++Ticks == TravelOnFrame) UGameplayStatics::OpenLevel(this, LevelToLoad);
}

void AHostTestPortal::RegisterReflection(FClassRegistrar& R)
{
    // These strings are the keys a level file uses under "properties", so renaming one breaks the
    // levels that set it.
    R.Property("LevelToLoad", &AHostTestPortal::LevelToLoad, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    R.Property("TravelOnFrame", &AHostTestPortal::TravelOnFrame, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

IMPLEMENT_CLASS(AHostTestPawn, TEXT("/Script/HostTests"))

AHostTestPawn::AHostTestPawn()
{
    Body = CreateDefaultSubobject<USphereComponent>("Body");
    Body->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    RootComponent = Body;
}

void AHostTestPawn::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Body", &AHostTestPawn::Body, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

IMPLEMENT_CLASS(UHostTestGameInstance, TEXT("/Script/HostTests"))

int32 UHostTestGameInstance::ShutdownCalls = 0;

void UHostTestGameInstance::Init() { ++InitCalls; }

// Counted in a static, unlike InitCalls, because the test reads it after the instance has been
// freed.
void UHostTestGameInstance::Shutdown() { ++ShutdownCalls; }

void UHostTestGameInstance::RegisterReflection(FClassRegistrar& R)
{
    R.Property("InitCalls", &UHostTestGameInstance::InitCalls, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

IMPLEMENT_CLASS(AHostTestPlayerController, TEXT("/Script/HostTests"))

TArray<FString>& AHostTestPlayerController::Received()
{
    static TArray<FString> Lines;
    return Lines;
}

// Writes a line such as "12:P:pressed", with the world's frame number first, or -1 when there is
// no world. Any event other than IE_Pressed is written as released. The base class is not called,
// so the key is recorded instead of handled. The cast makes the argument match %lld whatever type
// int64 is.
void AHostTestPlayerController::InputKey(const FKey& Key, EInputEvent EventType)
{
    const long long Frame = GetWorld() ? static_cast<long long>(GetWorld()->GetFrameNumber()) : -1;
    Received().Add(FString::Printf("%lld:%s:%s", Frame, *Key.ToString(), EventType == IE_Pressed ? "pressed" : "released"));
}

void AHostTestPlayerController::InputAxisKey(const FKey& Key, float Value)
{
    const long long Frame = GetWorld() ? static_cast<long long>(GetWorld()->GetFrameNumber()) : -1;
    Received().Add(FString::Printf("%lld:%s:%s", Frame, *Key.ToString(), *FString::SanitizeFloat(Value)));
}

void AHostTestPlayerController::RegisterReflection(FClassRegistrar& R) {}

// ---------------------------------------------------------------------------------------------

FTempDir::FTempDir()
{
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string.
    std::string Pattern = (std::filesystem::temp_directory_path() / "ostravine-host-test-XXXXXX").string();
    const char* Made = ::mkdtemp(Pattern.data());
    // An empty Root marks a directory that could not be made, and the destructor then removes
    // nothing.
    Root = Made ? std::string(Made) : std::string();
}

FTempDir::~FTempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code Ignored;
    if (!Root.empty()) std::filesystem::remove_all(Root, Ignored);
}

std::string FTempDir::Write(const std::string& RelativePath, const std::string& Contents) const
{
    const std::filesystem::path Path = std::filesystem::path(Root) / RelativePath;
    // Opening a file does not create its directories, so a path like "Content/Levels/Main.json"
    // needs them made first.
    std::filesystem::create_directories(Path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(Path, std::ios::binary) << Contents;
    return Path.string();
}

// A file that cannot be opened gives an empty string, the same as an empty file; FileExists tells
// the two apart.
std::string ReadFileText(const std::string& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    std::stringstream Buffer;
    Buffer << Stream.rdbuf();
    return Buffer.str();
}

bool FileExists(const std::string& Path)
{
    std::error_code Ignored;
    return std::filesystem::exists(Path, Ignored);
}

FProcessResult RunOstravine(const std::vector<std::string>& Arguments)
{
    // Removed with its files when the function returns, so both outputs are read into the result
    // before that.
    FTempDir Capture;
    const std::string OutPath = Capture.File("stdout.txt");
    const std::string ErrPath = Capture.File("stderr.txt");

    std::vector<std::string> Args{OSTRAVINE_BINARY};
    Args.insert(Args.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    // Argv points into the strings of Args, so Args must not change from here until the child is
    // spawned. The closing null ends the list.
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // Output goes to files and not pipes, so a child that prints a lot cannot block on a full pipe
    // while the parent waits for it to end.
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t Pid = 0;
    FProcessResult Result;
    // posix_spawn returns an error number instead of setting errno. If it fails, ExitCode keeps
    // its default.
    if (posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) == 0)
    {
        int Status = 0;
        // A signal can interrupt the wait before the child has ended, so it is tried again.
        while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR)
        {}
        // A normal exit gives its own code. Death by a signal gives 128 plus its number, as shells
        // do: signal 11 becomes 139.
        Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    }
    posix_spawn_file_actions_destroy(&Actions);
    Result.Stdout = ReadFileText(OutPath);
    Result.Stderr = ReadFileText(ErrPath);
    return Result;
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none. Blank
// lines in between are kept.
std::vector<std::string> SplitLines(const std::string& Text)
{
    std::vector<std::string> Lines;
    std::stringstream Stream(Text);
    for (std::string Line; std::getline(Stream, Line);) Lines.push_back(Line);
    return Lines;
}

std::string MakeTestConfig(const FJson& Overrides)
{
    FJson Config = FJson::parse(R"({"gameInstanceClass": "GameInstance", "gameModeClass": "GameMode", "defaultPawnClass": "Pawn",
                                    "playerControllerClass": "PlayerController", "startMap": "Main",
                                    "actionMappings": [{"action": "Pause", "key": "P"}],
                                    "axisMappings": [{"axis": "Forward", "key": "W", "scale": 1.0}]})");
    // Each override replaces the whole value of its key, lists included, and a key not in the base
    // config is added.
    for (auto It = Overrides.begin(); It != Overrides.end(); ++It) Config[It.key()] = It.value();
    return Config.dump(2);
}

std::string MakeTestConfig() { return MakeTestConfig(FJson::object()); }

FHostTestRun::FHostTestRun()
{
    // A valid config is there from the start, so a test that needs nothing special writes just its
    // level.
    Dir.Write("Content/Config/Game.json", MakeTestConfig());
    HostTestLog().Empty();
    AHostTestPlayerController::Received().Empty();
}

void FHostTestRun::WriteConfig(const FJson& Overrides) const { Dir.Write("Content/Config/Game.json", MakeTestConfig(Overrides)); }

std::string FHostTestRun::WriteLevel(const std::string& Name, const std::string& Json) const
{
    return Dir.Write("Content/Levels/" + Name + ".json", Json);
}

std::string FHostTestRun::WriteInput(const std::string& Name, const std::string& Json) const
{
    return Dir.Write("Content/Input/" + Name + ".json", Json);
}

// Options is taken by value, so setting the content directory leaves the caller's copy alone. The
// steps stop at the first failure, so a later one cannot overwrite its Error.
bool FHostTestRun::Start(FPlayOptions Options)
{
    Options.ContentDir = FString(ContentDir());
    FPlaySetup Setup;
    return Engine.Initialize(Error) && PreparePlaySetup(Options, Setup, Error) && Engine.StartPlay(Setup, Error);
}

// Can be called repeatedly, and the frames add up: 2, then 1, then 2 make 5 played.
bool FHostTestRun::Run(int64 Frames) { return Engine.RunFrames(Frames, Error); }
