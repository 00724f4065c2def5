/*
 * Keeps the fixed set of key names and answers questions about a key by looking its name up there.
 * Two arrays split the names into those that report a value and those that are up or down. Both
 * feed one FName list, built on first use, which the validity checks search; the axis check reads
 * the axis array alone. A name therefore has to stand in one of the arrays to count as known, and
 * in AxisKeys to count as an axis.
 */
#include "Platform/Framework/Input/InputCoreTypes.h"

namespace
{
// Membership here is all that makes a key an axis for IsFloatAxis. A trigger has two names:
// "Gamepad_LeftTriggerAxis" here is an axis, while "Gamepad_LeftTrigger" in ButtonKeys is not.
const char* const AxisKeys[] = {
    "Gamepad_LeftX", "Gamepad_LeftY", "Gamepad_RightX", "Gamepad_RightY", "Gamepad_LeftTriggerAxis", "Gamepad_RightTriggerAxis",
    "MouseX",        "MouseY",        "MouseWheelAxis",
};

const char* const ButtonKeys[] = {
    // Letters and digits.
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Zero",
    "One",
    "Two",
    "Three",
    "Four",
    "Five",
    "Six",
    "Seven",
    "Eight",
    "Nine",
    // Function keys.
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    // Editing and movement keys.
    "SpaceBar",
    "Enter",
    "Escape",
    "Tab",
    "BackSpace",
    "CapsLock",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "LeftCommand",
    "RightCommand",
    "Insert",
    "Delete",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "Left",
    "Right",
    "Up",
    "Down",
    "Pause",
    "Tilde",
    "Hyphen",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Apostrophe",
    "Comma",
    "Period",
    "Slash",
    // Numeric pad.
    "NumPadZero",
    "NumPadOne",
    "NumPadTwo",
    "NumPadThree",
    "NumPadFour",
    "NumPadFive",
    "NumPadSix",
    "NumPadSeven",
    "NumPadEight",
    "NumPadNine",
    "Multiply",
    "Add",
    "Subtract",
    "Decimal",
    "Divide",
    // Mouse buttons.
    "LeftMouseButton",
    "RightMouseButton",
    "MiddleMouseButton",
    "ThumbMouseButton",
    "ThumbMouseButton2",
    "MouseScrollUp",
    "MouseScrollDown",
    // Gamepad buttons.
    "Gamepad_FaceButton_Bottom",
    "Gamepad_FaceButton_Right",
    "Gamepad_FaceButton_Left",
    "Gamepad_FaceButton_Top",
    "Gamepad_LeftShoulder",
    "Gamepad_RightShoulder",
    "Gamepad_LeftTrigger",
    "Gamepad_RightTrigger",
    "Gamepad_Special_Left",
    "Gamepad_Special_Right",
    "Gamepad_LeftThumbstick",
    "Gamepad_RightThumbstick",
    "Gamepad_DPad_Up",
    "Gamepad_DPad_Down",
    "Gamepad_DPad_Left",
    "Gamepad_DPad_Right",
    "Gamepad_LeftStick_Up",
    "Gamepad_LeftStick_Down",
    "Gamepad_LeftStick_Left",
    "Gamepad_LeftStick_Right",
    "Gamepad_RightStick_Up",
    "Gamepad_RightStick_Down",
    "Gamepad_RightStick_Left",
    "Gamepad_RightStick_Right",
};
} // namespace

const TArray<FName>& EKeys::GetAllKeyNames()
{
    // A local static is filled once, on the first call, so other static initialisers can call this
    // whatever order they run in. The returned reference stays good for later calls.
    static const TArray<FName> Names = [] {
        TArray<FName> All;
        // Buttons go in before axes, which sets the order callers see.
        for (const char* Key : ButtonKeys) All.Add(FName(Key));
        for (const char* Key : AxisKeys) All.Add(FName(Key));
        return All;
    }();
    return Names;
}

// The none name is turned away before the list is searched. The search is linear over the names,
// so it costs more than a hash lookup.
bool EKeys::IsKnown(FName KeyName) { return !KeyName.IsNone() && GetAllKeyNames().Contains(KeyName); }

bool FKey::IsValid() const { return EKeys::IsKnown(KeyName); }

bool FKey::IsFloatAxis() const
{
    for (const char* Key : AxisKeys)
    {
        if (KeyName == FName(Key)) return true;
    }
    return false;
}
