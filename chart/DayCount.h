// Gregorian day counting shared by the date-time value and the lunar table: the leap-year
// rule, month lengths, the day-of-year and continuous day counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrin {

constexpr int64_t SECONDS_PER_DAY = 86400;
// Half a second in days: added before truncating a value to whole seconds.
constexpr double HALF_SECOND_DAYS = 0.5 / 86400.0;

constexpr bool IsGregorianLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days of month m (1..12) in a common year.
constexpr std::array<int32_t, 12> COMMON_MONTH_DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 28..31 for month (1..12) of a proleptic Gregorian year.
constexpr int32_t GregorianMonthLength(int64_t year, int32_t month) {
    return COMMON_MONTH_DAYS[static_cast<std::size_t>(month - 1)] + (month == 2 && IsGregorianLeapYear(year) ? 1 : 0);
}

// 1-based day of the year; Julian before 1582-10-15, the gap days give 0.
int32_t DayOfYear(int32_t month, int32_t year, int32_t day);
// Continuous day count: 0001-01-01 (proleptic Gregorian) is 1, 1900-01-01 is 693596.
double DayNumber(int32_t year, int32_t month, int32_t day);
// 100 x month + day for the 1-based fractional day of the year x.
double MonthDayFromDayOfYear(double x, int32_t year);

}  // namespace tavrin
