#pragma once
// FString: an owned, growable text. Comparison with == is case-insensitive, as the engine's is;
// use Equals(Other, ESearchCase::CaseSensitive) for an exact test.

#include "Platform/Core/CoreTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

template <typename T>
class TArray;

class FString
{
public:
    FString() = default;
    FString(const char* Text) : Data(Text ? Text : "") {}
    FString(std::string Text) : Data(std::move(Text)) {}
    FString(std::string_view Text) : Data(Text) {}
    FString(int32 Count, const char* Text) : Data(Text ? std::string(Text, Count) : std::string()) {}

    // The text as a NUL-terminated C string; valid until this string changes.
    const TCHAR* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    std::string& GetStdString() { return Data; }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    void Reset() { Data.clear(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    TCHAR operator[](int32 Index) const;
    TCHAR& operator[](int32 Index);

    FString& operator+=(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    FString& operator+=(const TCHAR* Other)
    {
        Data += (Other ? Other : "");
        return *this;
    }
    FString& operator+=(TCHAR Ch)
    {
        Data += Ch;
        return *this;
    }
    FString& Append(const FString& Other) { return *this += Other; }
    FString& AppendChar(TCHAR Ch) { return *this += Ch; }

    bool Equals(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
    bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase) const { return Find(Sub, Case) != INDEX_NONE; }
    // Index of the first (or last) occurrence, or INDEX_NONE.
    int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart) const;

    FString Left(int32 Count) const;
    FString Right(int32 Count) const;
    FString LeftChop(int32 Count) const;
    FString RightChop(int32 Count) const;
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    FString ToLower() const;
    FString ToUpper() const;
    FString TrimStartAndEnd() const;
    FString Replace(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase) const;
    // Splits at the first occurrence of Delim; false (outputs untouched) when it is absent.
    bool Split(const FString& Delim, FString* LeftPart, FString* RightPart) const;
    // Splits at every occurrence of Delim into Out (emptied first); returns the number of parts.
    int32 ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty = true) const;
    bool IsNumeric() const;

    static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
    // The same with the arguments already gathered; a null Format gives an empty string.
    static FString PrintfV(const TCHAR* Format, va_list Args);
    static FString FromInt(int32 Value);
    // Shortest decimal text that reads back as the same float ("1.5", "0.1", "3.0").
    static FString SanitizeFloat(double Value);
    static FString Chr(TCHAR Ch) { return FString(std::string(1, Ch)); }

    friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
    friend FString operator+(const FString& A, const TCHAR* B) { return FString(A.Data + (B ? B : "")); }
    friend FString operator+(const TCHAR* A, const FString& B) { return FString((A ? A : "") + B.Data); }
    friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
    friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
    friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

private:
    std::string Data;
};

uint32 GetTypeHash(const FString& S);

// Conversions in the style of the engine's C-string helpers.
struct FCString
{
    static int32 Atoi(const TCHAR* Text);
    static float Atof(const TCHAR* Text);
    static int32 Stricmp(const TCHAR* A, const TCHAR* B);
};

// Culture-invariant display text. Holds its string; there is no localisation.
class FText
{
public:
    FText() = default;
    static FText FromString(const FString& S)
    {
        FText T;
        T.Str = S;
        return T;
    }
    static FText FromName(const class FName& N);
    static FText AsNumber(int32 Value) { return FromString(FString::FromInt(Value)); }
    static const FText& GetEmpty();

    const FString& ToString() const { return Str; }
    bool IsEmpty() const { return Str.IsEmpty(); }
    bool EqualTo(const FText& Other) const { return Str.Equals(Other.Str, ESearchCase::CaseSensitive); }
    friend bool operator==(const FText& A, const FText& B) { return A.EqualTo(B); }

private:
    FString Str;
};

#define LOCTEXT(Key, Text) FText::FromString(FString(Text))
#define NSLOCTEXT(Namespace, Key, Text) FText::FromString(FString(Text))
