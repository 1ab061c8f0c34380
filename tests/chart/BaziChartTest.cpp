#include "chart/BaziChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ChartTestSupport.h"
#include "chart/LunarCalendar.h"
#include "chart/SolarTerms.h"

namespace tavrin {
namespace {

constexpr Gender MALE = Gender::GENDER_MALE;
constexpr Gender FEMALE = Gender::GENDER_FEMALE;

using test::At;
using test::MinuteText;
using test::U8;

constexpr double SECOND = 1.0 / 86400.0;

std::string Pillars(const CBaziChart& c) {
    return U8(c.YearPillarText() + u" " + c.MonthPillarText() + u" " + c.DayPillarText() + u" " +
              c.HourPillarText());
}

std::string Slot(const TermSlot& t) { return U8(t.name) + " " + MinuteText(t.moment); }

std::string LuckPillars(const std::vector<std::u16string>& list) {
    std::string text;
    for (const std::u16string& p : list) text += (text.empty() ? "" : " ") + U8(p);
    return text;
}

TEST(BaziChart, TermsAroundTheBirth) {
    struct Row {
        DateTimeValue birth;
        const char* month0;
        const char* month1;  // the qi term, where its minute is known
        const char* boundary0;
        const char* boundary1;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), "大雪 1992-12-07 04:50", "冬至 1992-12-21 22:51",
         "立冬 1992-11-07 11:59", "大雪 1992-12-07 04:50", "before the month's jie"},
        {At(2000, 2, 4, 20), "立春 2000-02-04 20:35", nullptr,
         "小寒 2000-01-06 08:55", "立春 2000-02-04 20:35", ""},
        {At(2000, 2, 4, 20, 35), "立春 2000-02-04 20:35", nullptr,
         "小寒 2000-01-06 08:55", "立春 2000-02-04 20:35", "same minute, before the term's seconds"},
        {At(2000, 2, 4, 21), "立春 2000-02-04 20:35", nullptr,
         "立春 2000-02-04 20:35", "惊蛰 2000-03-05 14:35", "after the month's jie"},
        {At(2001, 1, 2, 12), "小寒 2001-01-05 14:42", nullptr,
         "大雪 2000-12-07 03:25", "小寒 2001-01-05 14:42", "January: previous term in December before"},
        {At(2050, 12, 31, 12), "大雪 2050-12-07 06:43", nullptr,
         "大雪 2050-12-07 06:43", "小寒 2051-01-05 18:06", "December: next term in January after"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(MinuteText(r.birth));
        const CBaziChart c(r.birth);
        EXPECT_EQ(Slot(c.monthTerms[0]), r.month0);
        if (r.month1 != nullptr) {
            EXPECT_EQ(Slot(c.monthTerms[1]), r.month1);
        }
        EXPECT_EQ(Slot(c.boundaryTerms[0]), r.boundary0);
        EXPECT_EQ(Slot(c.boundaryTerms[1]), r.boundary1);
    }
}

TEST(BaziChart, LunarFieldsAndTexts) {
    const CBaziChart c(At(2023, 3, 22, 10));
    EXPECT_EQ(c.lunarYear, 2023);
    EXPECT_EQ(c.lunarMonth, 2);
    EXPECT_EQ(c.leapMonthOfYear, 2);
    EXPECT_EQ(c.isLeapMonth, 1);
    EXPECT_EQ(c.lunarDay, 1);
    EXPECT_EQ(U8(c.LunarYearText() + c.LunarMonthText() + c.LunarDayText()), "癸卯年闰二月初一");
    const CBaziChart before(At(1984, 2, 1, 23, 30));
    EXPECT_EQ(U8(before.LunarYearText() + before.LunarMonthText() + before.LunarDayText()),
              "癸亥年腊月三十")
        << "the lunar date follows the calendar day, not the pillar day starting at 23:00";
}

// Each calendar day of the table's span is one lunar day after the day before: the next day
// of the month, or day 1 of the leap month, the next month or the next year.
TEST(BaziChart, EveryDayIsTheLunarDayAfterTheDayBefore) {
    const CBaziChart first(At(1900, 1, 31, 12));
    ASSERT_EQ(U8(first.LunarYearText() + first.LunarMonthText() + first.LunarDayText()), "庚子年正月初一");
    int32_t year = first.lunarYear, month = first.lunarMonth, leap = first.isLeapMonth, day = first.lunarDay;
    int32_t failures = 0;
    int32_t days = 1;
    for (DateTimeValue v = AddSpan(At(1900, 1, 31, 12), {1.0}); DateTimeFields(v)->year <= 2050;
         v = AddSpan(v, {1.0}), ++days) {
        const CBaziChart c(v);
        int32_t nextYear = year, nextMonth = month, nextLeap = leap, nextDay = day + 1;
        if (c.lunarDay == 1) {
            const int32_t length = leap ? LeapMonthLength(year) : LunarMonthLength(year, month);
            nextDay = day == length ? 1 : day + 1;
            if (!leap && month == LeapMonthOf(year)) {
                nextLeap = 1;
            } else if (month == 12) {
                nextYear = year + 1, nextMonth = 1, nextLeap = 0;
            } else {
                nextMonth = month + 1, nextLeap = 0;
            }
        }
        const bool follows = c.lunarYear == nextYear && c.lunarMonth == nextMonth &&
                             c.isLeapMonth == nextLeap && c.lunarDay == nextDay &&
                             c.leapMonthOfYear == LeapMonthOf(nextYear) &&
                             !c.LunarYearText().empty() && !c.LunarMonthText().empty() &&
                             !c.LunarDayText().empty();
        if (!follows && ++failures <= 5) {
            ADD_FAILURE() << MinuteText(v) << ": " << c.lunarYear << '/' << c.lunarMonth << '/'
                          << c.isLeapMonth << '/' << c.lunarDay << " after " << year << '/'
                          << month << '/' << leap << '/' << day;
        }
        year = c.lunarYear, month = c.lunarMonth, leap = c.isLeapMonth, day = c.lunarDay;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(days, 55122) << "1900-01-31 .. 2050-12-31";
    EXPECT_EQ(U8(CBaziChart(At(2050, 12, 31)).LunarMonthText() + CBaziChart(At(2050, 12, 31)).LunarDayText()),
              "十一十八");
}

TEST(BaziChart, FourPillarsAndVoidBranches) {
    struct Row {
        DateTimeValue birth;
        const char* pillars;
        const char* voids;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), "壬申 辛亥 癸丑 壬戌", "寅卯", ""},
        {At(2000, 2, 4, 20), "己卯 丁丑 壬辰 庚戌", "午未", "before 立春 at 20:35:04.8"},
        {At(2000, 2, 4, 20, 35), "己卯 丁丑 壬辰 庚戌", "午未", "the minute of 立春, before its seconds"},
        {At(2000, 2, 4, 20, 36), "庚辰 戊寅 壬辰 庚戌", "午未", "the minute after 立春"},
        {At(2000, 2, 4, 21), "庚辰 戊寅 壬辰 辛亥", "午未", ""},
        {At(2000, 2, 3, 21), "己卯 丁丑 辛卯 己亥", "午未", "a day before 立春: the year has not turned"},
        {At(2000, 2, 3, 20), "己卯 丁丑 辛卯 戊戌", "午未", ""},
        {At(2000, 2, 3, 20, 59), "己卯 丁丑 辛卯 戊戌", "午未", ""},
        {At(2024, 2, 4, 16), "癸卯 乙丑 戊戌 庚申", "辰巳", "day of 立春 2024, before 16:25:24"},
        {At(2024, 2, 4, 16, 25), "癸卯 乙丑 戊戌 庚申", "辰巳", "the minute of 立春 2024"},
        {At(2024, 2, 4, 16, 26), "甲辰 丙寅 戊戌 庚申", "辰巳", ""},
        {At(1992, 12, 7, 4, 50), "壬申 辛亥 丁巳 壬寅", "子丑", "the minute of 大雪 at 04:50:45"},
        {At(1992, 12, 7, 4, 51), "壬申 壬子 丁巳 壬寅", "子丑", "the minute after 大雪"},
        {At(1984, 2, 2, 22, 59), "癸亥 乙丑 丙寅 己亥", "戌亥", ""},
        {At(1984, 2, 2, 23, 30), "癸亥 乙丑 丁卯 庚子", "戌亥", "23:00 opens the next day"},
        {At(1984, 2, 3), "癸亥 乙丑 丁卯 庚子", "戌亥", ""},
        {At(2000, 1, 1), "己卯 丙子 戊午 壬子", "子丑", ""},
        {At(2000, 1, 1, 1), "己卯 丙子 戊午 癸丑", "子丑", ""},
        {At(2000, 1, 1, 2, 59), "己卯 丙子 戊午 癸丑", "子丑", ""},
        {At(2000, 1, 1, 3), "己卯 丙子 戊午 甲寅", "子丑", ""},
        {At(1900, 3, 1, 12), "庚子 戊寅 癸酉 戊午", "戌亥", "1900 counts 365 days"},
        {At(1900, 1, 31), "己亥 丁丑 甲辰 甲子", "寅卯", "first moment of the range"},
        {At(2050, 12, 31, 23), "庚午 戊子 丙戌 戊子", "午未", "day pillar of 2051-01-01"},
        {At(2050, 12, 31, 23, 59, 59), "庚午 戊子 丙戌 戊子", "午未", "last second of the range"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(MinuteText(r.birth));
        const CBaziChart c(r.birth);
        EXPECT_EQ(Pillars(c), r.pillars);
        EXPECT_EQ(U8(c.VoidBranchesText()), r.voids);
    }
}

TEST(BaziChart, PillarIndices) {
    const CBaziChart c(At(1992, 12, 3, 19));
    EXPECT_EQ(YearPillarIndex(c), 8);
    EXPECT_EQ(MonthPillarIndex(c), 47);
    EXPECT_EQ(DayPillarIndex(c), 49);
    EXPECT_EQ(HourPillarIndex(c), 58);
    // (1924 - 1865) mod 60 is 59, and December 1923 closes month base 59: both then read 60.
    const CBaziChart year60(At(1924, 3, 1));
    EXPECT_EQ(YearPillarIndex(year60), 60);
    EXPECT_EQ(U8(year60.YearPillarText()), "甲子");
    const CBaziChart month60(At(1923, 12, 20));
    EXPECT_EQ(MonthPillarIndex(month60), 60);
    EXPECT_EQ(U8(month60.MonthPillarText()), "甲子");
}

TEST(BaziChart, VoidBranchesOfTheSixDecades) {
    struct Row {
        DateTimeValue birth;  // days 甲子, 甲戌, 甲申, 甲午, 甲辰, 甲寅
        const char* voids;
    };
    const Row rows[] = {
        {At(2000, 1, 7), "戌亥"}, {At(2000, 1, 17), "申酉"}, {At(2000, 1, 27), "午未"},
        {At(2000, 2, 6), "辰巳"}, {At(2000, 2, 16), "寅卯"}, {At(2000, 2, 26), "子丑"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(MinuteText(r.birth));
        const CBaziChart c(r.birth);
        EXPECT_EQ(DayPillarIndex(c) % 10, 0);
        EXPECT_EQ(U8(c.VoidBranchesText()), r.voids);
    }
}

TEST(BaziChart, HourStemFollowsTheDayStem) {
    struct Row {
        DateTimeValue birth;
        const char* dayAndHour;
        const char* note;
    };
    const Row rows[] = {
        {At(2000, 1, 7), "甲子 甲子", "甲 day"},  {At(2000, 1, 8), "乙丑 丙子", "乙 day"},
        {At(2000, 1, 9), "丙寅 戊子", "丙 day"},  {At(2000, 1, 10), "丁卯 庚子", "丁 day"},
        {At(2000, 1, 11), "戊辰 壬子", "戊 day"}, {At(2000, 1, 12), "己巳 甲子", "己 day"},
        {At(2000, 1, 6, 23), "甲子 甲子", "23:00 of the 癸 day before"},
        {At(2000, 1, 7, 22, 59), "甲子 乙亥", "last double hour"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const CBaziChart c(r.birth);
        EXPECT_EQ(U8(c.DayPillarText() + u" " + c.HourPillarText()), r.dayAndHour);
    }
}

// 1992-12-03 is a 癸丑 day, the 4th a 甲寅 day; a 癸 day's hours start with 壬子, a 甲 day's
// with 甲子.
TEST(BaziChart, ZiHourSchools) {
    using enum ZiHourSchool;
    const struct Row {
        DateTimeValue birth;
        ZiHourSchool school;
        const char* dayAndHour;
        const char* note;
    } rows[] = {
        {At(1992, 12, 3, 23, 30), ZI_NEXT_DAY, "甲寅 甲子", "the day turns at 23:00"},
        {At(1992, 12, 3, 23, 30), ZI_SAME_DAY, "癸丑 壬子", "day and hour stay: the 癸 day's own 子 hour"},
        {At(1992, 12, 3, 23, 30), ZI_SPLIT, "癸丑 甲子", "the day stays, the hour is the next day's 子"},
        {At(1992, 12, 3, 22, 59), ZI_SAME_DAY, "癸丑 癸亥", "before 23:00 every school agrees"},
        {At(1992, 12, 3, 22, 59), ZI_SPLIT, "癸丑 癸亥", "before 23:00, split"},
        {At(1992, 12, 4, 0, 30), ZI_SAME_DAY, "甲寅 甲子", "after midnight every school agrees"},
        {At(1992, 12, 4, 0, 30), ZI_SPLIT, "甲寅 甲子", "after midnight, split"},
        {At(2000, 1, 6, 23), ZI_SAME_DAY, "癸亥 壬子", "23:00 sharp of a 癸 day"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const CBaziChart c(r.birth, TermSource::TERMS_FORMULA, DateTimeValue{0.0, DateTimeStatus::Null}, r.school);
        EXPECT_EQ(U8(c.DayPillarText() + u" " + c.HourPillarText()), r.dayAndHour);
        const CBaziChart nextDay(r.birth);
        EXPECT_EQ(c.YearPillarText() + c.MonthPillarText(), nextDay.YearPillarText() + nextDay.MonthPillarText())
            << "the school moves neither the year nor the month";
    }
}

TEST(ZiHourSchool, NamesRoundTrip) {
    for (const ZiHourSchool school : {ZiHourSchool::ZI_NEXT_DAY, ZiHourSchool::ZI_SAME_DAY, ZiHourSchool::ZI_SPLIT}) {
        EXPECT_EQ(ZiHourSchoolFromName(ZiHourSchoolName(school)), school);
    }
    EXPECT_EQ(ZiHourSchoolName(ZiHourSchool::ZI_NEXT_DAY), "next-day");
    EXPECT_EQ(ZiHourSchoolFromName("Split"), std::nullopt) << "names are exact";
    EXPECT_EQ(ZiHourSchoolFromName(""), std::nullopt);
}

// Over every day of the range: the day pillar steps by one, the month pillar by at most one
// and always in the month its boundary term opens, month stems fit the year stem and hour
// stems the day stem.
TEST(BaziChart, PillarsStayConsistentOverTheRange) {
    int32_t previousDay = -1, previousMonth = -1, previousYear = -1;
    int32_t failures = 0;
    int32_t i = 0;
    for (DateTimeValue v = At(1900, 1, 31, 12); DateTimeFields(v)->year <= 2050; v = AddSpan(v, {1.0}), ++i) {
        // A different hour each day, away from 23:00 so the day pillar steps evenly.
        const DateTimeValue birth = AddSpan(v, SpanFromParts(0, i % 11 - 12, i % 60, 0));
        const CBaziChart c(birth);
        const int32_t year = YearPillarIndex(c) % 60, month = MonthPillarIndex(c) % 60;
        const int32_t day = DayPillarIndex(c), hour = HourPillarIndex(c);
        int32_t jieMonth = 0;  // Gregorian month whose jie term is boundaryTerms[0]
        for (int32_t m = 1; m <= 12; ++m) {
            if (c.boundaryTerms[0].name == TermName(2 * m - 1)) jieMonth = m;
        }
        const bool ok = (previousDay < 0 || day == (previousDay + 1) % 60) &&
                        (previousMonth < 0 || month == previousMonth || month == (previousMonth + 1) % 60) &&
                        (previousYear < 0 || year == previousYear || year == (previousYear + 1) % 60) &&
                        month % 12 == jieMonth % 12 && (month + 58) / 12 % 5 == year % 5 &&
                        (hour + 60) / 12 % 5 == day % 5 && hour % 12 == (c.BirthHour() + 1) / 2 % 12;
        if (!ok && ++failures <= 5) ADD_FAILURE() << MinuteText(birth) << ": " << Pillars(c);
        previousDay = day, previousMonth = month, previousYear = year;
    }
    EXPECT_EQ(failures, 0);
}

TEST(BaziChart, LuckCycles) {
    struct Row {
        DateTimeValue birth;
        Gender gender;
        const char* pillars;
        LuckStart start;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 19), MALE, "壬子 癸丑 甲寅 乙卯 丙辰 丁巳 戊午 己未", {1, 1, 19, 4},
         "yang year, man: forward to 大雪"},
        {At(1992, 12, 3, 19), FEMALE, "庚戌 己酉 戊申 丁未 丙午 乙巳 甲辰 癸卯", {8, 9, 5, 2},
         "yang year, woman: backward from 立冬, counted from the birth as a man's"},
        {At(1992, 12, 3, 19, 0, 1), MALE, "壬子 癸丑 甲寅 乙卯 丙辰 丁巳 戊午 己未", {1, 1, 19, 2},
         "the extra second shortens the span"},
        {At(2000, 2, 4, 20, 35), MALE, "丙子 乙亥 甲戌 癸酉 壬申 辛未 庚午 己巳", {9, 9, 28, 8},
         "before 立春's seconds: yin year, backward from 小寒"},
        {At(2000, 2, 4, 20, 35), FEMALE, "戊寅 己卯 庚辰 辛巳 壬午 癸未 甲申 乙酉", {0, 0, 0, 0},
         "立春 printed 20:35: the span to it from 20:35:00 is nothing"},
        {At(2000, 2, 4, 21), MALE, "己卯 庚辰 辛巳 壬午 癸未 甲申 乙酉 丙戌", {9, 10, 27, 22},
         "after 立春: forward to 惊蛰"},
        {At(2000, 2, 4, 21), FEMALE, "丁丑 丙子 乙亥 甲戌 癸酉 壬申 辛未 庚午", {0, 0, 2, 2},
         "25 minutes after 立春"},
        {At(2000, 2, 3, 21), MALE, "丙子 乙亥 甲戌 癸酉 壬申 辛未 庚午 己巳", {9, 6, 0, 10},
         "a day before 立春"},
        {At(1984, 2, 2, 23, 30), MALE, "甲子 癸亥 壬戌 辛酉 庚申 己未 戊午 丁巳", {9, 1, 29, 6},
         "yin year, man: backward"},
        {At(1923, 12, 20), FEMALE, "乙丑 丙寅 丁卯 戊辰 己巳 庚午 辛未 壬申", {5, 11, 20, 10},
         "month index 60 steps forward to 1; to 小寒 1924-01-06 22:05: 25805 minutes"},
        {At(2015, 7, 17, 22, 38), FEMALE, "甲申 乙酉 丙戌 丁亥 戊子 己丑 庚寅 辛卯", {7, 0, 26, 0},
         "yin year, woman: forward to 立秋 2015-08-08 03:50, 30552 minutes, from the birth itself"},
        {At(2015, 7, 17, 22, 38), MALE, "壬午 辛巳 庚辰 己卯 戊寅 丁丑 丙子 乙亥", {3, 4, 22, 22},
         "the same birth for a man: backward to 小暑 2015-07-07 18:03, 14675 minutes"},
        {At(1923, 12, 20), MALE, "癸亥 壬戌 辛酉 庚申 己未 戊午 丁巳 丙辰", {3, 10, 5, 2},
         "month index 60 steps backward to 59; from 大雪 1923-12-08 10:59"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(MinuteText(r.birth));
        const CBaziChart c(r.birth);
        std::vector<std::u16string> list;
        const LuckStart s = c.ComputeLuckCycles(r.gender, list);
        EXPECT_EQ(LuckPillars(list), r.pillars);
        EXPECT_EQ(std::tie(s.years, s.months, s.days, s.hours),
                  std::tie(r.start.years, r.start.months, r.start.days, r.start.hours))
            << testing::PrintToString(s);
    }
}

TEST(BaziChart, LuckCyclesAppendToTheList) {
    const CBaziChart c(At(1992, 12, 3, 19));
    std::vector<std::u16string> list{u"x"};
    c.ComputeLuckCycles(MALE, list);
    c.ComputeLuckCycles(MALE, list);
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list[0], u"x");
    EXPECT_EQ(list[1], list[9]) << "same result on every call";
}

TEST(BaziChart, BirthFieldsRoundedToTheSecond) {
    const CBaziChart c(At(1992, 12, 3, 19, 7, 30));
    EXPECT_EQ(std::vector<int32_t>({c.BirthYear(), c.BirthMonth(), c.BirthDay(), c.BirthHour(),
                                    c.BirthMinute(), c.BirthSecond()}),
              std::vector<int32_t>({1992, 12, 3, 19, 7, 30}));
    // 0.4 s before midnight is the next day everywhere in the chart.
    const CBaziChart late({At(2023, 3, 22).value - 0.4 * SECOND});
    EXPECT_EQ(late.BirthDay(), 22);
    EXPECT_EQ(late.BirthHour(), 0);
    EXPECT_EQ(U8(late.LunarMonthText() + late.LunarDayText()), "闰二月初一");
    EXPECT_EQ(U8(late.DayPillarText()), U8(CBaziChart(At(2023, 3, 22)).DayPillarText()));
}

TEST(BaziChart, ReadsTheBirthAsItIsWhenCalled) {
    CBaziChart c(At(1992, 12, 3, 19));
    c.birth = At(1992, 12, 3, 9);
    EXPECT_EQ(c.BirthHour(), 9);
    EXPECT_EQ(U8(c.HourPillarText()), "丁巳");
    c.birth.status = DateTimeStatus::Invalid;
    EXPECT_FALSE(c.IsInRange());
    EXPECT_EQ(c.BirthHour(), -1);
    EXPECT_EQ(c.HourPillarText(), u"");
}

// The day and hour pillars read their own moment (a birthplace's solar time); the lunar date,
// the terms, the year and month pillars and the start of luck stay with the birth.
TEST(BaziChart, DayAndHourFromTheirOwnMoment) {
    const DateTimeValue NONE{0.0, DateTimeStatus::Null};
    struct Row {
        DateTimeValue birth;
        DateTimeValue dayHour;
        const char* pillars;
        const char* voidBranches;
        const char* note;
    };
    const Row rows[] = {
        {At(1992, 12, 3, 1, 30), NONE, "壬申 辛亥 癸丑 癸丑", "寅卯", "no moment of their own"},
        {At(1992, 12, 3, 1, 30), At(1992, 12, 2, 22, 44), "壬申 辛亥 壬子 辛亥", "寅卯",
         "喀什's solar time: the day before (壬子 = 癸丑 - 1), its 亥 hour"},
        // 立春 1980 at 00:07 (the formula): the birth is after it, its solar time before.
        {At(1980, 2, 5, 1, 30), NONE, "庚申 戊寅 戊申 癸丑", "寅卯", "after 立春 in Beijing"},
        {At(1980, 2, 5, 1, 30), At(1980, 2, 4, 22, 20), "庚申 戊寅 丁未 辛亥", "寅卯",
         "喀什: the day and hour of 4 February, the year and month of the instant"},
        {At(1992, 12, 3, 22, 30), At(1992, 12, 3, 23, 10), "壬申 辛亥 甲寅 甲子", "子丑",
         "east of Beijing past 23:00: the next day's 子 hour"},
        {At(1992, 12, 3, 23, 30), At(1992, 12, 3, 22, 50), "壬申 辛亥 癸丑 癸亥", "寅卯",
         "west of Beijing before 23:00: still the calendar day"},
        {At(1992, 12, 3, 19), {At(1992, 12, 3, 18).value, DateTimeStatus::Invalid}, "壬申 辛亥  ", "",
         "an invalid moment: no day or hour pillar"},
        {At(1992, 12, 3, 5, 30), {At(1992, 12, 3, 4, 59, 59).value + 0.79 / 86400}, "壬申 辛亥 癸丑 甲寅", "寅卯",
         "04:59:59.79 is still the 寅 hour, though it rounds to 05:00:00"},
        {At(1977, 3, 19, 0, 2), {At(1977, 3, 18, 22, 59, 59).value + 0.586 / 86400}, "丁巳 癸卯 甲戌 乙亥", "申酉",
         "22:59:59.586 (106.51°E) is the 亥 hour of 18 March, not the 子 hour of the next day"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const CBaziChart c(r.birth, TermSource::TERMS_FORMULA, r.dayHour);
        EXPECT_EQ(Pillars(c), r.pillars);
        EXPECT_EQ(U8(c.VoidBranchesText()), r.voidBranches);
        EXPECT_EQ(c.DayHourMoment().value, r.dayHour.value);
        EXPECT_EQ(c.birth.value, r.birth.value);
    }
    // Chinese New Year 1980 fell on 16 February: 5 February is the 19th of the last month of
    // 己未, whatever the solar time says. The luck runs forward (a yang year, male) from the
    // instant to 惊蛰 1980-03-05 18:14: 42764 minutes, 9 years 10 months 23 days 16 hours.
    const CBaziChart kashgar(At(1980, 2, 5, 1, 30), TermSource::TERMS_FORMULA, At(1980, 2, 4, 22, 20));
    EXPECT_EQ(U8(kashgar.LunarYearText() + kashgar.LunarMonthText() + kashgar.LunarDayText()), "己未年腊月十九");
    EXPECT_EQ(Slot(kashgar.boundaryTerms[0]), "立春 1980-02-05 00:07");
    std::vector<std::u16string> luck;
    const LuckStart s = kashgar.ComputeLuckCycles(MALE, luck);
    EXPECT_EQ(std::tie(s.years, s.months, s.days, s.hours), std::make_tuple(9, 10, 23, 16));
    EXPECT_EQ(LuckPillars(luck), "己卯 庚辰 辛巳 壬午 癸未 甲申 乙酉 丙戌");
    // Out of range the moment of its own changes nothing: the chart reads no table.
    const CBaziChart early(At(1900, 1, 30, 23), TermSource::TERMS_FORMULA, At(1900, 1, 31, 1));
    EXPECT_FALSE(early.IsInRange());
    EXPECT_EQ(Pillars(early), "   ");
}

TEST(BaziChart, OutOfRangeOrInvalidBirthsReadNothing) {
    struct Row {
        DateTimeValue birth;
        bool fieldsAvailable;
        const char* note;
    };
    const Row rows[] = {
        {AddSpan(At(1900, 1, 31), {-SECOND}), true, "last second before the range"},
        {At(1899, 12, 30), true, "the epoch"},
        {At(2051, 1, 1), true, "first moment after the range"},
        {{At(2051, 1, 1).value - 0.4 * SECOND}, true, "rounds into 2051"},
        {At(100, 1, 1), true, "first representable moment"},
        {At(9999, 12, 31, 23, 59, 59), true, "last representable moment"},
        {{At(1992, 12, 3).value, DateTimeStatus::Invalid}, false, "invalid status"},
        {{At(1992, 12, 3).value, DateTimeStatus::Null}, false, "null status"},
        {{std::nan("")}, false, "not a number"},
        {{1e300}, false, "far outside"},
        {{-1e300}, false, "far outside, negative"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        const CBaziChart c(r.birth);
        EXPECT_FALSE(c.IsInRange());
        EXPECT_EQ(std::vector<int32_t>({c.lunarYear, c.lunarMonth, c.leapMonthOfYear, c.isLeapMonth, c.lunarDay}),
                  std::vector<int32_t>(5, -1));
        EXPECT_EQ(U8(c.LunarYearText() + c.LunarMonthText() + c.LunarDayText()), "");
        EXPECT_EQ(Pillars(c), "   ");
        EXPECT_EQ(c.VoidBranchesText(), u"");
        EXPECT_EQ(std::vector<int32_t>({YearPillarIndex(c), MonthPillarIndex(c), DayPillarIndex(c),
                                        HourPillarIndex(c)}),
                  std::vector<int32_t>(4, -1));
        for (const TermSlot& t : {c.monthTerms[0], c.monthTerms[1], c.boundaryTerms[0], c.boundaryTerms[1]}) {
            EXPECT_EQ(t.name, u"");
            EXPECT_EQ(t.moment.value, 0.0);
        }
        std::vector<std::u16string> list;
        const LuckStart s = c.ComputeLuckCycles(MALE, list);
        EXPECT_EQ(list, std::vector<std::u16string>(8));
        EXPECT_EQ(std::tie(s.years, s.months, s.days, s.hours), std::make_tuple(0, 0, 0, 0));
        EXPECT_EQ(c.BirthYear() != -1, r.fieldsAvailable);
        EXPECT_EQ(c.birth.status, r.birth.status);
    }
    EXPECT_TRUE(CBaziChart(At(1900, 1, 31)).IsInRange());
    EXPECT_TRUE(CBaziChart(At(2050, 12, 31, 23, 59, 59)).IsInRange());
    const CBaziChart invalid({At(1992, 12, 3).value, DateTimeStatus::Invalid});
    EXPECT_EQ(std::vector<int32_t>({invalid.BirthYear(), invalid.BirthMonth(), invalid.BirthDay(),
                                    invalid.BirthHour(), invalid.BirthMinute(), invalid.BirthSecond()}),
              std::vector<int32_t>(6, -1));
}

}  // namespace
}  // namespace tavrin
