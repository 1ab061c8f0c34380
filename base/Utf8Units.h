// UTF-16 to UTF-8 by table, the program's one UTF-8 writer (Utf16ToUtf8, the report, the
// terminal text and the JSON strings all write through it): one load and one store a unit.
// A report alternates short ASCII and CJK runs, on which a branch per unit on the length of
// its UTF-8 form mispredicts often enough to cost more than the whole report's composing.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/Utf.h"

namespace tavrin {

// Which units a converter looks at itself instead of copying the table's bytes.
enum class Utf8Special {
    UTF8_SPECIAL_JSON,      // the surrogates, the controls below U+0020, '"' and '\'
    UTF8_SPECIAL_TERMINAL,  // the surrogates and CR (which goes before an LF)
};

// Writes the unit at text[i] that a converter looks at itself as UTF-8 does without a special
// meaning (CR as it is, a surrogate pair whole, an unpaired surrogate as U+FFFD), advancing i
// past a pair's low half. For PutUtf8Units' special.
inline char* PutUtf8Unit(char* p, std::u16string_view text, size_t& i) {
    size_t units = 1;
    p = PutUtf8(p, CodePointAt(text, i, units));
    i += units - 1;
    return p;
}

// For every code unit: its UTF-8 bytes in the low three bytes, lowest first; in the top byte
// their count twice, bits 24-27 for JSON and 28-31 for the terminal, each 0 for a unit that
// kind of converter looks at itself. Built on first use.
const uint32_t* Utf8UnitTable();

// Writes text in UTF-8 at p and returns the end. special(p, i) is called for each unit that
// kind looks at itself, with its index; it writes at p and returns the end, and may advance i
// past units it takes along (the low half of a surrogate pair). Room: three bytes a unit as
// the table writes them, what special writes, and three more, since each unit is stored as
// four bytes. table: Utf8UnitTable(), which a writer of many short texts looks up once.
template <Utf8Special kind, class Special>
char* PutUtf8Units(char* p, std::u16string_view text, Special special, const uint32_t* table = Utf8UnitTable()) {
    static_assert(std::endian::native == std::endian::little, "table entries are stored lowest byte first");
    constexpr uint32_t COUNT_SHIFT = kind == Utf8Special::UTF8_SPECIAL_JSON ? 24 : 28;
    // Through pointers, so that the loop keeps nothing but the unit, the entry and the two
    // positions: it runs once a unit of every report.
    const char16_t* const first = text.data();
    const char16_t* const last = first + text.size();
    for (const char16_t* unit = first; unit != last; ++unit) {
        const uint32_t entry = table[*unit];
        const uint32_t count = (entry >> COUNT_SHIFT) & 0xF;
        if (count == 0) {
            size_t i = static_cast<size_t>(unit - first);
            p = special(p, i);
            unit = first + i;
            continue;
        }
        std::memcpy(p, &entry, sizeof entry);
        p += count;
    }
    return p;
}

}  // namespace tavrin
