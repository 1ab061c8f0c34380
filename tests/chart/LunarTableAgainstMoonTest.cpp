// The lunar year table against the calendar computed from the new moons and the principal
// terms: every month of 1900..2050 must begin on the same day, with the same number, leap
// flag and length.
#include <gtest/gtest.h>

#include <vector>

#include "chart/DayCount.h"
#include "chart/LunarCalendar.h"
#include "chart/NewMoon.h"

namespace tavrin {
namespace {

int64_t DaysSinceEpoch(int32_t year, int32_t month, int32_t day) {
    return static_cast<int64_t>(DayNumber(year, month, day) - DayNumber(1899, 12, 30));
}

// The months of lunar year y as the table holds them, in order, the leap month after its month.
std::vector<ComputedLunarMonth> TableYear(int32_t y) {
    std::vector<ComputedLunarMonth> months;
    int64_t day = DaysSinceEpoch(y, 1, 1) + NewYearOffset(y);
    const auto add = [&](int32_t month, bool leap, int32_t length) {
        months.push_back({month, leap, day, length});
        day += length;
    };
    for (int32_t m = 1; m <= 12; ++m) {
        add(m, false, LunarMonthLength(y, m));
        if (LeapMonthOf(y) == m) add(m, true, LeapMonthLength(y));
    }
    return months;
}

TEST(NewMoon, PublishedMoments) {
    struct Row {
        int64_t lunation;
        int32_t year, month, day, hour, minute;  // universal time, as the almanacs print it
        const char* note;
    };
    const Row rows[] = {
        {0, 2000, 1, 6, 18, 14, "the first new moon of 2000"},
        {218, 2017, 8, 21, 18, 30, "the total solar eclipse over North America"},
        {300, 2024, 4, 8, 18, 21, "the total solar eclipse over Mexico and the US"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const double universal = static_cast<double>(DaysSinceEpoch(row.year, row.month, row.day)) +
                                 (row.hour * 60.0 + row.minute) / 1440.0;
        EXPECT_NEAR(NewMoonBeijingDays(row.lunation) - 8.0 / 24.0, universal, 1.0 / 1440.0);  // a minute
    }
}

TEST(LunarTableAgainstMoon, EveryMonthOfEveryYear) {
    for (int32_t y = LUNAR_FIRST_YEAR; y <= LUNAR_LAST_YEAR; ++y) {
        SCOPED_TRACE(y);
        const std::vector<ComputedLunarMonth> table = TableYear(y);
        const std::vector<ComputedLunarMonth> computed = ComputeLunarYear(y);
        ASSERT_EQ(computed.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(computed[i], table[i]);
        }
    }
}

}  // namespace
}  // namespace tavrin
