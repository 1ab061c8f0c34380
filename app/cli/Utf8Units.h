// UTF-16 to UTF-8 by table, for the command line's output: one load and one store a unit.
// A report alternates short ASCII and CJK runs, on which a branch per unit on the length of
// its UTF-8 form mispredicts often enough to cost more than the whole report's composing.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tavrin {

// For every code unit: its UTF-8 bytes in the low three bytes, lowest first, and their count
// in the top byte. The count is 0 for the units a converter looks at itself: the surrogates,
// the controls below U+0020, '"' and '\'. Built on first use.
const uint32_t* Utf8UnitTable();

// Writes text in UTF-8 at p and returns the end. special(p, i) is called for each unit of count
// 0 with its index; it writes at p and returns the end, and may advance i past units it takes
// along (the low half of a surrogate pair). Room: three bytes a unit as the table writes them,
// what special writes, and three more, since each unit is stored as four bytes.
template <class Special>
char* PutUtf8Units(char* p, std::u16string_view text, Special special) {
    static_assert(std::endian::native == std::endian::little, "table entries are stored lowest byte first");
    const uint32_t* table = Utf8UnitTable();
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t entry = table[text[i]];
        const uint32_t count = entry >> 24;
        if (count == 0) {
            p = special(p, i);
            continue;
        }
        std::memcpy(p, &entry, sizeof entry);
        p += count;
    }
    return p;
}

}  // namespace tavrin
