// Particle effects: activation is recorded and traced, an effect finishes after its duration or
// a fade, an inactive one at once, and an auto-destroy effect then destroys its component.

#include "Platform/Framework/Effects/ParticleSystemComponent.h"
#include "Platform/Core/Trace.h"
#include "Platform/Framework/Effects/ParticleSystem.h"
#include "Platform/Framework/Effects/PlaybackLog.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// An actor whose root is a particle component that does not start by itself, with a box child
// (like a door whose effect is its root).
class AEffectTestActor : public AActor
{
    DECLARE_CLASS(AEffectTestActor, AActor)

public:
    AEffectTestActor()
    {
        Particle = CreateDefaultSubobject<UParticleSystemComponent>("Particle");
        // Set before the component registers, so that spawning does not start the effect and each
        // test decides when it plays.
        Particle->bAutoActivate = false;
        RootComponent = Particle;
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        // The attachment makes the box the child that can take over as root when the particle
        // component is destroyed.
        Box->SetupAttachment(Particle);
    }
    UParticleSystemComponent* Particle = nullptr;
    UBoxComponent* Box = nullptr;
};

// Gives each test an empty playback log and a one-second effect template. The template is rooted
// because every FTestWorld collects garbage when it goes, and the test with the case table makes
// and drops several worlds while using the same template.
class ParticleSystemComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlaybackLog::Get().Clear();
        Template = NewObject<UParticleSystem>(GetTransientPackage(), "P_TestField");
        Template->Duration = 1.f;
        Template->AddToRoot();
    }
    void TearDown() override
    {
        Template->RemoveFromRoot();
        CollectGarbage();
        FTrace::SetEnabled(false);
    }
    AEffectTestActor* SpawnEffectActor(FTestWorld& World)
    {
        // The fixed name is what the activation test expects to find in the log and the trace. The
        // template is set only after the spawn, which is early enough because the component does
        // not activate by itself.
        FActorSpawnParameters Params;
        Params.Name = "Door1";
        // The cast gives the null a type, so that the SpawnActor overload taking a transform
        // pointer is chosen.
        auto* Actor = Cast<AEffectTestActor>(World->SpawnActor(AEffectTestActor::StaticClass(), static_cast<const FTransform*>(nullptr), Params));
        Actor->Particle->SetTemplate(Template);
        return Actor;
    }
    UParticleSystem* Template = nullptr;
};
} // namespace

IMPLEMENT_CLASS(AEffectTestActor, TEXT("/Script/FrameworkTests"))
void AEffectTestActor::RegisterReflection(FClassRegistrar& R)
{
    // The tests expect this member to read null once the component is gone. That relies on
    // reflection knowing the reference; an unreflected raw pointer would be left dangling.
    R.Property("Particle", &AEffectTestActor::Particle, PropSpec::EditAnywhere);
    R.Property("Box", &AEffectTestActor::Box, PropSpec::EditAnywhere);
}

TEST_F(ParticleSystemComponentTest, ActivationIsRecordedAndTracedWithTheAssetAndTheActor)
{
    FTestWorld World;
    AEffectTestActor* Actor = SpawnEffectActor(World);
    EXPECT_FALSE(Actor->Particle->IsActive()) << "a component that does not auto-activate starts inactive";
    EXPECT_EQ(Actor->Particle->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    // Spawning the actor and setting its template must not count as playing the effect.
    EXPECT_TRUE(FPlaybackLog::Get().GetEffects().IsEmpty());

    FTrace::SetEnabled(true);
    FLogCapture Capture;
    // 30 frames of 1/60 s put the activation at 0.5 s of game time.
    World.Step(30);
    Actor->Particle->Activate(true);
    EXPECT_TRUE(Actor->Particle->IsActive());
    ASSERT_EQ(FPlaybackLog::Get().GetEffects().Num(), 1);
    // This refers to an element inside the log's array. The activation with reset below adds
    // another entry and may move the array's storage, so Effect must not be read after that.
    const FEffectPlayback& Effect = FPlaybackLog::Get().GetEffects()[0];
    EXPECT_EQ(Effect.TemplateName, FString("P_TestField"));
    EXPECT_EQ(Effect.ObjectName, FString("Door1"));
    EXPECT_NEAR(Effect.GameTime, 0.5, 1e-6);
    EXPECT_TRUE(Capture.Contains("Effect: P_TestField on Door1"));

    // Activating a playing effect without reset does nothing; with reset it starts again.
    Actor->Particle->Activate(false);
    EXPECT_EQ(FPlaybackLog::Get().GetEffects().Num(), 1);
    Actor->Particle->Activate(true);
    EXPECT_EQ(FPlaybackLog::Get().GetEffects().Num(), 2);
}

TEST_F(ParticleSystemComponentTest, AnEffectFinishesAfterItsDurationAndAnAutoDestroyEffectThenDestroysItsComponent)
{
    FTestWorld World;
    AEffectTestActor* Actor = SpawnEffectActor(World);
    Actor->Particle->bAutoDestroy = true;
    Actor->Particle->Activate(true);
    // 59 frames are about 0.983 s, just short of the template's one second.
    World.Step(59);
    EXPECT_TRUE(Actor->Particle->IsActive()) << "one second of effect is not over after 59 frames";
    // This makes 61 frames, about 1.017 s, so rounding in the summed frame times cannot decide the
    // result.
    World.Step(2);
    EXPECT_EQ(Actor->Particle, nullptr) << "the finished auto-destroy component is gone and its reference reads null";
    EXPECT_EQ(Actor->GetRootComponent(), Actor->Box) << "the box child took over as root";
}

TEST_F(ParticleSystemComponentTest, DeactivatingFinishesAfterAFadeOrAtOnceWhenNotPlaying)
{
    struct FCase
    {
        const char* Name;
        bool bActivateFirst;
        // The flag is set after Deactivate in every case; this only chooses whether it was already
        // set before.
        bool bAutoDestroyBeforeDeactivate;
        // Zero makes the effect loop. A negative value is a marker used only by this test: it
        // removes the template and is never stored as a duration.
        float Duration;
        int32 FramesUntilGone; // at 60 frames per second; the component goes at the end of that frame
    };
    // The fade is 0.25 s (15 frames). An inactive component finishes in its next tick, whether
    // auto-destroy was set before or just after Deactivate.
    const FCase Cases[] = {
        {"playing, then deactivated", true, true, 1.f, 15},
        {"looping, then deactivated", true, true, 0.f, 15},
        {"never activated", false, true, 1.f, 1},
        {"never activated, auto-destroy set after deactivating", false, false, 1.f, 1},
        {"activated without a template", true, false, -1.f, 1},
    };
    for (const FCase& Case : Cases)
    {
        FTestWorld World;
        AEffectTestActor* Actor = SpawnEffectActor(World);
        if (Case.Duration < 0.f) Actor->Particle->SetTemplate(nullptr);
        else Template->Duration = Case.Duration;
        if (Case.bActivateFirst) Actor->Particle->Activate(true);
        if (Case.bAutoDestroyBeforeDeactivate) Actor->Particle->bAutoDestroy = true;
        Actor->Particle->Deactivate();
        Actor->Particle->bAutoDestroy = true;
        // The component already counts as inactive while it fades, although it lives on until the
        // fade ends.
        EXPECT_FALSE(Actor->Particle->IsActive()) << Case.Name;
        // Stopping one frame early pins the exact frame: with 15, the component must exist after
        // 14 frames and be gone after one more. With 1, no frame runs here, which checks that
        // Deactivate alone does not remove the component.
        World.Step(Case.FramesUntilGone - 1);
        EXPECT_NE(Actor->Particle, nullptr) << Case.Name << ": gone too early";
        World.Step(1);
        EXPECT_EQ(Actor->Particle, nullptr) << Case.Name << ": still there";
    }
}

TEST_F(ParticleSystemComponentTest, AFinishedEffectWithoutAutoDestroyStaysAndCanPlayAgain)
{
    FTestWorld World;
    AEffectTestActor* Actor = SpawnEffectActor(World);
    Actor->Particle->Activate(true);
    // 70 frames are about 1.17 s, past the one-second duration.
    World.Step(70);
    ASSERT_NE(Actor->Particle, nullptr);
    EXPECT_FALSE(Actor->Particle->IsActive());
    Actor->Particle->Activate(false);
    EXPECT_TRUE(Actor->Particle->IsActive()) << "a finished effect activates again without a reset";
}
