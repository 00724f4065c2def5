#pragma once
// UEngine: the engine object of the run (GEngine): on-screen debug messages and the viewport.

#include "Platform/Object/CoreUObject.h"

// The window the game would draw into; headless, it only has a size in pixels.
struct FViewport
{
    FIntPoint Size{1280, 720};
    FIntPoint GetSizeXY() const { return Size; }
};

class UGameViewportClient : public UObject
{
    DECLARE_CLASS(UGameViewportClient, UObject)

public:
    UGameViewportClient() = default;
    void GetViewportSize(FVector2D& OutSize) const;
    FViewport* Viewport = &OwnViewport;

private:
    FViewport OwnViewport;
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
