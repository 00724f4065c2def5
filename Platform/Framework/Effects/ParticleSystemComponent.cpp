#include "Platform/Framework/Effects/ParticleSystemComponent.h"

#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Platform/Framework/Effects/PlaybackLog.h"
#include "Platform/Framework/Game/Actor.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_DELEGATE_SIGNATURE(FParticleSystemFinishedSignature, TEXT("/Script/Engine"))

IMPLEMENT_CLASS(UParticleSystemComponent, TEXT("/Script/Engine"))

namespace
{
// Seconds: fixed-step frames add up to a duration only within rounding, so a play or fade due to
// end within this much of a frame ends in that frame.
constexpr float TimeTolerance = 1e-4f;
} // namespace

UParticleSystemComponent::UParticleSystemComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    bAutoActivate = true;
    CollisionEnabled = ECollisionEnabled::NoCollision;
    bGenerateOverlapEvents = false;
}

void UParticleSystemComponent::SetTemplate(UParticleSystem* NewTemplate)
{
    Template = NewTemplate;
    // A new template restarts a running effect with the new asset.
    if (bIsActive) Activate(true);
}

void UParticleSystemComponent::Activate(bool bReset)
{
    if (bIsActive && !bReset) return;
    Super::Activate(bReset);
    State = EState::Playing;
    PlayTime = 0.f;
    FadeTimeLeft = 0.f;

    if (!Template) return;
    const AActor* OwnerActor = GetOwner();
    const UWorld* World = GetWorld();
    FEffectPlayback Effect;
    Effect.TemplateName = Template->GetName();
    Effect.ObjectName = OwnerActor ? OwnerActor->GetName() : GetName();
    Effect.Location = GetComponentLocation();
    Effect.GameTime = World ? World->GetTimeSeconds() : 0.0;
    FPlaybackLog::Get().RecordEffect(Effect);
}

void UParticleSystemComponent::Deactivate()
{
    Super::Deactivate();
    if (State == EState::Playing && Template)
    {
        State = EState::Fading;
        FadeTimeLeft = FadeOutTime;
    }
    else if (State == EState::Playing || State == EState::Idle)
    {
        // Nothing is showing, so there is nothing to fade.
        State = EState::Finished;
    }
}

void UParticleSystemComponent::TickComponent(float DeltaTime)
{
    Super::TickComponent(DeltaTime);
    switch (State)
    {
    case EState::Playing:
        PlayTime += DeltaTime;
        // Without a template there is nothing to play: the play ends at once.
        if (!Template || (Template->Duration > 0.f && PlayTime >= Template->Duration - TimeTolerance))
        {
            bIsActive = false;
            State = EState::Finished;
        }
        break;
    case EState::Fading:
        FadeTimeLeft -= DeltaTime;
        if (FadeTimeLeft <= TimeTolerance) State = EState::Finished;
        break;
    default: break;
    }
    if (State == EState::Finished) Finish();
}

void UParticleSystemComponent::Finish()
{
    State = EState::Idle;
    OnSystemFinished.Broadcast(this);
    if (bAutoDestroy && !IsPendingKill()) DestroyComponent();
}

void UParticleSystemComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Property("Template", &UParticleSystemComponent::Template, EditAnywhere | BlueprintReadWrite);
    R.Property("bAutoDestroy", &UParticleSystemComponent::bAutoDestroy, EditAnywhere | BlueprintReadWrite);
    R.Property("OnSystemFinished", &UParticleSystemComponent::OnSystemFinished, BlueprintAssignable);
}
