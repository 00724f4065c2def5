#pragma once
// FName: an interned, case-insensitive identifier. Two names compare equal when their texts differ
// only in case; each keeps the spelling it was made from for display. Comparing and hashing cost an
// integer compare. Names are never freed: the table grows for the whole run.

#include "Platform/Core/CoreTypes.h"
#include "Platform/Core/String.h"

// The longest text, in bytes, that the readers of outside files take as a name (a map's, an
// actor's, a name value's); longer ones are refused as bad values.
inline constexpr int32 NameMaxBytes = 1023;

enum EName : uint32
{
    NAME_None = 0,
};

class FName
{
public:
    constexpr FName() = default;
    constexpr FName(EName) {}
    FName(const TCHAR* Text);
    FName(const FString& Text) : FName(std::string_view(Text.ToStdString())) {}
    FName(std::string_view Text);
    FName(const std::string& Text) : FName(std::string_view(Text)) {}

    // The spelling this name was made from ("None" for the empty name).
    FString ToString() const;
    const std::string& ToStdString() const;

    bool IsNone() const { return ComparisonIndex == 0; }
    bool IsValid() const { return true; }
    uint32 GetComparisonIndex() const { return ComparisonIndex; }
    uint32 GetDisplayIndex() const { return DisplayIndex; }

    friend bool operator==(FName A, FName B) { return A.ComparisonIndex == B.ComparisonIndex; }
    friend bool operator==(FName A, EName B) { return A.ComparisonIndex == static_cast<uint32>(B); }
    // Orders by first interning, not alphabetically; deterministic within a run.
    friend bool operator<(FName A, FName B) { return A.ComparisonIndex < B.ComparisonIndex; }
    // Alphabetical, case-insensitive; for sorted output.
    int32 LexicalCompare(FName Other) const;

private:
    uint32 ComparisonIndex = 0;
    uint32 DisplayIndex = 0;
};

inline uint32 GetTypeHash(FName N) { return N.GetComparisonIndex(); }

namespace std
{
template <>
struct hash<FName>
{
    size_t operator()(FName N) const noexcept { return N.GetComparisonIndex(); }
};
} // namespace std
