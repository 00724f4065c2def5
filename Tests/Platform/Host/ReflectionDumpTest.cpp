/*
 * Checks the JSON that DumpReflection and DumpAllReflection give for reflected packages: the order
 * of keys and entries, type spellings, flags and access. The tests of /Script/ObjectTests share
 * one dump, which the fixture takes on first use and keeps for the process; tests of other
 * packages take their own. FindNamed picks an entry out of a list, Strings and Keys turn JSON into
 * plain string vectors, and the case tables hold the expected rows. Vectors compare element by
 * element, so a change of order fails a test just as a change of content does.
 */
#include "Platform/Host/ReflectionDump.h"

#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using FStrings = std::vector<std::string>;

// Turns a JSON array into a vector so that one EXPECT_EQ checks length, order and content. An
// empty array gives an empty vector; an element that is not a string makes get throw, which fails
// the test.
FStrings Strings(const FJson& Array)
{
    FStrings Out;
    for (const FJson& V : Array) Out.push_back(V.get<std::string>());
    return Out;
}

// Collects the keys in the order the object iterates them. The expected lists are not alphabetical
// ("package" stands before "classes"), so these checks hold only while FJson keeps insertion
// order.
FStrings Keys(const FJson& Object)
{
    FStrings Out;
    for (auto It = Object.begin(); It != Object.end(); ++It) Out.push_back(It.key());
    return Out;
}

// The entry of that name in an array of objects keyed by "name"; null when absent.
const FJson* FindNamed(const FJson& Array, const std::string& Name)
{
    // The result points into Array, so the caller must keep that JSON alive while using it. With
    // duplicate names the first entry wins, and an entry without a "name" key makes at throw.
    for (const FJson& Entry : Array)
    {
        if (Entry.at("name") == Name) return &Entry;
    }
    return nullptr;
}

class ReflectionDump : public ::testing::Test
{
protected:
    // A function-local static: the dump is taken when the first test asks for it, not at program
    // start, and later tests read the same object. Types added to the package after that moment
    // would not show up here.
    static const FJson& Package()
    {
        static const FJson Dump = DumpReflection("/Script/ObjectTests");
        return Dump;
    }
    // Looks the class up anew on each call, but inside the cached dump, so the returned reference
    // stays valid after the call.
    static const FJson& TestObjectClass()
    {
        const FJson* Class = FindNamed(Package().at("classes"), "TestObject");
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_NE(Class, nullptr) << "the dump of /Script/ObjectTests lists no class TestObject";
        // The fallback is static because it is returned by reference. With it, a missing class is
        // reported by the message above, and the caller's next at("properties") throws instead of
        // reading through null.
        static const FJson Empty = FJson::object();
        return Class ? *Class : Empty;
    }
};

// One expected row for a class property or a struct field; both lists spell their entries with the
// same values.
struct FPropertyCase
{
    const char* Name;
    const char* Type;
    // Compared in order, so the names must stand as the dump prints them. An empty list means that
    // the entry carries no specifier, as for PrivateValue.
    FStrings Specifiers;
    const char* Access;
};

// One expected function row. Kind sums up part of Flags: in the table below, Native together with
// Event reads "NativeEvent", Event without Native reads "ScriptEvent", and the Static flag gives
// "Static".
struct FFunctionCase
{
    const char* Name;
    const char* Kind;
    FStrings Flags;
    const char* Access;
};

// One expected parameter, found by function name and then by parameter name, so the rows need not
// cover all parameters nor follow their order.
struct FParamCase
{
    const char* Function;
    const char* Name;
    const char* Type;
    FStrings Flags;
};
} // namespace

TEST_F(ReflectionDump, APackageIsOneObjectWithItsFiveListsInOrder)
{
    const FJson& Dump = Package();
    // Fatal, because an unknown package dumps as null and the at calls below would throw on it.
    ASSERT_TRUE(Dump.is_object());
    EXPECT_EQ(Keys(Dump), (FStrings{"package", "classes", "structs", "enums", "signatures"}));
    EXPECT_EQ(Dump.at("package"), "/Script/ObjectTests");
    FStrings ClassNames;
    for (const FJson& Class : Dump.at("classes")) ClassNames.push_back(Class.at("name").get<std::string>());
    for (const char* Expected : {"TestObject", "TestChild", "TestOtherClass", "OnlyStaticallyRegistered"})
    {
        // Counting instead of searching also catches a class that is listed twice.
        EXPECT_EQ(std::count(ClassNames.begin(), ClassNames.end(), Expected), 1) << Expected << " should be listed once";
    }
    // Four names found once each and a total of four leave no room for a class from another
    // package, such as the parent "Object".
    EXPECT_EQ(ClassNames.size(), 4u) << "only the package's own classes are listed";
}

TEST_F(ReflectionDump, AClassListsItsParentFlagsConfigAndInterfaces)
{
    const FJson& Class = TestObjectClass();
    EXPECT_EQ(Keys(Class), (FStrings{"name", "parent", "flags", "config", "interfaces", "properties", "functions"}));
    EXPECT_EQ(Class.at("parent"), "Object");
    EXPECT_EQ(Strings(Class.at("flags")), (FStrings{"Native", "Constructed"}));
    EXPECT_EQ(Class.at("config"), "Engine");
    // The list is present even when the class implements nothing; a left-out key would make at
    // throw.
    EXPECT_TRUE(Class.at("interfaces").empty());

    // Kept in a named local, since Root points into it.
    const FJson Core = DumpReflection("/Script/CoreUObject");
    const FJson* Root = FindNamed(Core.at("classes"), "Object");
    ASSERT_NE(Root, nullptr);
    // The key stays and holds null, so a reader can tell a root class from a malformed entry.
    EXPECT_TRUE(Root->at("parent").is_null()) << "the root class has no parent";
}

TEST_F(ReflectionDump, AClassListsOnlyItsOwnMembers)
{
    const FJson* Child = FindNamed(Package().at("classes"), "TestChild");
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->at("parent"), "TestObject");
    EXPECT_TRUE(Child->at("properties").empty()) << "inherited properties belong to the parent's entry";
    // TestChild does replace the native body of Poke, as the dispatch tests show, but that C++
    // override adds no reflected function, so the list stays empty.
    EXPECT_TRUE(Child->at("functions").empty()) << "inherited functions belong to the parent's entry";
}

TEST_F(ReflectionDump, PropertiesAppearInDeclarationOrderWithTypeSpecifiersAndAccess)
{
    // Types are spelled as C++ writes them, with prefix and pointer (FTestStats, UTestObject*),
    // while entry names elsewhere in the dump drop the prefix. The row order is part of the
    // expectation: a property added to the class needs its row at the matching place.
    const FPropertyCase Cases[] = {
        {"IntValue", "int32", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"FloatValue", "float", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"bFlag", "bool", {"EditAnywhere", "BlueprintReadOnly"}, "public"},
        {"NameValue", "FName", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"StringValue", "FString", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"TextValue", "FText", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"Colour", "ETestColour", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"StatsValue", "FTestStats", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"Other", "UTestObject*", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"ClassValue", "TSubclassOf<UTestObject>", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"WeakOther", "TWeakObjectPtr<UTestObject>", {"BlueprintReadWrite"}, "public"},
        {"Others", "TArray<UTestObject*>", {"BlueprintReadWrite"}, "public"},
        {"OnNotify", "FTestNotify", {"BlueprintAssignable", "BlueprintCallable"}, "public"},
        {"Location", "FVector", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"ProtectedValue", "int32", {"EditAnywhere", "BlueprintReadWrite"}, "protected"},
        {"PrivateValue", "int32", {}, "private"},
    };
    const FJson& Properties = TestObjectClass().at("properties");
    // Fatal, because the loop indexes both lists by the same i and a shorter JSON array would be
    // read past its end.
    ASSERT_EQ(Properties.size(), std::size(Cases));
    for (size_t i = 0; i < std::size(Cases); ++i)
    {
        const FPropertyCase& C = Cases[i];
        const FJson& P = Properties[i];
        EXPECT_EQ(Keys(P), (FStrings{"name", "type", "specifiers", "access"})) << C.Name;
        // Row and entry are paired by position, not by name, so one missing or moved property
        // shows up as a name mismatch from that index on.
        EXPECT_EQ(P.at("name"), C.Name) << "property " << i << " is out of declaration order";
        EXPECT_EQ(P.at("type"), C.Type) << C.Name;
        EXPECT_EQ(Strings(P.at("specifiers")), C.Specifiers) << C.Name;
        EXPECT_EQ(P.at("access"), C.Access) << C.Name;
    }
}

TEST_F(ReflectionDump, FunctionsAppearInDeclarationOrderWithKindFlagsAndAccess)
{
    // Flag sets shared by several rows. Other rows spell theirs out in full, because an extra flag
    // such as HasOutParms lands in the middle of the list, not at its end.
    const FStrings Callable{"Native", "Final", "BlueprintCallable", "Public"};
    const FStrings Implementable{"Event", "BlueprintEvent", "BlueprintCallable", "Public"};
    // HasOutParms follows the parameters and not the result: SumOf takes a const reference and has
    // it, while Add, whose result is itself marked OutParm, does not. HasDefaults stands on the
    // functions that take or return a struct such as FTestStats or FVector. The Public, Protected
    // or Private flag has to agree with the access column.
    const FFunctionCase Cases[] = {
        {"Add", "Native", Callable, "public"},
        {"Scale", "Native", {"Native", "Final", "BlueprintCallable", "HasOutParms", "Public"}, "public"},
        {"SumOf", "Native", {"Native", "Final", "BlueprintCallable", "BlueprintPure", "HasOutParms", "Public", "Const"}, "public"},
        {"Combine", "Native", {"Native", "Final", "BlueprintCallable", "HasOutParms", "HasDefaults", "Public"}, "public"},
        {"StaticMidpoint", "Static", {"Native", "Final", "BlueprintCallable", "Static", "HasDefaults", "Public"}, "public"},
        {"Receive", "Native", Callable, "public"},
        {"Ping", "Native", {"Native", "Final", "Private"}, "private"},
        {"Damage", "NativeEvent", {"Native", "Event", "BlueprintEvent", "BlueprintCallable", "Public"}, "public"},
        {"Poke", "NativeEvent", {"Native", "Event", "BlueprintEvent", "BlueprintCallable", "Protected"}, "protected"},
        {"Clamp", "ScriptEvent", {"Event", "BlueprintEvent", "Public"}, "public"},
        {"Allowed", "ScriptEvent", Implementable, "public"},
        {"Pick", "ScriptEvent", Implementable, "public"},
        {"Describe", "ScriptEvent", Implementable, "public"},
        {"Numbers", "ScriptEvent", Implementable, "public"},
        {"Stats", "ScriptEvent", {"Event", "BlueprintEvent", "BlueprintCallable", "HasDefaults", "Public"}, "public"},
    };
    const FJson& Functions = TestObjectClass().at("functions");
    ASSERT_EQ(Functions.size(), std::size(Cases));
    for (size_t i = 0; i < std::size(Cases); ++i)
    {
        const FFunctionCase& C = Cases[i];
        const FJson& F = Functions[i];
        EXPECT_EQ(Keys(F), (FStrings{"name", "kind", "flags", "access", "params"})) << C.Name;
        EXPECT_EQ(F.at("name"), C.Name) << "function " << i << " is out of declaration order";
        EXPECT_EQ(F.at("kind"), C.Kind) << C.Name;
        EXPECT_EQ(Strings(F.at("flags")), C.Flags) << C.Name;
        EXPECT_EQ(F.at("access"), C.Access) << C.Name;
    }
}

TEST_F(ReflectionDump, ParametersListTheirPassingFormAndTheResultComesLast)
{
    // A result is listed as one more parameter named ReturnValue, told apart by ReturnParm.
    const FStrings Result{"Parm", "OutParm", "ReturnParm"};
    // The type column drops const and the reference sign, so the flags alone carry the passing
    // form. Left and Right of Combine are both FTestStats: Left, by value, has only Parm, while
    // Right, by const reference, adds ConstParm, OutParm and ReferenceParm. The plain reference
    // Values of Scale has OutParm without ReferenceParm.
    const FParamCase Cases[] = {
        {"Add", "A", "int32", {"Parm"}},
        {"Add", "B", "int32", {"Parm"}},
        {"Add", "ReturnValue", "int32", Result},
        {"Scale", "Values", "TArray<float>", {"Parm", "OutParm"}},
        {"Scale", "Factor", "float", {"Parm"}},
        {"SumOf", "Values", "TArray<float>", {"Parm", "ConstParm", "OutParm", "ReferenceParm"}},
        {"SumOf", "ReturnValue", "float", Result},
        {"Combine", "Left", "FTestStats", {"Parm"}},
        {"Combine", "Right", "FTestStats", {"Parm", "ConstParm", "OutParm", "ReferenceParm"}},
        {"Combine", "ReturnValue", "FTestStats", Result},
        {"StaticMidpoint", "A", "FVector", {"Parm"}},
        {"Receive", "Sender", "UTestObject*", {"Parm"}},
        {"Clamp", "Amount", "float", {"Parm"}},
        {"Clamp", "ReturnValue", "float", Result},
        {"Numbers", "ReturnValue", "TArray<int32>", Result},
    };
    const FJson& Functions = TestObjectClass().at("functions");
    for (const FParamCase& C : Cases)
    {
        const FJson* F = FindNamed(Functions, C.Function);
        // Fatal, since the next lookup reads through F.
        ASSERT_NE(F, nullptr) << C.Function;
        const FJson* P = FindNamed(F->at("params"), C.Name);
        ASSERT_NE(P, nullptr) << C.Function << " has no parameter " << C.Name;
        EXPECT_EQ(Keys(*P), (FStrings{"name", "type", "flags"})) << C.Function << "." << C.Name;
        EXPECT_EQ(P->at("type"), C.Type) << C.Function << "." << C.Name;
        EXPECT_EQ(Strings(P->at("flags")), C.Flags) << C.Function << "." << C.Name;
    }
    // Order within a function: parameters as declared, the result last.
    const FJson* Combine = FindNamed(Functions, "Combine");
    ASSERT_NE(Combine, nullptr);
    FStrings Names;
    // Reads the whole list in its own order, which the lookups by name above cannot check.
    for (const FJson& P : Combine->at("params")) Names.push_back(P.at("name").get<std::string>());
    EXPECT_EQ(Names, (FStrings{"Left", "Right", "ReturnValue"}));
    // Poke has neither arguments nor a result, and its params list is still present, as an empty
    // array.
    EXPECT_TRUE(FindNamed(Functions, "Poke")->at("params").empty());
}

TEST_F(ReflectionDump, StructsListTheirFieldsUnderTheNameWithoutPrefix)
{
    const FJson& Structs = Package().at("structs");
    // Fatal, because the next line takes the first element without asking.
    ASSERT_EQ(Structs.size(), 1u);
    const FJson& Stats = Structs[0];
    EXPECT_EQ(Keys(Stats), (FStrings{"name", "fields"}));
    // The entry is "TestStats", yet a property of this type is spelled "FTestStats"; a reader that
    // joins the two has to allow for the prefix.
    EXPECT_EQ(Stats.at("name"), "TestStats");
    // Friend shows that a struct field may refer to an object and is then spelled like a class
    // property, as a pointer.
    const FPropertyCase Cases[] = {
        {"Count", "int32", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"Weight", "float", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
        {"Friend", "UTestObject*", {"EditAnywhere", "BlueprintReadWrite"}, "public"},
    };
    const FJson& Fields = Stats.at("fields");
    ASSERT_EQ(Fields.size(), std::size(Cases));
    for (size_t i = 0; i < std::size(Cases); ++i)
    {
        EXPECT_EQ(Fields[i].at("name"), Cases[i].Name);
        EXPECT_EQ(Fields[i].at("type"), Cases[i].Type) << Cases[i].Name;
        EXPECT_EQ(Strings(Fields[i].at("specifiers")), Cases[i].Specifiers) << Cases[i].Name;
        EXPECT_EQ(Fields[i].at("access"), Cases[i].Access) << Cases[i].Name;
    }
}

TEST_F(ReflectionDump, EnumsListEveryEntryByItsQualifiedNameIncludingMax)
{
    const FJson& Enums = Package().at("enums");
    ASSERT_EQ(Enums.size(), 1u);
    // Enumerations keep their E prefix, unlike structs and classes. The last entry stands one past
    // Blue, 2 + 1 = 3, so a reader that counts usable values has to leave it out.
    const FJson Expected = FJson::parse(R"({"name": "ETestColour", "entries": [
        {"name": "ETestColour::Red", "value": 0},
        {"name": "ETestColour::Green", "value": 1},
        {"name": "ETestColour::Blue", "value": 2},
        {"name": "ETestColour::ETestColour_MAX", "value": 3}]})");
    // Compares the whole object, so an unexpected extra key fails too; dump(2) prints the actual
    // entry, indented, when it does.
    EXPECT_EQ(Enums[0], Expected) << Enums[0].dump(2);
}

TEST_F(ReflectionDump, SignaturesListTheirFlagsAndByValueParameters)
{
    const FJson& Signatures = Package().at("signatures");
    // A signature is listed under its delegate's name without the F, plus a suffix: the property
    // type FTestNotify belongs to TestNotify__DelegateSignature.
    const FJson* Notify = FindNamed(Signatures, "TestNotify__DelegateSignature");
    ASSERT_NE(Notify, nullptr);
    const FJson Expected = FJson::parse(R"({"name": "TestNotify__DelegateSignature",
        "flags": ["Public", "Delegate", "MulticastDelegate"],
        "params": [{"name": "Sender", "type": "UTestObject*", "flags": ["Parm"]},
                   {"name": "Amount", "type": "int32", "flags": ["Parm"]}]})");
    EXPECT_EQ(*Notify, Expected) << Notify->dump(2);
    const FJson* Ping = FindNamed(Signatures, "TestPing__DelegateSignature");
    ASSERT_NE(Ping, nullptr);
    // A delegate without parameters keeps its empty params list.
    EXPECT_TRUE(Ping->at("params").empty());
    EXPECT_EQ(Signatures.size(), 2u);
}

TEST_F(ReflectionDump, ScriptClassesSpellTheirOwnVariablesAndOverrides)
{
    // Static, so that running the test again in the same process reuses the class instead of
    // building a second one of the same name.
    static UClass* Class = [] {
        FScriptClassBuilder B("Dump_ScriptClass", UTestObject::StaticClass());
        B.Variable<int32>("Shown", 0, PropSpec::VisibleAnywhere | PropSpec::BlueprintReadOnly);
        // SaveGame is passed as a plain property flag, not through PropSpec, and still has to
        // appear among the specifiers.
        B.Variable<float>("Saved", 0.f, PropSpec::EditAnywhere | EPropertyFlags::SaveGame);
        // The body returns its argument unchanged and is never run here; only the reflected entry
        // of the override matters.
        B.Implement("Damage", [](FScriptFrame&, int32 Amount) { return Amount; });
        return B.Build();
    }();
    // The package is asked of the class rather than spelled out, and it is dumped after Build so
    // that the finished class is in it.
    const FJson Game = DumpReflection(Class->GetPackage()->GetName());
    const FJson* Entry = FindNamed(Game.at("classes"), "Dump_ScriptClass");
    ASSERT_NE(Entry, nullptr);
    EXPECT_EQ(Entry->at("parent"), "TestObject");
    // Script takes the place of the Native flag that TestObject has.
    EXPECT_EQ(Strings(Entry->at("flags")), (FStrings{"Constructed", "Script"}));
    // Only the two added variables count; the many properties inherited from TestObject stay in
    // its own entry. The indexing below relies on this size.
    ASSERT_EQ(Entry->at("properties").size(), 2u);
    EXPECT_EQ(Strings(Entry->at("properties")[0].at("specifiers")), (FStrings{"VisibleAnywhere", "BlueprintReadOnly"}));
    EXPECT_EQ(Strings(Entry->at("properties")[1].at("specifiers")), (FStrings{"EditAnywhere", "SaveGame"}));
    ASSERT_EQ(Entry->at("functions").size(), 1u);
    EXPECT_EQ(Entry->at("functions")[0].at("name"), "Damage");
    // The override keeps the kind of the event it replaces, although its body is script.
    EXPECT_EQ(Entry->at("functions")[0].at("kind"), "NativeEvent");
}

// Null, not an empty object, marks a package that was not found.
TEST_F(ReflectionDump, AnUnknownPackageDumpsAsNull) { EXPECT_TRUE(DumpReflection("/Script/NoSuchPackage").is_null()); }

TEST_F(ReflectionDump, EveryPackageWithTypesIsListedOnceInTheFullDump)
{
    // Taken anew, so packages that other tests filled in the meantime may appear too. The checks
    // below therefore look for given names and never compare the total.
    const FJson All = DumpAllReflection();
    ASSERT_TRUE(All.is_array());
    FStrings Names;
    for (const FJson& Package : All) Names.push_back(Package.at("package").get<std::string>());
    for (const char* Expected : {"/Script/CoreUObject", "/Script/ObjectTests"})
    {
        EXPECT_EQ(std::count(Names.begin(), Names.end(), Expected), 1) << Expected << " should be listed once";
    }
    EXPECT_EQ(std::count(Names.begin(), Names.end(), "/Engine/Transient"), 0) << "a package without types is left out";
    const FJson* Tests = nullptr;
    for (const FJson& Package : All)
    {
        // The pointer leads into All, which outlives it.
        if (Package.at("package") == "/Script/ObjectTests") Tests = &Package;
    }
    ASSERT_NE(Tests, nullptr);
    // Compares a new dump with the cached one, so it also fails if the package's content changed
    // between the two.
    EXPECT_EQ(*Tests, Package()) << "the full dump holds the same object as the dump of the one package";
}
