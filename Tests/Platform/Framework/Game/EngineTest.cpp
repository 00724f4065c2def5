/*
 * Checks that the engine's game viewport reports the size held in the project settings, and that a
 * changed setting shows at once, with no rebuilding of the viewport.
 */
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/ProjectSettings.h"

#include <gtest/gtest.h>

TEST(Engine, TheViewportHasTheConfiguredSize)
{
    // The settings are shared by all tests in the process, so the last line puts this back.
    const FIntPoint Saved = FProjectSettings::Get().ViewportSize;
    UEngine* Engine = InitEngine();
    ASSERT_NE(Engine->GameViewport, nullptr);
    ASSERT_NE(Engine->GameViewport->Viewport, nullptr);
    EXPECT_EQ(Engine->GameViewport->Viewport->GetSizeXY(), FIntPoint(1280, 720)) << "the default size";

    FProjectSettings::Get().ViewportSize = FIntPoint(1920, 1080);
    EXPECT_EQ(Engine->GameViewport->Viewport->GetSizeXY(), FIntPoint(1920, 1080));
    FVector2D Size;
    Engine->GameViewport->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(1920.f, 1080.f));
    FProjectSettings::Get().ViewportSize = Saved;
}
