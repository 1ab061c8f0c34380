#include "chart/SolarTerms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "chart/LunarCalendar.h"

namespace tavrin {
namespace {

using test::MinuteText;
using test::U8;

TEST(SolarTermDay, WorkedValues) {
    struct Row {
        int32_t y, n;
        double expected;
        const char* note;
    };
    const Row rows[] = {
        {2000, 1, 6.37153, "小寒 2000-01-06 08:55"},
        {2000, 3, 35.85769, "立春 2000-02-04 20:35"},
        {1992, 23, 342.20191, "大雪 1992-12-07 04:50"},
        {2024, 3, 35.68431, "立春 2024-02-04 16:25"},
        {1900, 5, 65.35615, "惊蛰 1900-03-06 08:32, 1900 without 29 February"},
        {2000, 25, 371.61258, "term 25 runs past the end of the year"},
        {2001, 1, 5.61271, "小寒 2001-01-05 14:42"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_NEAR(SolarTermDay(r.y, r.n), r.expected, 1e-5);
    }
}

TEST(TermMoment, CutsToTheMinuteInsideTheYear) {
    struct Row {
        double x;
        int32_t y;
        const char* expected;
        const char* note;
    };
    const double minute = 1.0 / 1440;
    const Row rows[] = {
        {35.85769, 2000, "2000-02-04 20:35", "立春 2000"},
        {35 + (20 * 60 + 35.99) * minute, 2000, "2000-02-04 20:35", "the minute is cut, not rounded"},
        {1.0, 2001, "2001-01-01 00:00", "first moment of the year"},
        {366.5, 2000, "2000-12-31 12:00", "last day of a leap year"},
        {366.5, 2001, "Invalid DateTime", "beyond the last day of a common year"},
        {371.61258, 2000, "Invalid DateTime", "term 25"},
        {0.5, 2000, "Invalid DateTime", "before the year"},
        {-40.0, 2000, "Invalid DateTime", "far before"},
        {std::nan(""), 2000, "Invalid DateTime", "not a number"},
        {1e300, 2000, "Invalid DateTime", "huge"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const DateTimeValue v = TermMoment(r.x, r.y);
        EXPECT_EQ(MinuteText(v), r.expected);
        if (v.IsValid()) {
            EXPECT_EQ(DateTimeFields(v)->second, 0);
        }
    }
}

TEST(TermName, OneToTwentyFour) {
    EXPECT_EQ(U8(TermName(1)), "小寒");
    EXPECT_EQ(U8(TermName(3)), "立春");
    EXPECT_EQ(U8(TermName(24)), "冬至");
    EXPECT_EQ(TermName(0), u"");
    EXPECT_EQ(TermName(25), u"");
}

// Every term the chart can ask for (1899 to 2051) is a valid moment in its own month, the
// jie term between the 3rd and the 9th, and the terms follow each other 14 to 17 days apart.
TEST(SolarTermDay, EveryTermOfTheRangeFallsInItsMonth) {
    for (int32_t y = 1899; y <= 2051; ++y) {
        double previous = SolarTermDay(y, 0);
        for (int32_t n = 1; n <= 24; ++n) {
            SCOPED_TRACE(testing::Message() << y << " term " << n);
            const double x = SolarTermDay(y, n);
            EXPECT_GT(x - previous, 14.0);
            EXPECT_LT(x - previous, 17.0);
            previous = x;
            const std::optional<DateTimeFieldSet> f = DateTimeFields(TermMoment(x, y));
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(f->month, (n + 1) / 2);
            if (n % 2 == 1) {
                EXPECT_GE(f->day, 3);
                EXPECT_LE(f->day, 9);
            }
        }
    }
}

TEST(SolarTermMoment, IsTheTermDayToTheMinute) {
    for (int32_t y = 1880; y <= 2070; ++y) {
        for (int32_t n = 1; n <= 25; ++n) {
            SCOPED_TRACE(testing::Message() << y << " term " << n);
            const DateTimeValue expected = TermMoment(SolarTermDay(y, n), y);
            const DateTimeValue v = SolarTermMoment(y, n);
            EXPECT_EQ(v.status, expected.status);
            EXPECT_EQ(v.value, expected.value);
        }
    }
}

}  // namespace
}  // namespace tavrin
