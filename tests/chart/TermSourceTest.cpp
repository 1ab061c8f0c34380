// The two term sources through the chart and the pillar search: what changes with the
// precise source, and that the formula stays the default.
#include "chart/TermSource.h"

#include <gtest/gtest.h>

#include <tuple>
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

// The formula's instants are its day value and minute; the table's are its entries cut to
// the second, with day values that count in the year asked for, also for term 25 (the next
// year's 小寒) and term 0 (the year before's 冬至).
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
            EXPECT_NEAR(p.day, DateDifference(p.moment, At(y, 1, 1)).value + 1, 1e-9);
        }
    }
    const TermInstant spring = SolarTermInstant(PRECISE, 2000, 3);
    EXPECT_EQ(SecondText(spring.moment), "2000-02-04 20:40:23") << "the table has 20:40:23.097";
    EXPECT_NEAR(spring.day, 35 + (20 * 3600 + 40 * 60 + 23) / 86400.0, 1e-9);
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
        {At(1914, 5, 6, 17, 20), PRECISE, "甲寅 己巳 壬辰 己酉", "立夏 1914-05-06 17:20:00",
         "立夏 1914-05-06 17:20:00", "born on the term's whole minute: both slots hold it"},
        {At(1914, 5, 6, 17, 20, 1), PRECISE, "甲寅 己巳 壬辰 己酉", "立夏 1914-05-06 17:20:00",
         "立夏 1914-05-06 17:20:00", "the gender second does not count"},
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
        {At(1992, 12, 3, 19), FEMALE, {8, 9, 5, 6},
         "backward from 立冬 11:57:01: 26 d 7 h 3 min, 37863 minutes"},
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

// Over the whole range, the precise chart's terms are those of the table and its pillars turn
// exactly at them: a birth in the minute before a jie term keeps the old month, one in the
// minute after has the new one.
TEST(BaziChart, PreciseMonthTurnsAtEveryJieTerm) {
    int32_t failures = 0;
    for (int32_t y = 1900; y <= 2050; ++y) {
        for (int32_t m = 1; m <= 12; ++m) {
            if (y == 1900 && m == 1) continue;  // 小寒 1900 is before the chart's range
            const DateTimeValue term = SolarTermInstant(PRECISE, y, 2 * m - 1).moment;
            const auto f = DateTimeFields(term);
            ASSERT_TRUE(f.has_value());
            const DateTimeValue minute = At(f->year, f->month, f->day, f->hour, f->minute);
            const CBaziChart before(AddSpan(minute, SpanFromParts(0, 0, f->second > 0 ? 0 : -1, 0)), PRECISE);
            const CBaziChart after(AddSpan(minute, SpanFromParts(0, 0, 1, 0)), PRECISE);
            const bool ok = (MonthPillarIndex(after) - MonthPillarIndex(before) + 60) % 60 == 1 &&
                            after.boundaryTerms[0].moment.value == term.value &&
                            before.boundaryTerms[1].moment.value == term.value &&
                            (m != 2 || (YearPillarIndex(after) - YearPillarIndex(before) + 60) % 60 == 1);
            if (!ok && ++failures <= 5) ADD_FAILURE() << SecondText(term) << ": " << Pillars(before) << " / " << Pillars(after);
        }
    }
    EXPECT_EQ(failures, 0);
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
    EXPECT_EQ(SecondText(PillarsToSolar(50, 5, 28, 45, 1920, PRECISE).value_or(DateTimeValue{})), "1914-05-06 17:20:00")
        << "甲寅 己巳 壬辰 己酉: 立夏 at 17:20:00.7 counts from its whole minute";
}

}  // namespace
}  // namespace tavrin
