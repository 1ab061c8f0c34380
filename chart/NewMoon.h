// The lunar calendar computed from the Moon and the Sun instead of read from the year table:
// the moments of the new moons (Meeus, Astronomical Algorithms, 2nd ed., ch. 49) and the
// months they begin under the rules of GB/T 33661-2017, with the principal terms taken from
// the ephemeris term table. An account independent of the lunar year table, which it checks,
// and which can carry the calendar past the table's years.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace tavrin {

// ΔT = TT - UT in seconds for a decimal year, by the polynomials of Espenak and Meeus (2006)
// for 1860..2150; the nearest end's value outside.
double DeltaTSeconds(double decimalYear);

// The new moon of lunation k (k = 0: 2000-01-06; negative before) in Beijing time (UT + 8 h),
// as days since 1899-12-30 00:00 with the time of day as the fraction. Meeus's periodic and
// planetary terms: within about 20 s of a modern lunar theory over 1900..2050, plus the
// uncertainty of ΔT.
double NewMoonBeijingDays(int64_t k);

// One month of a computed lunar year.
struct ComputedLunarMonth {
    int32_t month = 0;      // 1..12, the number a leap month shares with the month before it
    bool leap = false;
    int64_t firstDay = 0;   // days since 1899-12-30 of its 初一 (Beijing date of the new moon)
    int32_t length = 0;     // 29 or 30

    bool operator==(const ComputedLunarMonth&) const = default;
};

// The months of lunar year y (the year whose 正月 begins in Gregorian year y), from 正月 to
// 腊月 with the leap month in its place: a month begins on the Beijing date of a new moon; 冬至
// falls in the eleventh month; in a 冬至-to-冬至 span of thirteen months the first month that
// holds no principal term is the leap month. The terms come from the ephemeris table where
// it reaches (1899..2050's 冬至) and from the closed formula past it.
std::vector<ComputedLunarMonth> ComputeLunarYear(int32_t y);

void PrintTo(const ComputedLunarMonth& m, std::ostream* os);

}  // namespace tavrin
