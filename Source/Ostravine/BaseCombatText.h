#pragma once
// UBaseCombatText: the floating combat text above a creature (a widget). Native code only
// starts it; the project's widget script draws the number and counts the timers down.

#include "Platform/Framework/UI/UserWidget.h"
#include "Source/Ostravine/DamageLevel.h"

class ABaseCreature;

class UBaseCombatText : public UUserWidget
{
    DECLARE_CLASS(UBaseCombatText, UUserWidget)

public:
    UBaseCombatText() = default;

    // Shows an amount for Time seconds: sets both timers to Time, marks the text in play, makes
    // it visible (not hit-testable) and stores the amount. The owner and level are for scripts.
    void ShowActualDamage(float damage, float time, ABaseCreature* theOwner, EDamageLevel dmgType);
    virtual void ShowActualDamage_Implementation(float damage, float time, ABaseCreature* theOwner, EDamageLevel dmgType);
    // Script-only; native code never raises it.
    void ShowDamage();

    float timer = 0.f;
    float toShow = 0.f; // the amount shown
    bool inPlay = false;
    float ActiveTimer = 0.f;    // seconds left
    float ActiveTimerRef = 0.f; // seconds the text was started with
};
