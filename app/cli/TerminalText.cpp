#include "app/cli/TerminalText.h"

#include <cstdint>
#include <cstring>

namespace tavrin {

void AppendTerminalText(std::string& out, std::u16string_view text, bool keepCrLf) {
    // At most three bytes per code unit (a pair of two units takes four), plus one byte of
    // room for the four-byte store below.
    const size_t start = out.size();
    out.resize(start + 3 * text.size() + 1);
    char* p = out.data() + start;
    const char16_t* unit = text.data();
    const char16_t* const end = unit + text.size();
    while (unit < end) {
        uint32_t c = *unit++;
        const bool surrogate = c - 0xD800u < 0x800u;
        if (!surrogate && c != u'\r') {
            // One four-byte store for every length; the bytes past length are overwritten by
            // the next unit or cut by the final resize.
            const uint32_t one = c;
            const uint32_t two = (0xC0 | (c >> 6)) | (0x80 | (c & 0x3F)) << 8;
            const uint32_t three =
                (0xE0 | (c >> 12)) | (0x80 | ((c >> 6) & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16;
            const uint32_t length = 1 + (c >= 0x80) + (c >= 0x800);
            const uint32_t bytes = length == 1 ? one : length == 2 ? two : three;
            const unsigned char little[4] = {static_cast<unsigned char>(bytes),
                                             static_cast<unsigned char>(bytes >> 8),
                                             static_cast<unsigned char>(bytes >> 16), 0};
            std::memcpy(p, little, 4);
            p += length;
        } else if (c == u'\r') {
            if (keepCrLf || unit == end || *unit != u'\n') *p++ = '\r';
        } else if (c <= 0xDBFF && unit < end && *unit >= 0xDC00 && *unit <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*unit++ - 0xDC00);
            p[0] = static_cast<char>(0xF0 | (c >> 18));
            p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            p[3] = static_cast<char>(0x80 | (c & 0x3F));
            p += 4;
        } else {
            // An unpaired surrogate: U+FFFD.
            p[0] = '\xEF';
            p[1] = '\xBF';
            p[2] = '\xBD';
            p += 3;
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

}  // namespace tavrin
