/*
 * Creates the single engine object and its viewport client, and keeps the list of widgets on the
 * viewport. Callers reach both through GEngine, which stays null until InitEngine has run. The
 * viewport size comes from the project settings.
 */
#include "Platform/Framework/Game/Engine.h"

#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/UI/UserWidget.h"

UEngine* GEngine = nullptr;

FIntPoint FViewport::GetSizeXY() const { return FProjectSettings::Get().ViewportSize; }

IMPLEMENT_CLASS(UGameViewportClient, TEXT("/Script/Engine"))

void UGameViewportClient::RegisterReflection(FClassRegistrar& R)
{
    R.Property("ViewportWidgets", &UGameViewportClient::ViewportWidgets, PropSpec::None, EMemberAccess::Private);
}

void UGameViewportClient::GetViewportSize(FVector2D& OutSize) const
{
    // Without a viewport the size is 0 by 0, so callers that divide by it must check.
    const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
    OutSize = FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
}

void UGameViewportClient::AddViewportWidget(UUserWidget* Widget)
{
    // Runs even when Widget turns out invalid, so each add also clears entries left by collected
    // widgets.
    ViewportWidgets.Remove(nullptr);
    // A widget added twice has one entry, so one removal takes it off.
    if (IsValid(Widget)) ViewportWidgets.AddUnique(Widget);
}

void UGameViewportClient::RemoveViewportWidget(UUserWidget* Widget) { ViewportWidgets.Remove(Widget); }

bool UGameViewportClient::HasViewportWidget(const UUserWidget* Widget) const
{
    return Widget && ViewportWidgets.Contains(const_cast<UUserWidget*>(Widget));
}

IMPLEMENT_CLASS(UEngine, TEXT("/Script/Engine"))

void UEngine::RegisterReflection(FClassRegistrar& R) { R.Property("GameViewport", &UEngine::GameViewport, PropSpec::None); }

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
        // GEngine is a plain global pointer that the garbage collector does not follow, so the
        // root set keeps the engine alive.
        GEngine->AddToRoot();
        GEngine->GameViewport = NewObject<UGameViewportClient>(GEngine, "GameViewport");
    }
    return GEngine;
}
