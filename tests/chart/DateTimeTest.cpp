#include "chart/DateTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <cmath>
#include <limits>
#include <tuple>

#include "ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::U8;

constexpr double SECOND = 1.0 / 86400.0;

TEST(DateTimeFromFields, ValidExactlyForRealMoments) {
    struct Row {
        int32_t y, mo, d, h, mi, s;
        bool valid;
        const char* note;
    };
    const Row rows[] = {
        {2024, 2, 29, 0, 0, 0, true, "leap year"},
        {2023, 2, 29, 0, 0, 0, false, "no 29 February in a common year"},
        {1900, 2, 29, 0, 0, 0, false, "century not divisible by 400"},
        {2000, 2, 29, 0, 0, 0, true, "century divisible by 400"},
        {100, 2, 29, 0, 0, 0, false, "year 100 is no leap year"},
        {400, 2, 29, 0, 0, 0, true, "year 400 is a leap year"},
        {1582, 10, 10, 0, 0, 0, true, "proleptic Gregorian: no 1582 gap"},
        {2023, 4, 31, 0, 0, 0, false, "day 31 of a 30-day month is not normalised"},
        {2023, 1, 0, 0, 0, 0, false, "day 0"},
        {2023, 0, 1, 0, 0, 0, false, "month 0"},
        {2023, 13, 1, 0, 0, 0, false, "month 13"},
        {2023, 1, 1, 24, 0, 0, false, "hour 24"},
        {2023, 1, 1, 23, 60, 0, false, "minute 60"},
        {2023, 1, 1, 23, 59, 60, false, "second 60"},
        {2023, 1, 1, -1, 0, 0, false, "negative hour"},
        {99, 12, 31, 23, 59, 59, false, "year 99, one second before the range"},
        {100, 1, 1, 0, 0, 0, true, "first moment of the range"},
        {9999, 12, 31, 23, 59, 59, true, "last moment of the range"},
        {10000, 1, 1, 0, 0, 0, false, "year 10000"},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, false, "extremes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(DateTimeFromFields(r.y, r.mo, r.d, r.h, r.mi, r.s).IsValid(), r.valid);
    }
}

TEST(DateTimeFromFields, ValuesCountDaysFromEpoch) {
    struct Row {
        DateTimeValue v;
        double expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1899, 12, 30), 0.0, "the epoch"},
        {At(1900, 1, 1), 2.0, "1900-01-01: 1900 is no leap year"},
        {At(1900, 1, 1, 12), 2.5, "noon is half a day"},
        {At(1899, 12, 29, 6), -1.25, "before the epoch the fraction counts forward"},
        {At(1899, 12, 29, 18), -1.75, "evening before the epoch day"},
        {At(1899, 12, 29), -1.0, "midnight before the epoch day"},
        {At(100, 1, 1), -657434.0, "first day of the range"},
        {At(9999, 12, 31), 2958465.0, "last day of the range"},
        {At(1992, 12, 3, 19), 33941.0 + 19.0 / 24, "the example birth"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        ASSERT_TRUE(r.v.IsValid());
        EXPECT_NEAR(r.v.value, r.expected, 1e-9);
    }
}

TEST(DateTimeFields, RoundsToTheNearestSecond) {
    struct Row {
        DateTimeValue v;
        DateTimeFieldSet expected;
        const char* note;
    };
    const Row rows[] = {
        {{2.0}, {1900, 1, 1, 0, 0, 0}, "a whole day"},
        {{0.0}, {1899, 12, 30, 0, 0, 0}, "the epoch"},
        {{3.0 - 0.4 * SECOND}, {1900, 1, 2, 0, 0, 0}, "0.4 s before midnight is the next day"},
        {{3.0 - 0.6 * SECOND}, {1900, 1, 1, 23, 59, 59}, "0.6 s before midnight"},
        {{-1.25}, {1899, 12, 29, 6, 0, 0}, "before the epoch, morning"},
        {{-1.75}, {1899, 12, 29, 18, 0, 0}, "before the epoch, evening"},
        {{-1.0 - 0.4 * SECOND}, {1899, 12, 29, 0, 0, 0}, "fraction below zero rounds forward"},
        {{2958465.0 + 86399 * SECOND}, {9999, 12, 31, 23, 59, 59}, "last second"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const std::optional<DateTimeFieldSet> f = DateTimeFields(r.v);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(std::tie(f->year, f->month, f->day, f->hour, f->minute, f->second),
                  std::tie(r.expected.year, r.expected.month, r.expected.day, r.expected.hour,
                           r.expected.minute, r.expected.second));
    }
}

TEST(WholeSecondOf, CutsWhereFieldsRound) {
    struct Row {
        DateTimeValue v;
        const char* expected;  // SecondText
        const char* note;
    };
    const Row rows[] = {
        {{At(1992, 12, 3, 4, 59, 59).value + 0.79 * SECOND}, "1992-12-03 04:59:59", "0.79 s into the second"},
        {{3.0 - 0.4 * SECOND}, "1900-01-01 23:59:59", "0.4 s before midnight stays in the day"},
        {At(1992, 12, 3, 5, 0, 0), "1992-12-03 05:00:00", "a whole second stays, however it is held"},
        {{At(1992, 12, 3, 5).value - 0.00005 * SECOND}, "1992-12-03 05:00:00", "50 µs short counts as whole"},
        {{At(1992, 12, 3, 5).value - 0.0002 * SECOND}, "1992-12-03 04:59:59", "0.2 ms short does not"},
        {{-1.25 - 0.5 * SECOND}, "1899-12-29 06:00:00", "before the epoch the fraction counts forward"},
        {{-1.25 + 0.5 * SECOND}, "1899-12-29 05:59:59", "before the epoch, half a second earlier"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const DateTimeValue cut = WholeSecondOf(r.v);
        EXPECT_EQ(test::SecondText(cut), r.expected);
        EXPECT_EQ(test::SecondText(WholeSecondOf(cut)), r.expected) << "cutting twice changes nothing";
    }
    const DateTimeValue invalid{45000.5, DateTimeStatus::Invalid};
    EXPECT_EQ(WholeSecondOf(invalid).value, invalid.value);
    EXPECT_EQ(WholeSecondOf(invalid).status, DateTimeStatus::Invalid);
    EXPECT_TRUE(std::isnan(WholeSecondOf({std::nan("")}).value));
}

TEST(DateTimeFields, UnavailableForBadStatusOrOutOfRange) {
    struct Row {
        DateTimeValue v;
        const char* note;
    };
    const Row rows[] = {
        {{2.0, DateTimeStatus::Invalid}, "invalid status"},
        {{2.0, DateTimeStatus::Null}, "null status"},
        {{-657435.0}, "0099-12-31"},
        {{2958466.0}, "10000-01-01"},
        {{2958466.0 - 0.4 * SECOND}, "rounds up into year 10000"},
        {{std::nan("")}, "not a number"},
        {{std::numeric_limits<double>::infinity()}, "infinity"},
        {{-1e300}, "far below"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_FALSE(DateTimeFields(r.v).has_value());
    }
}

int32_t GregorianMonthDays(int32_t y, int32_t m) {
    static const int32_t LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : LENGTHS[m - 1];
}

// Every day of the representable range reads back as the fields it was built from, one
// linear day after the day before.
TEST(DateTimeFields, EveryDayRoundTrips) {
    const double timeOfDay = (13 * 3600 + 27 * 60 + 41) * SECOND;
    double expectedDay = -657434.0;  // 0100-01-01
    int32_t failures = 0;
    for (int32_t y = 100; y <= 9999; ++y) {
        for (int32_t m = 1; m <= 12; ++m) {
            for (int32_t d = 1; d <= GregorianMonthDays(y, m); ++d, expectedDay += 1.0) {
                const DateTimeValue v = DateTimeFromFields(y, m, d, 13, 27, 41);
                const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
                const double linearDay = DateDifference(v, EPOCH_DATE_TIME).value - timeOfDay;
                const bool same = f && f->year == y && f->month == m && f->day == d &&
                                  f->hour == 13 && f->minute == 27 && f->second == 41 &&
                                  std::abs(linearDay - expectedDay) < 1e-6;
                if (!same && ++failures <= 5) ADD_FAILURE() << y << '-' << m << '-' << d;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(DateSpan, ArithmeticIsLinearAcrossTheEpoch) {
    EXPECT_DOUBLE_EQ(AddSpan({-1.25}, {0.5}).value, -1.75);
    EXPECT_DOUBLE_EQ(AddSpan({0.25}, {-0.5}).value, -1.75) << "06:00 on day 0 minus 12 hours";
    EXPECT_DOUBLE_EQ(AddSpan({-1.75}, {1.0}).value, 0.75) << "to 1899-12-30 18:00";
    EXPECT_DOUBLE_EQ(AddSpan({2.0}, {-3.25}).value, -2.75) << "to 1899-12-28 18:00";
    EXPECT_DOUBLE_EQ(DateDifference({2.0}, {-1.25}).value, 2.75);
    EXPECT_DOUBLE_EQ(DateDifference({-1.75}, {-1.25}).value, 0.5);
    EXPECT_DOUBLE_EQ(DateDifference({-1.25}, {2.0}).value, -2.75);

    const DateTimeValue invalid{5.0, DateTimeStatus::Invalid};
    EXPECT_EQ(AddSpan(invalid, {1.0}).status, DateTimeStatus::Invalid);
    EXPECT_DOUBLE_EQ(AddSpan(invalid, {1.0}).value, 6.0);
    EXPECT_EQ(AddSpan({5.0, DateTimeStatus::Null}, {1.0}).status, DateTimeStatus::Null);
    const DateSpanValue d = DateDifference(invalid, {2.0, DateTimeStatus::Invalid});
    EXPECT_TRUE(d.IsValid()) << "statuses of the operands are not consulted";
    EXPECT_DOUBLE_EQ(d.value, 3.0);
}

TEST(DateSpan, ValidOnlyWithinTheLimit) {
    struct Row {
        DateSpanValue span;
        bool valid;
        const char* note;
    };
    const Row rows[] = {
        {SpanFromParts(3615897, 0, 0, 0), true, "the limit"},
        {SpanFromParts(-3615897, 0, 0, 0), true, "minus the limit"},
        {SpanFromParts(3615897 + 1, 0, 0, 0), false, "limit + 1"},
        {SpanFromParts(-3615897 - 1, 0, 0, 0), false, "-(limit + 1)"},
        {SpanFromParts(3615897, 1, 0, 0), false, "an hour past the limit"},
        {SpanFromParts(0, 0, 0, std::nan("")), false, "not a number"},
        {DateDifference(At(9999, 12, 31), At(100, 1, 1)), false, "whole range: 3615899 days"},
        {DateDifference(AddSpan(At(100, 1, 1), {3615897}), At(100, 1, 1)), true, "exactly the limit"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(r.span.IsValid(), r.valid);
    }
    EXPECT_NEAR(SpanFromParts(0, 49, 0, 0).value, 49.0 / 24, 1e-12);
    EXPECT_NEAR(SpanFromParts(1, 2, 3, 4).value, 1 + 2 / 24.0 + 3 / 1440.0 + 4 / 86400.0, 1e-12);
}

TEST(DateSpan, WholeDaysRoundHalfASecondAwayFromZero) {
    struct Row {
        double days;
        int64_t expected;
        const char* note;
    };
    const Row rows[] = {
        {-1.5, -1, "truncates toward zero"},
        {2.9999999, 3, "less than half a second short of 3"},
        {3.0 - 0.6 * SECOND, 2, "more than half a second short of 3"},
        {-2.9999999, -3, "negative, moved down"},
        {0.0, 0, "zero"},
        {1e300, INT64_MAX, "an invalid span's value saturates"},
        {std::nan(""), 0, "not a number"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(SpanWholeDays({r.days}), r.expected);
    }
}

TEST(FormatDateTime, WritesTheFieldsOrTheStatus) {
    struct Row {
        DateTimeValue v;
        const char* pattern;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 7, 4, 50), "%Y-%m-%d %H:%M", "1992-12-07 04:50", "the report's pattern"},
        {{At(1992, 12, 7, 4, 50).value - 0.4 * SECOND}, "%Y-%m-%d %H:%M:%S", "1992-12-07 04:50:00",
         "rounded to the second first"},
        {At(2000, 1, 1, 13, 5, 9), "%y %j %I %p %S %%", "00 001 01 PM 09 %", "short year, day of year, 12-hour clock"},
        {At(2024, 12, 31, 0, 0, 1), "%F %T %a %A %b %B %u %w", "2024-12-31 00:00:01 Tue Tuesday Dec December 2 2",
         "composite and name conversions"},
        {At(1992, 12, 3), "%Y年%m月%d日", "1992年12月03日", "text between conversions"},
        {At(100, 1, 1), "%Y", "100", "year below 1000 is not padded"},
        {At(2000, 1, 1), "%Q %", "%Q %", "unknown conversion and a lone % copied"},
        {{1.0, DateTimeStatus::Invalid}, "%Y", "Invalid DateTime", "invalid status"},
        {{1e9}, "%Y", "Invalid DateTime", "valid status but no fields"},
        {{1.0, DateTimeStatus::Null}, "%Y", "", "null status"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(U8(FormatDateTime(r.v, r.pattern)), r.expected);
    }
}

TEST(FormatDateTime, FieldsMatchPrintfOverTheLunarTableSpan) {
    // Every day of 1900..2050 at a minute and second that move with the day.
    for (int32_t day = 0; day < 151 * 366; ++day) {
        const DateTimeValue v = AddSpan(At(1900, 1, 1), SpanFromParts(day, 0, day % 1440, day % 60));
        const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
        ASSERT_TRUE(f.has_value()) << day;
        char expected[80];
        std::snprintf(expected, sizeof expected, "%d-%02d-%02d %02d:%02d:%02d %02d %02d %2d %02d %s",
                      f->year, f->month, f->day, f->hour, f->minute, f->second, f->year / 100,
                      f->year % 100, f->day, f->hour % 12 == 0 ? 12 : f->hour % 12,
                      f->hour < 12 ? "AM" : "PM");
        ASSERT_EQ(U8(FormatDateTime(v, "%Y-%m-%d %H:%M:%S %C %y %e %I %p")), expected) << day;
    }
}

TEST(FormatDateTime, StopsAt255Characters) {
    EXPECT_EQ(FormatDateTime(At(2000, 1, 1), std::string(300, 'x')), std::u16string(255, u'x'));
    std::string months;
    for (int i = 0; i < 40; ++i) months += "%B";  // 40 x "January"
    EXPECT_EQ(FormatDateTime(At(2000, 1, 1), months).size(), 255u);
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "年";
    EXPECT_EQ(FormatDateTime(At(2000, 1, 1), wide).size(), 255u);
}

TEST(ParseDateTimeText, ReadsTheTwoFormsOnly) {
    struct Row {
        const char* text;
        DateTimeValue expected;
        const char* note;
    };
    const DateTimeValue noDate{0.0, DateTimeStatus::Invalid};
    const DateTimeValue noMoment{-1.0, DateTimeStatus::Invalid};
    const Row rows[] = {
        {"1992-12-03", At(1992, 12, 3), "date"},
        {"1992-12-03 19:00:00", At(1992, 12, 3, 19), "date and time"},
        {"0100-01-01 00:00:00", At(100, 1, 1), "first moment"},
        {"1992-13-03", noMoment, "month 13"},
        {"1992-12-03 24:00:00", noMoment, "hour 24"},
        {"2023-02-29", noMoment, "no such day"},
        {"0099-12-31", noMoment, "before the range"},
        {"", noDate, "empty"},
        {"1992-12-3", noDate, "one-digit day"},
        {"1992/12/03", noDate, "other separator"},
        {"1992-12-03 19:00", noDate, "time without seconds"},
        {"1992-12-03T19:00:00", noDate, "T separator"},
        {"1992-12-03 ", noDate, "trailing space"},
        {" 1992-12-03", noDate, "leading space"},
        {"１９９２-12-03", noDate, "full-width digits"},
        {"+992-12-03", noDate, "sign"},
        {"abcdefghij", noDate, "letters"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const DateTimeValue v = ParseDateTimeText(Utf8ToUtf16(r.text));
        EXPECT_EQ(v.status, r.expected.status);
        EXPECT_DOUBLE_EQ(v.value, r.expected.value);
    }
}

TEST(DateTimePrinting, ShowsStatusValueAndFields) {
    EXPECT_EQ(testing::PrintToString(At(1992, 12, 3, 19)), "valid 33941.7917 (1992-12-03 19:00:00)");
    EXPECT_EQ(testing::PrintToString(DateTimeValue{-1, DateTimeStatus::Invalid}), "invalid -1");
    EXPECT_EQ(testing::PrintToString(DateSpanValue{1e7, DateSpanStatus::Invalid}),
              "invalid span 10000000 days");
}

}  // namespace
}  // namespace tavrin
