// The lunar year table (1900..2050), the solar-to-lunar conversion, lunar month and day names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "chart/DayCount.h"

namespace tavrin {

constexpr int32_t LUNAR_FIRST_YEAR = 1900;
constexpr int32_t LUNAR_LAST_YEAR = 2050;
constexpr int32_t LUNAR_YEAR_COUNT = LUNAR_LAST_YEAR - LUNAR_FIRST_YEAR + 1;  // 151

// One packed word per lunar year: bits 0-3 leap month (0 none), bits 4-15 the twelve
// month lengths (bit 16 - m set: month m has 30 days), bit 16 leap month has 30 days,
// bits 17-31 the lunar New Year as a 0-based day of Gregorian year y.
extern const std::array<uint32_t, LUNAR_YEAR_COUNT> LUNAR_YEAR_TABLE;

bool IsLunarTableYear(int32_t y);  // 1900..2050

// Bits 17-31 of the word of y; -1 outside 1900..2050.
int32_t NewYearOffset(int32_t y);
// The ordinary month (1..12) that the leap month of y follows, 0 for none; 0 outside the table.
int32_t LeapMonthOf(int32_t y);
// 29 or 30 for month m (1..12) of y; both must lie inside the table (asserted).
int32_t LunarMonthLength(int32_t y, int32_t m);
// 0 when y has no leap month, else 29 or 30; y must lie inside the table (asserted).
int32_t LeapMonthLength(int32_t y);
// All months of lunar year y, leap month included.
int32_t LunarYearLength(int32_t y);

extern const std::array<std::u16string_view, 12> LUNAR_MONTH_NAMES;  // "正月" .. "腊月"

// "初一" .. "三十" for a lunar day 1..30; empty otherwise.
std::u16string LunarDayName(int32_t day);

// A date of the lunar table.
struct LunarDate {
    int32_t year = -1;             // Gregorian year in which the lunar year begins
    int32_t month = -1;            // 1..12
    bool leap = false;             // inside the leap month that follows month
    int32_t day = -1;              // 1..30
    int32_t leapMonthOfYear = -1;  // 0 none, else the month the leap month follows
};

// True for a Gregorian date from 1900-01-31 (lunar New Year 1900) to 2050-12-31: the dates
// the lunar table covers. Fields that name no date give false.
bool IsLunarTableDate(int32_t year, int32_t month, int32_t day);

// The lunar date of a Gregorian date; empty unless IsLunarTableDate, and then no table word
// is read.
std::optional<LunarDate> SolarToLunar(int32_t year, int32_t month, int32_t day);

void PrintTo(const LunarDate& d, std::ostream* os);

}  // namespace tavrin
