/*
 * Implements the string operations on top of one std::string, plus the small C-string and
 * display-text helpers. Lengths and indexes count bytes, not characters, so a cut can fall inside
 * a multi-byte UTF-8 sequence. The cutting methods clamp their arguments instead of failing, and
 * Replace and Split are built from Find and those cuts.
 */
#include "Platform/Core/String.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Assert.h"
#include "Platform/Core/Name.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace
{
// The cast matters: std::tolower is undefined for negative values other than EOF, which a signed
// char above 0x7F would give.
char LowerChar(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }

// Lowers byte by byte, so the length stays the same and an index found in the copy also fits the
// original.
std::string Lowered(const std::string& S)
{
    std::string Out(S);
    std::transform(Out.begin(), Out.end(), Out.begin(), LowerChar);
    return Out;
}
} // namespace

TCHAR FString::operator[](int32 Index) const
{
    // The last valid index is Len() - 1; the terminating NUL is out of range.
    checkf(IsValidIndex(Index), "String index out of bounds: %d into a string of length %d", Index, Len());
    return Data[Index];
}

TCHAR& FString::operator[](int32 Index)
{
    checkf(IsValidIndex(Index), "String index out of bounds: %d into a string of length %d", Index, Len());
    return Data[Index];
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
    if (Case == ESearchCase::CaseSensitive)
    {
        return Data == Other.Data;
    }
    // The size test rejects unequal lengths before any text is compared.
    return Data.size() == Other.Data.size() && strcasecmp(Data.c_str(), Other.Data.c_str()) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase Case) const
{
    // Only the sign of the result has meaning, not its size.
    return Case == ESearchCase::CaseSensitive ? Data.compare(Other.Data) : strcasecmp(Data.c_str(), Other.Data.c_str());
}

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const { return Prefix.Len() <= Len() && Left(Prefix.Len()).Equals(Prefix, Case); }

bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const { return Suffix.Len() <= Len() && Right(Suffix.Len()).Equals(Suffix, Case); }

int32 FString::Find(const FString& Sub, ESearchCase Case, ESearchDir Dir) const
{
    const std::string Hay = Case == ESearchCase::IgnoreCase ? Lowered(Data) : Data;
    const std::string Needle = Case == ESearchCase::IgnoreCase ? Lowered(Sub.Data) : Sub.Data;
    // An empty Sub is found at 0 from the start and at Len() from the end.
    const size_t At = Dir == ESearchDir::FromStart ? Hay.find(Needle) : Hay.rfind(Needle);
    return At == std::string::npos ? INDEX_NONE : static_cast<int32>(At);
}

FString FString::Left(int32 Count) const { return FString(Data.substr(0, static_cast<size_t>(std::clamp(Count, 0, Len())))); }
FString FString::Right(int32 Count) const
{
    const int32 N = std::clamp(Count, 0, Len());
    return FString(Data.substr(static_cast<size_t>(Len() - N)));
}
// The chops name the side that loses text: on "abcdef", LeftChop(2) gives "abcd" and RightChop(2)
// gives "cdef". A negative Count removes nothing.
FString FString::LeftChop(int32 Count) const { return Left(Len() - std::clamp(Count, 0, Len())); }
FString FString::RightChop(int32 Count) const { return Right(Len() - std::clamp(Count, 0, Len())); }
FString FString::Mid(int32 Start, int32 Count) const
{
    const int32 From = std::clamp(Start, 0, Len());
    // Count is limited to what remains after From, so the huge default means "to the end" without
    // From + Count ever being computed: Mid(4) of "abcdef" takes 2 bytes, "ef".
    const int32 N = std::clamp(Count, 0, Len() - From);
    return FString(Data.substr(static_cast<size_t>(From), static_cast<size_t>(N)));
}

FString FString::ToLower() const { return FString(Lowered(Data)); }
FString FString::ToUpper() const
{
    std::string Out(Data);
    std::transform(Out.begin(), Out.end(), Out.begin(), [](char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); });
    return FString(Out);
}

FString FString::TrimStartAndEnd() const
{
    size_t B = 0, E = Data.size();
    while (B < E && std::isspace(static_cast<unsigned char>(Data[B]))) ++B;
    while (E > B && std::isspace(static_cast<unsigned char>(Data[E - 1]))) --E;
    return FString(Data.substr(B, E - B));
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase Case) const
{
    // An empty From would match at 0 each time without shortening Rest, and the loop would not
    // end.
    if (From.IsEmpty())
    {
        return *this;
    }
    FString Out;
    FString Rest = *this;
    // Only the text after each match is searched again, so inserted text is never replaced itself:
    // "a" to "aa" on "aba" gives "aabaa".
    for (int32 At = Rest.Find(From, Case); At != INDEX_NONE; At = Rest.Find(From, Case))
    {
        Out += Rest.Left(At);
        Out += To;
        Rest = Rest.RightChop(At + From.Len());
    }
    Out += Rest;
    return Out;
}

bool FString::Split(const FString& Delim, FString* LeftPart, FString* RightPart) const
{
    const int32 At = Find(Delim);
    if (At == INDEX_NONE)
    {
        return false;
    }
    // LeftPart must not point to this string, because the right part is cut from it afterwards.
    // Either pointer may be null. Delim matches without regard to case.
    if (LeftPart) *LeftPart = Left(At);
    if (RightPart) *RightPart = RightChop(At + Delim.Len());
    return true;
}

int32 FString::ParseIntoArray(TArray<FString>& Out, const TCHAR* Delim, bool bCullEmpty) const
{
    Out.Empty();
    const std::string D = Delim ? Delim : "";
    // Without a delimiter the whole text is one part; searching for an empty one would never move
    // Start.
    if (D.empty())
    {
        if (!IsEmpty() || !bCullEmpty) Out.Add(*this);
        return Out.Num();
    }
    size_t Start = 0;
    while (true)
    {
        // This search is case-sensitive, unlike Split. "a,,b" gives two parts when empty ones are
        // culled and three when they are kept.
        const size_t At = Data.find(D, Start);
        const std::string Part = Data.substr(Start, At == std::string::npos ? std::string::npos : At - Start);
        if (!Part.empty() || !bCullEmpty) Out.Add(FString(Part));
        // The test follows the Add so that the text after the last delimiter is a part too. After
        // "a," Start equals the size, which substr accepts and returns as empty.
        if (At == std::string::npos) break;
        Start = At + D.size();
    }
    return Out.Num();
}

bool FString::IsNumeric() const
{
    if (IsEmpty()) return false;
    char* End = nullptr;
    std::strtod(Data.c_str(), &End);
    // The number must reach the end of the text: "1.5e3" passes, "12px" does not. What strtod
    // accepts counts, including leading spaces, hex and "inf".
    return End && *End == '\0';
}

FString FString::PrintfV(const TCHAR* Format, va_list Args)
{
    if (!Format) return FString();
    va_list Copy;
    // Measuring uses up an argument list, so it runs on a copy and Args is left for the real
    // write.
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    // Needed does not count the NUL, hence the + 1 below. A format error gives a negative count
    // and so an empty string.
    std::string Out(Needed > 0 ? static_cast<size_t>(Needed) : 0u, '\0');
    if (Needed > 0) std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
    return FString(std::move(Out));
}

FString FString::Printf(const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Out = PrintfV(Format, Args);
    va_end(Args);
    return Out;
}

FString FString::FromInt(int32 Value) { return FString(std::to_string(Value)); }

FString FString::SanitizeFloat(double Value)
{
    char Buffer[64];
    // Tries growing precision until the text reads back equal; 17 digits are enough for any
    // double. 12.0 fails with one digit, passes as "12" and becomes "12.0". NaN never compares
    // equal and simply runs the loop out.
    for (int Precision = 1; Precision <= 17; ++Precision)
    {
        std::snprintf(Buffer, sizeof(Buffer), "%.*g", Precision, Value);
        if (std::strtod(Buffer, nullptr) == Value) break;
    }
    std::string Out(Buffer);
    // The "n" catches "inf" and "nan", which must not get ".0".
    if (Out.find_first_of(".eEn") == std::string::npos) Out += ".0";
    return FString(Out);
}

uint32 GetTypeHash(const FString& S)
{
    // FNV-1a over the lowered text, consistent with case-insensitive ==.
    uint32 H = 2166136261u;
    for (char C : S.ToStdString())
    {
        // Lowering must fold case as == does, or equal strings would land in different hash
        // buckets.
        H ^= static_cast<uint8>(LowerChar(C));
        H *= 16777619u;
    }
    return H;
}

// Reads the leading number and ignores the rest: "12px" gives 12, and text without a number gives
// 0.
int32 FCString::Atoi(const TCHAR* Text) { return Text ? static_cast<int32>(std::strtol(Text, nullptr, 10)) : 0; }
float FCString::Atof(const TCHAR* Text) { return Text ? std::strtof(Text, nullptr) : 0.f; }
int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B) { return strcasecmp(A ? A : "", B ? B : ""); }

FText FText::FromName(const FName& N) { return FromString(N.ToString()); }

const FText& FText::GetEmpty()
{
    // One shared object, so the returned reference does not dangle after the call.
    static const FText Empty;
    return Empty;
}
