#include "chart/BirthClock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::SecondText;

constexpr double SECONDS_PER_DAY = 86400.0;

BirthClockChoice SummerTime() { return {true, std::nullopt}; }
BirthClockChoice Longitude(double degrees) { return {false, degrees}; }

TEST(BirthClock, StepsOfEachChoice) {
    struct Row {
        DateTimeValue civil;
        BirthClockChoice choice;
        SummerTimeKind summerTime;
        const char* instant;  // SecondText
        bool solarTime;
        bool corrected;
        const char* note;
    };
    const Row rows[] = {
        {At(1988, 6, 1, 10, 0, 1), {}, SummerTimeKind::Outside, "1988-06-01 10:00:01", false, false,
         "no choice: the reading is the instant, inside summer time too"},
        {At(1988, 6, 1, 10, 0, 1), SummerTime(), SummerTimeKind::Inside, "1988-06-01 09:00:01", false, true,
         "summer time: an hour off, the gender's second kept"},
        {At(1988, 9, 11, 1, 30), SummerTime(), SummerTimeKind::RepeatedHour, "1988-09-11 00:30:00", false, true,
         "the repeated hour: its first pass, in summer time"},
        {At(1988, 9, 11, 2, 0), SummerTime(), SummerTimeKind::Outside, "1988-09-11 02:00:00", false, false,
         "standard time again: asked for, but nothing to correct"},
        {At(1988, 4, 17, 2, 30), SummerTime(), SummerTimeKind::SkippedHour, "no date", false, false,
         "the skipped hour has no instant, and no solar time is worked out"},
        {At(1992, 12, 3, 19), Longitude(104.07), SummerTimeKind::Outside, "1992-12-03 19:00:00", true, true,
         "a longitude alone"},
        {At(1992, 12, 3, 19), Longitude(180.5), SummerTimeKind::Outside, "1992-12-03 19:00:00", false, false,
         "a longitude east of 180° counts as none"},
        {At(1992, 12, 3, 19), Longitude(std::nan("")), SummerTimeKind::Outside, "1992-12-03 19:00:00", false, false,
         "NaN counts as none"},
        {At(2023, 2, 29), {true, 104.0}, SummerTimeKind::Outside, "no date", false, false,
         "an invalid reading passes through"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const BirthClock c = ReadBirthClock(r.civil, r.choice);
        EXPECT_EQ(c.civil.value, r.civil.value);
        EXPECT_EQ(c.summerTimeRule, r.choice.chinaSummerTime && r.civil.IsValid());
        EXPECT_EQ(c.summerTime, r.summerTime);
        EXPECT_EQ(SecondText(c.instant), r.instant);
        EXPECT_EQ(c.solarTime, r.solarTime);
        EXPECT_EQ(c.Corrected(), r.corrected);
        EXPECT_EQ(c.DayHourMoment().status, r.solarTime ? DateTimeStatus::Valid : DateTimeStatus::Null);
    }
}

// 1988-06-01 10:00 on the clock at 喀什 (75.99°E): 09:00 Beijing standard time, mean time
// 176.04 minutes earlier (06:03:58), and on 1 June the Sun runs about 2 min 20 s fast.
TEST(BirthClock, SummerTimeComesOffBeforeTheSolarTime) {
    const BirthClock c = ReadBirthClock(At(1988, 6, 1, 10), {true, 75.99});
    EXPECT_EQ(c.summerTime, SummerTimeKind::Inside);
    EXPECT_EQ(SecondText(c.instant), "1988-06-01 09:00:00");
    EXPECT_NEAR(c.solar.meanOffsetMinutes, -176.04, 1e-9);
    EXPECT_EQ(SecondText(c.solar.meanSolarTime), "1988-06-01 06:03:58");
    EXPECT_NEAR(c.solar.equationOfTimeMinutes * 60, 2 * 60 + 20, 15.0);
    EXPECT_EQ(test::MinuteText(c.DayHourMoment()), "1988-06-01 06:06");
}

// The gender rides in the seconds of the reading; the solar time is that of the whole minute,
// so a female birth's pillars move with the clock as a male one's do.
TEST(BirthClock, SolarTimeOfTheWholeMinute) {
    const BirthClock male = ReadBirthClock(At(1992, 12, 3, 19, 0, 0), Longitude(104.07));
    const BirthClock female = ReadBirthClock(At(1992, 12, 3, 19, 0, 1), Longitude(104.07));
    EXPECT_EQ(SecondText(female.instant), "1992-12-03 19:00:01");
    EXPECT_EQ(female.solar.trueSolarTime.value, male.solar.trueSolarTime.value);
    // 19:00 less 63.72 minutes is 17:56:16.8 mean time.
    EXPECT_NEAR((male.solar.meanSolarTime.value - At(1992, 12, 3, 17, 56, 17).value) * SECONDS_PER_DAY, -0.2, 1e-3);
}

// On 120°E the mean time is Beijing time, and the true solar time differs from it by the
// equation of time alone: 14 min 12 s slow on 2022-02-11 (navigators' almanac).
TEST(BirthClock, OnTheBeijingMeridianOnlyTheEquationOfTime) {
    const DateTimeValue civil = At(2022, 2, 12, 1, 0);
    const BirthClock c = ReadBirthClock(civil, Longitude(120.0));
    EXPECT_EQ(c.solar.meanOffsetMinutes, 0.0);
    EXPECT_EQ(c.solar.meanSolarTime.value, civil.value);
    EXPECT_NEAR(DateDifference(c.solar.trueSolarTime, civil).value * SECONDS_PER_DAY, -(14 * 60 + 12), 3.0);
}

TEST(BirthClock, WholeMinuteOf) {
    EXPECT_EQ(SecondText(WholeMinuteOf(At(1992, 12, 3, 19, 5, 1))), "1992-12-03 19:05:00");
    EXPECT_EQ(SecondText(WholeMinuteOf({At(1992, 12, 3, 19, 5, 59).value + 0.6 / SECONDS_PER_DAY})),
              "1992-12-03 19:06:00")
        << "the fields are rounded to the second first";
    EXPECT_FALSE(WholeMinuteOf({1.0, DateTimeStatus::Null}).IsValid());
}

}  // namespace
}  // namespace tavrin
