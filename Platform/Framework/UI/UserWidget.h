#pragma once
// Widgets: UI objects with a visibility. Headless nothing is drawn; a widget is an object the
// game and its scripts set up, show and hide. A user widget added to the viewport is kept alive
// by it until removed; otherwise whoever made it must hold it in a reflected reference, or it is
// collected at the end of the frame. A widget made for a world lives inside that world and goes
// with it.

#include "Platform/Object/CoreUObject.h"

class APlayerController;
class UWorld;

enum class ESlateVisibility : uint8
{
    Visible,              // shown and hit-testable
    Collapsed,            // not shown, takes no space
    Hidden,               // not shown, still takes space
    HitTestInvisible,     // shown, neither it nor its children can be hit
    SelfHitTestInvisible, // shown, its children can be hit
};
DECLARE_REFLECTED_ENUM(ESlateVisibility)

class UWidget : public UObject
{
    DECLARE_CLASS(UWidget, UObject)

public:
    UWidget() = default;

    virtual void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
    ESlateVisibility GetVisibility() const { return Visibility; }
    // Visible, HitTestInvisible and SelfHitTestInvisible are shown; Hidden and Collapsed are not.
    bool IsVisible() const { return Visibility != ESlateVisibility::Hidden && Visibility != ESlateVisibility::Collapsed; }

    ESlateVisibility Visibility = ESlateVisibility::Visible;
};

class UUserWidget : public UWidget
{
    DECLARE_CLASS(UUserWidget, UWidget)

public:
    UUserWidget() = default;

    // Shows the widget on the game viewport (which keeps it alive); ZOrder higher is on top.
    void AddToViewport(int32 ZOrder = 0);
    // Takes it off the viewport again; nothing happens when it is not there.
    void RemoveFromParent();
    void RemoveFromViewport() { RemoveFromParent(); }
    bool IsInViewport() const;

    // The player the widget was made for; null for one made for a world.
    APlayerController* GetOwningPlayer() const;

    int32 ZOrder = 0;
};

// Makes a widget of WidgetClass for a world or a player (null world or player, null class, a class
// that is not a user widget of type T, or an abstract class: null, the last two with an error).
UUserWidget* CreateWidgetOfClass(UWorld* World, APlayerController* OwningPlayer, UClass* WidgetClass, UClass* ExpectedClass);

template <typename T = UUserWidget>
T* CreateWidget(UWorld* World, TSubclassOf<UUserWidget> WidgetClass)
{
    return static_cast<T*>(CreateWidgetOfClass(World, nullptr, WidgetClass.Get(), T::StaticClass()));
}
template <typename T = UUserWidget>
T* CreateWidget(APlayerController* OwningPlayer, TSubclassOf<UUserWidget> WidgetClass)
{
    return static_cast<T*>(CreateWidgetOfClass(nullptr, OwningPlayer, WidgetClass.Get(), T::StaticClass()));
}
