/*
 * Checks how text from outside is made fit to print inside a message. QuoteText, QuoteName and
 * QuoteIfNeeded escape what could break or disguise a line and differ in the quotes they put
 * around it, while MakeSafeLine handles a whole message and leaves its quotes and backslashes
 * alone. Both QuoteText and MakeSafeLine cut long input at a byte limit and mark the cut with an
 * ellipsis.
 */
#include "Platform/Core/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct FQuoteCase
{
    const char* What;
    // A std::string can hold a NUL in the middle, where a C string would end.
    std::string Text;
    std::string Quoted;
};

// True when Text holds no byte below 0x20 and no DEL.
bool HasNoControlBytes(const std::string& Text)
{
    for (const char C : Text)
    {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as below 0x20.
        if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f) return false;
    }
    return true;
}
} // namespace

TEST(QuotedText, OutsideTextIsQuotedWithEveryUnsafeCharacterEscaped)
{
    const FQuoteCase Cases[] = {
        {"plain text", "Gate", "\"Gate\""},
        {"quotes and backslashes", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line ends and tabs", "a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"a NUL in the middle", std::string("slotIndex\0x", 11), "\"slotIndex\\u0000x\""},
        {"other control bytes", "\x01\x1f\x7f", "\"\\u0001\\u001F\\u007F\""},
        {"invalid UTF-8", "a\xff\xc3(", "\"a\\xFF\\xC3(\""},
        {"an overlong encoding", "\xc0\xaf", "\"\\xC0\\xAF\""},
        {"an encoded surrogate", "\xed\xa0\x80", "\"\\xED\\xA0\\x80\""},
        {"line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c\xc2\x85",
         "\"a\\u2028b\\u2029c\\u0085\""},
        {"ordinary non-ASCII text", "K\xc3\xb6nig \xe2\x9c\x93", "\"K\xc3\xb6nig \xe2\x9c\x93\""},
    };
    for (const FQuoteCase& Case : Cases) EXPECT_EQ(QuoteText(Case.Text).ToStdString(), Case.Quoted) << Case.What;
    EXPECT_EQ(QuoteName("it's").ToStdString(), "'it\\'s'") << "a name in single quotes escapes the single quote";
    EXPECT_EQ(QuoteIfNeeded("colour").ToStdString(), "colour") << "plain text stands bare";
    EXPECT_EQ(QuoteIfNeeded("col\nour").ToStdString(), "\"col\\nour\"");
    EXPECT_EQ(QuoteIfNeeded("say \"hi\"").ToStdString(), "\"say \\\"hi\\\"\"");
}

TEST(QuotedText, LongTextIsCutAtACharacterWithAnEllipsis)
{
    const std::string Huge(1 << 20, 'x');
    const std::string Quoted = QuoteText(Huge).ToStdString();
    // The ellipsis comes on top of the limit.
    EXPECT_EQ(Quoted, "\"" + std::string(QuotedTextMaxBytes, 'x') + "\xe2\x80\xa6\"");

    // A cut never splits a multi-byte character or an escape.
    std::string Accents;
    for (int i = 0; i < 100; ++i) Accents += "\xc3\xa9";
    // Two accents take 4 of the 5 bytes; a third would need 6, so it is left out whole.
    const std::string CutAccents = QuoteText(Accents, 5).ToStdString();
    EXPECT_EQ(CutAccents, "\"\xc3\xa9\xc3\xa9\xe2\x80\xa6\"");
    // The limit counts escaped output: two \n escapes are 4 bytes, and a third would make 6.
    EXPECT_EQ(QuoteText(std::string(10, '\n'), 5).ToStdString(), "\"\\n\\n\xe2\x80\xa6\"");
}

TEST(QuotedText, AWholeMessageBecomesOneBoundedSafeLine)
{
    // The pair \r\n becomes one space, not two.
    EXPECT_EQ(MakeSafeLine("first line\nsecond\r\nthird").ToStdString(), "first line second third");
    EXPECT_EQ(MakeSafeLine("keeps \"quotes\" and \\ as they are").ToStdString(), "keeps \"quotes\" and \\ as they are");
    const std::string Hostile = std::string("bell\a nul") + std::string(1, '\0') + " bad\xfe sep\xe2\x80\xa8 end";
    const std::string Safe = MakeSafeLine(Hostile).ToStdString();
    EXPECT_EQ(Safe, "bell\\u0007 nul\\u0000 bad\\xFE sep\\u2028 end");
    EXPECT_TRUE(HasNoControlBytes(Safe));
    const std::string Long = MakeSafeLine(std::string(1 << 20, 'y')).ToStdString();
    // The ellipsis is three bytes in UTF-8.
    EXPECT_EQ(Long.size(), static_cast<size_t>(SafeLineMaxBytes) + 3) << "cut to the limit, plus the ellipsis";
}
