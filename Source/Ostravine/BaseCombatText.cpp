/*
 * Starts a damage number by raising a named event whose native body stores the amount and time in
 * reflected fields and unhides the widget, leaving the drawing and countdown to the script that
 * reads those fields.
 */
#include "Source/Ostravine/BaseCombatText.h"

#include "Source/Ostravine/BaseCreature.h"
#include "Source/Ostravine/OstravineEventNames.h"

void UBaseCombatText::ShowActualDamage(float damage, float time, ABaseCreature* theOwner, EDamageLevel dmgType)
{
    RaiseEvent<void(float, float, ABaseCreature*, EDamageLevel)>(this, OSTRAVINE_ShowActualDamage, damage, time, theOwner, dmgType);
}

void UBaseCombatText::ShowActualDamage_Implementation(float damage, float time, ABaseCreature* /*theOwner*/, EDamageLevel /*dmgType*/)
{
    // Both start equal, so ActiveTimer over ActiveTimerRef is the share of time left: started with
    // 1.0, a timer of 0.25 means a quarter remains. A second hit overwrites both and restarts the
    // display.
    ActiveTimerRef = time;
    ActiveTimer = time;
    inPlay = true;
    // Undoes the Hidden state the creature gives a newly made widget.
    SetVisibility(ESlateVisibility::HitTestInvisible);
    toShow = damage;
}

void UBaseCombatText::ShowDamage() { RaiseEvent<void()>(this, OSTRAVINE_ShowDamage); }

IMPLEMENT_CLASS(UBaseCombatText, TEXT("/Script/Ostravine"))

void UBaseCombatText::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    R.NativeEvent("ShowActualDamage", &UBaseCombatText::ShowActualDamage_Implementation, {"damage", "time", "theOwner", "dmgType"},
                  FuncSpec::BlueprintCallable);
    R.ScriptEvent<void()>("ShowDamage", {}, FuncSpec::BlueprintCallable);

    R.Property("timer", &UBaseCombatText::timer, EditAnywhere | BlueprintReadWrite);
    R.Property("toShow", &UBaseCombatText::toShow, EditAnywhere | BlueprintReadWrite);
    R.Property("inPlay", &UBaseCombatText::inPlay, EditAnywhere | BlueprintReadWrite);
    R.Property("ActiveTimer", &UBaseCombatText::ActiveTimer, EditAnywhere | BlueprintReadWrite);
    R.Property("ActiveTimerRef", &UBaseCombatText::ActiveTimerRef, EditAnywhere | BlueprintReadWrite);
}
