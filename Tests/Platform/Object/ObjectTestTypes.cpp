/*
 * Defines the behaviour and the reflection data of the enum, struct, delegates and classes that
 * the object tests share. An event method such as Damage runs no body itself: it hands the object,
 * an FName and the arguments to RaiseEvent, and RegisterReflection lists the event under the same
 * name. Native events are registered with an _Implementation function, script events by signature
 * alone. The FName constants, the registered strings and the signatures therefore have to be
 * changed together.
 */
#include "Tests/Platform/Object/ObjectTestTypes.h"

const FName TEST_Damage("Damage");
const FName TEST_Poke("Poke");
static const FName TEST_Clamp("Clamp");
static const FName TEST_Allowed("Allowed");
static const FName TEST_Pick("Pick");
static const FName TEST_Describe("Describe");
static const FName TEST_Numbers("Numbers");
static const FName TEST_Stats("Stats");

// These names and values are typed by hand, so a change to the enumerators has to be repeated
// here.
IMPLEMENT_ENUM(ETestColour, TEXT("/Script/ObjectTests"), {{"Red", 0}, {"Green", 1}, {"Blue", 2}})

IMPLEMENT_STRUCT(FTestStats, TEXT("/Script/ObjectTests"))
{
    R.Field("Count", &FTestStats::Count);
    R.Field("Weight", &FTestStats::Weight);
    // The garbage collection tests hold an object through StatsValue.Friend alone and expect it to
    // survive, and expect the pointer to be nulled once its target is destroyed, so this reference
    // has to be registered along with the plain values.
    R.Field("Friend", &FTestStats::Friend);
}

IMPLEMENT_DELEGATE_SIGNATURE(FTestNotify, TEXT("/Script/ObjectTests"))
IMPLEMENT_DELEGATE_SIGNATURE(FTestPing, TEXT("/Script/ObjectTests"))

void UTestObject::Scale(TArray<float>& Values, float Factor)
{
    // Works on the caller's own array through the non-const reference; nothing is returned, and an
    // empty array stays as it is.
    for (float& V : Values) V *= Factor;
}

float UTestObject::SumOf(const TArray<float>& Values) const
{
    float Sum = 0.f;
    for (float V : Values) Sum += V;
    return Sum;
}

FTestStats UTestObject::Combine(FTestStats Left, const FTestStats& Right)
{
    // Friend comes from Left unless that is null, then from Right: Counts 2 and 3 with only
    // Right's Friend set give 5 and Right's Friend. The initialisers are positional, so they must
    // follow the order in which the struct declares its fields.
    return FTestStats{Left.Count + Right.Count, Left.Weight + Right.Weight, Left.Friend ? Left.Friend : Right.Friend};
}

int32 UTestObject::Damage(int32 Amount) { return RaiseEvent<int32(int32)>(this, TEST_Damage, Amount); }
// The native body registered for Damage: 5 gives 10. Calling it directly bypasses RaiseEvent.
int32 UTestObject::Damage_Implementation(int32 Amount) { return Amount * 2; }
void UTestObject::Poke() { RaiseEvent<void()>(this, TEST_Poke); }
float UTestObject::Clamp(float Amount) { return RaiseEvent<float(float)>(this, TEST_Clamp, Amount); }
bool UTestObject::Allowed() { return RaiseEvent<bool()>(this, TEST_Allowed); }
UTestObject* UTestObject::Pick() { return RaiseEvent<UTestObject*()>(this, TEST_Pick); }
FString UTestObject::Describe() { return RaiseEvent<FString()>(this, TEST_Describe); }
TArray<int32> UTestObject::Numbers() { return RaiseEvent<TArray<int32>()>(this, TEST_Numbers); }
FTestStats UTestObject::Stats() { return RaiseEvent<FTestStats()>(this, TEST_Stats); }

IMPLEMENT_CLASS(UTestObject, TEXT("/Script/ObjectTests"))

void UTestObject::RegisterReflection(FClassRegistrar& R)
{
    using namespace PropSpec;
    // A member function pointer carries parameter types but no names, so the names are listed here
    // in declaration order.
    R.Function("Add", &UTestObject::Add, {"A", "B"}, FuncSpec::BlueprintCallable);
    R.Function("Scale", &UTestObject::Scale, {"Values", "Factor"}, FuncSpec::BlueprintCallable);
    R.Function("SumOf", &UTestObject::SumOf, {"Values"}, FuncSpec::BlueprintPure);
    R.Function("Combine", &UTestObject::Combine, {"Left", "Right"}, FuncSpec::BlueprintCallable);
    // The address of a static member is an ordinary function pointer with no object to call it on,
    // hence the separate registrar call.
    R.StaticFunction("StaticMidpoint", &UTestObject::StaticMidpoint, {"A", "B"}, FuncSpec::BlueprintCallable);
    R.Function("Receive", &UTestObject::Receive, {"Sender", "Amount"}, FuncSpec::BlueprintCallable);
    // Access is passed by hand because a member pointer does not record whether the member is
    // private or protected.
    R.Function("Ping", &UTestObject::Ping, {}, FuncSpec::None, EMemberAccess::Private);
    R.NativeEvent("Damage", &UTestObject::Damage_Implementation, {"Amount"}, FuncSpec::BlueprintCallable);
    R.NativeEvent("Poke", &UTestObject::Poke_Implementation, {}, FuncSpec::BlueprintCallable, EMemberAccess::Protected);
    // With no C++ function to deduce it from, the signature is spelled out; it has to repeat the
    // one given to RaiseEvent in the method of the same name.
    R.ScriptEvent<float(float)>("Clamp", {"Amount"}, FuncSpec::None);
    R.ScriptEvent<bool()>("Allowed", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<UTestObject*()>("Pick", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<FString()>("Describe", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<TArray<int32>()>("Numbers", {}, FuncSpec::BlueprintCallable);
    R.ScriptEvent<FTestStats()>("Stats", {}, FuncSpec::BlueprintCallable);

    R.Property("IntValue", &UTestObject::IntValue, EditAnywhere | BlueprintReadWrite);
    R.Property("FloatValue", &UTestObject::FloatValue, EditAnywhere | BlueprintReadWrite);
    R.Property("bFlag", &UTestObject::bFlag, EditAnywhere | BlueprintReadOnly);
    R.Property("NameValue", &UTestObject::NameValue, EditAnywhere | BlueprintReadWrite);
    R.Property("StringValue", &UTestObject::StringValue, EditAnywhere | BlueprintReadWrite);
    R.Property("TextValue", &UTestObject::TextValue, EditAnywhere | BlueprintReadWrite);
    R.Property("Colour", &UTestObject::Colour, EditAnywhere | BlueprintReadWrite);
    R.Property("StatsValue", &UTestObject::StatsValue, EditAnywhere | BlueprintReadWrite);
    R.Property("Other", &UTestObject::Other, EditAnywhere | BlueprintReadWrite);
    R.Property("ClassValue", &UTestObject::ClassValue, EditAnywhere | BlueprintReadWrite);
    R.Property("WeakOther", &UTestObject::WeakOther, BlueprintReadWrite);
    R.Property("Others", &UTestObject::Others, BlueprintReadWrite);
    R.Property("OnNotify", &UTestObject::OnNotify, BlueprintAssignable | BlueprintCallable);
    R.Property("Location", &UTestObject::Location, EditAnywhere | BlueprintReadWrite);
    R.Property("ProtectedValue", &UTestObject::ProtectedValue, EditAnywhere | BlueprintReadWrite, EMemberAccess::Protected);
    // None is PropSpec::None here, through the using directive at the top of the function; the
    // function registrations write FuncSpec::None in full.
    R.Property("PrivateValue", &UTestObject::PrivateValue, None, EMemberAccess::Private);
}

IMPLEMENT_CLASS(UTestChild, TEXT("/Script/ObjectTests"))
void UTestChild::RegisterReflection(FClassRegistrar& R) {}

// Raises the same name as UTestObject::Damage, but this class registers its own body below. The
// name alone does not settle which body is meant; the object passed along matters too.
int32 UTestOtherClass::Damage(int32 Amount) { return RaiseEvent<int32(int32)>(this, TEST_Damage, Amount); }

IMPLEMENT_CLASS(UTestOtherClass, TEXT("/Script/ObjectTests"))
void UTestOtherClass::RegisterReflection(FClassRegistrar& R)
{
    R.NativeEvent("Damage", &UTestOtherClass::Damage_Implementation, {"Amount"}, FuncSpec::BlueprintCallable);
}
