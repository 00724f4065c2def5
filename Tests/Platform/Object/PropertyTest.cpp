// Reading property values from outside files: a value that does not fit is refused with a reason
// that quotes the outside text escaped and cut (the one quoting helper), whatever the kind of
// property, so that no file can put a raw or endless echo into an error line.

#include "Platform/Core/QuotedText.h"
#include "Platform/Object/CoreStructs.h"
#include "Platform/Object/ScratchValue.h"
#include "Tests/Platform/Object/ObjectTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
// Reads Value into a scratch value of Property; the reason when it is refused, empty otherwise.
FString ImportError(const FProperty& Property, const FJson& Value)
{
    FScratchValue Scratch(Property);
    FPropertyImportContext Context;
    FString Error;
    EXPECT_FALSE(Property.ImportJson(Value, Scratch.Get(), Context, Error)) << Value.dump().substr(0, 200);
    return Error;
}
} // namespace

TEST(PropertyImport, OutsideTextInEveryRefusalIsQuotedEscapedAndCut)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    // 2000 characters led by a control character and a quote: the echo keeps 80 bytes of it.
    const std::string Long = "\x07\"" + std::string(1998, 'x');
    const std::string Quoted = "\"\\u0007\\\"" + std::string(80 - 8, 'x') + "\xE2\x80\xA6\"";
    const std::string QuotedName = "'\\u0007\"" + std::string(80 - 7, 'x') + "\xE2\x80\xA6'";
    const std::string Huge(1 << 20, 'N');
    const struct
    {
        const char* Property;
        FJson Value;
        std::string Expected;
    } Cases[] = {
        {"Other", FJson(Long), "no asset named " + Quoted},
        {"WeakOther", FJson(Long), "no asset named " + Quoted},
        {"Others", FJson::array({Long}), "element 0 no asset named " + Quoted},
        {"ClassValue", FJson(Long), "names no class: " + Quoted},
        {"Colour", FJson(Long), "got " + Quoted},
        {"IntValue", FJson(Long), "expects an int32, got " + Quoted},
        {"StatsValue", FJson::object({{Long, 1}}), "TestStats has no field " + QuotedName},
        {"StatsValue", FJson::object({{"Count", Long}}), "field 'Count' expects an int32, got " + Quoted},
        {"Location", FJson(Long), "got " + Quoted},
        {"NameValue", FJson(Huge), "expects a name of at most 1023 bytes, got \"NNNN"},
    };
    const UClass* Class = UTestObject::StaticClass();
    for (const auto& Case : Cases)
    {
        const FProperty* Property = Class->FindPropertyByName(Case.Property);
        ASSERT_NE(Property, nullptr) << Case.Property;
        const FString Error = ImportError(*Property, Case.Value);
        EXPECT_NE(Error.ToStdString().find(Case.Expected), std::string::npos)
            << Case.Property << ": expected " << Case.Expected << "\n  got " << *Error;
        EXPECT_LT(Error.Len(), 400) << Case.Property << ": " << *Error;
        EXPECT_EQ(MakeSafeLine(Error.ToStdString()), Error) << Case.Property << ": the reason holds unsafe bytes";
    }

    // The transform, read by its own reader, quotes an unknown field the same way.
    FTransform Read;
    FString Error;
    EXPECT_FALSE(StaticStruct<FTransform>()->CustomImport(FJson::object({{Long, FJson::array({0, 0, 0})}}), &Read, Error));
    EXPECT_NE(Error.ToStdString().find("transform has no field " + QuotedName), std::string::npos) << *Error;
    EXPECT_LT(Error.Len(), 400) << *Error;
}

TEST(PropertyImport, ANameOfAtMostTheLongestNameIsReadWhole)
{
    FClassRegistry::Get().ProcessNewlyLoadedObjects();
    const FProperty* Property = UTestObject::StaticClass()->FindPropertyByName("NameValue");
    ASSERT_NE(Property, nullptr);
    const std::string Longest(static_cast<size_t>(NameMaxBytes), 'n');
    FScratchValue Scratch(*Property);
    FPropertyImportContext Context;
    FString Error;
    ASSERT_TRUE(Property->ImportJson(FJson(Longest), Scratch.Get(), Context, Error)) << *Error;
    EXPECT_EQ(static_cast<const FName*>(Scratch.Get())->ToStdString(), Longest);
    EXPECT_FALSE(ImportError(*Property, FJson(Longest + "n")).IsEmpty()) << "one byte more is refused";
}
