#include "report/Report.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

// Joins lines with CR LF, as the report does; the report ends with an empty line, so the
// last two elements of a whole report are empty.
std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
    std::u16string text;
    bool first = true;
    for (std::u16string_view line : lines) {
        if (!first) text += u"\r\n";
        text += line;
        first = false;
    }
    return text;
}

// Line 5 ends with the brand and the credit web address of this build.
std::u16string CreditLine(std::u16string_view branches) {
    return std::u16string(branches) + u"　　青禾" + Utf8ToUtf16(TAVRIN_CREDIT_URL);
}

DateTimeValue Moment(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                     int32_t second = 0) {
    return DateTimeFromFields(year, month, day, hour, minute, second);
}

std::u16string ComposeAt(DateTimeValue birth, DateTimeValue now) {
    const CScopedClock clock(now);
    const CBaziChart chart(birth);
    return ComposeReport(chart);
}

// The chart of 1992-12-03 19:00 male: forward luck from 辛亥, 1 year 1 month 19 days
// 4 hours, so the start of luck is 1994-01-16 23:00.
const DateTimeValue EXAMPLE_BIRTH = Moment(1992, 12, 3, 19, 0);
const DateTimeValue EXAMPLE_LUCK_START = Moment(1994, 1, 16, 23, 0);

std::u16string ExampleReport(std::u16string_view ages, std::u16string_view stems,
                             std::u16string_view branches) {
    return Lines({u"公历：1992年12月3日19时",
                  u"农历：壬申年十一初十",
                  u"",
                  u"乾造　壬　辛　癸　壬　　（寅卯空）",
                  CreditLine(u"　　　申　亥　丑　戌"),
                  u"",
                  u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　",
                  u"1年1月19日上运",
                  u"",
                  ages,
                  stems,
                  branches,
                  u"",
                  u""});
}

DateTimeValue DaysAfterLuckStart(double days) {
    return AddSpan(EXAMPLE_LUCK_START, SpanFromParts(days, 0, 0, 0));
}

TEST(ComposeReport, MarksTheLuckPeriodOfNow) {
    struct Row {
        const char* note;
        DateTimeValue now;
        std::u16string expected;
    };
    const std::u16string unmarked = ExampleReport(
        u"年龄：　 1　11　21　31　41　51　61　71　",
        u"大运：　壬　癸　甲　乙　丙　丁　戊　己　",
        u"　　　　子　丑　寅　卯　辰　巳　午　未　");
    const Row rows[] = {
        {"the full example: 12022 days after the start, P = 3", Moment(2026, 12, 17, 12, 0),
         ExampleReport(u"年龄：　 1　11　21　 [31] 　41　51　61　71　",
                       u"大运：　壬　癸　甲　［乙］　丙　丁　戊　己　",
                       u"　　　　子　丑　寅　［卯］　辰　巳　午　未　")},
        {"luck not started yet: 229 days before the start, P = 0", Moment(1993, 6, 1, 0, 0),
         ExampleReport(u"年龄：　 [ 1] 　11　21　31　41　51　61　71　",
                       u"大运：　［壬］　癸　甲　乙　丙　丁　戊　己　",
                       u"　　　　［子］　丑　寅　卯　辰　巳　午　未　")},
        {"3652 days before the start still truncates to P = 0", DaysAfterLuckStart(-3652),
         ExampleReport(u"年龄：　 [ 1] 　11　21　31　41　51　61　71　",
                       u"大运：　［壬］　癸　甲　乙　丙　丁　戊　己　",
                       u"　　　　［子］　丑　寅　卯　辰　巳　午　未　")},
        {"3653 days before the start: P = -1, no mark", DaysAfterLuckStart(-3653), unmarked},
        {"last day of the eighth period: P = 7", DaysAfterLuckStart(29219),
         ExampleReport(u"年龄：　 1　11　21　31　41　51　61　 [71] 　",
                       u"大运：　壬　癸　甲　乙　丙　丁　戊　［己］　",
                       u"　　　　子　丑　寅　卯　辰　巳　午　［未］　")},
        {"8 x 3652.49 days after the start: P = 8, no mark", DaysAfterLuckStart(29220), unmarked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ComposeAt(EXAMPLE_BIRTH, row.now), row.expected);
    }
}

TEST(ComposeReport, GenderAndMinute) {
    struct Row {
        const char* note;
        DateTimeValue birth;
        std::u16string expected;
    };
    const Row rows[] = {
        {"seconds 1: 坤造, backward luck from 立冬, 8 years 9 months 5 days, start 2001-07-24",
         Moment(1992, 12, 3, 19, 0, 1),
         Lines({u"公历：1992年12月3日19时",
                u"农历：壬申年十一初十",
                u"",
                u"坤造　壬　辛　癸　壬　　（寅卯空）",
                CreditLine(u"　　　申　亥　丑　戌"),
                u"",
                u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　",
                u"8年9月5日上运",
                u"",
                u"年龄：　 8　18　 [28] 　38　48　58　68　78　",
                u"大运：　庚　己　［戊］　丁　丙　乙　甲　癸　",
                u"　　　　戌　酉　［申］　未　午　巳　辰　卯　",
                u"",
                u""})},
        {"minute 5 is printed; 3 days 9 hours 45 minutes to 大雪",
         Moment(1992, 12, 3, 19, 5),
         Lines({u"公历：1992年12月3日19时5分",
                u"农历：壬申年十一初十",
                u"",
                u"乾造　壬　辛　癸　壬　　（寅卯空）",
                CreditLine(u"　　　申　亥　丑　戌"),
                u"",
                u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　",
                u"1年1月18日上运",
                u"",
                u"年龄：　 1　11　21　 [31] 　41　51　61　71　",
                u"大运：　壬　癸　甲　［乙］　丙　丁　戊　己　",
                u"　　　　子　丑　寅　［卯］　辰　巳　午　未　",
                u"",
                u""})},
        {"a birth without fields prints -1 and counts as female; the chart gives no texts, "
         "and the mark still follows the birth's value",
         DateTimeValue{EXAMPLE_BIRTH.value, DateTimeStatus::Invalid},
         Lines({u"公历：-1年-1月-1日-1时",
                u"农历：",
                u"",
                u"坤造　　　　　　（空）",
                CreditLine(u"　　　　　　"),
                u"",
                u"：1899-12-30 00:00　：1899-12-30 00:00　",
                u"0年0月0日上运",
                u"",
                u"年龄：　 0　10　20　 [30] 　40　50　60　70　",
                u"大运：　　　　［］　　　　　",
                u"　　　　　　　［］　　　　　",
                u"",
                u""})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ComposeAt(row.birth, Moment(2026, 12, 17, 12, 0)), row.expected);
    }
}

TEST(ComposeReport, ReadsTheClockOnce) {
    int readings = 0;
    SetClock([&readings] {
        ++readings;
        return DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    });
    const CBaziChart chart(EXAMPLE_BIRTH);
    const std::u16string text = ComposeReport(chart);
    SetClock(nullptr);
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(text, ComposeReportAt(chart, DateTimeFromFields(2026, 12, 17, 12, 0, 0)));
}

TEST(AppendReportMoment, WritesWhatFormatDateTimeWrites) {
    struct Row {
        const char* note;
        DateTimeValue v;
    };
    const Row rows[] = {
        {"a term moment", Moment(1992, 12, 7, 4, 50)},
        {"the epoch", DateTimeValue{}},
        {"first representable moment", Moment(100, 1, 1, 0, 0)},
        {"last representable moment", Moment(9999, 12, 31, 23, 59, 59)},
        {"0.4 s before midnight rounds to the next day", DateTimeValue{3.0 - 0.4 / 86400}},
        {"before the epoch, fraction forward from midnight", DateTimeValue{-1.25}},
        {"status invalid", DateTimeValue{2.0, DateTimeStatus::Invalid}},
        {"status null", DateTimeValue{2.0, DateTimeStatus::Null}},
        {"past 9999-12-31", DateTimeValue{3e6}},
        {"not a number", DateTimeValue{std::nan("")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::u16string text = u"x";
        AppendReportMoment(text, row.v);
        EXPECT_EQ(text, u"x" + FormatDateTime(row.v, "%Y-%m-%d %H:%M"));
    }
    // Every minute of one leap day and every day of the lunar table's span at 23:59.
    for (double minute = 0; minute < 1440; ++minute) {
        const DateTimeValue v = AddSpan(Moment(2024, 2, 29, 0, 0), SpanFromParts(0, 0, minute, 0));
        std::u16string text;
        AppendReportMoment(text, v);
        ASSERT_EQ(text, FormatDateTime(v, "%Y-%m-%d %H:%M")) << minute;
    }
    for (double day = 0; day < 151 * 366; ++day) {
        const DateTimeValue v = AddSpan(Moment(1900, 1, 1, 23, 59), SpanFromParts(day, 0, 0, 0));
        std::u16string text;
        AppendReportMoment(text, v);
        ASSERT_EQ(text, FormatDateTime(v, "%Y-%m-%d %H:%M")) << day;
    }
}

// In precise mode the layout is the same; the terms are the table's, cut to the minute
// (立冬 at 11:57:01, 大雪 at 04:44:11), and the start of luck runs to 大雪's second: 3 days
// 9 h 44 min 11 s are 4904 minutes, 1 year 1 month 18 days 16 hours, so the luck starts on
// 1994-01-16 at 11:00 and 2026-12-17 lies in the fourth period.
TEST(ComposeReport, PreciseTermsKeepTheLayout) {
    const CScopedClock clock(Moment(2026, 12, 17, 12, 0));
    const CBaziChart chart(EXAMPLE_BIRTH, TermSource::TERMS_PRECISE);
    EXPECT_EQ(ComposeReport(chart), Lines({u"公历：1992年12月3日19时",
                                           u"农历：壬申年十一初十",
                                           u"",
                                           u"乾造　壬　辛　癸　壬　　（寅卯空）",
                                           CreditLine(u"　　　申　亥　丑　戌"),
                                           u"",
                                           u"立冬：1992-11-07 11:57　大雪：1992-12-07 04:44　",
                                           u"1年1月18日上运",
                                           u"",
                                           u"年龄：　 1　11　21　 [31] 　41　51　61　71　",
                                           u"大运：　壬　癸　甲　［乙］　丙　丁　戊　己　",
                                           u"　　　　子　丑　寅　［卯］　辰　巳　午　未　",
                                           u"",
                                           u""}));
}

}  // namespace
}  // namespace tavrin
