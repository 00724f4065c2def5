/*
 * Turns outside text into a bounded, printable string in one pass. Escape walks the input:
 * Utf8SequenceLength decodes what stands at the current byte, AppendEscaped writes its printable
 * form, and the loop stops before the first piece that would break the byte budget. The public
 * functions differ in the escape mode, the quote character and what they put around the result. No
 * state is kept between calls.
 */
#include "Platform/Core/QuotedText.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* Ellipsis = "\xE2\x80\xA6"; // U+2026

// The length of the well-formed UTF-8 sequence at Text[At], or 0 when the byte there does not
// start one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view Text, size_t At, uint32& OutCodePoint)
{
    // Byte(i) does no bounds check, so At must be inside Text, and the later bytes are read only
    // after the length test below.
    const auto Byte = [&](size_t i) { return static_cast<unsigned char>(Text[At + i]); };
    const unsigned char Lead = Byte(0);
    size_t Length = 0;
    uint32 CodePoint = 0;
    uint32 Minimum = 0;
    if (Lead < 0x80)
    {
        OutCodePoint = Lead;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong forms of ASCII, and leads
    // above F4 because they would pass U+10FFFF.
    if (Lead >= 0xC2 && Lead <= 0xDF)
    {
        Length = 2;
        CodePoint = Lead & 0x1F;
        Minimum = 0x80;
    }
    else if (Lead >= 0xE0 && Lead <= 0xEF)
    {
        Length = 3;
        CodePoint = Lead & 0x0F;
        Minimum = 0x800;
    }
    else if (Lead >= 0xF0 && Lead <= 0xF4)
    {
        Length = 4;
        CodePoint = Lead & 0x07;
        Minimum = 0x10000;
    }
    else return 0;
    if (At + Length > Text.size()) return 0;
    for (size_t i = 1; i < Length; ++i)
    {
        if ((Byte(i) & 0xC0) != 0x80) return 0;
        CodePoint = (CodePoint << 6) | (Byte(i) & 0x3F);
    }
    // Minimum rejects overlong forms that the lead byte alone does not reveal: E0 80 80 decodes to
    // 0, which is below 0x800, so it is no valid sequence.
    if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)) return 0;
    OutCodePoint = CodePoint;
    return Length;
}

enum class EEscapeMode : uint8
{
    Quoted, // a value inside quotes: quotes and backslashes escaped too
    Line,   // a whole message: line ends become spaces
};

// The escaped form of one character (or one stray byte), appended to Out.
void AppendEscaped(std::string& Out, std::string_view Text, size_t At, size_t Length, uint32 CodePoint, EEscapeMode Mode, char Quote)
{
    char Buffer[16];
    // A zero Length must be handled first, as CodePoint means nothing for a stray byte.
    if (Length == 0)
    {
        std::snprintf(Buffer, sizeof(Buffer), "\\x%02X", static_cast<unsigned char>(Text[At]));
        Out += Buffer;
        return;
    }
    const bool bSeparator = CodePoint == 0x85 || CodePoint == 0x2028 || CodePoint == 0x2029;
    const bool bControl = CodePoint < 0x20 || CodePoint == 0x7F || (CodePoint >= 0x80 && CodePoint < 0xA0);
    // This must come before the \n and \r cases below, which would escape the line end. A space is
    // added only after other text, so "a\r\nb" becomes "a b" and leading line ends vanish.
    if (Mode == EEscapeMode::Line && (CodePoint == '\n' || CodePoint == '\r'))
    {
        if (!Out.empty() && Out.back() != ' ') Out += ' ';
        return;
    }
    if (Mode == EEscapeMode::Quoted && (CodePoint == static_cast<uint32>(Quote) || CodePoint == '\\'))
    {
        Out += '\\';
        Out += static_cast<char>(CodePoint);
        return;
    }
    if (CodePoint == '\n')
    {
        Out += "\\n";
        return;
    }
    if (CodePoint == '\r')
    {
        Out += "\\r";
        return;
    }
    if (CodePoint == '\t')
    {
        Out += "\\t";
        return;
    }
    if (bControl || bSeparator)
    {
        // Four hex digits are enough: the highest code point that gets here is U+2029.
        std::snprintf(Buffer, sizeof(Buffer), "\\u%04X", CodePoint);
        Out += Buffer;
        return;
    }
    Out.append(Text.substr(At, Length));
}

// Escapes Text into Out until it holds MaxBytes; true when all of Text fitted.
bool Escape(std::string& Out, std::string_view Text, size_t MaxBytes, EEscapeMode Mode, char Quote = '"')
{
    // Counting from Start keeps the opening quote out of the budget.
    const size_t Start = Out.size();
    size_t At = 0;
    while (At < Text.size())
    {
        uint32 CodePoint = 0;
        const size_t Length = Utf8SequenceLength(Text, At, CodePoint);
        const size_t Before = Out.size();
        AppendEscaped(Out, Text, At, Length, CodePoint, Mode, Quote);
        // Undoing the whole last piece means an escape or a multi-byte character is never cut in
        // half. With MaxBytes 4, "abc" and a line end would need 5 bytes, so Out goes back to
        // "abc".
        if (Out.size() - Start > MaxBytes)
        {
            Out.resize(Before);
            return false;
        }
        // A bad byte advances by one, so decoding resumes at the very next byte: E2 41 gives \xE2
        // and then a plain A.
        At += Length ? Length : 1;
    }
    return true;
}

FString QuoteWith(std::string_view Text, int32 MaxBytes, char Quote)
{
    std::string Out(1, Quote);
    // A negative limit counts as 0, which leaves just the ellipsis between the quotes unless Text
    // is empty. The quotes and the ellipsis come on top of MaxBytes.
    const bool bWhole = Escape(Out, Text, MaxBytes > 0 ? static_cast<size_t>(MaxBytes) : 0u, EEscapeMode::Quoted, Quote);
    if (!bWhole) Out += Ellipsis;
    Out += Quote;
    return FString(std::move(Out));
}
} // namespace

FString QuoteText(std::string_view Text, int32 MaxBytes) { return QuoteWith(Text, MaxBytes, '"'); }
FString QuoteName(std::string_view Text, int32 MaxBytes) { return QuoteWith(Text, MaxBytes, '\''); }

FString MakeSafeLine(std::string_view Text, int32 MaxBytes)
{
    std::string Out;
    // Trailing spaces go before the ellipsis is added, so a cut after "abc " ends as "abc…".
    const bool bWhole = Escape(Out, Text, MaxBytes > 0 ? static_cast<size_t>(MaxBytes) : 0u, EEscapeMode::Line);
    while (!Out.empty() && Out.back() == ' ') Out.pop_back();
    if (!bWhole) Out += Ellipsis;
    return FString(std::move(Out));
}

FString QuoteIfNeeded(std::string_view Text, int32 MaxBytes)
{
    std::string Escaped;
    const bool bWhole = Escape(Escaped, Text, MaxBytes > 0 ? static_cast<size_t>(MaxBytes) : 0u, EEscapeMode::Quoted);
    // Equality after escaping proves that nothing needed it. An apostrophe stays bare, since only
    // the double quote is escaped here, and empty text comes back empty, without quotes.
    if (bWhole && Escaped == Text) return FString(Text);
    return QuoteText(Text, MaxBytes);
}
