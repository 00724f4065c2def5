/*
 * Makes user widgets and puts them on or takes them off the game viewport, and registers both
 * widget classes for reflection. Creation checks the class, then uses the player, or else the
 * world, as the new object's outer; the owning player is later read back from that outer. Whether
 * a widget is showing is asked of the viewport, so the widget keeps no flag of its own that could
 * disagree.
 */
#include "Platform/Framework/UI/UserWidget.h"

#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/Game/PlayerController.h"
#include "Platform/Framework/Game/World.h"

IMPLEMENT_ENUM(ESlateVisibility, TEXT("/Script/UMG"),
               {{"Visible", 0}, {"Collapsed", 1}, {"Hidden", 2}, {"HitTestInvisible", 3}, {"SelfHitTestInvisible", 4}})

IMPLEMENT_CLASS(UWidget, TEXT("/Script/UMG"))

void UWidget::RegisterReflection(FClassRegistrar& R)
{
    R.VirtualFunction("SetVisibility", &UWidget::SetVisibility, {"InVisibility"}, FuncSpec::BlueprintCallable);
    R.Function("GetVisibility", &UWidget::GetVisibility, {}, FuncSpec::BlueprintPure);
    R.Function("IsVisible", &UWidget::IsVisible, {}, FuncSpec::BlueprintPure);
    R.Property("Visibility", &UWidget::Visibility, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite);
}

IMPLEMENT_CLASS_EX(UUserWidget, TEXT("/Script/UMG"), EClassFlags::EditInlineNew, nullptr)

void UUserWidget::AddToViewport(int32 InZOrder)
{
    // Stored before the viewport is handed the widget, so the new order is already in place during
    // that call. With no viewport the order is still kept.
    ZOrder = InZOrder;
    if (UEngine* Engine = InitEngine(); Engine->GameViewport) Engine->GameViewport->AddViewportWidget(this);
}

void UUserWidget::RemoveFromParent()
{
    if (GEngine && GEngine->GameViewport) GEngine->GameViewport->RemoveViewportWidget(this);
}

bool UUserWidget::IsInViewport() const { return GEngine && GEngine->GameViewport && GEngine->GameViewport->HasViewportWidget(this); }

// The cast yields null when the outer is a world.
APlayerController* UUserWidget::GetOwningPlayer() const { return Cast<APlayerController>(GetOuter()); }

UUserWidget* CreateWidgetOfClass(UWorld* World, APlayerController* OwningPlayer, UClass* WidgetClass, UClass* ExpectedClass)
{
    // The player wins when both are given.
    UObject* Outer = OwningPlayer ? static_cast<UObject*>(OwningPlayer) : World;
    if (!Outer || !WidgetClass) return nullptr;
    // CreateWidget's static_cast to T relies on this test: a plain UUserWidget class asked for as
    // a derived T stops here.
    if (!WidgetClass->IsChildOf(ExpectedClass))
    {
        UE_LOG(LogCore, Error, "CreateWidget: class %s is not a %s; no widget made", *WidgetClass->GetName(), *ExpectedClass->GetName());
        return nullptr;
    }
    if (WidgetClass->HasAnyClassFlags(EClassFlags::Abstract))
    {
        UE_LOG(LogCore, Error, "CreateWidget: class %s is abstract; no widget made", *WidgetClass->GetName());
        return nullptr;
    }
    return NewObject<UUserWidget>(Outer, WidgetClass);
}

void UUserWidget::RegisterReflection(FClassRegistrar& R)
{
    R.Function("AddToViewport", &UUserWidget::AddToViewport, {"ZOrder"}, FuncSpec::BlueprintCallable);
    R.Function("RemoveFromParent", &UUserWidget::RemoveFromParent, {}, FuncSpec::BlueprintCallable);
    R.Function("IsInViewport", &UUserWidget::IsInViewport, {}, FuncSpec::BlueprintPure);
    R.Function("GetOwningPlayer", &UUserWidget::GetOwningPlayer, {}, FuncSpec::BlueprintPure);
}
