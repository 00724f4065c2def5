/*
 * Creates the run's single engine object with its viewport client, and passes on-screen debug
 * messages to the shared message list unless they are switched off. InitEngine must run before
 * GEngine is used, which is null until then.
 */
#include "Platform/Framework/Engine.h"

UEngine* GEngine = nullptr;

IMPLEMENT_CLASS(UGameViewportClient, TEXT("/Script/Engine"))
void UGameViewportClient::RegisterReflection(FClassRegistrar& R) {}

void UGameViewportClient::GetViewportSize(FVector2D& OutSize) const
{
    // Without a viewport the size is 0 by 0, so callers that divide by it must check.
    const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
    OutSize = FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

IMPLEMENT_CLASS(UEngine, TEXT("/Script/Engine"))

void UEngine::RegisterReflection(FClassRegistrar& R) { R.Property("GameViewport", &UEngine::GameViewport, Spec::None); }

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop,
                                      const FVector2D& TextScale)
{
    if (!bEnableOnScreenDebugMessages) return;
    FOnScreenMessages::Get().AddOnScreenDebugMessage(Key, TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
}

UEngine* InitEngine()
{
    if (!GEngine)
    {
        GEngine = NewObject<UEngine>(GetTransientPackage(), "GameEngine");
        // Rooted because GEngine is a plain global pointer, which does not itself keep the object
        // from being collected.
        GEngine->AddToRoot();
        GEngine->GameViewport = NewObject<UGameViewportClient>(GEngine, "GameViewport");
    }
    return GEngine;
}
