/*
 * Checks the game's three reflected enums against tables written out by hand. Each table row
 * carries the expected registered number and the number the C++ enumerator compiles to, so a
 * change on either side shows up as a mismatch. The first test walks the registered entries in
 * order, and the second pins the storage width and the ordering of the damage levels.
 */
#include "Source/Ostravine/DamageLevel.h"
#include "Source/Ostravine/ElementTypes.h"
#include "Source/Ostravine/SkillAnimType.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One expected entry. Value is a literal, while NativeValue is cast from the enumerator, so
// renumbering the C++ enum cannot silently carry the expectation along with it.
struct FEntryCase
{
    const char* Name; // as registered, "EDamageLevel::NONE"
    int64 Value;
    int64 NativeValue; // the C++ enumerator's value; -1 for the generated _MAX entry
};

struct FEnumCase
{
    const char* TypeName;
    UEnum* Enum;
    std::vector<FEntryCase> Entries;
};
} // namespace

// Entries are compared by position, so both order and numbers are fixed. The generated _MAX entry
// is one above the last real one: EElementTypes ends with BOSS_TYPE at 5, so its _MAX is 6.
TEST(OstravineEnums, EveryEntryIsRegisteredByItsQualifiedNameWithItsFixedValue)
{
    using E = EElementTypes;
    using D = EDamageLevel;
    using S = ESkillAnimType;
    const FEnumCase Cases[] = {
        {"EElementTypes",
         StaticEnum<EElementTypes>(),
         {{"EElementTypes::NEUTRAL_TYPE", 0, int64(E::NEUTRAL_TYPE)},
          {"EElementTypes::FIRE_TYPE", 1, int64(E::FIRE_TYPE)},
          {"EElementTypes::WATER_TYPE", 2, int64(E::WATER_TYPE)},
          {"EElementTypes::EARTH_TYPE", 3, int64(E::EARTH_TYPE)},
          {"EElementTypes::LIGHTING_TYPE", 4, int64(E::LIGHTING_TYPE)},
          {"EElementTypes::BOSS_TYPE", 5, int64(E::BOSS_TYPE)},
          {"EElementTypes::EElementTypes_MAX", 6, -1}}},
        {"EDamageLevel",
         StaticEnum<EDamageLevel>(),
         {{"EDamageLevel::NONE", 0, int64(D::NONE)},
          {"EDamageLevel::BUFF", 1, int64(D::BUFF)},
          {"EDamageLevel::LOW", 2, int64(D::LOW)},
          {"EDamageLevel::NORMAL", 3, int64(D::NORMAL)},
          {"EDamageLevel::HIGH", 4, int64(D::HIGH)},
          {"EDamageLevel::STATUS", 5, int64(D::STATUS)},
          {"EDamageLevel::LVLUP", 6, int64(D::LVLUP)},
          {"EDamageLevel::SKILLLVLUP", 7, int64(D::SKILLLVLUP)},
          {"EDamageLevel::EDamageLevel_MAX", 8, -1}}},
        {"ESkillAnimType",
         StaticEnum<ESkillAnimType>(),
         {{"ESkillAnimType::UNDEFINED", 0, int64(S::UNDEFINED)},
          {"ESkillAnimType::ONESHOT", 1, int64(S::ONESHOT)},
          {"ESkillAnimType::CHANNELING", 2, int64(S::CHANNELING)},
          {"ESkillAnimType::ESkillAnimType_MAX", 3, -1}}},
    };
    UPackage* Package = FindPackage("/Script/Ostravine");
    ASSERT_NE(Package, nullptr) << "the game's package /Script/Ostravine is not registered";
    for (const FEnumCase& C : Cases)
    {
        ASSERT_NE(C.Enum, nullptr) << C.TypeName;
        EXPECT_EQ(C.Enum->GetName(), FString(C.TypeName));
        EXPECT_EQ(C.Enum->GetPackage(), Package) << C.TypeName << " belongs to /Script/Ostravine";
        EXPECT_TRUE(Package->Enums.Contains(C.Enum)) << C.TypeName;
        EXPECT_EQ(FClassRegistry::Get().FindEnum(C.TypeName), C.Enum) << C.TypeName << " is found by name";
        // This must stop the test on a mismatch, because the loop below uses the registered count
        // to index the expected entries.
        ASSERT_EQ(C.Enum->NumEnums(), static_cast<int32>(C.Entries.size())) << C.TypeName;
        for (int32 i = 0; i < C.Enum->NumEnums(); ++i)
        {
            const UEnum::FEntry& Entry = C.Enum->GetEntries()[i];
            const FEntryCase& Expected = C.Entries[static_cast<size_t>(i)];
            EXPECT_EQ(Entry.FullName.ToString(), FString(Expected.Name)) << C.TypeName << " entry " << i;
            EXPECT_EQ(Entry.Value, Expected.Value) << Expected.Name;
            // The -1 of a _MAX row marks that there is no C++ enumerator to compare, so only its
            // registered value is checked.
            if (Expected.NativeValue >= 0)
            {
                EXPECT_EQ(Expected.NativeValue, Expected.Value) << Expected.Name << ": C++ and registered values differ";
            }
        }
    }
}

// Width and underlying type are checked at compile time, so a wider enum stops the build instead
// of failing a run.
TEST(OstravineEnums, ValuesAreOneByteWide)
{
    static_assert(sizeof(EElementTypes) == 1 && std::is_same_v<std::underlying_type_t<EElementTypes>, uint8>);
    static_assert(sizeof(EDamageLevel) == 1 && std::is_same_v<std::underlying_type_t<EDamageLevel>, uint8>);
    static_assert(sizeof(ESkillAnimType) == 1 && std::is_same_v<std::underlying_type_t<ESkillAnimType>, uint8>);
    // Target picks compare damage levels by their numbers.
    EXPECT_LT(EDamageLevel::BUFF, EDamageLevel::LOW);
    // Together the three comparisons fix the chain 1 < 2 < 3 < 4 from BUFF to HIGH.
    EXPECT_LT(EDamageLevel::LOW, EDamageLevel::NORMAL);
    EXPECT_LT(EDamageLevel::NORMAL, EDamageLevel::HIGH);
}
