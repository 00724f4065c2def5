/*
 * Runs a small world by hand and writes what its actors go through to one log that tests can
 * compare line by line. FTestWorld creates the world and Step ticks it; the overrides and handlers
 * of AFrameworkTestActor add a line such as "A:Tick" and then call their hook if one is set, so
 * whatever a hook logs comes after the actor's own line. The log is static and shared by all
 * worlds, so making a second FTestWorld also wipes the lines of the first.
 */
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

// The array is built on first use, so it does not depend on the order in which static objects are
// initialised. Callers get the live log, not a copy.
TArray<FString>& FTestLog::Lines()
{
    static TArray<FString> Log;
    return Log;
}

int32 FTestLog::Count(const FString& Line)
{
    int32 N = 0;
    for (const FString& L : Lines()) N += L.Equals(Line, ESearchCase::CaseSensitive) ? 1 : 0;
    return N;
}

IMPLEMENT_CLASS(AFrameworkTestActor, TEXT("/Script/FrameworkTests"))

AFrameworkTestActor::AFrameworkTestActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->SetSphereRadius(50.f);
    Sphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    RootComponent = Sphere;
}

void AFrameworkTestActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    FTestLog::Add(GetName() + ":PostInit");
    if (OnPostInitHook) OnPostInitHook(this);
}

void AFrameworkTestActor::BeginPlay()
{
    Super::BeginPlay();
    FTestLog::Add(GetName() + ":BeginPlay");
    if (OnBeginPlayHook) OnBeginPlayHook(this);
}

void AFrameworkTestActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ++Ticks;
    FTestLog::Add(GetName() + ":Tick");
    if (OnTickHook) OnTickHook(this);
}

void AFrameworkTestActor::EndPlay(EEndPlayReason::Type Reason)
{
    // The line is added before the base class runs, the reverse of the other overrides, so it
    // precedes anything the base logs or triggers while ending play.
    FTestLog::Add(GetName() + ":EndPlay");
    Super::EndPlay(Reason);
}

void AFrameworkTestActor::HandleBeginOverlap(AActor* Other)
{
    FTestLog::Add(GetName() + ":Begin(" + (Other ? Other->GetName() : FString("null")) + ")");
    if (OnBeginOverlapHook) OnBeginOverlapHook(this, Other);
}

void AFrameworkTestActor::HandleEndOverlap(AActor* Other) { FTestLog::Add(GetName() + ":End(" + (Other ? Other->GetName() : FString("null")) + ")"); }

void AFrameworkTestActor::HandleTimer()
{
    ++TimerCalls;
    FTestLog::Add(GetName() + ":Timer");
    if (OnTimerHook) OnTimerHook(this);
}

void AFrameworkTestActor::HandlePing() { FTestLog::Add(GetName() + ":Ping"); }

void AFrameworkTestActor::RegisterReflection(FClassRegistrar& R)
{
    // The handlers are registered so that dynamic delegates can find them; the string has to match
    // the name used when binding.
    R.Function("HandleBeginOverlap", &AFrameworkTestActor::HandleBeginOverlap, {"Other"}, FuncSpec::BlueprintCallable);
    R.Function("HandleEndOverlap", &AFrameworkTestActor::HandleEndOverlap, {"Other"}, FuncSpec::BlueprintCallable);
    R.Function("HandleTimer", &AFrameworkTestActor::HandleTimer, {}, FuncSpec::BlueprintCallable);
    R.Function("HandlePing", &AFrameworkTestActor::HandlePing, {}, FuncSpec::BlueprintCallable);
    R.Property("Sphere", &AFrameworkTestActor::Sphere, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

IMPLEMENT_DELEGATE_SIGNATURE(FFrameworkTestPing, TEXT("/Script/FrameworkTests"))

IMPLEMENT_CLASS(ATwoShapeActor, TEXT("/Script/FrameworkTests"))

ATwoShapeActor::ATwoShapeActor()
{
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->SetSphereRadius(50.f);
    RootComponent = Sphere;
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    // The faces lie 40 from the centre, inside the sphere's 50, but the corners reach about 69, so
    // another actor can touch one shape or both.
    Box->SetBoxExtent(FVector(40.f, 40.f, 40.f));
    Box->SetupAttachment(Sphere);
}

void ATwoShapeActor::RegisterReflection(FClassRegistrar& R)
{
    R.Property("Sphere", &ATwoShapeActor::Sphere, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    R.Property("Box", &ATwoShapeActor::Box, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
    R.Property("Ping", &ATwoShapeActor::Ping, PropSpec::BlueprintAssignable);
}

FTestWorld::FTestWorld(bool bBeginPlay) : World(UWorld::CreateWorld("TestMap"))
{
    // Cleared after the world is created but before play begins, so leftovers from earlier tests
    // go while lines logged by BeginPlay stay.
    FTestLog::Clear();
    if (bBeginPlay) World->BeginPlay();
}

FTestWorld::~FTestWorld()
{
    // The world is torn down first so that the collection can free its objects. Raw pointers to
    // its actors must not be used afterwards.
    World->DestroyWorld();
    CollectGarbage();
}

void FTestWorld::Step(int32 Frames, float DeltaSeconds)
{
    for (int32 i = 0; i < Frames; ++i) World->Tick(DeltaSeconds);
}

AFrameworkTestActor* FTestWorld::Spawn(const FVector& Location, FName Name)
{
    FActorSpawnParameters Params;
    Params.Name = Name;
    return World->SpawnActor<AFrameworkTestActor>(AFrameworkTestActor::StaticClass(), Location, FRotator::ZeroRotator, Params);
}

AFrameworkTestActor* FTestWorld::SpawnWith(const FVector& Location, FName Name, const std::function<void(AFrameworkTestActor*)>& Configure)
{
    FActorSpawnParameters Params;
    Params.Name = Name;
    const FTransform Transform(Location);
    // Spawn returns only after PostInitializeComponents has run, and BeginPlay too if the world is
    // playing, so hooks for those steps would be set too late. Deferring the spawn lets Configure
    // set them first.
    auto* Actor = Cast<AFrameworkTestActor>(World->SpawnActorDeferred(AFrameworkTestActor::StaticClass(), Transform, Params));
    Configure(Actor);
    return Cast<AFrameworkTestActor>(World->FinishSpawningActor(Actor, Transform));
}
