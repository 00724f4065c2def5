#pragma once
// UWidgetComponent: a user widget shown in the world on an actor (a health bar, combat text). A
// primitive without collision. When it registers and has a widget class but no widget, it makes
// one of that class for its world. The widget is a reflected reference, so the component keeps it
// alive.
//
// Level files set: WidgetClass (a class name), DrawSize (pixels, [x, y]).

#include "Platform/Framework/Components/PrimitiveComponent.h"
#include "Platform/Framework/UI/UserWidget.h"

class UWidgetComponent : public UPrimitiveComponent
{
    DECLARE_CLASS(UWidgetComponent, UPrimitiveComponent)

public:
    UWidgetComponent();

    // The class registration makes a widget from; does not replace a widget already made.
    void SetWidgetClass(TSubclassOf<UUserWidget> InWidgetClass) { WidgetClass = InWidgetClass; }
    TSubclassOf<UUserWidget> GetWidgetClass() const { return WidgetClass; }
    // Shows InWidget (null: none) instead of the current widget.
    void SetWidget(UUserWidget* InWidget) { Widget = InWidget; }
    // The widget shown, or null.
    UUserWidget* GetUserWidgetObject() const { return Widget; }

    void OnRegister() override;

    TSubclassOf<UUserWidget> WidgetClass;
    // Pixels.
    FIntPoint DrawSize{500, 500};

protected:
    UUserWidget* Widget = nullptr;
};
