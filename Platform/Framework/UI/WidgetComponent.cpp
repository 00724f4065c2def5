/*
 * Gives the component its widget at registration, from the class set by then, and turns off
 * collision and overlap events on construction.
 */
#include "Platform/Framework/UI/WidgetComponent.h"

#include "Platform/Framework/Game/World.h"

IMPLEMENT_CLASS(UWidgetComponent, TEXT("/Script/UMG"))

UWidgetComponent::UWidgetComponent()
{
    CollisionEnabled = ECollisionEnabled::NoCollision;
    bGenerateOverlapEvents = false;
}

void UWidgetComponent::OnRegister()
{
    Super::OnRegister();
    // A widget set beforehand, or kept from an earlier registration, stays. An abstract class
    // leaves Widget null.
    if (!Widget && WidgetClass.Get()) Widget = CreateWidget(GetWorld(), WidgetClass);
}

void UWidgetComponent::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.Function("SetWidgetClass", &UWidgetComponent::SetWidgetClass, {"InWidgetClass"}, FuncSpec::BlueprintCallable);
    R.Function("SetWidget", &UWidgetComponent::SetWidget, {"InWidget"}, FuncSpec::BlueprintCallable);
    R.Function("GetUserWidgetObject", &UWidgetComponent::GetUserWidgetObject, {}, FuncSpec::BlueprintPure);
    R.Property("WidgetClass", &UWidgetComponent::WidgetClass, EditAnywhere | BlueprintReadOnly);
    R.Property("DrawSize", &UWidgetComponent::DrawSize, EditAnywhere | BlueprintReadOnly);
    // Registered even without flags: unreflected, the reference would not stop the widget from
    // being collected.
    R.Property("Widget", &UWidgetComponent::Widget, None, EMemberAccess::Protected);
}
