#pragma once
// Settings of the project that the host reads from its config (Content/Config/Game.json) at
// start-up: input mappings, the save directory and the viewport size.

#include "Platform/Framework/Input/InputCoreTypes.h"

struct FInputActionKeyMapping
{
    FName ActionName;
    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;
};

struct FInputAxisKeyMapping
{
    FName AxisName;
    FKey Key;
    float Scale = 1.f;
};

struct FProjectSettings
{
    static FProjectSettings& Get();

    // In configured order.
    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;
    // Where save slots are kept, relative to the working directory.
    FString SaveDir = "Saved/SaveGames";
    // Pixels.
    FIntPoint ViewportSize{1280, 720};
};
