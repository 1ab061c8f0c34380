/*
 * Checks bytes for well-formed UTF-8 and turns GB18030 into UTF-8. ReadText ties the two together:
 * the UTF-8 check comes first unless GB18030 is asked for, and conversion runs only when that
 * check has not settled the matter. The converter tells the forms apart by the second byte: 0x40
 * and above makes a two-byte sequence, looked up in a table, while a digit 0x30..0x39 makes a
 * four-byte one, turned into a linear index and searched for among runs.
 */
#include "base/Gb18030.h"

#include <algorithm>
#include <iterator>

#include "base/Utf.h"

namespace tavrin {

// One row of 190 trails for each lead byte 0x81..0xFE; an entry of 0 is taken as an undefined
// pair.
extern const char16_t GB18030_TWO_BYTE[126 * 190];
// Must be sorted by first, since FourByteCodePoint searches it by halves.
extern const Gb18030Run GB18030_FOUR_BYTE_RUNS[206];

namespace {

constexpr uint32_t FOUR_BYTE_BMP = 39420;          // linear indexes 0 .. 39419: the BMP's runs
// From the formula in AppendGb18030AsUtf8: 0x90 - 0x81 = 15, and 15 * 10 * 126 * 10 = 189000.
constexpr uint32_t FOUR_BYTE_SUPPLEMENTARY = 189000;  // linear index of 90 30 81 30: U+10000
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;

bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
// Leaving out 0x7F gives 63 + 127 = 190 trails, the row length of the table.
bool IsTwoByteTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
bool IsDigit(uint8_t b) { return b >= 0x30 && b <= 0x39; }

// The code point of the four-byte sequence of linear index linear (0 .. 1,587,599); 0 for none.
uint32_t FourByteCodePoint(uint32_t linear) {
    if (linear < FOUR_BYTE_BMP) {
        // Finds the first run that starts after linear, so the run before it is the only one that
        // can hold linear.
        const auto run = std::upper_bound(std::begin(GB18030_FOUR_BYTE_RUNS), std::end(GB18030_FOUR_BYTE_RUNS), linear,
                                          [](uint32_t value, const Gb18030Run& r) { return value < r.first; });
        if (run == std::begin(GB18030_FOUR_BYTE_RUNS)) return 0;
        const Gb18030Run& r = *std::prev(run);
        // The runs may leave gaps: an index past the end of its run has no code point.
        return linear - r.first < r.length ? r.codePoint + (linear - r.first) : 0;
    }
    if (linear < FOUR_BYTE_SUPPLEMENTARY) return 0;
    const uint32_t cp = 0x10000 + (linear - FOUR_BYTE_SUPPLEMENTARY);
    // The last index with a code point is 189000 + 0xFFFFF = 1237575; the four-byte form can count
    // beyond it.
    return cp <= LAST_CODE_POINT ? cp : 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        // The three-byte forms whose second byte may be any continuation byte (the ideographs
        // of a line) in one step.
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            p += 3;
            continue;
        }
        // The second byte's range follows from the first (Unicode's table of well-formed
        // sequences): no overlong form, no surrogate, nothing past U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length is tested first, so that p[1] is not read past the end. E0 80 80 fails here,
        // as 0x80 is below the low of 0xA0.
        if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high) return false;
        for (size_t i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        }
        p += length;
    }
    return true;
}

bool AppendGb18030AsUtf8(std::string_view text, std::string& out) {
    const size_t start = out.size();
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* const end = p + text.size();
    char bytes[4];
    while (p < end) {
        uint32_t cp = 0;  // 0 for a sequence GB18030 does not define (a NUL is ASCII)
        size_t length = 0;
        if (*p < 0x80) {
            cp = *p;
            length = 1;
        } else if (IsLead(*p) && end - p >= 2 && IsTwoByteTrail(p[1])) {
            // Closes the gap at 0x7F: 0x7E gives 62, 0x80 gives 63 and 0xFE gives 189.
            const uint32_t trail = p[1] < 0x7F ? p[1] - 0x40u : p[1] - 0x41u;  // 0..189
            cp = GB18030_TWO_BYTE[(p[0] - 0x81u) * 190 + trail];
            length = 2;
        } else if (IsLead(*p) && end - p >= 4 && IsDigit(p[1]) && IsLead(p[2]) && IsDigit(p[3])) {
            // 0 .. 1,587,599
            const uint32_t linear = (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
            cp = FourByteCodePoint(linear);
            length = 4;
        }
        // A length of 0 means no form matched, as for 0x80 or a lead byte cut short. The length
        // test beside cp lets a real NUL through.
        if (length == 0 || (cp == 0 && length > 1)) {
            out.resize(start);
            return false;
        }
        out.append(bytes, PutUtf8(bytes, cp));
        p += length;
    }
    return true;
}

TextReading ReadText(std::string_view bytes, TextEncoding encoding, std::string& converted) {
    if (encoding != TextEncoding::TEXT_GB18030 && IsValidUtf8(bytes)) return TextReading::TEXT_AS_IS;
    if (encoding == TextEncoding::TEXT_UTF8) return TextReading::TEXT_INVALID;
    // Needed because the converter appends. The old content is gone even when the conversion then
    // fails, and bytes must not point into converted.
    converted.clear();
    return AppendGb18030AsUtf8(bytes, converted) ? TextReading::TEXT_CONVERTED : TextReading::TEXT_INVALID;
}

}  // namespace tavrin
