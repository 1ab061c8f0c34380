// The two term sources through the chart and the pillar search: what changes with the
// precise source, and that the formula stays the default.
#include "chart/TermSource.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "chart/SolarConversion.h"
#include "chart/SolarTermTable.h"
#include "chart/SolarTerms.h"
#include "tests/chart/ChartTestSupport.h"

namespace tavrin {
namespace {

constexpr Gender MALE = Gender::GENDER_MALE;
constexpr Gender FEMALE = Gender::GENDER_FEMALE;

using test::At;
using test::SecondText;
using test::U8;

constexpr TermSource FORMULA = TermSource::TERMS_FORMULA;
constexpr TermSource PRECISE = TermSource::TERMS_PRECISE;

std::string Pillars(const CBaziChart& c) {
    return U8(c.YearPillarText() + u" " + c.MonthPillarText() + u" " + c.DayPillarText() + u" " +
              c.HourPillarText());
}

std::string Slot(const TermSlot& t) { return U8(t.name) + " " + SecondText(t.moment); }

TEST(TermSource, NamesRoundTrip) {
    EXPECT_EQ(TermSourceName(FORMULA), "formula");
    EXPECT_EQ(TermSourceName(PRECISE), "precise");
    EXPECT_EQ(TermSourceFromName("formula"), FORMULA);
    EXPECT_EQ(TermSourceFromName("precise"), PRECISE);
    for (const char* other : {"", "Precise", "precise ", "table", "formul"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(TermSourceFromName(other), std::nullopt);
    }
}

// The formula's instants are its day value and minute; the table's are its entries, the moment
// cut to the second and the day value to the millisecond, counted in the year asked for, also
// for term 25 (the next year's 小寒) and term 0 (the year before's 冬至).
TEST(TermSource, InstantsOfBothSources) {
    for (int32_t y = 1899; y <= 2051; ++y) {
        for (int32_t n = 0; n <= 25; ++n) {
            SCOPED_TRACE(testing::Message() << y << " term " << n);
            const TermInstant f = SolarTermInstant(FORMULA, y, n);
            EXPECT_EQ(f.day, SolarTermDay(y, n));
            EXPECT_EQ(f.moment.value, SolarTermMoment(y, n).value);
            const TermInstant p = SolarTermInstant(PRECISE, y, n);
            const int32_t index = SolarTermTableIndex(y, n);
            if (index < 0) {
                EXPECT_EQ(p.day, f.day) << "outside the table the formula answers";
                continue;
            }
            const SolarTermTableEntry& e = SolarTermTableAt(index);
            EXPECT_EQ(SecondText(p.moment),
                      SecondText(At(e.year, e.month, e.day, e.hour, e.minute, e.second)));
            // The day value counts from 1 January of year y (day 1), whatever year the term is in.
            EXPECT_NEAR(p.day, DateDifference(p.moment, At(y, 1, 1)).value + 1 + e.millisecond / 86400000.0, 1e-9);
        }
    }
    const TermInstant spring = SolarTermInstant(PRECISE, 2000, 3);
    EXPECT_EQ(SecondText(spring.moment), "2000-02-04 20:40:23") << "the table has 20:40:23.097";
    EXPECT_NEAR(spring.day, 35 + (20 * 3600 + 40 * 60 + 23.097) / 86400.0, 1e-9);
    EXPECT_NEAR(SolarTermInstant(PRECISE, 2000, 25).day, 366 + 5 + (14 * 60 + 49) / 1440.0, 1.0 / 1440)
        << "小寒 2001-01-05 14:49:xx counted in 2000 (366 days)";
}

TEST(BaziChart, TermsOfTheChartsSource) {
    struct Row {
        DateTimeValue birth;
        TermSource terms;
        const char* pillars;
        const char* boundary0;
        const char* boundary1;
        const char* note;
    };
    const Row rows[] = {
        {At(2000, 2, 4, 20, 39), PRECISE, "己卯 丁丑 壬辰 庚戌", "小寒 2000-01-06 09:00:41",
         "立春 2000-02-04 20:40:23", "a minute before 立春 at 20:40:23.1: the old year and month"},
        {At(2000, 2, 4, 20, 40), PRECISE, "己卯 丁丑 壬辰 庚戌", "小寒 2000-01-06 09:00:41",
         "立春 2000-02-04 20:40:23", "the minute of 立春, before its seconds"},
        {At(2000, 2, 4, 20, 41), PRECISE, "庚辰 戊寅 壬辰 庚戌", "立春 2000-02-04 20:40:23",
         "惊蛰 2000-03-05 14:42:38", "a minute after: both pillars turn"},
        {At(2000, 2, 4, 20, 39), FORMULA, "庚辰 戊寅 壬辰 庚戌", "立春 2000-02-04 20:35:00",
         "惊蛰 2000-03-05 14:35:00", "the formula's 立春 at 20:35:05 has passed"},
        {At(1992, 12, 7, 4, 43), PRECISE, "壬申 辛亥 丁巳 壬寅", "立冬 1992-11-07 11:57:01",
         "大雪 1992-12-07 04:44:11", "a minute before 大雪 at 04:44:11.6"},
        {At(1992, 12, 7, 4, 45), PRECISE, "壬申 壬子 丁巳 壬寅", "大雪 1992-12-07 04:44:11",
         "小寒 1993-01-05 15:56:31", "a minute after: the month turns"},
        {At(1992, 12, 7, 4, 45), FORMULA, "壬申 辛亥 丁巳 壬寅", "立冬 1992-11-07 11:59:00",
         "大雪 1992-12-07 04:50:00", "the formula's 大雪 at 04:50:45 is still to come"},
        {At(1914, 5, 6, 17, 19), PRECISE, "甲寅 戊辰 壬辰 己酉", "清明 1914-04-05 23:21:49",
         "立夏 1914-05-06 17:20:00", "a minute before 立夏 at 17:20:00.7"},
        {At(1914, 5, 6, 17, 20), PRECISE, "甲寅 戊辰 壬辰 己酉", "清明 1914-04-05 23:21:49",
         "立夏 1914-05-06 17:20:00", "born at 17:20:00, 0.7 s before the term printed as 17:20:00"},
        {At(1914, 5, 6, 17, 20, 1), PRECISE, "甲寅 己巳 壬辰 己酉", "立夏 1914-05-06 17:20:00",
         "芒种 1914-06-06 21:59:54", "17:20:01, 0.3 s after the term"},
        {At(1914, 5, 6, 17, 21), PRECISE, "甲寅 己巳 壬辰 己酉", "立夏 1914-05-06 17:20:00",
         "芒种 1914-06-06 21:59:54", "the minute after: the month turns"},
        {At(1902, 12, 8, 8, 41), PRECISE, "壬寅 辛亥 乙丑 庚辰", "立冬 1902-11-08 16:17:44",
         "大雪 1902-12-08 08:41:00", "大雪 at 08:41:00.222"},
        {At(1990, 2, 4, 10, 14), PRECISE, "己巳 丁丑 庚子 辛巳", "小寒 1990-01-05 22:33:14",
         "立春 1990-02-04 10:14:00", "立春 at 10:14:00.219: the old year too"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(SecondText(r.birth));
        const CBaziChart c(r.birth, r.terms);
        EXPECT_EQ(c.TermSourceUsed(), r.terms);
        EXPECT_EQ(Pillars(c), r.pillars);
        EXPECT_EQ(Slot(c.boundaryTerms[0]), r.boundary0);
        EXPECT_EQ(Slot(c.boundaryTerms[1]), r.boundary1);
    }
    const CBaziChart precise(At(1992, 12, 3, 19), PRECISE);
    EXPECT_EQ(Slot(precise.monthTerms[0]), "大雪 1992-12-07 04:44:11");
    EXPECT_EQ(Slot(precise.monthTerms[1]), "冬至 1992-12-21 22:43:13");
    EXPECT_EQ(CBaziChart(At(1992, 12, 3, 19)).TermSourceUsed(), FORMULA) << "the default";
}

// The start of luck runs to the precise term's second.
TEST(BaziChart, LuckStartFromPreciseTerms) {
    struct Row {
        DateTimeValue birth;
        Gender gender;
        LuckStart start;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), MALE, {1, 1, 18, 16},
         "forward to 大雪 04:44:11: 3 d 9 h 44 min 11 s, 4904 minutes"},
        {At(1992, 12, 3, 19), FEMALE, {8, 9, 5, 4},
         "backward from 立冬 11:57:01: 26 d 7 h 2 min 59 s, 37862 whole minutes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const CBaziChart c(r.birth, PRECISE);
        std::vector<std::u16string> list;
        const LuckStart s = c.ComputeLuckCycles(r.gender, list);
        EXPECT_EQ(std::tie(s.years, s.months, s.days, s.hours),
                  std::tie(r.start.years, r.start.months, r.start.days, r.start.hours))
            << testing::PrintToString(s);
    }
}

// The jie terms before and after term n (odd, 1..23) as (year, n): 小寒's previous one is the
// year before's 大雪, 大雪's next one the next year's 小寒.
std::pair<int32_t, int32_t> PreviousJie(int32_t y, int32_t n) { return n == 1 ? std::pair{y - 1, 23} : std::pair{y, n - 2}; }
std::pair<int32_t, int32_t> NextJie(int32_t y, int32_t n) { return n == 23 ? std::pair{y + 1, 1} : std::pair{y, n + 2}; }

std::string JieSlot(TermSource terms, std::pair<int32_t, int32_t> jie) {
    return U8(TermName(jie.second)) + " " + SecondText(SolarTermInstant(terms, jie.first, jie.second).moment);
}

// Both starts of luck of a birth beside a jie term: towards that term the span is at most a
// minute (0 years, 0 months, 0 days, at most 2 hours), away from it a whole jie month of 29.4
// to 31.5 days (9 or 10 years).
bool LuckRunsFromBothTerms(const CBaziChart& c) {
    std::vector<std::u16string> list;
    LuckStart a = c.ComputeLuckCycles(MALE, list);
    LuckStart b = c.ComputeLuckCycles(FEMALE, list);
    if (a.years > b.years) std::swap(a, b);
    return a.years == 0 && a.months == 0 && a.days == 0 && a.hours <= 2 && b.years >= 9 && b.years <= 10;
}

// Every jie term of the chart's range, on both sources, with the birth on the term's printed
// minute and on the minute after. The printed minute lies before the term unless the term
// falls on the whole minute (the table's seconds and milliseconds both 0: no entry does, the
// 27 on a minute's first second lie up to a second after it); the minute after lies after it.
// Before the term the boundary terms are the jie before and the term itself, after it the
// term and the jie after: never the same term twice. The month (for 立春 the year too) turns
// between the two births, and the start of luck runs from the near term or the far one.
TEST(BaziChart, BoundaryTermsAtEveryJieTerm) {
    int32_t failures = 0;
    int32_t onFirstSecond = 0;
    for (const TermSource terms : {PRECISE, FORMULA}) {
        for (int32_t y = 1900; y <= 2050; ++y) {
            for (int32_t n = 1; n <= 23; n += 2) {
                if (y == 1900 && n == 1) continue;  // 小寒 1900 is before the chart's range
                const std::pair<int32_t, int32_t> jie{y, n};
                bool wholeMinute = false;
                if (terms == PRECISE) {
                    const SolarTermTableEntry& e = SolarTermTableAt(SolarTermTableIndex(y, n));
                    wholeMinute = e.second == 0 && e.millisecond == 0;
                    if (e.second == 0 && e.millisecond > 0) ++onFirstSecond;
                }
                const auto f = DateTimeFields(SolarTermInstant(terms, y, n).moment);
                ASSERT_TRUE(f.has_value());
                const DateTimeValue minute = At(f->year, f->month, f->day, f->hour, f->minute);
                const CBaziChart at(minute, terms);
                const CBaziChart after(AddSpan(minute, SpanFromParts(0, 0, 1, 0)), terms);
                const std::string at0 = JieSlot(terms, wholeMinute ? jie : PreviousJie(y, n));
                const std::string at1 = JieSlot(terms, wholeMinute ? NextJie(y, n) : jie);
                const bool monthTurns = wholeMinute || (MonthPillarIndex(after) - MonthPillarIndex(at) + 60) % 60 == 1;
                const bool yearTurns = n != 3 || wholeMinute || (YearPillarIndex(after) - YearPillarIndex(at) + 60) % 60 == 1;
                const bool ok = Slot(at.boundaryTerms[0]) == at0 && Slot(at.boundaryTerms[1]) == at1 &&
                                Slot(after.boundaryTerms[0]) == JieSlot(terms, jie) &&
                                Slot(after.boundaryTerms[1]) == JieSlot(terms, NextJie(y, n)) && monthTurns &&
                                yearTurns && LuckRunsFromBothTerms(at) && LuckRunsFromBothTerms(after);
                if (!ok && ++failures <= 5) {
                    ADD_FAILURE() << TermSourceName(terms) << " " << SecondText(minute) << ": "
                                  << Slot(at.boundaryTerms[0]) << " / " << Slot(at.boundaryTerms[1]) << ", "
                                  << Pillars(at) << "; a minute later " << Slot(after.boundaryTerms[0]) << " / "
                                  << Slot(after.boundaryTerms[1]) << ", " << Pillars(after);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(onFirstSecond, 27) << "jie terms of 1900..2050 in the first second of their minute";
}

TEST(PillarsToSolar, SearchesOnTheChosenTerms) {
    struct Row {
        int32_t year, month, day, hour;
        TermSource terms;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {16, 14, 28, 46, PRECISE, "2000-02-04 20:41:00", "庚辰 戊寅 壬辰 庚戌: first minute after 20:40:23"},
        {16, 14, 28, 46, FORMULA, "2000-02-04 20:36:00", "the formula's 立春 at 20:35:05"},
        {8, 48, 53, 38, PRECISE, "1992-12-07 04:45:00", "壬申 壬子 丁巳 壬寅: after 大雪 at 04:44:11"},
        {8, 48, 53, 38, FORMULA, "1992-12-07 04:51:00", "the formula's 大雪 at 04:50:45"},
        {15, 13, 28, 46, PRECISE, "2000-02-04 19:00:00", "己卯 丁丑 壬辰 庚戌: the 戌 hour before 立春"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(SecondText(PillarsToSolar(r.year, r.month, r.day, r.hour, 2024, r.terms).value_or(DateTimeValue{})),
                  r.expected);
    }
    EXPECT_EQ(SecondText(PillarsToSolar(50, 5, 28, 45, 1920, PRECISE).value_or(DateTimeValue{})), "1914-05-06 17:21:00")
        << "甲寅 己巳 壬辰 己酉: 立夏 at 17:20:00.7, the first whole minute after it";
}

}  // namespace
}  // namespace tavrin
