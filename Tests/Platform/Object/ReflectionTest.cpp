/*
 * Checks that the reflection data registered for the test types agrees with their C++
 * declarations, and that object creation, casting and default objects build on that data. The
 * Reflection tests start from a static class, enum, struct or signature accessor, look entries up
 * by name and compare their types, flags and sizes. The Objects tests create instances and inspect
 * their names, outers and classes. Class objects and the registry are shared between tests, so a
 * new member, a changed order or a changed specifier in the test types has to be followed in the
 * expected values here.
 */
#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// One row of expected data. The row's position counts as well, because it is compared by index
// with the class's own property list.
struct FPropertyCase
{
    const char* Name;
    const char* CppType;
    EPropertyFlags Flags;
    EMemberAccess Access;
};
} // namespace

TEST(Reflection, EveryPropertyKindIsFoundByNameWithTypeSpecifiersAndAccess)
{
    using namespace PropSpec;
    // Rows stand in the order the class lists its properties. Plain fields such as Received or
    // Pinged have no row, as the count check below admits only these 16 reflected ones.
    const FPropertyCase Cases[] = {
        {"IntValue", "int32", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"FloatValue", "float", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"bFlag", "bool", EditAnywhere | BlueprintReadOnly, EMemberAccess::Public},
        {"NameValue", "FName", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"StringValue", "FString", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"TextValue", "FText", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"Colour", "ETestColour", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"StatsValue", "FTestStats", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"Other", "UTestObject*", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"ClassValue", "TSubclassOf<UTestObject>", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"WeakOther", "TWeakObjectPtr<UTestObject>", BlueprintReadWrite, EMemberAccess::Public},
        {"Others", "TArray<UTestObject*>", BlueprintReadWrite, EMemberAccess::Public},
        {"OnNotify", "FTestNotify", BlueprintAssignable | BlueprintCallable, EMemberAccess::Public},
        {"Location", "FVector", EditAnywhere | BlueprintReadWrite, EMemberAccess::Public},
        {"ProtectedValue", "int32", EditAnywhere | BlueprintReadWrite, EMemberAccess::Protected},
        {"PrivateValue", "int32", None, EMemberAccess::Private},
    };
    UClass* Class = UTestObject::StaticClass();
    // Must stop the test on a mismatch: the loop indexes the class's list with the table's length
    // and would read past the end of a shorter list.
    ASSERT_EQ(Class->GetOwnProperties().Num(), static_cast<int32>(std::size(Cases)));
    for (int32 i = 0; i < static_cast<int32>(std::size(Cases)); ++i)
    {
        const FPropertyCase& C = Cases[i];
        const FProperty* P = Class->FindPropertyByName(C.Name);
        ASSERT_NE(P, nullptr) << C.Name;
        // Compares pointers, so the lookup by name and the list have to hand out the same property
        // object, at the same position as in the table.
        EXPECT_EQ(Class->GetOwnProperties()[i], P) << C.Name << " is out of declaration order";
        EXPECT_EQ(P->GetCPPType(), FString(C.CppType)) << C.Name;
        EXPECT_EQ(P->PropertyFlags, C.Flags) << C.Name;
        EXPECT_EQ(P->Access, C.Access) << C.Name;
    }
    // Name lookup ignores case, and an unknown name gives null instead of failing.
    EXPECT_EQ(Class->FindPropertyByName("intvalue"), Class->FindPropertyByName("IntValue"));
    EXPECT_EQ(Class->FindPropertyByName("NoSuchProperty"), nullptr);
}

TEST(Reflection, PropertyOffsetsReachTheMembers)
{
    // Values are written through the reflected offsets and read back through the C++ members, so a
    // wrong offset leaves the member at its default and the comparison fails.
    UTestObject* Object = NewObject<UTestObject>();
    UClass* Class = UTestObject::StaticClass();
    *Class->FindPropertyByName("IntValue")->ContainerPtrToValuePtr<int32>(Object) = 7;
    *Class->FindPropertyByName("StringValue")->ContainerPtrToValuePtr<FString>(Object) = "seven";
    *Class->FindPropertyByName("Colour")->ContainerPtrToValuePtr<uint8>(Object) = 2;
    EXPECT_EQ(Object->IntValue, 7);
    EXPECT_EQ(Object->StringValue, FString("seven"));
    // Red is 0 and Green is 1, so the raw byte 2, written through the enum's underlying uint8,
    // reads back as Blue.
    EXPECT_EQ(Object->Colour, ETestColour::Blue);
}

TEST(Reflection, FunctionsHaveKindFlagsAndParameterFlags)
{
    UClass* Class = UTestObject::StaticClass();
    const UFunction* Add = Class->FindFunctionByName("Add");
    ASSERT_NE(Add, nullptr);
    EXPECT_EQ(Add->Kind, EFunctionKind::Native);
    EXPECT_TRUE(EnumHasAllFlags(Add->FunctionFlags,
                                EFunctionFlags::Native | EFunctionFlags::Final | EFunctionFlags::BlueprintCallable | EFunctionFlags::Public));
    // The return value is kept as the last parameter: A, B, then ReturnValue.
    ASSERT_EQ(Add->GetParams().Num(), 3);
    EXPECT_EQ(Add->GetParams()[0]->GetName(), FString("A"));
    EXPECT_EQ(Add->GetParams()[2]->GetName(), FString("ReturnValue"));
    EXPECT_TRUE(Add->GetParams()[2]->HasAnyPropertyFlags(EPropertyFlags::ReturnParm));
    // Three int32 values of 4 bytes each, with the return slot counted: 3 * 4 = 12.
    EXPECT_EQ(Add->GetParmsSize(), 12);

    const UFunction* Scale = Class->FindFunctionByName("Scale");
    // Exact equality matters here: a mutable reference carries OutParm alone, while the const
    // reference of Combine below carries ConstParm and ReferenceParm as well.
    EXPECT_EQ(Scale->GetParams()[0]->PropertyFlags, EPropertyFlags::Parm | EPropertyFlags::OutParm);
    EXPECT_TRUE(Scale->HasAnyFunctionFlags(EFunctionFlags::HasOutParms));
    EXPECT_FALSE(Scale->HasAnyFunctionFlags(EFunctionFlags::HasDefaults));

    const UFunction* Combine = Class->FindFunctionByName("Combine");
    EXPECT_EQ(Combine->GetParams()[0]->PropertyFlags, EPropertyFlags::Parm);
    EXPECT_EQ(Combine->GetParams()[1]->PropertyFlags,
              EPropertyFlags::Parm | EPropertyFlags::ConstParm | EPropertyFlags::OutParm | EPropertyFlags::ReferenceParm);
    // Combine takes structs and has HasDefaults; Scale, with an array and a float, does not.
    EXPECT_TRUE(Combine->HasAnyFunctionFlags(EFunctionFlags::HasDefaults));

    EXPECT_EQ(Class->FindFunctionByName("StaticMidpoint")->Kind, EFunctionKind::Static);
    EXPECT_TRUE(Class->FindFunctionByName("StaticMidpoint")->HasAnyFunctionFlags(EFunctionFlags::Static));
    EXPECT_TRUE(Class->FindFunctionByName("SumOf")->HasAnyFunctionFlags(EFunctionFlags::BlueprintPure));
    // Ping is public in C++ but Private here, so the reflected access is not taken from the C++
    // access specifier. The same holds for Poke, which is expected to be Protected.
    EXPECT_TRUE(Class->FindFunctionByName("Ping")->HasAnyFunctionFlags(EFunctionFlags::Private));

    const UFunction* Damage = Class->FindFunctionByName("Damage");
    // Damage has a native body in Damage_Implementation, which makes it a native event. Clamp
    // below has none, so it is a script event without the Native flag.
    EXPECT_EQ(Damage->Kind, EFunctionKind::NativeEvent);
    EXPECT_TRUE(EnumHasAllFlags(Damage->FunctionFlags, EFunctionFlags::Native | EFunctionFlags::Event | EFunctionFlags::BlueprintEvent));
    const UFunction* Clamp = Class->FindFunctionByName("Clamp");
    EXPECT_EQ(Clamp->Kind, EFunctionKind::ScriptEvent);
    // False only when both flags are absent, so this one line rules out each of them.
    EXPECT_FALSE(Clamp->HasAnyFunctionFlags(EFunctionFlags::Native | EFunctionFlags::BlueprintCallable));
    EXPECT_TRUE(Class->FindFunctionByName("Poke")->HasAnyFunctionFlags(EFunctionFlags::Protected));

    // Inherited functions are visible on the child; own ones are listed in declaration order.
    EXPECT_EQ(UTestChild::StaticClass()->FindFunctionByName("Damage"), Damage);
    EXPECT_EQ(Class->GetOwnFunctions()[0]->GetName(), FString("Add"));
}

TEST(Reflection, EnumsRegisterTypeQualifiedEntriesAndAMaxEntry)
{
    UEnum* Enum = StaticEnum<ETestColour>();
    // Three declared values plus the added MAX entry, whose value is one past the largest: Blue is
    // 2, so MAX is 3.
    ASSERT_EQ(Enum->NumEnums(), 4);
    EXPECT_EQ(Enum->GetEntries()[0].FullName, FName("ETestColour::Red"));
    EXPECT_EQ(Enum->GetEntries()[3].FullName, FName("ETestColour::ETestColour_MAX"));
    EXPECT_EQ(Enum->GetEntries()[3].Value, 3);
    // Both the short and the type-qualified spelling are accepted; an unknown one gives
    // INDEX_NONE.
    EXPECT_EQ(Enum->GetValueByNameString("Blue"), 2);
    EXPECT_EQ(Enum->GetValueByNameString("ETestColour::Green"), 1);
    EXPECT_EQ(Enum->GetValueByNameString("Purple"), INDEX_NONE);
    EXPECT_EQ(FClassRegistry::Get().FindEnum("ETestColour"), Enum);
}

TEST(Reflection, StructsRegisterWithoutPrefixAndUseTheirOperations)
{
    UScriptStruct* Struct = StaticStruct<FTestStats>();
    EXPECT_EQ(Struct->GetName(), FString("TestStats"));
    EXPECT_EQ(Struct->GetCPPName(), FString("FTestStats"));
    EXPECT_EQ(FClassRegistry::Get().FindStruct("TestStats"), Struct);
    ASSERT_EQ(Struct->GetProperties().Num(), 3);
    EXPECT_EQ(Struct->GetProperties()[2]->GetCPPType(), FString("UTestObject*"));
    // The reflected size has to equal sizeof, padding included, since memory for a struct is laid
    // out by the compiler.
    EXPECT_EQ(Struct->GetPropertiesSize(), static_cast<int32>(sizeof(FTestStats)));
    FTestStats A{3, 1.5f, nullptr};
    FTestStats B;
    // The destination comes first. B starts with default values that differ from A, so equality
    // afterwards shows that the copy took place.
    Struct->Ops->Copy(&B, &A);
    EXPECT_EQ(B, A);
}

TEST(Reflection, ClassesAreFoundByNameWithoutPrefixAndKnowTheirParents)
{
    FClassRegistry& Registry = FClassRegistry::Get();
    EXPECT_EQ(Registry.FindClass("TestObject"), UTestObject::StaticClass());
    EXPECT_EQ(Registry.FindClass("Object"), UObject::StaticClass());
    EXPECT_EQ(UTestChild::StaticClass()->GetSuperClass(), UTestObject::StaticClass());
    // IsChildOf follows the whole parent chain, here two steps up, whereas GetSuperClass gives
    // just the direct parent. The relation does not hold in the other direction.
    EXPECT_TRUE(UTestChild::StaticClass()->IsChildOf(UObject::StaticClass()));
    EXPECT_FALSE(UTestObject::StaticClass()->IsChildOf(UTestChild::StaticClass()));
    EXPECT_EQ(UTestObject::StaticClass()->GetPackage()->GetName(), FString("/Script/ObjectTests"));
    EXPECT_EQ(UTestObject::StaticClass()->GetPathName(), FString("/Script/ObjectTests.TestObject"));
    // Known only through its static registration.
    UClass* Lonely = Registry.FindClass("OnlyStaticallyRegistered");
    ASSERT_NE(Lonely, nullptr);
    // No test asks this class for its StaticClass, so the flag shows that being registered is
    // enough for the lookup to yield a fully built class.
    EXPECT_TRUE(Lonely->HasAnyClassFlags(EClassFlags::Constructed));
}

TEST(Reflection, SignaturesRegisterInTheirPackage)
{
    UFunction* Signature = FTestNotify::GetSignature();
    // The F prefix is dropped and the suffix appended to the delegate type's name.
    EXPECT_EQ(Signature->GetName(), FString("TestNotify__DelegateSignature"));
    EXPECT_TRUE(EnumHasAllFlags(Signature->FunctionFlags, EFunctionFlags::Delegate | EFunctionFlags::MulticastDelegate | EFunctionFlags::Public));
    ASSERT_EQ(Signature->GetParams().Num(), 2);
    EXPECT_EQ(Signature->GetParams()[0]->GetName(), FString("Sender"));
    EXPECT_EQ(Signature->GetParams()[1]->GetName(), FString("Amount"));
    EXPECT_TRUE(FindPackage("/Script/ObjectTests")->Signatures.Contains(Signature));
}

TEST(Objects, NewObjectZeroFillsThenConstructsAndNamesDeterministically)
{
    // A fresh outer makes the generated numbers start at 0 whatever objects earlier tests created,
    // because numbering is not shared across outers.
    UObject* Outer = NewObject<UTestObject>();
    UTestObject* A = NewObject<UTestObject>(Outer);
    UTestObject* B = NewObject<UTestObject>(Outer);
    EXPECT_EQ(A->GetName(), FString("TestObject_0"));
    EXPECT_EQ(B->GetName(), FString("TestObject_1"));
    EXPECT_EQ(A->GetOuter(), Outer);
    EXPECT_EQ(A->Received, 0);
    EXPECT_EQ(A->Other, nullptr);
    EXPECT_TRUE(A->StringValue.IsEmpty());
    EXPECT_EQ(StaticFindObject(UTestObject::StaticClass(), Outer, "TestObject_1"), B);
    UTestObject* Named = NewObject<UTestObject>(Outer, "Chosen");
    EXPECT_EQ(Named->GetName(), FString("Chosen"));
    EXPECT_EQ(Named->GetPathName(), Outer->GetPathName() + ".Chosen");
}

TEST(Objects, CastAndIsAFollowTheClassTree)
{
    UTestObject* Parent = NewObject<UTestObject>();
    UTestChild* Child = NewObject<UTestChild>();
    // The static type is widened to UObject so that the casts below must decide by the object's
    // runtime class.
    UObject* AsObject = Child;
    EXPECT_EQ(Cast<UTestChild>(AsObject), Child);
    EXPECT_EQ(Cast<UTestChild>(static_cast<UObject*>(Parent)), nullptr);
    EXPECT_EQ(Cast<UTestOtherClass>(AsObject), nullptr);
    EXPECT_EQ(Cast<UTestObject>(static_cast<UObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Child->IsA<UTestObject>());
    TSubclassOf<UTestObject> Sub = UTestChild::StaticClass();
    EXPECT_EQ(Sub.Get(), UTestChild::StaticClass());
    // Assigning a class that is not the bound or a child of it leaves the holder null and raises
    // no error.
    TSubclassOf<UTestChild> Restricted = UTestObject::StaticClass();
    EXPECT_EQ(Restricted.Get(), nullptr);
}

TEST(Objects, ClassDefaultObjectIsRootedAndFlagged)
{
    UObject* Default = UTestObject::StaticClass()->GetDefaultObject();
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    // Being rooted keeps the default object alive through garbage collection, although no test
    // holds a reference to it.
    EXPECT_TRUE(Default->IsRooted());
    EXPECT_EQ(Default->GetName(), FString("Default__TestObject"));
    // A second call returns the same object, so the default object is created once per class.
    EXPECT_EQ(UTestObject::StaticClass()->GetDefaultObject(), Default);
}
