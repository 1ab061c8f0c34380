#include "chart/BirthWindow.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/SheetTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::MinuteText;

std::string Pillars(const std::array<int32_t, 4>& pillars) {
    std::string text;
    for (const int32_t p : pillars) text += (text.empty() ? "" : " ") + test::U8(test::PillarChars(p));
    return text;
}

std::string Lines(const BirthWindow& window) {
    std::string text;
    for (const WindowChart& c : window.charts)
        text += MinuteText(c.from) + " - " + MinuteText(c.to) + " " + Pillars(c.pillars) + "\n";
    return text;
}

// The pillars are worked out by hand: 1992-12-03 is a 癸丑 day (its hours from 壬子), the
// 子 hour from 23:00 belongs to 甲寅 (its hours from 甲子); 大雪 falls on 1992-12-07, printed
// 04:50 by the formula, and a chart on that minute still lies before it (the term's seconds).
TEST(ChartsInWindow, EveryDistinctChartWithItsSpan) {
    struct Row {
        DateTimeValue from, to;
        ZiHourSchool school;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), At(1992, 12, 3, 23, 30), ZiHourSchool::ZI_NEXT_DAY,
         "1992-12-03 19:00 - 1992-12-03 20:59 壬申 辛亥 癸丑 壬戌\n"
         "1992-12-03 21:00 - 1992-12-03 22:59 壬申 辛亥 癸丑 癸亥\n"
         "1992-12-03 23:00 - 1992-12-03 23:30 壬申 辛亥 甲寅 甲子\n",
         "the evening across three double hours, the day turning at 23:00"},
        {At(1992, 12, 3, 19, 30), At(1992, 12, 3, 20, 10), ZiHourSchool::ZI_NEXT_DAY,
         "1992-12-03 19:30 - 1992-12-03 20:10 壬申 辛亥 癸丑 壬戌\n", "inside one double hour: one chart"},
        {At(1992, 12, 7, 3), At(1992, 12, 7, 6), ZiHourSchool::ZI_NEXT_DAY,
         "1992-12-07 03:00 - 1992-12-07 04:50 壬申 辛亥 丁巳 壬寅\n"
         "1992-12-07 04:51 - 1992-12-07 04:59 壬申 壬子 丁巳 壬寅\n"
         "1992-12-07 05:00 - 1992-12-07 06:00 壬申 壬子 丁巳 癸卯\n",
         "大雪 inside the 寅 hour splits it"},
        {At(1992, 12, 3, 22), At(1992, 12, 4, 1), ZiHourSchool::ZI_NEXT_DAY,
         "1992-12-03 22:00 - 1992-12-03 22:59 壬申 辛亥 癸丑 癸亥\n"
         "1992-12-03 23:00 - 1992-12-04 00:59 壬申 辛亥 甲寅 甲子\n"
         "1992-12-04 01:00 - 1992-12-04 01:00 壬申 辛亥 甲寅 乙丑\n",
         "across midnight: the 子 hour is one chart in this school"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const BirthWindow window = ChartsInWindow(r.from, r.to, TermSource::TERMS_FORMULA, r.school);
        EXPECT_EQ(window.status, BirthWindowStatus::WINDOW_CHARTS);
        EXPECT_EQ(Lines(window), r.expected);
    }
}

TEST(ChartsInWindow, WindowsThatGiveNoCharts) {
    struct Row {
        DateTimeValue from, to;
        BirthWindowStatus expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 23), At(1992, 12, 3, 19), BirthWindowStatus::WINDOW_NOT_A_WINDOW, "the end before the start"},
        {{0.0, DateTimeStatus::Invalid}, At(1992, 12, 3, 19), BirthWindowStatus::WINDOW_NOT_A_WINDOW, "no start"},
        {At(1992, 1, 1), At(1992, 3, 1), BirthWindowStatus::WINDOW_TOO_LONG, "two months"},
        {At(1900, 1, 1), At(1900, 1, 2), BirthWindowStatus::WINDOW_OUT_OF_RANGE, "before the table"},
        {At(2050, 12, 31, 12), At(2051, 1, 1, 12), BirthWindowStatus::WINDOW_OUT_OF_RANGE, "past its end"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const BirthWindow window = ChartsInWindow(r.from, r.to, TermSource::TERMS_FORMULA);
        EXPECT_EQ(window.status, r.expected);
        EXPECT_TRUE(window.charts.empty());
    }
    const BirthWindow moment = ChartsInWindow(At(1992, 12, 3, 19), At(1992, 12, 3, 19), TermSource::TERMS_FORMULA);
    ASSERT_EQ(moment.charts.size(), 1u) << "a window of one moment holds its chart";
}

// The day pillar of a date, counted apart from the chart: 1900-01-01 was a 甲戌 day (10).
int32_t DayPillarByCount(DateTimeValue v) {
    const DateTimeValue day0 = At(1900, 1, 1);
    const auto days = static_cast<int64_t>(std::floor(v.value - day0.value + 1e-9));
    return static_cast<int32_t>(((days + 10) % 60 + 60) % 60);
}

TEST(AllPillarMatches, EveryDateLatestFirst) {
    // 壬申 辛亥 癸丑 壬戌: the example birth, and every other date from 1900 to 2050.
    const std::vector<DateTimeValue> matches = AllPillarMatches(8, 47, 49, 58, TermSource::TERMS_FORMULA);
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(MinuteText(matches.front()), "1992-12-03 19:00") << "the latest, as the search gives it";
    for (size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(MinuteText(matches[i]));
        const auto f = DateTimeFields(matches[i]);
        ASSERT_TRUE(f.has_value());
        EXPECT_GE(f->year, 1900);
        EXPECT_EQ(DayPillarByCount(matches[i]), 49);
        EXPECT_TRUE(f->hour == 19 || f->hour == 20) << "the 戌 hour";
        EXPECT_TRUE(f->month == 11 || f->month == 12) << "the 亥 month runs from 立冬 to 大雪";
        EXPECT_EQ((f->year - 4) % 60, 8) << "a 壬申 year";
        if (i > 0) {
            EXPECT_LT(matches[i].value, matches[i - 1].value);
        }
    }
    // A 甲 year has no 辛亥 month (its 亥 month is 乙亥): nothing.
    EXPECT_TRUE(AllPillarMatches(0, 47, 49, 58, TermSource::TERMS_FORMULA).empty());
}

}  // namespace
}  // namespace tavrin
