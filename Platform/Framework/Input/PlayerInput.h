#pragma once
// UPlayerInput: a player controller's keys and mappings. Key events arrive at the start of a frame
// (InputKey, InputAxisKey, in the order the platform sends them) and are turned into calls of the
// input components' bindings by ProcessInputStack during the frame's input step:
//
//  - Actions fire in the order their key events arrived, so a press and a release within one
//    frame both fire. For one event the components fire in stack order (the pawn's, then the
//    controller's), each in binding order.
//  - Then every axis binding fires, in the same component order, with the sum over its axis's
//    mappings of Scale x key value. A held button is worth 1 (also in the frame it was tapped,
//    even if released in that same frame); an axis key (stick, trigger) is worth the value it was
//    last given, which holds until changed.
//  - A binding that consumes input hides the keys it used from components later in the stack.
//  - While the game is paused only bindings marked bExecuteWhenPaused run.
//
// The mappings are copied from the project settings when the object is made.

#include "Platform/Framework/Game/ProjectSettings.h"
#include "Platform/Framework/Input/InputComponent.h"

class UPlayerInput : public UObject
{
    DECLARE_CLASS(UPlayerInput, UObject)

public:
    UPlayerInput();

    // --- key events (the start of a frame) ---
    // A button went down (IE_Pressed) or up (IE_Released); other events are passed on as they are.
    void InputKey(const FKey& Key, EInputEvent Event);
    // An axis key took a value; it holds until the next call for that key.
    void InputAxisKey(const FKey& Key, float Value);

    // --- key state ---
    // True while the button is held (pressed and not yet released).
    bool IsPressed(const FKey& Key) const;
    // The key's value as axis bindings see it (see above); 0 for a key never touched.
    float GetKeyValue(const FKey& Key) const;
    // The action mappings of ActionName, in configured order (empty when there is none).
    TArray<FInputActionKeyMapping> GetKeysForAction(FName ActionName) const;
    TArray<FInputAxisKeyMapping> GetKeysForAxis(FName AxisName) const;

    // --- the frame's input step ---
    // Fires the bindings of the components in Stack (first = highest priority) for the key events
    // that arrived since the last call, then forgets those events. Components may be null.
    void ProcessInputStack(const TArray<UInputComponent*>& Stack, float DeltaSeconds, bool bGamePaused);

    // Replaces the mappings with those of the project settings.
    void ForceRebuildingKeyMaps();

    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;

private:
    struct FKeyState
    {
        bool bDown = false;
        // Went down since the last input step (a tap within one frame still counts once).
        bool bPressedThisFrame = false;
        // The last value an axis event gave it.
        float Value = 0.f;
    };
    struct FKeyEvent
    {
        FName Key;
        EInputEvent Event;
    };
    // A binding that fires this frame: an index into FrameEvents (actions), the stack and the binding.
    struct FPendingCall
    {
        int32 EventIndex;
        int32 StackIndex;
        int32 BindingIndex;
        float AxisValue;
    };

    bool ActionMatches(FName ActionName, FName Key) const;
    bool AreModifiersHeld(const FInputActionKeyMapping& Mapping) const;
    static bool IsConsumed(const TArray<FName>& Consumed, int32 NumVisible, FName Key);

    TMap<FName, FKeyState> KeyStates;
    TArray<FKeyEvent> FrameEvents;
    // Scratch lists reused every frame, so the input step does not allocate once they have grown.
    TArray<FName> ConsumedKeys;
    TArray<FPendingCall> PendingActions;
    TArray<FPendingCall> PendingAxes;
};
