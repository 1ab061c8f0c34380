// Traditional characters a birth line may be written in, read as their simplified forms: the
// words the line's reader knows (農曆, 閏, 點, 時, 號, 臘, 週, 民國) and the characters of the
// place names (臺北, 澳門, 廣東).
#pragma once

#include <array>
#include <cstdint>

namespace tavrin {

// The unified ideographs, U+4E00..U+9FFF: nearly every unit of a Chinese line, and every
// traditional character of the table (checked where the table is).
constexpr char16_t IDEOGRAPH_FIRST_UNIT = 0x4E00;
constexpr char16_t IDEOGRAPH_LAST_UNIT = 0x9FFF;

constexpr bool IsUnifiedIdeograph(char16_t c) {
    return c >= IDEOGRAPH_FIRST_UNIT && c <= IDEOGRAPH_LAST_UNIT;
}

// One bit per unified ideograph, set for the traditional characters of the table: the test
// every unit of a line takes, inline, so that the units of an ordinary line pass in one
// comparison (digits, Latin, punctuation) or one lookup in a table small enough to stay in the
// cache.
extern const std::array<uint64_t, (IDEOGRAPH_LAST_UNIT - IDEOGRAPH_FIRST_UNIT + 1) / 64> TRADITIONAL_UNIT_BITS;

inline bool IsTraditionalUnit(char16_t c) {
    if (!IsUnifiedIdeograph(c)) return false;
    const unsigned bit = c - IDEOGRAPH_FIRST_UNIT;
    return (TRADITIONAL_UNIT_BITS[bit / 64] >> (bit % 64) & 1) != 0;
}

// The simplified form of c, a traditional unit of the table (IsTraditionalUnit).
char16_t SimplifiedOfTraditional(char16_t c);

// The simplified form of a traditional character the table knows; any other unit unchanged.
inline char16_t SimplifiedUnit(char16_t c) {
    return IsTraditionalUnit(c) ? SimplifiedOfTraditional(c) : c;
}

}  // namespace tavrin
