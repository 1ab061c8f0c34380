// Traditional characters a birth line may be written in, read as their simplified forms: the
// words the line's reader knows (農曆, 閏, 點, 時, 號, 臘, 週, 民國) and the characters of the
// place names (臺北, 澳門, 廣東).
#pragma once

#include <array>
#include <cstdint>

namespace tavrin {

// One bit per UTF-16 unit, set for the traditional characters of the table: the test every
// unit of a line takes, inline, so that the units of an ordinary line pass in one lookup.
extern const std::array<uint64_t, 0x10000 / 64> TRADITIONAL_UNIT_BITS;

inline bool IsTraditionalUnit(char16_t c) {
    return (TRADITIONAL_UNIT_BITS[c / 64] >> (c % 64) & 1) != 0;
}

// The simplified form of c, a traditional unit of the table (IsTraditionalUnit).
char16_t SimplifiedOfTraditional(char16_t c);

// The simplified form of a traditional character the table knows; any other unit unchanged.
inline char16_t SimplifiedUnit(char16_t c) {
    return IsTraditionalUnit(c) ? SimplifiedOfTraditional(c) : c;
}

}  // namespace tavrin
