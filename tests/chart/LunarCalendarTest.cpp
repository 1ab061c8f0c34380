#include "chart/LunarCalendar.h"

#include <gtest/gtest.h>

#include "chart/Sexagenary.h"
#include "tests/chart/ChartTestSupport.h"

namespace tavrin {
namespace {

using test::U8;

// The text the report prints for a lunar date: 壬申年十一初十.
std::string LunarText(const LunarDate& date) {
    std::u16string text = PillarText((date.year - 4) % 60) + u"年";
    if (date.leap) text += u"闰";
    text += LUNAR_MONTH_NAMES[static_cast<size_t>(date.month - 1)];
    return U8(text + LunarDayName(date.day));
}

TEST(LunarTable, EachYearEndsTheDayBeforeTheNextNewYear) {
    for (int32_t y = LUNAR_FIRST_YEAR; y < LUNAR_LAST_YEAR; ++y) {
        SCOPED_TRACE(y);
        const int32_t gregorianDays = DayOfYear(13, y, 1) - 1;
        EXPECT_EQ(gregorianDays - NewYearOffset(y) + NewYearOffset(y + 1), LunarYearLength(y));
    }
}

TEST(LunarTable, LookupsAtAndOutsideItsEnds) {
    EXPECT_EQ(NewYearOffset(1900), 30);
    EXPECT_EQ(NewYearOffset(2050), 22);
    EXPECT_EQ(NewYearOffset(1899), -1);
    EXPECT_EQ(NewYearOffset(2051), -1);
    EXPECT_EQ(LeapMonthOf(1900), 8);
    EXPECT_EQ(LeapMonthOf(1899), 0);
    EXPECT_EQ(LeapMonthOf(2051), 0);
    EXPECT_EQ(LeapMonthLength(1900), 29);
    EXPECT_EQ(LeapMonthLength(1992), 0);
    EXPECT_EQ(LunarMonthLength(2050, 12), 29);
    EXPECT_EQ(LunarYearLength(1899), 0);
}

TEST(LunarTable, OfficialCalendarWords) {
    // 1933: 闰五月 has 30 days and 六月 29; 1996: 五月 has 30 days; 2033: 闰十一月.
    EXPECT_EQ(LeapMonthOf(1933), 5);
    EXPECT_EQ(LeapMonthLength(1933), 30);
    EXPECT_EQ(LunarMonthLength(1933, 6), 29);
    EXPECT_EQ(LunarMonthLength(1996, 5), 30);
    EXPECT_EQ(LeapMonthOf(2033), 11);
    EXPECT_EQ(LeapMonthLength(2033), 29);
}

TEST(SolarToLunar, DatesAndTexts) {
    struct Row {
        int32_t y, m, d;
        const char* expected;
        const char* note;
    };
    const Row rows[] = {
        {1900, 1, 31, "庚子年正月初一", "first day of the table"},
        {1900, 3, 1, "庚子年二月初一", "1900 has no 29 February"},
        {1900, 9, 24, "庚子年闰八月初一", "leap month of the first year"},
        {1901, 2, 18, "庚子年腊月三十", "last day of a lunar year"},
        {1901, 2, 19, "辛丑年正月初一", "its New Year"},
        {1933, 7, 22, "癸酉年闰五月三十", "official word: 30-day leap month"},
        {1933, 7, 23, "癸酉年六月初一", ""},
        {1984, 2, 1, "癸亥年腊月三十", "before New Year: previous lunar year"},
        {1984, 2, 2, "甲子年正月初一", ""},
        {1992, 12, 3, "壬申年十一初十", "month 11 prints without 月"},
        {1996, 7, 15, "丙子年五月三十", "official word: 30-day fifth month"},
        {1996, 7, 16, "丙子年六月初一", ""},
        {2000, 2, 4, "己卯年腊月廿九", ""},
        {2017, 7, 23, "丁酉年闰六月初一", ""},
        {2020, 5, 23, "庚子年闰四月初一", ""},
        {2023, 3, 21, "癸卯年二月三十", ""},
        {2023, 3, 22, "癸卯年闰二月初一", ""},
        {2023, 4, 20, "癸卯年三月初一", ""},
        {2033, 8, 25, "癸丑年八月初一", "official word: no leap month after month 7"},
        {2033, 12, 22, "癸丑年闰十一初一", "official word: leap month after month 11"},
        {2034, 1, 20, "癸丑年腊月初一", ""},
        {2050, 12, 31, "庚午年十一十八", "last day of the range"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        SCOPED_TRACE(testing::Message() << r.y << '-' << r.m << '-' << r.d);
        const std::optional<LunarDate> date = SolarToLunar(r.y, r.m, r.d);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(LunarText(*date), r.expected);
    }
}

TEST(SolarToLunar, FieldsOfALeapMonthDay) {
    const std::optional<LunarDate> date = SolarToLunar(2023, 3, 22);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year, 2023);
    EXPECT_EQ(date->month, 2);
    EXPECT_TRUE(date->leap);
    EXPECT_EQ(date->day, 1);
    EXPECT_EQ(date->leapMonthOfYear, 2);
}

TEST(SolarToLunar, NothingOutsideTheTable) {
    struct Row {
        int32_t y, m, d;
        const char* note;
    };
    const Row rows[] = {
        {1900, 1, 30, "day before the first New Year"},
        {1899, 12, 31, "last day of 1899"},
        {2051, 1, 1, "day after the last day"},
        {2000, 2, 30, "no such day"},
        {2000, 13, 1, "month 13"},
        {2000, 0, 1, "month 0"},
        {2000, 1, 0, "day 0"},
        {INT32_MAX, INT32_MAX, INT32_MAX, "extremes"},
        {INT32_MIN, 1, 1, "least year"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        EXPECT_FALSE(SolarToLunar(r.y, r.m, r.d).has_value());
    }
}

TEST(LunarDayName, OneToThirty) {
    std::string days;
    for (int32_t d = 0; d <= 31; ++d) days += U8(LunarDayName(d)) + " ";
    EXPECT_EQ(days,
              " 初一 初二 初三 初四 初五 初六 初七 初八 初九 初十 十一 十二 十三 十四 十五 十六 "
              "十七 十八 十九 二十 廿一 廿二 廿三 廿四 廿五 廿六 廿七 廿八 廿九 三十  ");
}

}  // namespace
}  // namespace tavrin
