#pragma once
// Keys, by the engine's names ("W", "SpaceBar", "Gamepad_LeftX", ...), and input events.

#include "Platform/Core/CoreMinimal.h"

enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
};

struct FKey
{
    FKey() = default;
    FKey(FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    // True for a key the engine knows.
    bool IsValid() const;
    // True for keys that report a value (sticks, triggers, mouse axes) rather than up/down.
    bool IsFloatAxis() const;
    bool IsGamepadKey() const { return KeyName.ToString().StartsWith("Gamepad_"); }
    bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }

    FName KeyName;
};
inline uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

struct EKeys
{
    // Every key name the engine knows, in a fixed order.
    static const TArray<FName>& GetAllKeyNames();
    static bool IsKnown(FName KeyName);
};
