#include "chart/ChartSheet.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/ChartReading.h"
#include "chart/StemBranch.h"
#include "tests/chart/SheetTestSupport.h"

namespace tavrin {
namespace {

using test::At;
using test::MinuteText;
using test::Pillar;
using test::PillarChars;
using test::U8;

std::string Chars(int32_t pillar) { return U8(PillarChars(pillar)); }

std::string Hidden(const SheetHiddenStems& hidden) {
    std::string text;
    for (const SheetHiddenStem& h : hidden)
        text += U8(std::u16string(1, STEM_NAMES[static_cast<size_t>(h.stem)])) + U8(TenGodName(h.tenGod)) + " ";
    return text;
}

std::string Branches(const std::array<int32_t, 2>& b) {
    return U8(std::u16string{BRANCH_NAMES[static_cast<size_t>(b[0])], BRANCH_NAMES[static_cast<size_t>(b[1])]});
}

std::string DateText(DateTimeValue v) { return MinuteText(v).substr(0, 10); }

// 张三 男 1992年12月3日19点: 壬申 辛亥 癸丑 壬戌, forward luck from 1994-01-16 23:00 (1 year, 1
// month, 19 days, 4 hours after the birth), read on 2026-12-17 12:00.
SheetBasis ExampleBasis() {
    SheetBasis basis;
    basis.pillars = {8, 47, 49, 58};
    basis.luckPillars = {48, 49, 50, 51, 52, 53, 54, 55};  // 壬子 .. 己未
    basis.luckForward = true;
    basis.luckStart = At(1994, 1, 16, 23);
    basis.birthYear = 1992;
    basis.now = At(2026, 12, 17, 12);
    basis.terms = TermSource::TERMS_PRECISE;
    return basis;
}

TEST(ChartSheet, PillarsOfTheExampleBirth) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    struct Row {
        const char* pillar;
        const char* tenGod;
        const char* hidden;
        const char* growth;
        const char* selfSeat;
        const char* voids;
        const char* nayin;
    };
    // Day master 癸 (yin water): 壬 劫财, 辛 偏印; 申 庚壬戊, 亥 壬甲, 丑 己癸辛, 戌 戊辛丁; 癸 is born at 卯
    // and runs backward, so 申 死, 亥 帝旺, 丑 冠带, 戌 衰.
    const Row rows[] = {
        {"壬申", "劫财", "庚正印 壬劫财 戊正官 ", "死", "长生", "戌亥", "剑锋金"},
        {"辛亥", "偏印", "壬劫财 甲伤官 ", "帝旺", "沐浴", "寅卯", "钗钏金"},
        {"癸丑", "日主", "己七杀 癸比肩 辛偏印 ", "冠带", "冠带", "寅卯", "桑柘木"},
        {"壬戌", "劫财", "戊正官 辛偏印 丁偏财 ", "衰", "冠带", "子丑", "大海水"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        const SheetPillar& p = sheet.pillars[i];
        SCOPED_TRACE(r.pillar);
        EXPECT_EQ(Chars(p.pillar), r.pillar);
        EXPECT_EQ(U8(TenGodName(p.tenGod)), r.tenGod);
        EXPECT_EQ(Hidden(p.hidden), r.hidden);
        EXPECT_EQ(U8(GrowthStageName(p.growth)), r.growth);
        EXPECT_EQ(U8(GrowthStageName(p.selfSeat)), r.selfSeat);
        EXPECT_EQ(Branches(p.voidBranches), r.voids);
        EXPECT_EQ(U8(p.nayin), r.nayin);
    }
    EXPECT_EQ(Chars(sheet.taiYuan), "壬寅");
    EXPECT_EQ(Chars(sheet.taiXi), "戊子");
    EXPECT_EQ(Chars(sheet.mingGong), "戊申");
    EXPECT_EQ(Chars(sheet.shenGong), "庚戌");
    ASSERT_EQ(sheet.relations.size(), 2u);
    EXPECT_TRUE(HasSpirit(sheet.pillars[0].spirits, Spirit::SPIRIT_TAI_JI));
    EXPECT_EQ(sheet.pillars[3].spirits, (SpiritSet{1} << static_cast<int32_t>(Spirit::SPIRIT_TIAN_YI_DOCTOR)) |
                                            (SpiritSet{1} << static_cast<int32_t>(Spirit::SPIRIT_CI_GUAN)))
        << "戌, the branch before the 亥 month: 天医; and 词馆 of the 癸 day";
    EXPECT_TRUE(HasSpirit(sheet.pillars[1].spirits, Spirit::SPIRIT_GOU_JIAO)) << "亥, three on from the 申 year";
}

TEST(ChartSheet, ElementCounts) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    // 壬辛癸壬 over 申亥丑戌: 水 壬 癸 壬 亥, 金 辛 申, 土 丑 戌.
    EXPECT_EQ(sheet.elements, (std::array<int32_t, 5>{0, 0, 2, 2, 4}));
    // The four stems and 庚壬戊 壬甲 己癸辛 戊辛丁: 木 甲, 火 丁, 土 戊己戊, 金 辛庚辛辛, 水 壬癸壬壬壬癸.
    EXPECT_EQ(sheet.elementsWithHidden, (std::array<int32_t, 5>{1, 1, 3, 4, 6}));
}

TEST(ChartSheet, LuckStepsOfTheExampleBirth) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    struct Row {
        const char* pillar;
        int32_t startYear, startAge;
        const char* handOver;
        const char* tenGod;
        const char* growth;
        const char* nayin;
    };
    const Row rows[] = {
        {"壬子", 1994, 3, "1994-01-16", "劫财", "临官", "桑柘木"}, {"癸丑", 2004, 13, "2004-01-16", "比肩", "冠带", "桑柘木"},
        {"甲寅", 2014, 23, "2014-01-16", "伤官", "沐浴", "大溪水"}, {"乙卯", 2024, 33, "2024-01-16", "食神", "长生", "大溪水"},
        {"丙辰", 2034, 43, "2034-01-16", "正财", "养", "沙中土"},   {"丁巳", 2044, 53, "2044-01-16", "偏财", "胎", "沙中土"},
        {"戊午", 2054, 63, "2054-01-16", "正官", "绝", "天上火"},   {"己未", 2064, 73, "2064-01-16", "七杀", "墓", "天上火"},
    };
    for (size_t i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        const SheetLuckStep& s = sheet.luck[i];
        SCOPED_TRACE(r.pillar);
        EXPECT_EQ(Chars(s.pillar), r.pillar);
        EXPECT_EQ(s.startYear, r.startYear);
        EXPECT_EQ(s.startAge, r.startAge);
        EXPECT_EQ(DateText(s.handOver), r.handOver);
        EXPECT_EQ(U8(TenGodName(s.tenGod)), r.tenGod);
        EXPECT_EQ(U8(GrowthStageName(s.growth)), r.growth);
        EXPECT_EQ(U8(s.nayin), r.nayin);
    }
    EXPECT_EQ(Hidden(sheet.luck[2].hidden), "甲伤官 丙正财 戊正官 ");
    // The step 乙卯 from 2024: 甲辰 2024 (33), 乙巳, 丙午 2026 ... 癸丑 2033 (42).
    const auto& years = sheet.luck[3].years;
    EXPECT_EQ(years[0].year, 2024);
    EXPECT_EQ(years[0].age, 33);
    EXPECT_EQ(Chars(years[0].pillar), "甲辰");
    EXPECT_EQ(U8(TenGodName(years[0].tenGod)), "伤官");
    EXPECT_EQ(Chars(years[2].pillar), "丙午");
    EXPECT_EQ(U8(TenGodName(years[2].tenGod)), "正财");
    EXPECT_EQ(years[9].year, 2033);
    EXPECT_EQ(years[9].age, 42);
    EXPECT_EQ(Chars(years[9].pillar), "癸丑");
    EXPECT_EQ(U8(TenGodName(years[9].tenGod)), "比肩");
}

TEST(ChartSheet, MinorLuckBeforeTheFirstStep) {
    struct Row {
        bool forward;
        DateTimeValue luckStart;
        const char* expected;  // year 虚岁 pillar, ...
        const char* note;
    };
    const Row rows[] = {
        {true, At(1994, 1, 16, 23), "1992 1 癸亥, 1993 2 甲子, ", "forward from the hour 壬戌, one step on in the birth year"},
        {false, At(1994, 1, 16, 23), "1992 1 辛酉, 1993 2 庚申, ", "backward from 壬戌"},
        {true, At(1992, 12, 20), "", "luck starting in the birth year leaves no minor luck"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SheetBasis basis = ExampleBasis();
        basis.luckForward = r.forward;
        basis.luckStart = r.luckStart;
        std::string text;
        for (const SheetYear& y : ReadChartSheet(basis).minorLuck)
            text += std::to_string(y.year) + " " + std::to_string(y.age) + " " + Chars(y.pillar) + ", ";
        EXPECT_EQ(text, r.expected);
    }
}

TEST(ChartSheet, ReadFromTheChartReading) {
    // 李四 女 1992年12月3日19点: a yang year for a woman runs backward from 辛亥; the luck starts
    // 8 years 9 months 5 days 2 hours after 19:00 in the calendar, on 2001-09-08 21:00.
    const CBaziChart chart(At(1992, 12, 3, 19), TermSource::TERMS_FORMULA);
    const ChartReading reading = ReadChart(chart, Gender::GENDER_FEMALE, BirthClock{}, At(2026, 12, 17, 12));
    EXPECT_FALSE(reading.luckForward);
    EXPECT_EQ(test::SecondText(reading.luckStartMoment), "2001-09-08 21:00:00");
    const ChartSheet sheet = ReadSheet(reading);
    std::string steps;
    for (const SheetLuckStep& s : sheet.luck) steps += Chars(s.pillar) + " ";
    EXPECT_EQ(steps, "庚戌 己酉 戊申 丁未 丙午 乙巳 甲辰 癸卯 ");
    EXPECT_EQ(DateText(sheet.luck[0].handOver), "2001-09-08");
    EXPECT_EQ(sheet.luck[0].startYear, 2001);
    EXPECT_EQ(sheet.luck[0].startAge, 10);
    EXPECT_EQ(DateText(sheet.luck[7].handOver), "2071-09-08");
    // 小运 from 1992 to 2000, backward from the hour 壬戌: 辛酉 庚申 .. 癸丑.
    ASSERT_EQ(sheet.minorLuck.size(), 9u);
    EXPECT_EQ(Chars(sheet.minorLuck[0].pillar), "辛酉");
    EXPECT_EQ(Chars(sheet.minorLuck[1].pillar), "庚申");
    EXPECT_EQ(sheet.minorLuck[8].year, 2000);
    EXPECT_EQ(sheet.minorLuck[8].age, 9);
    EXPECT_EQ(Chars(sheet.minorLuck[8].pillar), "癸丑");
    EXPECT_EQ(Chars(sheet.pillars[2].pillar), "癸丑");
    EXPECT_EQ(sheet.months.size(), 12u);
}

TEST(ChartSheet, AStepWithoutAPillarHasNoFacts) {
    SheetBasis basis = ExampleBasis();
    basis.luckPillars[7] = -1;
    const ChartSheet sheet = ReadChartSheet(basis);
    EXPECT_EQ(sheet.luck[7].pillar, -1);
    EXPECT_EQ(sheet.luck[7].hidden.count, 0);
    EXPECT_TRUE(sheet.luck[7].nayin.empty());
    EXPECT_EQ(sheet.luck[7].startYear, 2064);
}

TEST(ChartSheet, HandOverKeepsTheDayOfTheMonth) {
    struct Row {
        DateTimeValue start;
        int32_t step;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1994, 1, 16, 23), 0, "1994-01-16 23:00", "step 0 is the start of luck"},
        {At(1994, 1, 16, 23), 7, "2064-01-16 23:00", "seventy years on"},
        {At(1996, 2, 29, 6), 1, "2006-02-28 06:00", "29 February into a common year"},
        {At(1996, 2, 29, 6), 2, "2016-02-29 06:00", "29 February into a leap year"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(MinuteText(LuckHandOver(r.start, r.step)), r.expected);
    }
    EXPECT_FALSE(LuckHandOver({0.0, DateTimeStatus::Invalid}, 1).IsValid());
}

// The year in force turns at 立春 to the second; the term moments are the term source's.
TEST(ChartSheet, YearInForceTurnsAtLiChun) {
    for (const TermSource terms : {TermSource::TERMS_FORMULA, TermSource::TERMS_PRECISE}) {
        SCOPED_TRACE(static_cast<int>(terms));
        const DateTimeValue spring = SolarTermInstant(terms, 2026, 3).moment;
        ASSERT_EQ(DateText(spring), "2026-02-04");  // the almanac's 立春 of 2026
        struct Row {
            DateTimeValue now;
            int32_t expected;
            const char* note;
        };
        const Row rows[] = {
            {At(2026, 1, 1), 2025, "1 January: still the year before"},
            {At(2026, 2, 3, 23, 59, 59), 2025, "the eve of 立春"},
            {AddSpan(spring, SpanFromParts(0, 0, 0, -1)), 2025, "a second before 立春"},
            {spring, 2026, "立春 itself"},
            {At(2026, 2, 5), 2026, "the day after"},
            {At(2026, 12, 31, 23, 59, 59), 2026, "the end of the calendar year"},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.note);
            EXPECT_EQ(YearInForce(r.now, terms), r.expected);
        }
    }
    EXPECT_EQ(YearInForce({0.0, DateTimeStatus::Null}, TermSource::TERMS_FORMULA), 0);
}

// The table holds the year in force: the step whose years hold it, the minor luck's years
// before the first step, none beyond. 女 2014-02-12 08:07: backward from 立春 2014-02-04,
// 2年8月10日, so the steps begin on 22 October (2016, 2026, ..): in June 2026 the first step
// is current, and its years end with 2025.
TEST(ChartSheet, AnnualStepHoldsTheYearInForce) {
    struct Row {
        DateTimeValue now;
        int32_t currentYear;
        int32_t annualStep;
        int64_t currentLuck;
        const char* note;
    };
    const Row rows[] = {
        {At(2026, 6, 15, 12), 2026, 1, 0, "the next step begins later this year: its years hold 2026"},
        {At(2026, 10, 23), 2026, 1, 1, "the day after that step's hand-over"},
        {At(2026, 1, 15), 2025, 0, 0, "before 立春: 2025, the first step's last year"},
        {At(2015, 6, 1), 2015, SHEET_BEFORE_LUCK, -1, "a child: the minor luck's years"},
        {At(2014, 1, 1), 2013, SHEET_NO_YEAR, -1, "before the birth"},
    };
    const CBaziChart chart(At(2014, 2, 12, 8, 7));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const ChartReading reading = ReadChart(chart, Gender::GENDER_FEMALE, BirthClock{}, r.now);
        const ChartSheet sheet = ReadSheet(reading);
        EXPECT_EQ(DateText(sheet.luck[1].handOver), "2026-10-22");
        EXPECT_EQ(sheet.currentYear, r.currentYear);
        EXPECT_EQ(sheet.annualStep, r.annualStep);
        EXPECT_EQ(reading.currentLuck, r.currentLuck);
    }
}

// 周岁: whole years, the birthday's moment passed or not; 29 February read as 28 in a common year.
TEST(ChartSheet, FullYearsBetween) {
    struct Row {
        DateTimeValue birth, moment;
        int32_t expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), At(1994, 1, 22, 23), 1, "the example's first hand-over"},
        {At(1992, 12, 3, 19), At(2002, 12, 3, 18, 59), 9, "a minute before the tenth birthday"},
        {At(1992, 12, 3, 19), At(2002, 12, 3, 19), 10, "the birthday's moment"},
        {At(2000, 2, 29, 6), At(2001, 2, 28, 6), 1, "29 February's birthday on the 28th"},
        {At(2000, 2, 29, 6), At(2004, 2, 28, 23), 3, "a leap year waits for the 29th"},
        {At(1992, 12, 3, 19), At(1992, 12, 3, 19), 0, "the birth itself"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_EQ(FullYearsBetween(r.birth, r.moment), r.expected);
    }
    EXPECT_EQ(FullYearsBetween({0.0, DateTimeStatus::Null}, At(2000, 1, 1)), -1);
}

// The hand-over sentence: the stem of the year in force and the one five on, the jie before
// and the days after it; the terms' dates are the almanac's.
TEST(ChartSheet, LuckSentenceOfAHandOver) {
    struct Row {
        DateTimeValue handOver;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {At(1994, 1, 22, 23), "癸戊 小寒 17", "before 立春: the 癸酉 year; 小寒 1994-01-05"},
        {At(2001, 9, 8, 21), "辛丙 白露 1", "白露 2001-09-07"},
        {At(2015, 4, 8, 10), "乙庚 清明 3", "清明 2015-04-05"},
        {At(2015, 4, 2, 10), "乙庚 惊蛰 27", "before 清明: the month before's jie, 惊蛰 2015-03-06"},
        {At(2016, 1, 3, 10), "乙庚 大雪 27", "before 小寒: the year before's 大雪, 2015-12-07"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const SheetLuckSentence s = LuckSentenceOf(r.handOver, TermSource::TERMS_FORMULA);
        ASSERT_GE(s.stems[0], 0);
        EXPECT_EQ(U8(std::u16string{STEM_NAMES[static_cast<size_t>(s.stems[0])], STEM_NAMES[static_cast<size_t>(s.stems[1])]}) +
                      " " + U8(s.term) + " " + std::to_string(s.daysAfter),
                  r.expected);
    }
    EXPECT_LT(LuckSentenceOf({0.0, DateTimeStatus::Invalid}, TermSource::TERMS_FORMULA).stems[0], 0);
}

// The annual pillars read against the natal ones, worked by hand for 2026 丙午 and the example
// birth 壬申 辛亥 癸丑 壬戌 (day stem 癸): 午 hides 丁 (偏财) and 己 (七杀); 癸 at 午 is 绝; 丙午 天河水,
// of the 甲辰 decade, void 寅卯; 丙 clashes with 壬 (year, hour) and combines with 辛 (month); 午 and
// 亥 暗合, 丑午 六害, 午戌 半合.
TEST(ChartSheet, AnnualPillarsAgainstTheNatalOnes) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    const SheetYear& y = sheet.luck[3].years[2];
    ASSERT_EQ(y.year, 2026);
    EXPECT_EQ(Chars(y.pillar), "丙午");
    std::string hidden;
    for (const SheetHiddenStem& h : y.hidden) hidden += U8(std::u16string(1, STEM_NAMES[static_cast<size_t>(h.stem)])) + U8(TenGodName(h.tenGod));
    EXPECT_EQ(hidden, "丁偏财己七杀");
    EXPECT_EQ(U8(GrowthStageName(y.growth)), "绝");
    EXPECT_EQ(U8(y.nayin), "天河水");
    EXPECT_EQ(U8(std::u16string{BRANCH_NAMES[static_cast<size_t>(y.voidBranches[0])], BRANCH_NAMES[static_cast<size_t>(y.voidBranches[1])]}), "寅卯");
    const auto bit = [](RelationKind k) { return 1u << static_cast<int32_t>(k); };
    using enum RelationKind;
    EXPECT_EQ(y.natal[0], bit(RELATION_STEM_CLASH)) << "丙壬, 午申 nothing";
    EXPECT_EQ(y.natal[1], bit(RELATION_STEM_COMBINE) | bit(RELATION_HIDDEN_COMBINE)) << "丙辛, 午亥";
    EXPECT_EQ(y.natal[2], bit(RELATION_HARM)) << "丙癸 nothing, 丑午";
    EXPECT_EQ(y.natal[3], bit(RELATION_STEM_CLASH) | bit(RELATION_HALF_COMBINE)) << "丙壬, 午戌";
}

TEST(ChartSheet, MonthsOfTheCurrentYear) {
    const ChartSheet sheet = ReadChartSheet(ExampleBasis());
    EXPECT_EQ(sheet.currentYear, 2026);
    // 丙午 year: 庚寅 from 立春 on (丙辛必定寻庚起). The days are the almanac's for 2026 and 2027-01-05.
    const char* expected[12] = {"庚寅 立春 2026-02-04", "辛卯 惊蛰 2026-03-05", "壬辰 清明 2026-04-05",
                                "癸巳 立夏 2026-05-05", "甲午 芒种 2026-06-05", "乙未 小暑 2026-07-07",
                                "丙申 立秋 2026-08-07", "丁酉 白露 2026-09-07", "戊戌 寒露 2026-10-08",
                                "己亥 立冬 2026-11-07", "庚子 大雪 2026-12-07", "辛丑 小寒 2027-01-05"};
    ASSERT_EQ(sheet.months.size(), 12u);
    for (size_t m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        const SheetMonth& month = sheet.months[m];
        EXPECT_EQ(Chars(month.pillar) + " " + U8(month.term) + " " + DateText(month.moment), expected[m]);
    }
    // No clock reading, no months.
    SheetBasis basis = ExampleBasis();
    basis.now = {0.0, DateTimeStatus::Null};
    EXPECT_TRUE(ReadChartSheet(basis).months.empty());
    EXPECT_EQ(ReadChartSheet(basis).currentYear, 0);
    // 1 January to 立春: the months of the year in force, 乙巳's, from 戊寅.
    basis.now = At(2026, 1, 20, 12);
    const ChartSheet january = ReadChartSheet(basis);
    EXPECT_EQ(january.currentYear, 2025);
    ASSERT_EQ(january.months.size(), 12u);
    EXPECT_EQ(Chars(january.months[0].pillar) + " " + DateText(january.months[0].moment), "戊寅 2025-02-03");
    EXPECT_EQ(Chars(january.months[11].pillar) + " " + DateText(january.months[11].moment), "己丑 2026-01-05");
}

}  // namespace
}  // namespace tavrin
