// The equation of time from the ephemeris the solar term table comes from, sampled every
// 4 days of 1900..2050 (chart/tools/solar_term_table.py --equation-of-time writes the table).
#pragma once

#include <cstdint>
#include <optional>

namespace tavrin {

// Sample i lies at 00:00 Beijing time of day EQUATION_TABLE_FIRST_DAY + 4 i, days counted
// from 1899-12-30: the first on 1899-12-28, the last on 2051-01-09.
constexpr int32_t EQUATION_TABLE_FIRST_DAY = -2;
constexpr int32_t EQUATION_TABLE_STEP_DAYS = 4;
constexpr int32_t EQUATION_TABLE_SIZE = 13792;

// The instants the table answers for: from 1900-01-01 00:00 up to and including 2051-01-01
// 00:00 Beijing time (days 2 .. 55154), each with two samples either side.
constexpr double EQUATION_TABLE_FIRST_INSTANT = 2.0;
constexpr double EQUATION_TABLE_LAST_INSTANT = 55154.0;

// Apparent minus mean solar time in seconds at an instant of Beijing standard time, given as
// linear days from 1899-12-30 00:00: the cubic through the four samples around it, within
// 0.02 s of the ephemeris' own value. Empty outside the instants above (NaN too).
std::optional<double> TableEquationOfTimeSeconds(double beijingDays);

}  // namespace tavrin
