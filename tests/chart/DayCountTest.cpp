#include "chart/DayCount.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(DayOfYear, CountsFromOneWithTheJulianAndGapRules) {
    struct Row {
        int32_t month, year, day, expected;
        const char* note;
    };
    const Row rows[] = {
        {1, 2000, 1, 1, "first day"},
        {3, 1900, 1, 60, "1900 is common"},
        {3, 2000, 1, 61, "2000 is leap"},
        {3, 1500, 1, 61, "Julian leap century"},
        {10, 1582, 4, 277, "last Julian day"},
        {10, 1582, 5, 0, "gap"},
        {10, 1582, 10, 0, "gap"},
        {10, 1582, 14, 0, "gap"},
        {10, 1582, 15, 278, "first Gregorian day follows the last Julian day"},
        {13, 2001, 1, 366, "month 13 adds all twelve months"},
        {1, 2000, 0, 0, "day 0 is counted as given"},
        {12, 1999, 31, 365, "last day of a common year"},
        {0, 2000, 5, 5, "month below 1 adds nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(DayOfYear(r.month, r.year, r.day), r.expected);
    }
}

TEST(DayNumber, ContinuousAcrossTheCalendarReform) {
    struct Row {
        int32_t y, m, d;
        double expected;
        const char* note;
    };
    const Row rows[] = {
        {1583, 1, 1, 577814, "Gregorian again"},
        {1900, 1, 1, 693596, "1900-01-01"},
        {2000, 1, 1, 730120, "2000-01-01"},
        {2000, 1, 0, 730119, "day 0: last day of the year before"},
        {1582, 10, 4, 577735, "last Julian day"},
        {1582, 10, 15, 577736, "first Gregorian day"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(DayNumber(r.y, r.m, r.d), r.expected);
    }
}

TEST(MonthDayFromDayOfYear, MonthTimesHundredPlusDay) {
    struct Row {
        double x;
        int32_t year;
        double expected;
        const char* note;
    };
    const Row rows[] = {
        {1, 2001, 101, "1 January"},
        {60, 2000, 229, "leap year"},
        {60, 2001, 301, "common year"},
        {35.5, 2000, 204.5, "fraction kept"},
        {366, 2000, 1231, "last day of a leap year"},
        {367, 2000, 1232, "past the end: December, unchecked"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_DOUBLE_EQ(MonthDayFromDayOfYear(r.x, r.year), r.expected);
    }
}

}  // namespace
}  // namespace tavrin
