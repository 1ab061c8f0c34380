// UTF-8 <-> UTF-16 conversion for the edges of the program (terminal, markup, tests).
#pragma once

#include <cstddef>
#include <cstdint>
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

constexpr char16_t UTF_REPLACEMENT = 0xFFFD;

// The code point at text[i] (i < size) and how many units it takes; an unpaired surrogate
// reads as U+FFFD taking one unit. Inline with PutUtf8: every conversion loop runs on them.
inline uint32_t CodePointAt(std::u16string_view text, size_t i, size_t& units) {
    const uint32_t c = text[i];
    units = 1;
    if (c - 0xD800u >= 0x800u) return c;  // no surrogate
    if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
    }
    return UTF_REPLACEMENT;
}

// Writes cp (at most U+10FFFF) in UTF-8 at p, one to four bytes; returns the end.
inline char* PutUtf8(char* p, uint32_t cp) {
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return p;
}

}  // namespace tavrin
