// The 24 solar terms by a closed formula (no ephemeris, no table of dates).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "chart/DateTime.h"

namespace tavrin {

// Term number n = 1..24: 1 小寒, 2 大寒, 3 立春, ..., 24 冬至; index n - 1.
extern const std::array<std::u16string_view, 24> TERM_NAMES;

// The name of term n (1..24); n outside gives an empty name.
std::u16string_view TermName(int32_t n);

// Moment of term n of year y as a 1-based day of Gregorian year y, the fraction the time of
// day; n above 24 continues into the next year.
double SolarTermDay(int32_t y, int32_t n);

// The moment x of year y denotes, minute cut, seconds 0; invalid when x lies outside its year.
DateTimeValue TermMoment(double x, int32_t y);

// TermMoment(SolarTermDay(y, n), y): term n of year y to the minute.
DateTimeValue SolarTermMoment(int32_t y, int32_t n);

// One term as a chart reads it: the day value its comparisons use and the moment it stores.
struct TermInstant {
    double day = 0.0;      // 1-based day of the year the term was asked for, fraction the time
    DateTimeValue moment;  // the moment as the chart's slots hold it
};

// {SolarTermDay(y, n), SolarTermMoment(y, n)} in one look-up.
TermInstant FormulaTermInstant(int32_t y, int32_t n);

}  // namespace tavrin
