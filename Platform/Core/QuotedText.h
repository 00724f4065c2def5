#pragma once
// Outside text (names, keys, values read from files or the command line) made safe to print in
// one log or error line: no raw control bytes, no invalid UTF-8, no line or paragraph separators,
// and a bounded length.

#include "Platform/Core/String.h"

#include <string_view>

// How many bytes of escaped text a quoted value keeps before it is cut with an ellipsis.
inline constexpr int32 QuotedTextMaxBytes = 80;
// How many bytes one message line keeps before it is cut with an ellipsis.
inline constexpr int32 SafeLineMaxBytes = 2048;

// Text in double quotes, escaped as in JSON: '"' and '\' with a backslash, control characters and
// the separators U+0085, U+2028 and U+2029 as \n, \t, \r or \uXXXX, and every byte that is not part
// of valid UTF-8 as \xNN. Longer than MaxBytes of escaped text: cut at a character and ended with
// "…" inside the quotes ("abc…").
FString QuoteText(std::string_view Text, int32 MaxBytes = QuotedTextMaxBytes);
// The same in single quotes, for the name of a field or key ('Speed'); '\'' is escaped instead of '"'.
FString QuoteName(std::string_view Text, int32 MaxBytes = QuotedTextMaxBytes);

// Text as it stands when it holds only printable characters (no quote, backslash or control
// character, nothing to escape) and fits MaxBytes; otherwise QuoteText(Text, MaxBytes). For names
// that messages show bare ("actor 0 (A): colour: unknown field").
FString QuoteIfNeeded(std::string_view Text, int32 MaxBytes = QuotedTextMaxBytes);

// A whole message as one safe line: line ends become spaces, other control characters, the
// separators and bytes of invalid UTF-8 are escaped as in QuoteText (quotes and backslashes are
// left as they are, so text already quoted stays readable), and a line longer than MaxBytes is cut
// at a character with "…".
FString MakeSafeLine(std::string_view Text, int32 MaxBytes = SafeLineMaxBytes);
