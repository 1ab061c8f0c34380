#include "chart/ChinaSummerTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::MinuteText;

// First and last days as `zdump -v Asia/Shanghai` lists the changes (tzdata 2025b).
struct Summer {
    int32_t year;
    int32_t firstMonth, firstDay, lastMonth, lastDay;
};
constexpr Summer SUMMERS[] = {
    {1986, 5, 4, 9, 14}, {1987, 4, 12, 9, 13}, {1988, 4, 17, 9, 11},
    {1989, 4, 16, 9, 17}, {1990, 4, 15, 9, 16}, {1991, 4, 14, 9, 15},
};

TEST(ChinaSummerTime, EdgesOfEverySummer) {
    struct Edge {
        bool lastDay;
        int32_t dayOffset;  // from the first or the last day
        int32_t hour, minute;
        SummerTimeKind kind;
        int32_t standardMinutes;  // standard time minus the clock reading; 0 where not a moment
        const char* note;
    };
    const Edge edges[] = {
        {false, -1, 23, 59, SummerTimeKind::Outside, 0, "the evening before"},
        {false, 0, 1, 59, SummerTimeKind::Outside, 0, "the last standard minute"},
        {false, 0, 2, 0, SummerTimeKind::SkippedHour, 0, "02:00 never shown"},
        {false, 0, 2, 59, SummerTimeKind::SkippedHour, 0, "02:59 never shown"},
        {false, 0, 3, 0, SummerTimeKind::Inside, -60, "the first summer minute"},
        {false, 1, 12, 0, SummerTimeKind::Inside, -60, "the day after the change"},
        {true, -1, 23, 59, SummerTimeKind::Inside, -60, "the eve of the last day"},
        {true, 0, 0, 59, SummerTimeKind::Inside, -60, "before the repeated hour"},
        {true, 0, 1, 0, SummerTimeKind::RepeatedHour, -60, "the repeated hour, first pass"},
        {true, 0, 1, 59, SummerTimeKind::RepeatedHour, -60, "the end of the repeated hour"},
        {true, 0, 2, 0, SummerTimeKind::Outside, 0, "standard time again"},
        {true, 1, 0, 0, SummerTimeKind::Outside, 0, "the day after"},
    };
    for (const Summer& s : SUMMERS) {
        for (const Edge& e : edges) {
            const DateTimeValue day = e.lastDay ? At(s.year, s.lastMonth, s.lastDay) : At(s.year, s.firstMonth, s.firstDay);
            const DateTimeValue civil = AddSpan(day, SpanFromParts(e.dayOffset, e.hour, e.minute, 0));
            SCOPED_TRACE(testing::Message() << MinuteText(civil) << ": " << e.note);
            const SummerTimeReading reading = ReadChinaSummerTime(civil);
            EXPECT_EQ(reading.kind, e.kind);
            if (e.kind == SummerTimeKind::SkippedHour) {
                EXPECT_FALSE(reading.standardTime.IsValid());
            } else {
                EXPECT_EQ(MinuteText(reading.standardTime),
                          MinuteText(AddSpan(civil, SpanFromParts(0, 0, e.standardMinutes, 0))));
            }
        }
    }
}

TEST(ChinaSummerTime, OtherYearsAndBadMoments) {
    struct Row {
        DateTimeValue civil;
        const char* note;
    };
    const Row rows[] = {
        {At(1985, 7, 1, 12), "the summer before the first"},
        {At(1992, 7, 1, 12), "the summer after the last"},
        {At(1988, 4, 10, 12), "1988's officially announced start, a week before the database's"},
        {At(2023, 2, 29), "an invalid moment passes through"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const SummerTimeReading reading = ReadChinaSummerTime(r.civil);
        EXPECT_EQ(reading.kind, SummerTimeKind::Outside);
        EXPECT_EQ(reading.standardTime.value, r.civil.value);
        EXPECT_EQ(reading.standardTime.status, r.civil.status);
    }
}

// The summers before 1986 as `zdump -v Asia/Shanghai` of tzdata 2025b lists them: each began
// at 00:00 (clocks to 01:00) and ended at 24:00 summer time (clocks back to 23:00).
TEST(ChinaSummerTime, SummersBefore1986) {
    struct Row {
        DateTimeValue civil;
        SummerTimeKind kind;
        DateTimeValue standardTime;  // status invalid for the skipped hour
        const char* note;
    };
    const DateTimeValue none{0.0, DateTimeStatus::Invalid};
    const Row rows[] = {
        {At(1919, 7, 1, 12), SummerTimeKind::Inside, At(1919, 7, 1, 11), "1919"},
        {At(1919, 4, 13, 0, 30), SummerTimeKind::SkippedHour, none, "1919's first hour never was"},
        {At(1919, 4, 13, 1, 0), SummerTimeKind::Inside, At(1919, 4, 13, 0, 0), "the first minute after it"},
        {At(1919, 9, 30, 23, 30), SummerTimeKind::RepeatedHour, At(1919, 9, 30, 22, 30), "1919's last hour twice"},
        {At(1919, 10, 1, 0, 0), SummerTimeKind::Outside, At(1919, 10, 1, 0, 0), "standard time again"},
        {At(1940, 6, 1, 0, 59), SummerTimeKind::SkippedHour, none, "1940, the gap's last minute"},
        {At(1942, 1, 31, 1, 0), SummerTimeKind::Inside, At(1942, 1, 31, 0, 0), "1942: summer time until 1945"},
        {At(1944, 12, 25, 12), SummerTimeKind::Inside, At(1944, 12, 25, 11), "a winter of the war"},
        {At(1945, 9, 2, 12), SummerTimeKind::Outside, At(1945, 9, 2, 12), "after the war's summer time"},
        {At(1947, 7, 1, 12), SummerTimeKind::Inside, At(1947, 7, 1, 11), "the Shanghai birth of July 1947"},
        {At(1949, 5, 27, 23, 30), SummerTimeKind::RepeatedHour, At(1949, 5, 27, 22, 30), "the last end, May 1949"},
        {At(1950, 7, 1, 12), SummerTimeKind::Outside, At(1950, 7, 1, 12), "none in the 1950s"},
        {At(1900, 7, 1, 12), SummerTimeKind::Outside, At(1900, 7, 1, 12), "Shanghai's mean time before 1901: standard"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const SummerTimeReading reading = ReadChinaSummerTime(r.civil);
        EXPECT_EQ(reading.kind, r.kind);
        EXPECT_EQ(reading.standardTime.status, r.standardTime.status);
        if (r.standardTime.IsValid()) {
            EXPECT_NEAR(reading.standardTime.value, r.standardTime.value, 1e-9);
        }
    }
}

TEST(ChinaSummerTime, PeriodsAreTheSixSummers) {
    ASSERT_EQ(ChinaSummerTimePeriods().size(), std::size(SUMMERS));
    for (size_t i = 0; i < std::size(SUMMERS); ++i) {
        const SummerTimePeriod& p = ChinaSummerTimePeriods()[i];
        const Summer& s = SUMMERS[i];
        SCOPED_TRACE(s.year);
        EXPECT_EQ(p.year, s.year);
        EXPECT_EQ(p.firstMonth * 100 + p.firstDay, s.firstMonth * 100 + s.firstDay);
        EXPECT_EQ(p.lastMonth * 100 + p.lastDay, s.lastMonth * 100 + s.lastDay);
    }
}

// The C library reads the time-zone database only on POSIX systems (Windows keeps no history
// of China's summer time), so the comparison runs there.
#if !defined(_WIN32)
// Every half hour of 1985..1992 as the system's time-zone database shows it on a clock in
// Shanghai reads back to the instant (UT + 8 h), except the second pass of a repeated hour.
TEST(ChinaSummerTime, AgreesWithTheTimeZoneDatabase) {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Asia/Shanghai")) << "install tzdata";
    ASSERT_EQ(setenv("TZ", "Asia/Shanghai", 1), 0);
    tzset();
    const std::time_t first = 473356800;  // 1985-01-01 00:00 UT
    const std::time_t end = 725846400;    // 1993-01-01 00:00 UT
    const DateTimeValue unixEpochUtc8 = At(1970, 1, 1, 8);
    int32_t summerHalfHours = 0;
    for (std::time_t t = first; t < end; t += 1800) {
        std::tm tm{};
        ASSERT_NE(localtime_r(&t, &tm), nullptr);
        const DateTimeValue civil = At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
        const DateTimeValue instant = AddSpan(unixEpochUtc8, SpanFromParts(0, 0, 0, static_cast<double>(t)));
        const SummerTimeReading reading = ReadChinaSummerTime(civil);
        SCOPED_TRACE(testing::Message() << MinuteText(civil) << " isdst " << tm.tm_isdst);
        if (reading.kind == SummerTimeKind::RepeatedHour && tm.tm_isdst == 0) continue;
        ASSERT_NE(reading.kind, SummerTimeKind::SkippedHour);
        ASSERT_EQ(MinuteText(reading.standardTime), MinuteText(instant));
        summerHalfHours += tm.tm_isdst > 0 ? 1 : 0;
    }
    unsetenv("TZ");
    tzset();
    EXPECT_GT(summerHalfHours, 6 * 140 * 48) << "the database has summer time in these years";
}
#endif

}  // namespace
}  // namespace tavrin
