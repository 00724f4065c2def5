/*
 * Collects a frame's key events and key states, then turns them into handler calls in one input
 * step. InputKey and InputAxisKey write KeyStates, and InputKey also queues the event in
 * FrameEvents. ProcessInputStack matches both against the mappings and the components' bindings,
 * stores the resulting calls as indices, clears the per-frame state and only then runs the
 * handlers. Key events must be fed in before that step to count in it.
 */
#include "Platform/Framework/Input/PlayerInput.h"

IMPLEMENT_CLASS_EX(UPlayerInput, TEXT("/Script/Engine"), EClassFlags::Transient | EClassFlags::Config, TEXT("Input"))

UPlayerInput::UPlayerInput() { ForceRebuildingKeyMaps(); }

// Overwrites both lists, so mappings changed on this object are lost. Key states and queued events
// are left as they are.
void UPlayerInput::ForceRebuildingKeyMaps()
{
    const FProjectSettings& Settings = FProjectSettings::Get();
    ActionMappings = Settings.ActionMappings;
    AxisMappings = Settings.AxisMappings;
}

// Only press and release change the key's state; a repeat or double click is just queued for
// bindings that ask for that event.
void UPlayerInput::InputKey(const FKey& Key, EInputEvent Event)
{
    FKeyState& State = KeyStates.FindOrAdd(Key.GetFName());
    if (Event == IE_Pressed)
    {
        State.bDown = true;
        State.bPressedThisFrame = true;
    }
    else if (Event == IE_Released)
    {
        // bPressedThisFrame stays set, so a key pressed and released before the input step still
        // reads as 1 in GetKeyValue.
        State.bDown = false;
    }
    FrameEvents.Add(FKeyEvent{Key.GetFName(), Event});
}

void UPlayerInput::InputAxisKey(const FKey& Key, float Value) { KeyStates.FindOrAdd(Key.GetFName()).Value = Value; }

bool UPlayerInput::IsPressed(const FKey& Key) const
{
    const FKeyState* State = KeyStates.Find(Key.GetFName());
    return State && State->bDown;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
    const FKeyState* State = KeyStates.Find(Key.GetFName());
    if (!State) return 0.f;
    // The two flags are tested together before the choice, so a pressed key gives 1 whatever Value
    // holds. Value counts only while the key is up.
    return State->bDown || State->bPressedThisFrame ? 1.f : State->Value;
}

TArray<FInputActionKeyMapping> UPlayerInput::GetKeysForAction(FName ActionName) const
{
    return ActionMappings.FilterByPredicate([ActionName](const FInputActionKeyMapping& M) { return M.ActionName == ActionName; });
}

TArray<FInputAxisKeyMapping> UPlayerInput::GetKeysForAxis(FName AxisName) const
{
    return AxisMappings.FilterByPredicate([AxisName](const FInputAxisKeyMapping& M) { return M.AxisName == AxisName; });
}

// Checks only the modifiers the mapping asks for, and either side will do. Extra ones do not
// matter: a mapping without bShift still matches while Shift is held.
bool UPlayerInput::AreModifiersHeld(const FInputActionKeyMapping& Mapping) const
{
    auto Held = [this](const char* Left, const char* Right) { return IsPressed(FKey(Left)) || IsPressed(FKey(Right)); };
    return (!Mapping.bShift || Held("LeftShift", "RightShift")) && (!Mapping.bCtrl || Held("LeftControl", "RightControl")) &&
           (!Mapping.bAlt || Held("LeftAlt", "RightAlt")) && (!Mapping.bCmd || Held("LeftCommand", "RightCommand"));
}

// One matching mapping is enough, so a key mapped twice to the same action does not fire a binding
// twice for one event.
bool UPlayerInput::ActionMatches(FName ActionName, FName Key) const
{
    for (const FInputActionKeyMapping& Mapping : ActionMappings)
    {
        if (Mapping.ActionName == ActionName && Mapping.Key.GetFName() == Key && AreModifiersHeld(Mapping)) return true;
    }
    return false;
}

// Looks at the first NumVisible entries only, which must not exceed the length of Consumed. Keys
// added after that point are ignored.
bool UPlayerInput::IsConsumed(const TArray<FName>& Consumed, int32 NumVisible, FName Key)
{
    for (int32 i = 0; i < NumVisible; ++i)
    {
        if (Consumed[i] == Key) return true;
    }
    return false;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& Stack, float DeltaSeconds, bool bGamePaused)
{
    ConsumedKeys.Empty();
    PendingActions.Empty();
    PendingAxes.Empty();

    // Gather: what fires, and with which values, before anything runs, so that a handler cannot
    // change what the rest of this frame's input means.
    for (int32 StackIndex = 0; StackIndex < Stack.Num(); ++StackIndex)
    {
        UInputComponent* Component = Stack[StackIndex];
        if (!IsValid(Component)) continue;
        // Keys consumed by components earlier in the stack; this component's own consumption
        // only hides keys from the components after it.
        const int32 NumHidden = ConsumedKeys.Num();

        for (int32 EventIndex = 0; EventIndex < FrameEvents.Num(); ++EventIndex)
        {
            const FKeyEvent& Event = FrameEvents[EventIndex];
            // Consumption is by key, not by event: if an earlier component consumed the press of a
            // key, its release in the same frame is hidden here too.
            if (IsConsumed(ConsumedKeys, NumHidden, Event.Key)) continue;
            for (int32 BindingIndex = 0; BindingIndex < Component->ActionBindings.Num(); ++BindingIndex)
            {
                const FInputActionBinding& Binding = Component->ActionBindings[BindingIndex];
                if (Binding.KeyEvent != Event.Event || (bGamePaused && !Binding.bExecuteWhenPaused)) continue;
                if (!ActionMatches(Binding.ActionName, Event.Key)) continue;
                // Indices are stored rather than pointers, because a handler that adds or removes
                // bindings can move the array's contents.
                PendingActions.Add(FPendingCall{EventIndex, StackIndex, BindingIndex, 0.f});
                // With NumHidden at 0, consuming "E" makes the list 1 long. This component's other
                // bindings still see "E", while the next component starts with NumHidden at 1 and
                // skips it.
                if (Binding.bConsumeInput) ConsumedKeys.AddUnique(Event.Key);
            }
        }

        for (int32 BindingIndex = 0; BindingIndex < Component->AxisBindings.Num(); ++BindingIndex)
        {
            const FInputAxisBinding& Binding = Component->AxisBindings[BindingIndex];
            if (bGamePaused && !Binding.bExecuteWhenPaused) continue;
            float Value = 0.f;
            for (const FInputAxisKeyMapping& Mapping : AxisMappings)
            {
                if (Mapping.AxisName != Binding.AxisName) continue;
                const FName Key = Mapping.Key.GetFName();
                if (IsConsumed(ConsumedKeys, NumHidden, Key)) continue;
                // Mappings add up: with scales 1 and -1 on two held keys the sum is 0.
                Value += Mapping.Scale * GetKeyValue(Mapping.Key);
                // The key is consumed even when its value is 0, so an idle key is hidden from
                // later components as well.
                if (Binding.bConsumeInput) ConsumedKeys.AddUnique(Key);
            }
            // Added for a sum of 0 too, so axis handlers also run in frames without input.
            // INDEX_NONE marks that no single event caused the call.
            PendingAxes.Add(FPendingCall{INDEX_NONE, StackIndex, BindingIndex, Value});
        }
    }

    // Actions in the order their events arrived; gathering went component by component.
    PendingActions.StableSort([](const FPendingCall& A, const FPendingCall& B) { return A.EventIndex < B.EventIndex; });

    // The events are used up before anything runs: a handler may feed new ones for the next frame.
    FrameEvents.Empty();
    // Has to come after the axis sums above, which read this flag through GetKeyValue; cleared
    // earlier, a quick tap would be worth 0.
    for (auto& Pair : KeyStates) Pair.Value.bPressedThisFrame = false;

    // Fire. Handlers may rebind or destroy anything, so each binding is looked up again and
    // copied before it runs.
    for (const FPendingCall& Call : PendingActions)
    {
        UInputComponent* Component = Stack[Call.StackIndex];
        if (!IsValid(Component) || !Component->ActionBindings.IsValidIndex(Call.BindingIndex)) continue;
        const FInputActionBinding Binding = Component->ActionBindings[Call.BindingIndex];
        Binding.Handler.Execute();
    }
    for (const FPendingCall& Call : PendingAxes)
    {
        UInputComponent* Component = Stack[Call.StackIndex];
        if (!IsValid(Component) || !Component->AxisBindings.IsValidIndex(Call.BindingIndex)) continue;
        // Stored on the live binding before the handler runs, so code reading the component during
        // the call finds this frame's value.
        Component->AxisBindings[Call.BindingIndex].AxisValue = Call.AxisValue;
        const FInputAxisBinding Binding = Component->AxisBindings[Call.BindingIndex];
        Binding.Handler.Execute(Call.AxisValue);
    }
}

void UPlayerInput::RegisterReflection(FClassRegistrar& R) {}
