#include "chart/ChartReading.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "tests/chart/ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::U8;

const DateTimeValue NOW = At(2026, 12, 17, 12, 0);

// The reading says what the chart's own accessors say, for every day of the table at an hour
// that moves through the day, for both genders: its name tables and the chart's texts are
// written apart.
TEST(ReadChart, SaysWhatTheChartSaysOnEveryDay) {
    int32_t failures = 0;
    int32_t hour = 0;
    for (DateTimeValue day = At(1900, 1, 31); day.value <= At(2050, 12, 31).value; day.value += 1.0) {
        hour = (hour + 5) % 24;
        const DateTimeValue birth = AddSpan(day, SpanFromParts(0, hour, 7, 0));
        const CBaziChart chart(birth);
        for (const Gender gender : {Gender::GENDER_MALE, Gender::GENDER_FEMALE}) {
            const ChartReading r = ReadChart(chart, gender, BirthClock{}, NOW);
            std::vector<std::u16string> luck;
            const LuckStart start = chart.ComputeLuckCycles(gender, luck);
            std::u16string luckTexts;
            for (const PillarReading& p : r.luckPillars) luckTexts += p.text;
            std::u16string chartLuck;
            for (const std::u16string& p : luck) chartLuck += p;
            const bool same =
                r.lunarYearText == chart.LunarYearText() && r.lunarMonthText == chart.LunarMonthText() &&
                r.lunarDayText == chart.LunarDayText() && r.pillars[PILLAR_YEAR].text == chart.YearPillarText() &&
                r.pillars[PILLAR_MONTH].text == chart.MonthPillarText() &&
                r.pillars[PILLAR_DAY].text == chart.DayPillarText() &&
                r.pillars[PILLAR_HOUR].text == chart.HourPillarText() && r.voidBranches == chart.VoidBranchesText() &&
                r.pillars[PILLAR_DAY].index == DayPillarIndex(chart) && luckTexts == chartLuck &&
                r.luckStart.years == start.years && r.luckStart.hours == start.hours;
            if (!same && ++failures <= 5) ADD_FAILURE() << test::MinuteText(birth) << ' ' << testing::PrintToString(r);
        }
    }
    EXPECT_EQ(failures, 0);
}

// The example chart: 1992-12-03 19:00, the facts as the report prints them.
TEST(ReadChart, TheExampleChart) {
    const CBaziChart chart(At(1992, 12, 3, 19));
    const ChartReading r = ReadChart(chart, Gender::GENDER_MALE, BirthClock{}, NOW);
    EXPECT_EQ(U8(std::u16string(r.lunarYearText) + std::u16string(r.lunarMonthText) + std::u16string(r.lunarDayText)),
              "壬申年十一初十");
    EXPECT_EQ(r.pillars[PILLAR_YEAR].index, 8);    // 壬申
    EXPECT_EQ(r.pillars[PILLAR_MONTH].index, 47);  // 辛亥
    EXPECT_EQ(r.pillars[PILLAR_DAY].index, 49);    // 癸丑
    EXPECT_EQ(r.pillars[PILLAR_HOUR].index, 58);   // 壬戌
    EXPECT_EQ(U8(r.voidBranches), "寅卯");
    EXPECT_EQ(U8(r.luckPillars[0].text), "壬子");
    EXPECT_EQ(r.luckPillars[0].index, 48);
    EXPECT_EQ(test::SecondText(r.luckStartMoment), "1994-01-22 23:00:00") << "1年1月19日4时 after the birth";
    EXPECT_EQ(r.currentLuck, 3) << "the fourth step, from 2024-01-22 23:00";
}

// The start of luck moves the date by calendar years and months, then counts days and hours:
// the expected moments are counted on a calendar by hand.
TEST(LuckStartMoment, AddsByTheCalendar) {
    struct Row {
        DateTimeValue from;
        LuckStart start;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), {1, 1, 19, 4}, "1994-01-22 23:00:00", "the example: December carries into January"},
        {At(1992, 12, 3, 19), {8, 9, 5, 2}, "2001-09-08 21:00:00", "the example for a woman"},
        {At(2000, 1, 31, 10), {3, 1, 0, 0}, "2003-02-28 10:00:00", "31 January plus a month: the last of February"},
        {At(2003, 12, 31, 10), {0, 2, 0, 0}, "2004-02-29 10:00:00", "into a leap February"},
        {At(2000, 2, 29, 23), {4, 0, 0, 0}, "2004-02-29 23:00:00", "29 February to 29 February"},
        {At(2000, 2, 29, 23), {1, 0, 0, 2}, "2001-03-01 01:00:00", "28 February of a common year, then two hours"},
        {At(2015, 7, 17, 22, 38), {7, 0, 26, 0}, "2022-08-12 22:38:00", "days after the years: July has 31"},
        {At(1990, 5, 20, 12), {0, 11, 29, 22}, "1991-05-20 10:00:00", "the longest months and days"},
        {At(1990, 5, 20, 12), {0, 0, 0, 0}, "1990-05-20 12:00:00", "nothing to add"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(test::SecondText(LuckStartMoment(r.from, r.start)), r.expected);
    }
    EXPECT_FALSE(LuckStartMoment(DateTimeValue{0.0, DateTimeStatus::Invalid}, {1, 0, 0, 0}).IsValid());
}

// A step holds from its hand-over, the start of luck plus ten calendar years a step, to the
// second: the hand-overs below are counted on a calendar by hand.
TEST(CurrentLuckIndex, StepsTurnAtTheirHandOver) {
    struct Row {
        DateTimeValue from;
        LuckStart start;
        DateTimeValue now;
        int64_t expected;
        const char* note;
    };
    const DateTimeValue example = At(1992, 12, 3, 19);  // starts 1994-01-22 23:00
    const LuckStart exampleStart{1, 1, 19, 4};
    const DateTimeValue leap = At(1996, 2, 29, 23);  // starts 2000-02-29 23:00
    const LuckStart fourYears{4, 0, 0, 0};
    const Row rows[] = {
        {example, exampleStart, At(1994, 1, 22, 22, 59, 59), -1, "a second before the start"},
        {example, exampleStart, At(1994, 1, 22, 23), 0, "the start itself"},
        {example, exampleStart, At(1993, 1, 1), -1, "a child before the start: no step"},
        {example, exampleStart, At(2004, 1, 22, 22, 59, 59), 0, "a second before the second step"},
        {example, exampleStart, At(2004, 1, 22, 23), 1, "the second step at its minute"},
        {example, exampleStart, At(2004, 1, 17), 0, "where 3652.49-day steps had turned already"},
        {example, exampleStart, At(2026, 12, 17, 12), 3, "the example's clock"},
        {example, exampleStart, At(2074, 1, 22, 22, 59, 59), 7, "the last second of the eighth"},
        {example, exampleStart, At(2074, 1, 22, 23), 8, "after the eighth"},
        {leap, fourYears, At(2010, 2, 28, 22, 59), 0, "29 February read as 28 in a common year"},
        {leap, fourYears, At(2010, 2, 28, 23), 1, "the common year's hand-over"},
        {leap, fourYears, At(2020, 2, 29, 22, 59), 1, "a leap year's hand-over is on the 29th"},
        {leap, fourYears, At(2020, 2, 29, 23), 2, ""},
        {example, exampleStart, DateTimeValue{0.0, DateTimeStatus::Null}, -1, "no clock"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(test::SecondText(r.now));
        EXPECT_EQ(CurrentLuckIndex(r.from, r.start, r.now), r.expected);
    }
}

// The year and month pillars of a 甲子 solar year or month the chart numbers 60 read as 0.
TEST(ReadChart, SixtyReadsAsJiaZi) {
    const CBaziChart chart(At(1923, 12, 20));  // month pillar 甲子, numbered 60 by the chart
    ASSERT_EQ(MonthPillarIndex(chart), 60);
    const ChartReading r = ReadChart(chart, Gender::GENDER_MALE, BirthClock{}, NOW);
    EXPECT_EQ(r.pillars[PILLAR_MONTH].index, 0);
    EXPECT_EQ(U8(r.pillars[PILLAR_MONTH].text), "甲子");
}

}  // namespace
}  // namespace tavrin
