#pragma once
// Small reflected types used by the object-model tests.

#include "Platform/Object/CoreUObject.h"

enum class ETestColour : uint8
{
    Red,
    Green,
    Blue,
};
DECLARE_REFLECTED_ENUM(ETestColour)

class UTestObject;

struct FTestStats
{
    int32 Count = 0;
    float Weight = 0.f;
    UTestObject* Friend = nullptr;
    bool operator==(const FTestStats&) const = default;
};
DECLARE_REFLECTED_STRUCT(FTestStats)

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestNotify, UTestObject*, Sender, int32, Amount)
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTestPing)

// One property of every kind, functions of every kind and events with and without native bodies.
class UTestObject : public UObject
{
    DECLARE_CLASS(UTestObject, UObject)

public:
    UTestObject() = default;

    // --- functions ---
    int32 Add(int32 A, int32 B) { return A + B; }
    void Scale(TArray<float>& Values, float Factor);              // by reference: changes reach the caller
    float SumOf(const TArray<float>& Values) const;               // by const reference
    FTestStats Combine(FTestStats Left, const FTestStats& Right); // structs by value and const reference
    static FVector StaticMidpoint(FVector A, FVector B) { return (A + B) * 0.5f; }
    void Receive(UTestObject* Sender, int32 Amount)
    {
        ++Received;
        LastAmount = Amount;
        LastSender = Sender;
    }
    void Ping() { ++Pinged; }
    void Unreflected(UTestObject*, int32) {}

    // --- events: entry functions ---
    int32 Damage(int32 Amount); // native event
    int32 Damage_Implementation(int32 Amount);
    void Poke(); // native event without parameters
    virtual void Poke_Implementation() { ++Poked; }
    float Clamp(float Amount); // script-only event
    bool Allowed();            // script-only event
    UTestObject* Pick();       // script-only event
    FString Describe();        // script-only event
    TArray<int32> Numbers();   // script-only event
    FTestStats Stats();        // script-only event

    // --- properties ---
    int32 IntValue = 0;
    float FloatValue = 0.f;
    bool bFlag = false;
    FName NameValue;
    FString StringValue;
    FText TextValue;
    ETestColour Colour = ETestColour::Red;
    FTestStats StatsValue;
    UTestObject* Other = nullptr;
    TSubclassOf<UTestObject> ClassValue;
    TWeakObjectPtr<UTestObject> WeakOther;
    TArray<UTestObject*> Others;
    FTestNotify OnNotify;
    FVector Location;

    int32 Received = 0;
    int32 LastAmount = 0;
    UTestObject* LastSender = nullptr;
    int32 Pinged = 0;
    int32 Poked = 0;

protected:
    int32 ProtectedValue = 0;

private:
    int32 PrivateValue = 0;
};

// A native child that overrides a native body.
class UTestChild : public UTestObject
{
    DECLARE_CLASS(UTestChild, UTestObject)

public:
    UTestChild() = default;
    void Poke_Implementation() override { Poked += 10; }
};

// An unrelated class with an event of the same name as UTestObject's.
class UTestOtherClass : public UObject
{
    DECLARE_CLASS(UTestOtherClass, UObject)

public:
    UTestOtherClass() = default;
    int32 Damage(int32 Amount);
    int32 Damage_Implementation(int32 Amount) { return -Amount; }
};

extern const FName TEST_Damage;
extern const FName TEST_Poke;
