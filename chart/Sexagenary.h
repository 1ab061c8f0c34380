// The sexagenary cycle: stem and branch names, pillar texts and the day pillar of a day count.
// The names are written here once; the line's reader and the chart both read them from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrin {

constexpr int32_t SEXAGENARY_CYCLE = 60;  // indices 0 (甲子) .. 59 (癸亥)
// The day pillar of day number n (DayNumber) is (n + 14) mod 60: 1900-01-01, day 693596, is 甲戌 (10).
constexpr int64_t DAY_PILLAR_SHIFT = 14;

// Sexagenary index 0..59 of day number n >= 0.
constexpr int32_t DayPillarOfDayNumber(int64_t n) {
    return static_cast<int32_t>((n + DAY_PILLAR_SHIFT) % SEXAGENARY_CYCLE);
}

inline constexpr std::array<char16_t, 10> STEM_NAMES = {u'甲', u'乙', u'丙', u'丁', u'戊',
                                                        u'己', u'庚', u'辛', u'壬', u'癸'};
inline constexpr std::array<char16_t, 12> BRANCH_NAMES = {u'子', u'丑', u'寅', u'卯', u'辰', u'巳',
                                                          u'午', u'未', u'申', u'酉', u'戌', u'亥'};

// 甲..癸 give 0..9, else -1.
constexpr int32_t HeavenlyStemIndex(char16_t c) {
    for (size_t i = 0; i < STEM_NAMES.size(); ++i) {
        if (STEM_NAMES[i] == c) return static_cast<int32_t>(i);
    }
    return -1;
}
// 子..亥 give 0..11, else -1.
constexpr int32_t EarthlyBranchIndex(char16_t c) {
    for (size_t i = 0; i < BRANCH_NAMES.size(); ++i) {
        if (BRANCH_NAMES[i] == c) return static_cast<int32_t>(i);
    }
    return -1;
}

// A text of the two units first, second. Built by the count constructor, which fills the
// string's own small buffer in place: a chart makes a few dozen such texts, and the general
// string paths (assign, append, moves of small strings) cost more than the chart's arithmetic.
inline std::u16string TwoUnitText(char16_t first, char16_t second) {
    std::u16string text(2, first);
    text[1] = second;
    return text;
}

// Stem and branch of sexagenary index i (0 = 甲子 .. 59 = 癸亥; 60 names 甲子 too).
// Outside 0..60 the text is empty.
std::u16string PillarText(int32_t i);

}  // namespace tavrin
