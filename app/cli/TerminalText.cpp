#include "app/cli/TerminalText.h"

#include <cstdint>

namespace tavrin {

void AppendTerminalText(std::string& out, std::u16string_view text, bool keepCrLf) {
    // At most three bytes per code unit: a pair of two units takes four bytes.
    const size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* cursor = out.data() + start;
    auto put = [&cursor](uint32_t byte) { *cursor++ = static_cast<char>(byte); };
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = text[i];
        if (c < 0x80) {
            if (c == u'\r' && !keepCrLf && i + 1 < n && text[i + 1] == u'\n') continue;
            put(c);
            continue;
        }
        if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool paired = c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (!paired) {
                c = 0xFFFD;
            } else {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
                put(0xF0 | (c >> 18));
                put(0x80 | ((c >> 12) & 0x3F));
                put(0x80 | ((c >> 6) & 0x3F));
                put(0x80 | (c & 0x3F));
                continue;
            }
        }
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    out.resize(static_cast<size_t>(cursor - out.data()));
}

}  // namespace tavrin
