#include "Platform/Core/Name.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <unordered_map>

namespace
{
// The name table. Built on first use so static initialisation order never matters.
struct FNameTable
{
    std::deque<std::string> Spellings; // by display index; deque keeps references stable
    std::unordered_map<std::string, uint32> DisplayIndexBySpelling;
    std::unordered_map<std::string, uint32> ComparisonIndexByLowered; // lowered text -> display index of first spelling

    FNameTable()
    {
        Spellings.push_back("None");
        DisplayIndexBySpelling.emplace("None", 0);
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
        std::string Spelling(Text);
        auto Existing = DisplayIndexBySpelling.find(Spelling);
        std::string Lowered(Spelling);
        std::transform(Lowered.begin(), Lowered.end(), Lowered.begin(),
                       [](char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); });
        if (Existing != DisplayIndexBySpelling.end())
        {
            OutDisplay = Existing->second;
            OutComparison = ComparisonIndexByLowered.at(Lowered);
            return;
        }
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        Spellings.push_back(Spelling);
        DisplayIndexBySpelling.emplace(Spelling, NewIndex);
        auto [It, bInserted] = ComparisonIndexByLowered.emplace(Lowered, NewIndex);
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
