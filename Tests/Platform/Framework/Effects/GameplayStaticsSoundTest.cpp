// Playing sounds: recorded with what, where, volume, pitch and game time, traced, and nothing for
// a null sound.

#include "Platform/Core/Trace.h"
#include "Platform/Framework/Effects/PlaybackLog.h"
#include "Platform/Framework/Effects/Sound.h"
#include "Platform/Framework/Game/GameplayStatics.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

// Plays sounds through UGameplayStatics in a short-lived world and checks what FPlaybackLog
// recorded. The log is shared by all tests, so SetUp empties it; entries left by an earlier test
// would shift the indices and counts checked here. The sound is kept in the root set because each
// test's FTestWorld collects garbage when it goes, which happens before TearDown.
class GameplayStaticsSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlaybackLog::Get().Clear();
        Sound = NewObject<USoundBase>(GetTransientPackage(), "S_TestHit");
        Sound->AddToRoot();
    }
    void TearDown() override
    {
        // The sound must leave the root set before the collection, or it would survive it.
        Sound->RemoveFromRoot();
        CollectGarbage();
        FTrace::SetEnabled(false);
    }
    USoundBase* Sound = nullptr;
};

TEST_F(GameplayStaticsSoundTest, PlayedSoundsAreRecordedWithWhatWhereVolumePitchAndTime)
{
    FTestWorld World;
    AFrameworkTestActor* Actor = World.Spawn(FVector(10.f, 0.f, 0.f));
    // 60 steps of the default 1/60 s put the game clock at 1.0 s for the first sound; the 30 steps
    // below bring it to 1.5 s for the second.
    World.Step(60);
    UGameplayStatics::PlaySoundAtLocation(Actor, Sound, FVector(1.f, 2.f, 3.f), FRotator::ZeroRotator, 0.8f, 0.5f);
    World.Step(30);
    UGameplayStatics::PlaySound2D(Actor, Sound, 0.9f);

    const TArray<FSoundPlayback>& Sounds = FPlaybackLog::Get().GetSounds();
    ASSERT_EQ(Sounds.Num(), 2);
    EXPECT_EQ(Sounds[0].SoundName, FString("S_TestHit"));
    EXPECT_EQ(Sounds[0].Location, FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(Sounds[0].Volume, 0.8f);
    EXPECT_EQ(Sounds[0].Pitch, 0.5f);
    EXPECT_NEAR(Sounds[0].GameTime, 1.0, 1e-6);
    EXPECT_FALSE(Sounds[0].bIs2D);
    EXPECT_TRUE(Sounds[1].bIs2D);
    EXPECT_EQ(Sounds[1].Location, FVector::ZeroVector) << "a 2D sound without a listener is at the origin";
    // The call passed no pitch, so this is the default.
    EXPECT_EQ(Sounds[1].Pitch, 1.f);
    EXPECT_NEAR(Sounds[1].GameTime, 1.5, 1e-6);
}

TEST_F(GameplayStaticsSoundTest, ANullSoundOrAMissingWorldPlaysNothing)
{
    FTestWorld World;
    AFrameworkTestActor* Actor = World.Spawn();
    UGameplayStatics::PlaySound2D(Actor, nullptr, 1.f);
    UGameplayStatics::PlaySoundAtLocation(Actor, nullptr, FVector::ZeroVector, FRotator::ZeroRotator, 1.f, 1.f);
    // The sound is valid here, but a null context object leads to no world to play it in.
    UGameplayStatics::PlaySound2D(nullptr, Sound, 1.f);
    EXPECT_TRUE(FPlaybackLog::Get().GetSounds().IsEmpty());
}

TEST_F(GameplayStaticsSoundTest, SoundsAreTracedAndA2DSoundIsHeardAtTheListener)
{
    FTestWorld World;
    auto* PC = World->SpawnActor<APlayerController>();
    World->AddPlayerController(PC);
    AFrameworkTestActor* Listener = World.Spawn(FVector(100.f, -50.f, 0.f));
    // The view target acts as the listener, so the 2D sound is recorded at this actor's location.
    // The first test has no player controller and gets the origin instead.
    PC->SetViewTarget(Listener);

    FTrace::SetEnabled(true);
    FLogCapture Capture;
    UGameplayStatics::PlaySound2D(PC, Sound, 0.9f, 1.f);
    // This call leaves out the rotation, so 0.8 is the volume and 0.36 the pitch.
    UGameplayStatics::PlaySoundAtLocation(PC, Sound, FVector(0.5f, 0.f, -2.f), 0.8f, 0.36f);
    EXPECT_EQ(FPlaybackLog::Get().GetSounds()[0].Location, FVector(100.f, -50.f, 0.f));
    EXPECT_TRUE(Capture.Contains("Sound: S_TestHit at (100.0, -50.0, 0.0) volume 0.9 pitch 1.0"));
    EXPECT_TRUE(Capture.Contains("Sound: S_TestHit at (0.5, 0.0, -2.0) volume 0.8 pitch 0.36"));

    FTrace::SetEnabled(false);
    UGameplayStatics::PlaySound2D(PC, Sound);
    EXPECT_EQ(Capture.CountContaining("Sound: "), 2) << "no trace line while the trace is off";
    EXPECT_EQ(FPlaybackLog::Get().GetSounds().Num(), 3) << "but the sound is still recorded";
}
