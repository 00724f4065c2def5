#pragma once
// UParticleSystemComponent: plays a particle system (Template) on an actor. A primitive without
// collision. Life of one play:
//
//   Activate -> playing -> finished      (after the template's Duration; never for a looping one)
//   Deactivate while playing -> fading for FadeOutTime seconds -> finished
//   Deactivate while not playing (or playing without a template) -> finished at the next tick
//
// When a play finishes, OnSystemFinished is broadcast and, with bAutoDestroy set, the component
// destroys itself (a reflected reference to it reads null after the end of that frame). Every
// activation with a template is recorded in the playback log and traced as
// "Effect: <asset> on <actor name>". Finishing is checked in the component's tick, so nothing
// finishes while the game is paused.
//
// Level files set: Template (an asset name), bAutoActivate (true), bAutoDestroy (false).

#include "Platform/Framework/Components/PrimitiveComponent.h"

class UParticleSystem;
class UParticleSystemComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FParticleSystemFinishedSignature, UParticleSystemComponent*, PSystem)

class UParticleSystemComponent : public UPrimitiveComponent
{
    DECLARE_CLASS(UParticleSystemComponent, UPrimitiveComponent)

public:
    UParticleSystemComponent();

    // Starts playing; from the start again with bReset, else does nothing while already playing.
    void Activate(bool bReset = false) override;
    // Stops playing: the effect fades out, or finishes at once when it was not playing.
    void Deactivate() override;
    void SetTemplate(UParticleSystem* NewTemplate);
    // True between the start of a play and the end of its fade (a fading effect is not active).
    bool IsPlaying() const { return State == EState::Playing || State == EState::Fading; }

    void TickComponent(float DeltaTime) override;

    UParticleSystem* Template = nullptr;
    bool bAutoDestroy = false;
    // Seconds a deactivated effect takes to finish.
    float FadeOutTime = 0.25f;
    FParticleSystemFinishedSignature OnSystemFinished;

private:
    enum class EState : uint8
    {
        Idle, // never played, or finished and handled
        Playing,
        Fading,   // deactivated, finishing
        Finished, // finished; handled at the next tick
    };
    void Finish();

    EState State = EState::Idle;
    // Seconds since the play started / left of the fade.
    float PlayTime = 0.f;
    float FadeTimeLeft = 0.f;
};
