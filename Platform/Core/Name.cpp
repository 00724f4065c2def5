#include "Platform/Core/Name.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace
{
// The name table. Built on first use so static initialisation order never matters.
struct FNameTable
{
    struct FIndices
    {
        uint32 Display;
        uint32 Comparison;
    };
    // The texts, never moved once added (a deque keeps references stable), and the maps' keys viewing them.
    std::deque<std::string> Spellings; // by display index
    std::deque<std::string> LoweredSpellings;
    std::unordered_map<std::string_view, FIndices> IndicesBySpelling;
    std::unordered_map<std::string_view, uint32> ComparisonIndexByLowered; // lowered text -> display index of first spelling
    std::string Lowered;                                                  // scratch

    FNameTable()
    {
        Spellings.push_back("None");
        IndicesBySpelling.emplace(Spellings.back(), FIndices{0, 0});
        LoweredSpellings.push_back("none");
        ComparisonIndexByLowered.emplace(LoweredSpellings.back(), 0);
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
        // Case folds as in the C locale, the only one the program runs in.
        Lowered.assign(Text);
        for (char& C : Lowered)
        {
            if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
        }
        const uint32 NewIndex = static_cast<uint32>(Spellings.size());
        uint32 Comparison = NewIndex;
        auto SameLowered = ComparisonIndexByLowered.find(Lowered);
        if (SameLowered != ComparisonIndexByLowered.end()) Comparison = SameLowered->second;
        else ComparisonIndexByLowered.emplace(LoweredSpellings.emplace_back(Lowered), NewIndex);
        IndicesBySpelling.emplace(Spellings.emplace_back(Text), FIndices{NewIndex, Comparison});
        OutDisplay = NewIndex;
        OutComparison = Comparison;
    }
};
} // namespace

FName::FName(const TCHAR* Text) : FName(std::string_view(Text ? Text : "")) {}

FName::FName(std::string_view Text) { FNameTable::Get().Find(Text, ComparisonIndex, DisplayIndex); }

FString FName::ToString() const { return FString(ToStdString()); }

const std::string& FName::ToStdString() const { return FNameTable::Get().Spellings[DisplayIndex]; }

int32 FName::LexicalCompare(FName Other) const { return FCString::Stricmp(ToStdString().c_str(), Other.ToStdString().c_str()); }
