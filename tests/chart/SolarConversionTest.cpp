#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/LunarCalendar.h"
#include "chart/SolarConversion.h"
#include "tests/chart/ChartTestSupport.h"

namespace tavrin {
namespace {

using test::SecondText;

DateTimeValue At(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0) {
    return DateTimeFromFields(y, mo, d, h, mi, 0);
}

constexpr const char* NO_DATE = "no date";

// The moment to the second, or NO_DATE.
std::string Found(const std::optional<DateTimeValue>& moment) { return moment ? SecondText(*moment) : NO_DATE; }

TEST(LunarToSolar, PlacesLunarDates) {
    struct Row {
        int32_t year, month, day;
        bool leap;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {1992, 11, 10, false, "1992-12-03 00:00:00", "ordinary month"},
        {1992, 11, 10, true, NO_DATE, "1992 has no leap month"},
        {2023, 2, 1, true, "2023-03-22 00:00:00", "leap month after the second"},
        {2023, 2, 30, false, "2023-03-21 00:00:00", "last day before the leap month"},
        {2023, 3, 1, false, "2023-04-20 00:00:00", "the month after the leap month"},
        {2023, 1, 0, false, "2023-01-22 00:00:00", "day 0 counts as day 1"},
        {2020, 4, 1, true, "2020-05-23 00:00:00", "leap fourth month"},
        {2020, 5, 1, true, NO_DATE, "2020 has no leap fifth month"},
        {1900, 1, 1, false, "1900-01-31 00:00:00", "first day of the table"},
        {2050, 12, 29, false, "2051-02-10 00:00:00", "last day of the table's last month"},
        {2050, 12, 30, false, NO_DATE, "day 30 of a 29-day month is no day"},
        {2020, 4, 29, true, "2020-06-20 00:00:00", "last day of the leap fourth month (五月初一 is 06-21)"},
        {2020, 4, 30, true, NO_DATE, "the leap fourth month of 2020 has 29 days"},
        {2021, 12, 29, false, "2022-01-31 00:00:00", "除夕 before the New Year of 2022-02-01"},
        {2021, 12, 30, false, NO_DATE, "the twelfth month of 2021 has 29 days"},
        {1899, 1, 1, false, NO_DATE, "year before the table"},
        {2051, 1, 1, false, NO_DATE, "year after the table"},
        {2023, 13, 1, false, NO_DATE, "month 13 would read the leap-month bits"},
        {2023, 0, 1, false, NO_DATE, "month 0"},
        {2023, -5, 1, false, NO_DATE, "negative month"},
        {2023, 1, 31, false, NO_DATE, "no lunar month has 31 days"},
        {2023, 1, -1, false, NO_DATE, "negative day"},
        {2023, 1, INT32_MAX, false, NO_DATE, "absurd day"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Found(LunarToSolar(row.year, row.month, row.day, row.leap)), row.expected);
    }
}

// Every day the chart covers, through the chart's own lunar date and back.
TEST(LunarToSolar, RoundTripsEveryDayOfTheTable) {
    const DateTimeValue first = At(1900, 1, 31);
    const DateTimeValue last = At(2050, 12, 31);
    int64_t checked = 0;
    for (double day = first.value; day <= last.value; day += 1.0) {
        const DateTimeValue moment{day, DateTimeStatus::Valid};
        const CBaziChart chart(moment);
        const std::optional<DateTimeValue> back =
            LunarToSolar(chart.lunarYear, chart.lunarMonth, chart.lunarDay, chart.isLeapMonth == 1);
        if (!back || back->value != day) {
            ADD_FAILURE() << SecondText(moment) << " lunar " << chart.lunarYear << '-' << chart.lunarMonth << '-'
                          << chart.lunarDay << (chart.isLeapMonth == 1 ? " leap" : "") << " gives "
                          << Found(back);
            if (++checked > 10) return;  // enough to see the pattern
        }
    }
}

// Every month of the table, read back through the chart: the day after a month's last day is
// the first of the next month, and one day more than the last names no date.
TEST(LunarToSolar, DaysBeyondTheMonthNameNoDate) {
    const DateTimeValue first = At(1900, 1, 31);
    const DateTimeValue last = At(2050, 12, 31);
    int32_t months = 0;
    int32_t failures = 0;
    for (double day = first.value; day <= last.value; day += 1.0) {
        const CBaziChart chart(DateTimeValue{day, DateTimeStatus::Valid});
        const CBaziChart next(DateTimeValue{day + 1.0, DateTimeStatus::Valid});
        if (!next.IsInRange() || next.lunarDay != 1) continue;  // day is not a month's last
        ++months;
        const bool leap = chart.isLeapMonth == 1;
        const std::optional<DateTimeValue> beyond =
            LunarToSolar(chart.lunarYear, chart.lunarMonth, chart.lunarDay + 1, leap);
        if (beyond && ++failures <= 10) {
            ADD_FAILURE() << chart.lunarYear << '-' << chart.lunarMonth << (leap ? " leap" : "") << " day "
                          << chart.lunarDay + 1 << " gives " << Found(beyond);
        }
    }
    EXPECT_GT(months, 150 * 12);  // every month but the last of 2050, whose end lies in 2051
}

TEST(PillarsToSolar, FindsTheLatestMomentWithThesePillars) {
    struct Row {
        int32_t year, month, day, hour;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {8, 47, 49, 58, "1992-12-03 19:00:00", "壬申 辛亥 癸丑 壬戌"},
        {16, 14, 28, 46, "2000-02-04 20:36:00", "庚辰 戊寅 壬辰 庚戌: first minute after 立春 at 20:35:05"},
        {59, 1, 3, 36, "1984-02-03 00:00:00", "癸亥 乙丑 丁卯 庚子: 丑 month opens in January"},
        {0, 2, 0, 0, "1924-02-15 00:00:00", "甲子 丙寅 甲子 甲子"},
        {0, 2, 0, 1, "1924-02-15 01:00:00", "丑 hour"},
        {16, 14, 58, 41, "2000-03-05 09:00:00",
         "庚辰 戊寅 壬戌 乙巳: the day of 惊蛰 (14:35), before the term, is still 戊寅"},
        {16, 14, 58, 44, NO_DATE,
         "庚辰 戊寅 壬戌 戊申: 2000-03-05 15:00 is already 己卯, and 1940 has no such day"},
        {0, 2, 0, 12, NO_DATE, "丙子 hour does not belong to a 甲 day"},
        {0, 14, 0, 0, NO_DATE, "戊寅 month does not belong to a 甲 year"},
        {60, 2, 0, 0, NO_DATE, "index 60 is no pillar index here"},
        {-1, 2, 0, 0, NO_DATE, "negative index"},
        {0, 2, 0, INT32_MAX, NO_DATE, "absurd index"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Found(PillarsToSolar(row.year, row.month, row.day, row.hour, 2024)), row.expected);
    }
}

TEST(PillarsToSolar, DependsOnTheClockOnlyThroughTheLatestPillarYear) {
    // 甲辰 丙寅 甲子 甲子: 2024 is the latest 甲辰 year for every clock from 2024 to 2083,
    // also before 立春 2024 and after 2024 has ended.
    auto search = [](int32_t currentYear) { return Found(PillarsToSolar(40, 2, 0, 0, currentYear)); };
    const std::string early = search(2024);
    EXPECT_EQ(search(2083), early);
    const std::optional<DateTimeValue> found = PillarsToSolar(40, 2, 0, 0, 2024);
    ASSERT_TRUE(found.has_value());
    const CBaziChart chart(*found);
    EXPECT_EQ(YearPillarIndex(chart) % 60, 40);
    EXPECT_LE(chart.BirthYear(), 2024);
    // From 2084 on the search starts in 2084, beyond the chart's range: no moment there
    // can be verified, so the search goes on 60 years back and finds the same moment.
    EXPECT_EQ(search(2084), early);
    // A clock that cannot be read finds nothing.
    EXPECT_EQ(search(-1), NO_DATE);
}

// Every consistent set of four indices either gives no date or a moment that the
// chart on the same term source shows with exactly those pillars. A stride keeps the
// sanitizer run short.
TEST(PillarsToSolar, EveryMomentFoundChartsAsRequested) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int32_t DAY_STRIDE = 7;
#else
    constexpr int32_t DAY_STRIDE = 1;
#endif
    for (const TermSource terms : {TermSource::TERMS_FORMULA, TermSource::TERMS_PRECISE}) {
        SCOPED_TRACE(testing::PrintToString(terms));
        int32_t found = 0;
        int32_t failures = 0;
        for (int32_t year = 0; year < 60; ++year) {
            for (int32_t m = 0; m < 12; ++m) {
                // The month with branch m whose stem the year stem fixes.
                const int32_t month = [&] {
                    for (int32_t i = m; i < 60; i += 12) {
                        if ((i + 58) / 12 % 5 == year % 5) return i;
                    }
                    return -1;
                }();
                for (int32_t day = 0; day < 60; day += DAY_STRIDE) {
                    for (int32_t h = 0; h < 12; ++h) {
                        const int32_t hour = (day % 5) * 12 + h;
                        const std::optional<DateTimeValue> moment = PillarsToSolar(year, month, day, hour, 2024, terms);
                        if (!moment) continue;
                        ++found;
                        const CBaziChart chart(*moment, terms);
                        const bool same = YearPillarIndex(chart) % 60 == year &&
                                          MonthPillarIndex(chart) % 60 == month && DayPillarIndex(chart) == day &&
                                          HourPillarIndex(chart) == hour;
                        if (!same && ++failures <= 10) {
                            ADD_FAILURE() << year << ' ' << month << ' ' << day << ' ' << hour << " gives "
                                          << SecondText(*moment);
                        }
                    }
                }
            }
        }
        EXPECT_GT(found, 100000 / DAY_STRIDE);
    }
}

}  // namespace
}  // namespace tavrin
