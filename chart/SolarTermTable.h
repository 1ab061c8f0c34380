// The moments of the solar terms from an ephemeris, 1899's 大雪 to 2051's 立春, in Beijing
// time (UT1 + 8 h), to the millisecond: the table chart/tools/solar_term_table.py writes.
#pragma once

#include <cstdint>

namespace tavrin {

// One term's moment as civil fields of Beijing time.
struct SolarTermTableEntry {
    int16_t year;
    int8_t month;         // 1..12, always the month of the term number: (n + 1) / 2
    int8_t day;           // 1..31
    int8_t hour;          // 0..23
    int8_t minute;        // 0..59
    int8_t second;        // 0..59
    int16_t millisecond;  // 0..999
};

// The span of the table: term number n = 1 (小寒) .. 24 (冬至) of a year.
constexpr int32_t TERM_TABLE_FIRST_YEAR = 1899;
constexpr int32_t TERM_TABLE_FIRST_TERM = 23;  // 大雪
constexpr int32_t TERM_TABLE_LAST_YEAR = 2051;
constexpr int32_t TERM_TABLE_LAST_TERM = 3;    // 立春
constexpr int32_t TERM_TABLE_SIZE =
    (TERM_TABLE_LAST_YEAR - TERM_TABLE_FIRST_YEAR) * 24 + TERM_TABLE_LAST_TERM - TERM_TABLE_FIRST_TERM + 1;

// Position of term n of year y in the table, n above 24 continuing into the next year and
// n below 1 into the year before, as SolarTermDay counts; -1 outside the table.
int32_t SolarTermTableIndex(int32_t y, int32_t n);

// The entry at index 0 .. TERM_TABLE_SIZE - 1; the caller keeps the index in range.
const SolarTermTableEntry& SolarTermTableAt(int32_t index);

}  // namespace tavrin
