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

// How text of unknown origin (a line of input, a file of the window's) is read.
enum class TextEncoding {
    TEXT_AUTO,     // UTF-8, or GB18030 when it is not valid UTF-8 but valid GB18030
    TEXT_UTF8,     // UTF-8 only
    TEXT_GB18030,  // GB18030 only (ASCII is the same in both)
};

enum class TextReading {
    TEXT_AS_IS,       // the bytes are UTF-8 already
    TEXT_CONVERTED,   // converted holds them as UTF-8
    TEXT_INVALID,     // they are not text in the encoding (in neither, for TEXT_AUTO)
};

// Reads bytes under encoding; converted is set only for TEXT_CONVERTED.
TextReading ReadText(std::string_view bytes, TextEncoding encoding, std::string& converted);

// A run of four-byte sequences in the Basic Multilingual Plane: the one of linear index
// first + i (i < length) is the code point codePoint + i.
struct Gb18030Run {
    uint16_t first;
    char16_t codePoint;
    uint16_t length;
};

}  // namespace tavrin
