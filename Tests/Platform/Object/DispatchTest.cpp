/*
 * Tests how a call on a reflected object finds its body: native code, a script override, or
 * nothing at all. FScriptClassBuilder makes script classes over UTestObject, and the tests raise
 * events through the native wrappers, by name, or with a parameter block given to ProcessEvent.
 * Native and script bodies return different numbers, so the result tells which one ran. Later
 * tests repeat calls over objects of several classes in turn, because lookups that remember a
 * class must not give its answer for another. The helper classes are built once and shared.
 */
#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Script classes of the dispatch tests, made once for the run.
UClass* ScriptedObjectClass()
{
    // Built at the first call and kept for the process, so the tests that share the class do not
    // register its name twice.
    static UClass* Class = [] {
        FScriptClassBuilder B("Dispatch_ScriptedObject", UTestObject::StaticClass());
        // Counts the calls on each object, which shows that the script body ran even where its
        // result would not.
        B.Variable<int32>("ScriptCalls", 0);
        // Returns Amount + 1, where the native body returns Amount * 2: for 5 that is 6 against
        // 10.
        B.Implement("Damage", [](FScriptFrame& F, int32 Amount) {
            // GetPropertyValue gives a reference to the variable inside the object, so the
            // increment is stored there.
            ++GetPropertyValue<int32>(F.Self, "ScriptCalls");
            return Amount + 1;
        });
        B.Implement("Clamp", [](FScriptFrame&, float Amount) { return FMath::Min(Amount, 10.f); });
        return B.Build();
    }();
    return Class;
}

// A second override of the same event, which adds to its parent's result instead of replacing it.
UClass* ScriptCallingParentClass()
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Dispatch_CallsParent", UTestObject::StaticClass());
        B.Implement("Damage", [](FScriptFrame& F, int32 Amount) {
            F.CallParent(); // the native body: Amount * 2
            // Reads what the parent left as the result, so it must come after CallParent. For 5
            // this is 10 + 100 = 110.
            return F.Result<int32>() + 100;
        });
        return B.Build();
    }();
    return Class;
}

// Calling ScriptedObjectClass while initializing makes sure that the parent class is built first.
UClass* ScriptGrandchildClass()
{
    // Implements nothing itself: reaches its script parent's implementation.
    static UClass* Class = FScriptClassBuilder("Dispatch_Grandchild", ScriptedObjectClass()).Build();
    return Class;
}

// Works only on objects whose class has the variable, that is ScriptedObjectClass and classes
// derived from it.
int32 ScriptCalls(UObject* Object) { return GetPropertyValue<int32>(Object, "ScriptCalls"); }
} // namespace

TEST(Dispatch, RaisingANativeEventWithoutScriptRunsTheNativeBody)
{
    UTestObject* Object = NewObject<UTestObject>();
    EXPECT_EQ(Object->Damage(5), 10);
    Object->Poke();
    EXPECT_EQ(Object->Poked, 1);
    // A native child's override of the native body runs through the same entry.
    UTestChild* Child = NewObject<UTestChild>();
    Child->Poke();
    // 10, where the base body gives 1, so the child's override ran and not the base version.
    EXPECT_EQ(Child->Poked, 10);
}

TEST(Dispatch, AScriptImplementationRunsInsteadOfTheNativeBody)
{
    UTestObject* Object = NewObject<UTestObject>(nullptr, ScriptedObjectClass());
    EXPECT_EQ(Object->Damage(5), 6);
    EXPECT_EQ(ScriptCalls(Object), 1);
    // The script body takes the smaller of 25 and 10. Without a script this event would yield 0.
    EXPECT_FLOAT_EQ(Object->Clamp(25.f), 10.f);
    // Not overridden: the native body still runs.
    Object->Poke();
    EXPECT_EQ(Object->Poked, 1);
    // Native code can still reach the native body directly.
    EXPECT_EQ(Object->Damage_Implementation(5), 10);
}

TEST(Dispatch, AScriptCanCallItsParentsImplementation)
{
    UTestObject* Object = NewObject<UTestObject>(nullptr, ScriptCallingParentClass());
    // The parent's 5 * 2 = 10 plus the script's 100. A result of 10 would mean that only the
    // native body ran.
    EXPECT_EQ(Object->Damage(5), 110);
}

TEST(Dispatch, AScriptSubclassOfAScriptClassReachesTheNearestImplementation)
{
    UTestObject* Object = NewObject<UTestObject>(nullptr, ScriptGrandchildClass());
    EXPECT_EQ(Object->Damage(1), 2);
    // For 1 the script's 1 + 1 and the native 1 * 2 are both 2, so the result above cannot tell
    // the bodies apart; the counter can.
    EXPECT_EQ(ScriptCalls(Object), 1);
    EXPECT_TRUE(Object->IsA(ScriptedObjectClass()));
}

TEST(Dispatch, AScriptOnlyEventWithNoScriptYieldsZeroedResults)
{
    UTestObject* Object = NewObject<UTestObject>();
    // With no body to run, the caller gets the zero value of the return type: 0, false, null, or
    // an empty string or array.
    EXPECT_EQ(Object->Clamp(25.f), 0.f);
    EXPECT_FALSE(Object->Allowed());
    EXPECT_EQ(Object->Pick(), nullptr);
    EXPECT_TRUE(Object->Describe().IsEmpty());
    EXPECT_TRUE(Object->Numbers().IsEmpty());
    EXPECT_EQ(Object->Stats(), FTestStats());
}

TEST(Dispatch, TwoClassesWithAnEventOfOneNameReachTheirOwnFunctions)
{
    EXPECT_EQ(NewObject<UTestObject>()->Damage(3), 6);
    // This class negates the argument, so reaching the wrong function of the same name would give
    // 6.
    EXPECT_EQ(NewObject<UTestOtherClass>()->Damage(3), -3);
}

TEST(Dispatch, CallsByNamePassStructsAndArraysByValueConstReferenceAndReference)
{
    UTestObject* Object = NewObject<UTestObject>();
    // The template argument spells the function's full signature, references included, since a
    // name alone does not tell the compiler how to pass the arguments.
    EXPECT_EQ(CallFunctionByName<int32(int32, int32)>(Object, "Add", 2, 3), 5);

    TArray<float> Values{1.f, 2.f};
    // Scale multiplies in place: 1 and 2 times 3 become 3 and 6 in the caller's own array.
    CallFunctionByName<void(TArray<float>&, float)>(Object, "Scale", Values, 3.f);
    EXPECT_EQ(Values, TArray<float>({3.f, 6.f})) << "a by-reference parameter's change must reach the caller";

    const TArray<float> Constant{1.f, 2.f, 4.f};
    EXPECT_FLOAT_EQ((CallFunctionByName<float(const TArray<float>&)>(Object, "SumOf", Constant)), 7.f);

    UTestObject* Friend = NewObject<UTestObject>();
    const FTestStats Sum =
        CallFunctionByName<FTestStats(FTestStats, const FTestStats&)>(Object, "Combine", FTestStats{1, 0.5f, nullptr}, FTestStats{2, 0.25f, Friend});
    // The fields are added, 1 + 2 = 3 and 0.5 + 0.25 = 0.75. Left has no friend, so the pointer
    // can only have come from Right, the const reference.
    EXPECT_EQ(Sum, (FTestStats{3, 0.75f, Friend}));

    // A static function is called by name through an object like the others. Half of (2, 4, 6) is
    // (1, 2, 3).
    EXPECT_EQ((CallFunctionByName<FVector(FVector, FVector)>(Object, "StaticMidpoint", FVector(0, 0, 0), FVector(2, 4, 6))), FVector(1, 2, 3));
}

TEST(Dispatch, AParameterBlockBuiltAtRunTimeReachesTheNativeBody)
{
    UTestObject* Object = NewObject<UTestObject>();
    UFunction* Add = Object->FindFunctionChecked("Add");
    // The block is laid out from the function's reflected parameters, so it fits this function.
    // Names and types asked of it below must be the reflected ones.
    FParamBlock Block(Add);
    Block.Get<int32>("A") = 40;
    Block.Get<int32>("B") = 2;
    // Arguments are read from the block and the result is written back into it, so the return
    // value can be read only after this call.
    Object->ProcessEvent(Add, Block.GetData());
    EXPECT_EQ(Block.GetReturnValue<int32>(), 42);

    // A block of a function with a string result starts with an empty, constructed string.
    UFunction* Describe = Object->FindFunctionChecked("Describe");
    FParamBlock DescribeBlock(Describe);
    // The function is never called here: the check is that the block constructs its string itself,
    // since raw memory would not be a valid FString.
    EXPECT_TRUE(DescribeBlock.GetReturnValue<FString>().IsEmpty());
}

TEST(DispatchDeathTest, OverridingAFunctionThatIsNotAnEventIsRefused)
{
    // The statement runs in a child process, so neither the exit nor the class begun in it touches
    // the other tests.
    EXPECT_EXIT(
        {
            FScriptClassBuilder B("Dispatch_BadOverride", UTestObject::StaticClass());
            B.Implement("Add", [](FScriptFrame&, int32 A, int32 B) { return A - B; });
        },
        ::testing::ExitedWithCode(1), "cannot override TestObject.Add: it is not an event");
}

TEST(DispatchDeathTest, AScriptBodyWithTheWrongSignatureIsRefused)
{
    // The body takes a float where Damage has an int32. Implement compares the lambda's types with
    // the reflected ones and ends the process rather than let the bytes be misread.
    EXPECT_EXIT(
        {
            FScriptClassBuilder B("Dispatch_BadSignature", UTestObject::StaticClass());
            B.Implement("Damage", [](FScriptFrame&, float Amount) { return static_cast<int32>(Amount); });
        },
        ::testing::ExitedWithCode(1), "does not match the reflected parameters of TestObject.Damage");
}

TEST(ScriptClasses, AddVariablesDefaultsAndFunctions)
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Script_WithVariables", UTestObject::StaticClass());
        // A string and an array own memory, so they must be properly constructed in each object
        // and not just zeroed.
        B.Variable<FString>("Greeting", "hello");
        B.Variable<TArray<int32>>("Counts", {1, 2, 3});
        // Sets a native member, which a script class cannot declare anew, for objects of this
        // class.
        B.Defaults<UTestObject>([](UTestObject& O) { O.IntValue = 99; });
        // Adds a new function instead of overriding an event. The parameter names are given apart,
        // as a lambda's type does not carry them.
        B.Function("Twice", {"Value"}, [](FScriptFrame&, int32 Value) { return Value * 2; });
        return B.Build();
    }();
    UTestObject* Object = NewObject<UTestObject>(nullptr, Class);
    EXPECT_EQ(Object->IntValue, 99);
    // Reads the memory at the property's place in the object, without going through
    // GetPropertyValue.
    EXPECT_EQ(*Class->FindPropertyByName("Greeting")->ContainerPtrToValuePtr<FString>(Object), FString("hello"));
    EXPECT_EQ(*Class->FindPropertyByName("Counts")->ContainerPtrToValuePtr<TArray<int32>>(Object), TArray<int32>({1, 2, 3}));
    EXPECT_EQ(CallFunctionByName<int32(int32)>(Object, "Twice", 21), 42);
    EXPECT_EQ(FClassRegistry::Get().FindClass("Script_WithVariables"), Class);
    // Script variables live after the native members and are destroyed with the object.
    EXPECT_GE(Class->FindPropertyByName("Greeting")->Offset, static_cast<int32>(sizeof(UTestObject)));
    Object->MarkPendingKill();
    // Comes after the reads, because Object must not be touched once it has been collected.
    CollectGarbage();
}

TEST(ScriptClasses, DefaultsRunFarthestAncestorFirst)
{
    // The two steps give different results in each order: 1 and then + 10 is 11, while adding
    // first and then setting would leave 1.
    static UClass* Child = [] {
        FScriptClassBuilder Base("Script_DefaultsBase", UTestObject::StaticClass());
        Base.Defaults<UTestObject>([](UTestObject& O) {
            O.IntValue = 1;
            O.StringValue = "base";
        });
        // Base.Build() runs here, so the parent class is finished before the derived one starts.
        FScriptClassBuilder Derived("Script_DefaultsDerived", Base.Build());
        Derived.Defaults<UTestObject>([](UTestObject& O) { O.IntValue += 10; });
        return Derived.Build();
    }();
    UTestObject* Object = NewObject<UTestObject>(nullptr, Child);
    EXPECT_EQ(Object->IntValue, 11);
    EXPECT_EQ(Object->StringValue, FString("base"));
}

TEST(Dispatch, RaisingOneNameOnSeveralClassesInTurnReachesEachClassesFunction)
{
    UTestObject* Native = NewObject<UTestObject>();
    UTestOtherClass* Other = NewObject<UTestOtherClass>();
    UTestObject* Scripted = NewObject<UTestObject>(nullptr, ScriptedObjectClass());
    // More than one round, so that each class is asked again after the other two have been. A
    // lookup that kept only the name, or the last class, would show from the second call on.
    for (int32 Round = 0; Round < 3; ++Round)
    {
        EXPECT_EQ(Native->Damage(4), 8) << "round " << Round;
        EXPECT_EQ(Other->Damage(4), -4) << "round " << Round;
        EXPECT_EQ(Scripted->Damage(4), 5) << "round " << Round;
    }
    // One count for each round: the calls on the other two objects did not reach this script.
    EXPECT_EQ(ScriptCalls(Scripted), 3);
}

TEST(Dispatch, AnImplementationAddedAfterARaiseTakesEffectAtTheNextRaise)
{
    FScriptClassBuilder B("Dispatch_LateImplementation", UTestObject::StaticClass());
    // Made from the class while its builder is still open, so the object is older than the
    // implementation added below.
    UTestObject* Object = NewObject<UTestObject>(nullptr, B.GetClass());
    // This raise is needed for the test: it gives the lookup a chance to remember the native body.
    EXPECT_EQ(Object->Damage(5), 10) << "before the implementation the native body runs";
    B.Implement("Damage", [](FScriptFrame&, int32 Amount) { return -Amount; });
    EXPECT_EQ(Object->Damage(5), -5) << "the class's new implementation must not be hidden by an earlier lookup";
}

// Small and large parameters alternate, so gaps for alignment arise between them. The typed call
// and the block built at run time must agree on each place, or values would be read from the wrong
// bytes.
TEST(Dispatch, ParametersOfMixedSizesKeepTheirPlacesInTypedAndRunTimeBlocks)
{
    static UClass* Class = [] {
        FScriptClassBuilder B("Dispatch_MixedParameters", UTestObject::StaticClass());
        B.Function("Describe4", {"bLoud", "Text", "Colour", "Where", "Count"},
                   [](FScriptFrame&, bool bLoud, FString Text, ETestColour Colour, FVector Where, int32 Count) {
                       // Puts all five arguments into the text, so a single misplaced one changes
                       // the result.
                       return FString::Printf("%s %s %d (%g, %g, %g) %d", bLoud ? "loud" : "quiet", *Text, static_cast<int32>(Colour), Where.X,
                                              Where.Y, Where.Z, Count);
                   });
        return B.Build();
    }();
    UTestObject* Object = NewObject<UTestObject>(nullptr, Class);
    const FString Typed = CallFunctionByName<FString(bool, FString, ETestColour, FVector, int32)>(Object, "Describe4", true, FString("hi"),
                                                                                                  ETestColour::Blue, FVector(1, 2, 3), 7);
    // Blue prints as 2, its numeric value.
    EXPECT_EQ(Typed, FString("loud hi 2 (1, 2, 3) 7"));

    // The same call through a block laid out from the parameter properties at run time.
    UFunction* F = Object->FindFunctionChecked("Describe4");
    FParamBlock Block(F);
    // Each value differs from that of the typed call, so nothing left over from it could pass
    // here.
    Block.Get<bool>("bLoud") = false;
    Block.Get<FString>("Text") = "ho";
    Block.Get<ETestColour>("Colour") = ETestColour::Green;
    Block.Get<FVector>("Where") = FVector(-1, 0, 0.5f);
    Block.Get<int32>("Count") = -3;
    Object->ProcessEvent(F, Block.GetData());
    EXPECT_EQ(Block.GetReturnValue<FString>(), FString("quiet ho 1 (-1, 0, 0.5) -3"));
}

TEST(Dispatch, AnEventNothingImplementsIsTracedOnlyWhileTheTraceIsOn)
{
    FLogCapture Capture;
    UTestObject* Object = NewObject<UTestObject>(nullptr, "UnimplementedRaiser");
    // Raised before, during and after tracing: only the two raises in between may appear below,
    // though the result is 0 each time.
    EXPECT_EQ(Object->Clamp(25.f), 0.f);
    FTrace::SetEnabled(true);
    EXPECT_EQ(Object->Clamp(2.5f), 0.f);
    EXPECT_FALSE(Object->Allowed());
    FTrace::SetEnabled(false);
    EXPECT_EQ(Object->Clamp(7.f), 0.f);
    EXPECT_EQ(Capture.Lines, TArray<FString>({"Event: UnimplementedRaiser.Clamp(2.5)", "Event: UnimplementedRaiser.Allowed()"}));
}

// TPropertyByName is given only a name, so the place of the variable depends on the class of the
// object asked.
TEST(ScriptClasses, AVariableByAFixedNameReadsTheVariableOfEachClassAskedInTurn)
{
    static UClass* Base = [] {
        FScriptClassBuilder B("Script_FixedNameBase", UTestObject::StaticClass());
        B.Variable<int32>("Shared", 1);
        return B.Build();
    }();
    // Inherits Shared from Base and adds its own variables after it. Base is static, so the lambda
    // can name it without capturing it.
    static UClass* Derived = [] {
        FScriptClassBuilder B("Script_FixedNameDerived", Base);
        B.Variable<FString>("Padding", "before the derived one");
        B.Variable<int32>("Own", 2);
        return B.Build();
    }();
    static UClass* Other = [] {
        FScriptClassBuilder B("Script_FixedNameOther", UTestObject::StaticClass());
        // A variable declared ahead of Shared, and of another type than the Padding above, so that
        // this class lays out its memory differently from Base.
        B.Variable<float>("Padding", 0.f);
        B.Variable<int32>("Shared", 3);
        return B.Build();
    }();
    const TPropertyByName<int32> Shared(FName("Shared"));
    const TPropertyByName<int32> NativeInt(FName("IntValue"));
    // Objects of classes that hold the variable at different places, asked in alternation so the
    // remembered class changes at every step and comes back.
    UObject* Objects[] = {NewObject<UTestObject>(nullptr, Base), NewObject<UTestObject>(nullptr, Derived), NewObject<UTestObject>(nullptr, Other),
                          NewObject<UTestObject>(nullptr, Base), NewObject<UTestObject>(nullptr, Other)};
    // The second round starts with Base right after Other, one more change of class.
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (UObject* Object : Objects)
        {
            // Compares addresses, not values: objects of Base and Derived both hold 1, so equal
            // values would not prove that the right object was read.
            EXPECT_EQ(&Shared.Get(Object), &GetPropertyValue<int32>(Object, "Shared")) << *Object->GetName();
            EXPECT_EQ(&NativeInt.Get(Object), &static_cast<UTestObject*>(Object)->IntValue) << *Object->GetName();
        }
    }
    // Get returns a reference, so the helper can write as well as read.
    Shared.Get(Objects[1]) = 40;
    EXPECT_EQ(GetPropertyValue<int32>(Objects[1], "Shared"), 40);
    EXPECT_EQ(GetPropertyValue<int32>(Objects[0], "Shared"), 1) << "another object of the class keeps its own value";
    EXPECT_EQ(Shared.Get(Objects[2]), 3);
}

// The constructor sees no class, so the type can be checked only when Get is given an object.
// IntValue is an int32 asked for as a float.
TEST(ScriptClassesDeathTest, AVariableByAFixedNameOfTheWrongTypeIsFatal)
{
    EXPECT_EXIT(
        {
            const TPropertyByName<float> IntAsFloat(FName("IntValue"));
            IntAsFloat.Get(NewObject<UTestObject>());
        },
        ::testing::ExitedWithCode(1), "has no property 'IntValue' of the asked type");
}

// Cast is the reference: for each object the remembering helper has to give the same pointer, or
// the same null.
TEST(ScriptClasses, ACastByClassAnswersAsCastForObjectsOfEachClassInTurn)
{
    const TCastByClass<UTestObject> AsTestObject;
    const TCastByClass<UTestChild> AsTestChild;
    // Null stands in the middle, so the helper must answer null and still be right for the next
    // object. A plain UTestObject ends the list and begins it again in the next round, which also
    // covers the same class twice in a row.
    UObject* Objects[] = {NewObject<UTestObject>(),
                          NewObject<UTestChild>(),
                          NewObject<UTestOtherClass>(),
                          nullptr,
                          NewObject<UTestObject>(nullptr, ScriptedObjectClass()),
                          NewObject<UTestOtherClass>(),
                          NewObject<UTestChild>(),
                          NewObject<UTestObject>()};
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (UObject* Object : Objects)
        {
            // Null has no name to ask for, and the failure messages need one.
            const FString Name = Object ? Object->GetName() : FString("null");
            EXPECT_EQ(AsTestObject(Object), Cast<UTestObject>(Object)) << *Name;
            EXPECT_EQ(AsTestChild(Object), Cast<UTestChild>(Object)) << *Name;
        }
    }
}
