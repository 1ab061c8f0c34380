#include "base/Utf.h"

#include <cstdint>

#include "base/Utf8Units.h"

namespace tavrin {
namespace {

constexpr char16_t REPLACEMENT = UTF_REPLACEMENT;

// Writes cp at p as one unit or a surrogate pair; returns the end.
char16_t* PutUtf16(char16_t* p, uint32_t cp) {
    if (cp < 0x10000) {
        *p++ = static_cast<char16_t>(cp);
        return p;
    }
    cp -= 0x10000;
    *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return p;
}

// Length of the sequence a lead byte opens, 0 for a byte that cannot lead.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

// Into room for the longest form (a unit a byte; four bytes make at most two units), then
// cut to what was written: a line is converted once per query.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    char16_t* p = out.data();
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        if (length == 1) {
            *p++ = lead;
            ++i;
            continue;
        }
        // The three-byte forms whose second byte may be any continuation byte (U+1000..U+CFFF,
        // U+E000..U+FFFF: the CJK ideographs and full-width forms of a line) in one step.
        if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && i + 2 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            const auto third = static_cast<unsigned char>(text[i + 2]);
            if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80) {
                *p++ = static_cast<char16_t>((lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F));
                i += 3;
                continue;
            }
        }
        if (length == 0) {
            *p++ = REPLACEMENT;
            ++i;
            continue;
        }
        uint32_t cp = lead & (0x7F >> length);
        size_t taken = 1;
        // Bounds for the second byte rule out overlong forms, surrogates and > U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        while (taken < length && i + taken < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            if (next < low || next > high) break;
            cp = (cp << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        if (taken == length) {
            p = PutUtf16(p, cp);
        } else {
            *p++ = REPLACEMENT;
        }
        i += taken;
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
}

// One pass into room for the longest form (three bytes a unit as the table stores them, and
// three more for the last store), then cut to what was written: the result is allocated once.
void AppendUtf8(std::string& out, std::u16string_view text) {
    const size_t start = out.size();
    out.resize(start + 3 * text.size() + 3);
    char* p = PutUtf8Units<Utf8Special::UTF8_SPECIAL_TERMINAL>(
        out.data() + start, text, [&](char* at, size_t& i) { return PutUtf8Unit(at, text, i); });
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

}  // namespace tavrin
