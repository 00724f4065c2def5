#include "Platform/Core/Name.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <unordered_map>

namespace
{
// Hashes spellings and their views alike, so a lookup needs no string of its own.
struct FSpellingHash
{
    using is_transparent = void;
    size_t operator()(std::string_view Text) const noexcept { return std::hash<std::string_view>{}(Text); }
};

// The name table. Built on first use so static initialisation order never matters.
struct FNameTable
{
    struct FIndices
    {
        uint32 Display;
        uint32 Comparison;
    };
    std::deque<std::string> Spellings; // by display index; deque keeps references stable
    std::unordered_map<std::string, FIndices, FSpellingHash, std::equal_to<>> IndicesBySpelling;
    std::unordered_map<std::string, uint32> ComparisonIndexByLowered; // lowered text -> display index of first spelling

    FNameTable()
    {
        Spellings.push_back("None");
        IndicesBySpelling.emplace("None", FIndices{0, 0});
        ComparisonIndexByLowered.emplace("none", 0);
    }

    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    void Find(std::string_view Text, uint32& OutComparison, uint32& OutDisplay)
    {
        if (Text.empty())
        {
            OutComparison = OutDisplay = 0;
            return;
        }
        // A spelling seen before: one lookup.
        auto Existing = IndicesBySpelling.find(Text);
        if (Existing != IndicesBySpelling.end())
        {
            OutDisplay = Existing->second.Display;
            OutComparison = Existing->second.Comparison;
            return;
        }
        std::string Spelling(Text);
        std::string Lowered(Spelling);
        std::transform(Lowered.begin(), Lowered.end(), Lowered.begin(),
                       [](char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); });
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Spelling);
        auto [It, bInserted] = ComparisonIndexByLowered.emplace(Lowered, NewIndex);
        IndicesBySpelling.emplace(Spelling, FIndices{NewIndex, It->second});
        OutDisplay = NewIndex;
        OutComparison = It->second;
    }
};
} // namespace

FName::FName(const TCHAR* Text) : FName(std::string_view(Text ? Text : "")) {}

FName::FName(std::string_view Text) { FNameTable::Get().Find(Text, ComparisonIndex, DisplayIndex); }

FString FName::ToString() const { return FString(ToStdString()); }

const std::string& FName::ToStdString() const { return FNameTable::Get().Spellings[DisplayIndex]; }

int32 FName::LexicalCompare(FName Other) const { return FCString::Stricmp(ToStdString().c_str(), Other.ToStdString().c_str()); }
