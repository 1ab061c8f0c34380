#include "chart/SolarTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "chart/EquationOfTimeTable.h"

#include "ChartTestSupport.h"

namespace tavrin {
namespace {

using test::At;

constexpr double SECONDS_PER_MINUTE = 60.0;

// Published figures, apparent minus mean solar time; the moments in Beijing time (UT + 8 h).
TEST(EquationOfTime, PublishedValues) {
    struct Row {
        DateTimeValue beijing;
        double seconds;
        double tolerance;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 10, 13, 7, 59, 1), 13 * 60 + 42.6, 1.0,
         "Meeus, Astronomical Algorithms, example 28.a: 1992-10-13 0h TD (UT + 59 s)"},
        {At(2021, 11, 3, 0, 30), 16 * 60 + 27, 3.0, "navigators' almanac: 16 min 27 s fast on 2021-11-02"},
        {At(2022, 2, 12, 1, 0), -(14 * 60 + 12), 3.0, "the same: 14 min 12 s slow on 2022-02-11"},
        {At(1999, 4, 16, 11, 4, 36), 0.0, 3.0, "xephem: zero at 1999-04-16 03:04:36 UT"},
        {At(2004, 12, 25, 20, 0), -16.74, 3.0, "sundial tables, noon UT: 2004-12-25"},
        {At(2006, 12, 25, 20, 0), -1.68, 3.0, "sundial tables, noon UT: 2006-12-25"},
        {At(2009, 12, 25, 20, 0), -9.00, 3.0, "sundial tables, noon UT: 2009-12-25"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_NEAR(EquationOfTimeMinutes(r.beijing) * SECONDS_PER_MINUTE, r.seconds, r.tolerance);
    }
}

// An independent ephemeris, the Swiss Ephemeris (compressed from JPL's DE431, with its own ΔT),
// at 300 instants of 1900..2049 (chart/tools/ephemeris_reference.py writes them): the
// table and its interpolation stay within 0.03 s of it, where Smart's series lies up to 4 s off.
TEST(EquationOfTime, AgreesWithAnIndependentEphemeris) {
    struct Row {
        double beijingDays;  // from 1899-12-30 00:00
        double seconds;
    };
    const Row rows[] = {
#include "tests/chart/EquationOfTimeReference.inc"
    };
    double worst = 0.0;
    for (const Row& r : rows) {
        const DateTimeValue instant{r.beijingDays};
        SCOPED_TRACE(testing::Message() << test::SecondText(instant) << " Beijing time");
        const double seconds = EquationOfTimeMinutes(instant) * SECONDS_PER_MINUTE;
        EXPECT_NEAR(seconds, r.seconds, 0.05);
        worst = std::fmax(worst, std::fabs(seconds - r.seconds));
    }
    EXPECT_EQ(std::size(rows), 300u);
    RecordProperty("worst_seconds", std::to_string(worst));
}

// The table answers from 1900-01-01 00:00 to 2051-01-01 00:00 Beijing time; beyond, Smart's
// series takes over, a few seconds apart.
TEST(EquationOfTime, TableSpanAndItsEdges) {
    EXPECT_TRUE(TableEquationOfTimeSeconds(2.0).has_value()) << "1900-01-01 00:00";
    EXPECT_TRUE(TableEquationOfTimeSeconds(55154.0).has_value()) << "2051-01-01 00:00";
    EXPECT_FALSE(TableEquationOfTimeSeconds(2.0 - 1e-6).has_value());
    EXPECT_FALSE(TableEquationOfTimeSeconds(55154.0 + 1e-6).has_value());
    EXPECT_FALSE(TableEquationOfTimeSeconds(std::nan("")).has_value());
    struct Row {
        DateTimeValue inside, outside;
        const char* note;
    };
    const Row rows[] = {
        {At(1900, 1, 1), {2.0 - 1e-6}, "the first instant and just before"},
        {At(2051, 1, 1), {55154.0 + 1e-6}, "the last instant and just after"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        // About -3 min 14 s on the first of January; the two answers are a few seconds apart.
        EXPECT_NEAR(EquationOfTimeMinutes(r.inside) * SECONDS_PER_MINUTE, -194.0, 15.0);
        EXPECT_NEAR(EquationOfTimeMinutes(r.outside), EquationOfTimeMinutes(r.inside), 5.0 / SECONDS_PER_MINUTE);
    }
}

// The figures every almanac repeats: about −14 min 14 s on 11 February and +16 min 25 s on
// 3 November (16 min 33 s in older almanacs), zero near 15 April, 13 June, 1 September and
// 25 December. From year to year the leap-day cycle moves a date's value by up to ±3 s.
TEST(EquationOfTime, YearlyShape) {
    struct Row {
        int32_t month, day;
        double seconds;
        double tolerance;
        const char* note;
    };
    const Row rows[] = {
        {2, 11, -(14 * 60 + 14), 3.0, "minimum"},
        {11, 3, 16 * 60 + 25, 3.0, "maximum"},
        {4, 15, 0.0, 20.0, "zero"},
        {6, 13, 0.0, 20.0, "zero"},
        {9, 1, 0.0, 20.0, "zero"},
        {12, 25, 0.0, 20.0, "zero"},
    };
    for (int32_t year : {1986, 1992, 2000, 2021}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << year << '-' << r.month << '-' << r.day << ' ' << r.note);
            EXPECT_NEAR(EquationOfTimeMinutes(At(year, r.month, r.day, 20)) * SECONDS_PER_MINUTE,
                        r.seconds, r.tolerance);
        }
    }
}

// Day by day through 2021 at noon UT, the extremes fall on their almanac days.
TEST(EquationOfTime, ExtremesFallOnTheirDays) {
    DateTimeValue lowest{}, highest{};
    double low = 1e9, high = -1e9;
    for (DateTimeValue d = At(2021, 1, 1, 20); d.value < At(2022, 1, 1).value; d.value += 1.0) {
        const double e = EquationOfTimeMinutes(d);
        if (e < low) low = e, lowest = d;
        if (e > high) high = e, highest = d;
    }
    EXPECT_EQ(test::MinuteText(lowest), "2021-02-11 20:00");
    EXPECT_EQ(test::MinuteText(highest), "2021-11-03 20:00");
}

TEST(EquationOfTime, InvalidMomentIsNotANumber) {
    EXPECT_TRUE(std::isnan(EquationOfTimeMinutes(At(2023, 2, 29))));
    EXPECT_TRUE(std::isnan(EquationOfTimeMinutes({45000.0, DateTimeStatus::Null})));
}

TEST(MeanTimeOffset, FourMinutesPerDegree) {
    struct Row {
        double longitude, minutes;
        const char* note;
    };
    const Row rows[] = {
        {120.0, 0.0, "the Beijing meridian"},
        {104.07, -63.72, "成都: about an hour behind"},
        {75.99, -176.04, "喀什: nearly three hours behind"},
        {135.0, 60.0, "15° east: one hour ahead"},
        {0.0, -480.0, "Greenwich"},
        {-180.0, -1200.0, "the western end"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_NEAR(MeanTimeOffsetMinutes(r.longitude), r.minutes, 1e-9);
    }
}

TEST(CorrectToSolarTime, KashgarAtHalfPastOne) {
    // 01:30 Beijing time at 75.99°E: mean time 176.04 min earlier, 22:33:58 the day before; in
    // early December the Sun runs 10 to 11 minutes fast, so the sundial reads about 22:44.
    const SolarTimeCorrection c = CorrectToSolarTime(At(1992, 12, 3, 1, 30), 75.99);
    EXPECT_EQ(c.longitudeDegrees, 75.99);
    EXPECT_NEAR(c.meanOffsetMinutes, -176.04, 1e-9);
    EXPECT_NEAR(c.equationOfTimeMinutes, 10.5, 0.5);
    EXPECT_EQ(test::MinuteText(c.meanSolarTime), "1992-12-02 22:33");
    EXPECT_EQ(test::MinuteText(c.trueSolarTime), "1992-12-02 22:44");
    EXPECT_NEAR(DateDifference(c.trueSolarTime, c.meanSolarTime).value * 1440, c.equationOfTimeMinutes, 1e-6);
}

TEST(CorrectToSolarTime, OnTheBeijingMeridianOnlyTheEquationMoves) {
    const DateTimeValue civil = At(2000, 2, 11, 12);
    const SolarTimeCorrection c = CorrectToSolarTime(civil, 120.0);
    EXPECT_EQ(c.meanOffsetMinutes, 0.0);
    EXPECT_EQ(test::MinuteText(c.meanSolarTime), "2000-02-11 12:00");
    EXPECT_EQ(test::MinuteText(c.trueSolarTime), "2000-02-11 11:45");  // 14 min 16 s slow
}

TEST(CorrectToSolarTime, BadInputGivesInvalidMoments) {
    struct Row {
        DateTimeValue civil;
        double longitude;
        const char* note;
    };
    const Row rows[] = {
        {At(2023, 2, 29), 104.0, "no such day"},
        {At(2000, 1, 1), 180.5, "east of 180°"},
        {At(2000, 1, 1), -180.5, "west of -180°"},
        {At(2000, 1, 1), std::nan(""), "not a number"},
        {At(2000, 1, 1), INFINITY, "infinite"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const SolarTimeCorrection c = CorrectToSolarTime(r.civil, r.longitude);
        EXPECT_FALSE(c.meanSolarTime.IsValid());
        EXPECT_FALSE(c.trueSolarTime.IsValid());
        EXPECT_EQ(c.meanOffsetMinutes, 0.0);
        EXPECT_EQ(c.equationOfTimeMinutes, 0.0);
    }
}

}  // namespace
}  // namespace tavrin
