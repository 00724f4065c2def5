#pragma once
// UEngine: the engine object of the run (GEngine): on-screen debug messages and the viewport.

#include "Platform/Object/CoreUObject.h"

class UUserWidget;

// The window the game would draw into; headless, it only has the configured size in pixels
// (FProjectSettings::ViewportSize).
struct FViewport
{
    FIntPoint GetSizeXY() const;
};

class UGameViewportClient : public UObject
{
    DECLARE_CLASS(UGameViewportClient, UObject)

public:
    UGameViewportClient() = default;
    void GetViewportSize(FVector2D& OutSize) const;

    // The widgets shown on the viewport, held (and so kept alive) until removed.
    void AddViewportWidget(UUserWidget* Widget);
    void RemoveViewportWidget(UUserWidget* Widget);
    bool HasViewportWidget(const UUserWidget* Widget) const;
    const TArray<UUserWidget*>& GetViewportWidgets() const { return ViewportWidgets; }

    FViewport* Viewport = &OwnViewport;

private:
    FViewport OwnViewport;
    // In the order they were added; collected widgets read as null and are dropped on the next add.
    TArray<UUserWidget*> ViewportWidgets;
};

class UEngine : public UObject
{
    DECLARE_CLASS(UEngine, UObject)

public:
    UEngine() = default;

    // Key -1 always adds a line; another key replaces that key's line. Seconds; newest on top
    // unless bNewerOnTop is false.
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true,
                                 const FVector2D& TextScale = FVector2D(1.f, 1.f));
    bool bEnableOnScreenDebugMessages = true;
    UGameViewportClient* GameViewport = nullptr;
};

// The engine object, made on first use by InitEngine (worlds and the host call it).
extern UEngine* GEngine;
UEngine* InitEngine();
