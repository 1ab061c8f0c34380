// Traditional characters a birth line may be written in, read as their simplified forms: the
// words the line's reader knows (農曆, 閏, 點, 時, 號, 臘, 週, 民國) and the characters of the
// place names (臺北, 澳門, 廣東).
#pragma once

#include <array>
#include <cstdint>

namespace tavrin {

// Every traditional character of the table is a unified ideograph (checked where the table is).
constexpr char16_t TRADITIONAL_FIRST_UNIT = 0x4E00;
constexpr char16_t TRADITIONAL_LAST_UNIT = 0x9FFF;

// One bit per unit from TRADITIONAL_FIRST_UNIT, set for the traditional characters of the
// table: the test every unit of a line takes, inline, so that the units of an ordinary line
// pass in one comparison (digits, Latin, punctuation) or one lookup in a table small enough to
// stay in the cache.
extern const std::array<uint64_t, (TRADITIONAL_LAST_UNIT - TRADITIONAL_FIRST_UNIT + 1) / 64> TRADITIONAL_UNIT_BITS;

inline bool IsTraditionalUnit(char16_t c) {
    if (c < TRADITIONAL_FIRST_UNIT || c > TRADITIONAL_LAST_UNIT) return false;
    const unsigned bit = c - TRADITIONAL_FIRST_UNIT;
    return (TRADITIONAL_UNIT_BITS[bit / 64] >> (bit % 64) & 1) != 0;
}

// The simplified form of c, a traditional unit of the table (IsTraditionalUnit).
char16_t SimplifiedOfTraditional(char16_t c);

// The simplified form of a traditional character the table knows; any other unit unchanged.
inline char16_t SimplifiedUnit(char16_t c) {
    return IsTraditionalUnit(c) ? SimplifiedOfTraditional(c) : c;
}

}  // namespace tavrin
