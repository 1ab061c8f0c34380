// UTF-8 <-> UTF-16 conversion for the edges of the program (terminal, markup, tests).
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Malformed sequences (stray continuation bytes, overlong forms, surrogates encoded in
// UTF-8, code points above U+10FFFF, truncated sequences) each become one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The same, appended to out.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace tavrin
