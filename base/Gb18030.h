// Text in GB18030, the encoding of Chinese text files written on Windows in China (GBK and
// GB2312 are parts of it), read as UTF-8; and whether bytes are valid UTF-8 at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

// True when text is valid UTF-8 throughout: no stray continuation byte, overlong form,
// surrogate, code point above U+10FFFF or sequence cut short.
bool IsValidUtf8(std::string_view text);

// Appends text, read as GB18030, to out in UTF-8 and answers true; false, with out as it was,
// when text holds a byte sequence GB18030 does not define (0x80 or 0xFF, a lead byte without
// its trail, a four-byte sequence past U+10FFFF). ASCII stays as it is.
bool AppendGb18030AsUtf8(std::string_view text, std::string& out);

// A run of four-byte sequences in the Basic Multilingual Plane: the one of linear index
// first + i (i < length) is the code point codePoint + i.
struct Gb18030Run {
    uint16_t first;
    char16_t codePoint;
    uint16_t length;
};

}  // namespace tavrin
