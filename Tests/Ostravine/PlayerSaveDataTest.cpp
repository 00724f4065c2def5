/*
 * Checks the progress entry that a save record holds for a party member: it starts at zero, is
 * registered with the reflection system, and survives both a copy and a trip through JSON. The
 * helpers in the unnamed namespace build one filled entry and compare entries field by field, so a
 * failure points at the field that differs. The tests work on the struct through its registered
 * operations and through a property made for it, without a world, a game instance or a save slot.
 */
#include "Source/Ostravine/PlayerSaveData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>

namespace
{
// What says how the entry was made; the same checks run on several sources, and the text tells
// them apart in a failure.
void ExpectAllZero(const FPlayerSaveData& D, const char* What)
{
    EXPECT_EQ(D.creatureLevel, 0) << What;
    EXPECT_EQ(D.creaturesKilled, 0) << What;
    EXPECT_EQ(D.creaturesKilledTotal, 0) << What;
    EXPECT_EQ(D.leftSkillLevel, 0) << What;
    EXPECT_EQ(D.leftSkillXPToAdd, 0.f) << What;
    EXPECT_EQ(D.rightSkillLevel, 0) << What;
    EXPECT_EQ(D.rightSkillXPToAdd, 0.f) << What;
}

// No two fields share a value and none is zero, so a skipped or swapped field shows. 0.1f has no
// exact binary form, which makes it a test of the digits written to JSON.
FPlayerSaveData Sample()
{
    FPlayerSaveData D;
    D.creatureLevel = 4;
    D.creaturesKilled = 7;
    D.creaturesKilledTotal = 31;
    D.leftSkillLevel = 2;
    D.leftSkillXPToAdd = 0.1f;
    D.rightSkillLevel = 3;
    D.rightSkillXPToAdd = 12.75f;
    return D;
}

// Floats are compared exactly on purpose: a copy or a save must give back the same value, not a
// near one.
void ExpectSameFields(const FPlayerSaveData& A, const FPlayerSaveData& B)
{
    EXPECT_EQ(A.creatureLevel, B.creatureLevel);
    EXPECT_EQ(A.creaturesKilled, B.creaturesKilled);
    EXPECT_EQ(A.creaturesKilledTotal, B.creaturesKilledTotal);
    EXPECT_EQ(A.leftSkillLevel, B.leftSkillLevel);
    EXPECT_EQ(A.leftSkillXPToAdd, B.leftSkillXPToAdd);
    EXPECT_EQ(A.rightSkillLevel, B.rightSkillLevel);
    EXPECT_EQ(A.rightSkillXPToAdd, B.rightSkillXPToAdd);
}
} // namespace

TEST(PlayerSaveData, ADefaultEntryIsAllZero)
{
    ExpectAllZero(FPlayerSaveData(), "a default-constructed entry");
    TArray<FPlayerSaveData> Entries;
    Entries.SetNum(4);
    for (const FPlayerSaveData& D : Entries) ExpectAllZero(D, "an appended entry");

    // The registered operations run the constructor: memory that was not zero ends up zero.
    UScriptStruct* Struct = StaticStruct<FPlayerSaveData>();
    // Raw bytes with the struct's alignment: no constructor runs here, so the registered Construct
    // alone decides what the fields hold.
    alignas(FPlayerSaveData) unsigned char Memory[sizeof(FPlayerSaveData)];
    std::memset(Memory, 0xAB, sizeof(Memory));
    Struct->Ops->Construct(Memory);
    ExpectAllZero(*reinterpret_cast<FPlayerSaveData*>(Memory), "an entry built by the registered operations");
    // The compiler sees a byte array and will not destroy the entry, so the test must.
    Struct->Ops->Destruct(Memory);
}

TEST(PlayerSaveData, IsRegisteredWithItsSevenFieldsInOrder)
{
    struct FFieldCase
    {
        const char* Name;
        const char* Type;
    };
    const FFieldCase Cases[] = {
        {"creatureLevel", "int32"},    {"creaturesKilled", "int32"}, {"creaturesKilledTotal", "int32"}, {"leftSkillLevel", "int32"},
        {"leftSkillXPToAdd", "float"}, {"rightSkillLevel", "int32"}, {"rightSkillXPToAdd", "float"},
    };
    UScriptStruct* Struct = StaticStruct<FPlayerSaveData>();
    EXPECT_EQ(Struct->GetName(), FString("PlayerSaveData"));
    EXPECT_EQ(Struct->GetCPPName(), FString("FPlayerSaveData"));
    EXPECT_EQ(Struct->GetPackage()->GetName(), FString("/Script/Ostravine"));
    EXPECT_EQ(FClassRegistry::Get().FindStruct("PlayerSaveData"), Struct);
    const TArray<FProperty*>& Fields = Struct->GetProperties();
    // This has to stop the test on a mismatch, because the loop below uses the field index to read
    // Cases.
    ASSERT_EQ(Fields.Num(), static_cast<int32>(std::size(Cases)));
    for (int32 i = 0; i < Fields.Num(); ++i)
    {
        const FFieldCase& C = Cases[i];
        EXPECT_EQ(Fields[i]->GetName(), FString(C.Name)) << "field " << i << " is out of declaration order";
        EXPECT_EQ(Fields[i]->GetCPPType(), FString(C.Type)) << C.Name;
        EXPECT_EQ(Fields[i]->PropertyFlags, PropSpec::EditAnywhere | PropSpec::BlueprintReadWrite) << C.Name;
        EXPECT_EQ(Fields[i]->Access, EMemberAccess::Public) << C.Name;
    }
    EXPECT_EQ(Struct->GetPropertiesSize(), static_cast<int32>(sizeof(FPlayerSaveData)));
}

TEST(PlayerSaveData, CopiesAndReadsBackFieldByField)
{
    const FPlayerSaveData Original = Sample();
    // Starts at zero, so the sample's non-zero values can come from the copy alone.
    FPlayerSaveData Copy;
    StaticStruct<FPlayerSaveData>()->Ops->Copy(&Copy, &Original);
    ExpectSameFields(Copy, Original);

    // Written under the field names, as a save record stores it, and read back into a fresh entry.
    std::unique_ptr<FProperty> Property(PropertyFactory::Create<FPlayerSaveData>("Entry"));
    FJson Written;
    Property->ExportJson(&Original, Written, EObjectExport::PathName);
    std::vector<std::string> Keys;
    for (auto It = Written.begin(); It != Written.end(); ++It) Keys.push_back(It.key());
    EXPECT_EQ(Keys, (std::vector<std::string>{"creatureLevel", "creaturesKilled", "creaturesKilledTotal", "leftSkillLevel", "leftSkillXPToAdd",
                                              "rightSkillLevel", "rightSkillXPToAdd"}));
    FPlayerSaveData ReadBack;
    FPropertyImportContext Context;
    FString Error;
    // Going through dump and parse puts the numbers into text and back, as a file would.
    ASSERT_TRUE(Property->ImportJson(FJson::parse(Written.dump()), &ReadBack, Context, Error)) << *Error;
    ExpectSameFields(ReadBack, Original);
}
