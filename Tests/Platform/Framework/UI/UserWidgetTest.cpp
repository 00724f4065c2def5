// Widgets: made for a world or a player, a visibility, the viewport keeping them alive, and the
// widget component that makes and holds one.

#include "Platform/Framework/UI/UserWidget.h"
#include "Platform/Framework/Game/Engine.h"
#include "Platform/Framework/UI/WidgetComponent.h"
#include "Tests/Platform/Framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// A class of its own below UUserWidget, so the tests can tell a widget of the class asked for from
// a plain UUserWidget.
class UTestHealthBar : public UUserWidget
{
    DECLARE_CLASS(UTestHealthBar, UUserWidget)

public:
    UTestHealthBar() = default;
    float Shown = 0.f;
};

// An actor carrying a widget component whose class is set before it registers.
class AWidgetTestActor : public AActor
{
    DECLARE_CLASS(AWidgetTestActor, AActor)

public:
    AWidgetTestActor()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Bar = CreateDefaultSubobject<UWidgetComponent>("Bar");
        Bar->SetupAttachment(RootComponent);
        Bar->SetWidgetClass(UTestHealthBar::StaticClass());
    }
    // Registered as a property in RegisterReflection, beside the pointer that AActor keeps to the
    // root.
    UWidgetComponent* Bar = nullptr;
};
} // namespace

IMPLEMENT_CLASS(UTestHealthBar, TEXT("/Script/FrameworkTests"))
void UTestHealthBar::RegisterReflection(FClassRegistrar& R) { R.Property("Shown", &UTestHealthBar::Shown, PropSpec::EditAnywhere); }
IMPLEMENT_CLASS(AWidgetTestActor, TEXT("/Script/FrameworkTests"))
void AWidgetTestActor::RegisterReflection(FClassRegistrar& R) { R.Property("Bar", &AWidgetTestActor::Bar, PropSpec::EditAnywhere); }

// Covers both ways of making a widget. One made for a world has that world and no owning player;
// one made for a player controller has the player, and through it the same world.
TEST(UserWidget, CreateWidgetMakesOneOfTheClassOrNullForNothingToMake)
{
    FTestWorld World;
    EXPECT_TRUE(UUserWidget::StaticClass()->HasAnyClassFlags(EClassFlags::EditInlineNew));

    auto* Bar = CreateWidget<UTestHealthBar>(World.Get(), UTestHealthBar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->GetWorld(), World.Get());
    EXPECT_EQ(Bar->GetOwningPlayer(), nullptr);
    EXPECT_EQ(CreateWidget<UTestHealthBar>(World.Get(), nullptr), nullptr) << "a null class makes nothing";
    // The cast picks the overload: a bare nullptr would not say whether a world or a player is
    // meant.
    EXPECT_EQ(CreateWidget(static_cast<UWorld*>(nullptr), UTestHealthBar::StaticClass()), nullptr) << "no world, no widget";

    FLogCapture Capture;
    // The template type is the narrower one here. UUserWidget is its base, so an instance could
    // not be returned as a UTestHealthBar; the call logs the mismatch and gives null.
    EXPECT_EQ(CreateWidget<UTestHealthBar>(World.Get(), UUserWidget::StaticClass()), nullptr) << "a class that is not the asked type";
    EXPECT_TRUE(Capture.Contains("UserWidget is not a TestHealthBar"));

    auto* PC = World->SpawnActor<APlayerController>();
    UUserWidget* Menu = CreateWidget(PC, UTestHealthBar::StaticClass());
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->GetOwningPlayer(), PC);
    EXPECT_EQ(Menu->GetWorld(), World.Get());
}

TEST(UserWidget, VisibilityIsSetAndReadAndTellsWhetherTheWidgetShows)
{
    FTestWorld World;
    UUserWidget* Widget = CreateWidget(World.Get(), UTestHealthBar::StaticClass());
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Visible);
    struct FCase
    {
        ESlateVisibility Visibility;
        bool bShown;
    };
    // Hidden and Collapsed are the two values that count as not shown. The two hit-test values
    // limit what the widget reacts to, so IsVisible stays true for them.
    const FCase Cases[] = {{ESlateVisibility::Visible, true},
                           {ESlateVisibility::Collapsed, false},
                           {ESlateVisibility::Hidden, false},
                           {ESlateVisibility::HitTestInvisible, true},
                           {ESlateVisibility::SelfHitTestInvisible, true}};
    // The same widget goes through all the cases, so each value is set over the one before it,
    // including back from Hidden to a shown state.
    for (const FCase& Case : Cases)
    {
        Widget->SetVisibility(Case.Visibility);
        EXPECT_EQ(Widget->GetVisibility(), Case.Visibility);
        EXPECT_EQ(Widget->IsVisible(), Case.bShown) << "visibility " << static_cast<int>(Case.Visibility);
    }
    // Goes through the enumeration's reflection data, which has to know the entry by its bare
    // name, without the type in front.
    EXPECT_EQ(StaticEnum<ESlateVisibility>()->GetNameStringByValue(static_cast<int64>(ESlateVisibility::HitTestInvisible)),
              FString("HitTestInvisible"));
}

TEST(UserWidget, TheViewportKeepsItsWidgetsAliveAndAWidgetNobodyHoldsIsCollected)
{
    FTestWorld World;
    // Weak pointers watch the widgets without keeping them alive, and can still be asked once the
    // object is gone; a raw pointer would dangle after the collection.
    TWeakObjectPtr<UUserWidget> Shown = CreateWidget(World.Get(), UTestHealthBar::StaticClass());
    TWeakObjectPtr<UUserWidget> Dropped = CreateWidget(World.Get(), UTestHealthBar::StaticClass());
    Shown->AddToViewport(3);
    EXPECT_TRUE(Shown->IsInViewport());
    EXPECT_FALSE(Dropped->IsInViewport());
    // Nothing was destroyed, so the collection that frees what nobody holds is the periodic one.
    World.Step(UWorld::CollectionInterval);
    EXPECT_TRUE(Shown.IsValid()) << "the viewport holds it";
    EXPECT_FALSE(Dropped.IsValid()) << "nothing held it, so the collection freed it";

    // Takes the widget out of the viewport but does not free it at once: it can still be called on
    // the next line, and goes with the collection after that.
    Shown->RemoveFromParent();
    EXPECT_FALSE(Shown->IsInViewport());
    World.Step(UWorld::CollectionInterval);
    EXPECT_FALSE(Shown.IsValid());
}

TEST(WidgetComponent, RegistrationMakesTheWidgetFromItsClassAndTheComponentKeepsIt)
{
    FTestWorld World;
    // Spawning registers the actor's components. The constructor has already given Bar its widget
    // class by then, so the widget exists as soon as SpawnActor returns.
    auto* Actor = World->SpawnActor<AWidgetTestActor>(AWidgetTestActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    EXPECT_EQ(Actor->Bar->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << "a widget component has no collision by default";
    // The getter returns the base type; the cast also proves that the widget was made from the
    // class set on the component.
    auto* Widget = Cast<UTestHealthBar>(Actor->Bar->GetUserWidgetObject());
    ASSERT_NE(Widget, nullptr) << "made at registration from the widget class";
    EXPECT_EQ(Widget->GetWorld(), World.Get());

    TWeakObjectPtr<UUserWidget> Held = Widget;
    World.Step(2);
    EXPECT_TRUE(Held.IsValid()) << "the component's reflected reference keeps the widget alive";

    // A widget given later replaces it; the old one is no longer held.
    UUserWidget* Replacement = CreateWidget(World.Get(), UTestHealthBar::StaticClass());
    // Until this call nothing holds the replacement, so the world must not be stepped between
    // creating it and handing it over, or a collection could free it.
    Actor->Bar->SetWidget(Replacement);
    Replacement->SetVisibility(ESlateVisibility::Hidden);
    World.Step(UWorld::CollectionInterval);
    EXPECT_FALSE(Held.IsValid()) << "freed by the periodic collection";
    // The collection that freed the old widget left this one alone, and the visibility set after
    // the handover is still there, so the component holds the very object it was given.
    EXPECT_EQ(Actor->Bar->GetUserWidgetObject(), Replacement);
    EXPECT_EQ(Actor->Bar->GetUserWidgetObject()->GetVisibility(), ESlateVisibility::Hidden);

    // A component whose class is set after registration gets no widget until one is given.
    UWidgetComponent* Late = NewObject<UWidgetComponent>(Actor, "Late");
    // The order matters. Registration is what makes the widget, and here it finds no class;
    // setting the class afterwards does not make one up.
    Late->RegisterComponent();
    Late->SetWidgetClass(UTestHealthBar::StaticClass());
    EXPECT_EQ(Late->GetUserWidgetObject(), nullptr);
}
