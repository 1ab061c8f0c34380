#include "report/Report.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/BirthClock.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"
#include "chart/ZoneClock.h"
#include "base/Utf.h"
#include "tests/ExampleReport.h"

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

ChartReading ReadingOf(DateTimeValue birth, DateTimeValue now, Gender gender = Gender::GENDER_MALE,
                       TermSource terms = TermSource::TERMS_FORMULA, const BirthClock& clock = {}) {
    const CBaziChart chart(birth, terms, clock.DayHourMoment());
    return ReadChart(chart, gender, clock, now);
}

std::u16string ComposeAt(DateTimeValue birth, DateTimeValue now, Gender gender = Gender::GENDER_MALE) {
    return ComposeReport(ReadingOf(birth, now, gender));
}

const DateTimeValue EXAMPLE_NOW = Moment(2026, 12, 17, 12, 0);

// The chart of 1992-12-03 19:00 male, composed on 2026-12-17 12:00 (tests/ExampleReport.h):
// the one whole report of these tests; the others replace some of its lines.
const DateTimeValue EXAMPLE_BIRTH = Moment(1992, 12, 3, 19, 0);
const DateTimeValue EXAMPLE_LUCK_START = Moment(1994, 1, 22, 23, 0);
const std::u16string EXAMPLE_REPORT = test::ExampleReport();

// The example report with lines replaced, by their number from 1 (the layout's numbering).
std::u16string ExampleWith(test::ReportLineReplacements replaced) { return test::ExampleReport(u"\r\n", replaced); }

std::u16string ExampleReport(std::u16string_view ages, std::u16string_view stems, std::u16string_view branches) {
    return ExampleWith({{10, ages}, {11, stems}, {12, branches}});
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
        {"the full example: the fourth step, from 2024-01-22 23:00", EXAMPLE_NOW, EXAMPLE_REPORT},
        {"luck not started yet: no step holds", Moment(1993, 6, 1, 0, 0), unmarked},
        {"a second before the start of luck", AddSpan(EXAMPLE_LUCK_START, SpanFromParts(0, 0, 0, -1)), unmarked},
        {"the start of luck itself", EXAMPLE_LUCK_START,
         ExampleReport(u"年龄：　 [ 1] 　11　21　31　41　51　61　71　",
                       u"大运：　［壬］　癸　甲　乙　丙　丁　戊　己　",
                       u"　　　　［子］　丑　寅　卯　辰　巳　午　未　")},
        {"2024-01-22 22:59:59, a second before the fourth step", Moment(2024, 1, 22, 22, 59, 59),
         ExampleReport(u"年龄：　 1　11　 [21] 　31　41　51　61　71　",
                       u"大运：　壬　癸　［甲］　乙　丙　丁　戊　己　",
                       u"　　　　子　丑　［寅］　卯　辰　巳　午　未　")},
        {"2074-01-22 22:59:59, the last second of the eighth step", Moment(2074, 1, 22, 22, 59, 59),
         ExampleReport(u"年龄：　 1　11　21　31　41　51　61　 [71] 　",
                       u"大运：　壬　癸　甲　乙　丙　丁　戊　［己］　",
                       u"　　　　子　丑　寅　卯　辰　巳　午　［未］　")},
        {"2074-01-22 23:00: after the eighth step, no mark", Moment(2074, 1, 22, 23, 0), unmarked},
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
        Gender gender;
        std::u16string expected;
    };
    const Row rows[] = {
        {"female: 坤造, backward luck from 立冬, 8 years 9 months 5 days, start 2001-07-24", EXAMPLE_BIRTH,
         Gender::GENDER_FEMALE,
         ExampleWith({{4, u"坤造　壬　辛　癸　壬　　（寅卯空）"},
                      {8, u"8年9月5日上运"},
                      {10, u"年龄：　 8　18　 [28] 　38　48　58　68　78　"},
                      {11, u"大运：　庚　己　［戊］　丁　丙　乙　甲　癸　"},
                      {12, u"　　　　戌　酉　［申］　未　午　巳　辰　卯　"}})},
        {"minute 5 is printed; 3 days 9 hours 45 minutes to 大雪", Moment(1992, 12, 3, 19, 5), Gender::GENDER_MALE,
         ExampleWith({{1, u"公历：1992年12月3日19时5分"}, {8, u"1年1月18日上运"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ComposeAt(row.birth, EXAMPLE_NOW, row.gender), row.expected);
    }
}

// The command line's UTF-8 report is the window's text in UTF-8, CR LF or LF at every line end.
TEST(AppendReportUtf8, IsTheTextInUtf8) {
    const BirthClock clock = ReadBirthClock(Moment(1980, 2, 5, 1, 30), {false, 75.99});
    const std::vector<ChartWarning> warnings = {{ChartWarningKind::WARNING_LATE_ZI_HOUR, {}, u"", {}, u"一条提示"}};
    struct Row {
        const char* note;
        ChartReading reading;
        ReportAdditions additions;
    };
    const Row rows[] = {
        {"the example", ReadingOf(EXAMPLE_BIRTH, EXAMPLE_NOW), {}},
        {"female, precise terms", ReadingOf(EXAMPLE_BIRTH, EXAMPLE_NOW, Gender::GENDER_FEMALE, TermSource::TERMS_PRECISE), {}},
        {"a corrected clock, a place and a warning",
         ReadingOf(clock.instant, EXAMPLE_NOW, Gender::GENDER_MALE, TermSource::TERMS_FORMULA, clock),
         {u"新疆喀什", &warnings}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const std::string crlf = Utf16ToUtf8(ComposeReport(row.reading, row.additions));
        std::string lf = crlf;
        for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
        std::string text = "x";
        AppendReportUtf8(text, row.reading, row.additions, true);
        EXPECT_EQ(text, "x" + crlf);
        text = "x";
        AppendReportUtf8(text, row.reading, row.additions, false);
        EXPECT_EQ(text, "x" + lf);
    }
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
// 1994-01-22 at 11:00 and 2026-12-17 lies in the fourth period.
TEST(ComposeReport, PreciseTermsKeepTheLayout) {
    EXPECT_EQ(ComposeReport(ReadingOf(EXAMPLE_BIRTH, EXAMPLE_NOW, Gender::GENDER_MALE, TermSource::TERMS_PRECISE)),
              ExampleWith({{7, u"立冬：1992-11-07 11:57　大雪：1992-12-07 04:44　"}, {8, u"1年1月18日上运"}}));
}

// A clock as ReadBirthClock leaves it, built by hand: the summer time and the solar time given.
BirthClock HandClock(SummerTimeKind summerTime, std::optional<double> longitude, DateTimeValue trueSolarTime) {
    BirthClock clock;
    clock.summerTimeRule = summerTime != SummerTimeKind::Outside;
    clock.summerTime = summerTime;
    if (longitude) {
        clock.solarTime = true;
        clock.solar.longitudeDegrees = *longitude;
        clock.solar.trueSolarTime = trueSolarTime;
    }
    return clock;
}

TEST(ClockCorrectionLine, EachCorrection) {
    const DateTimeValue solar = Moment(1992, 12, 3, 18, 4, 30);
    struct Row {
        BirthClock clock;
        const char16_t* place;
        const char16_t* line;
        const char* note;
    };
    const Row rows[] = {
        {HandClock(SummerTimeKind::Outside, std::nullopt, {}), u"", u"", "nothing corrected"},
        {HandClock(SummerTimeKind::Outside, std::nullopt, {}), u"四川成都", u"", "a place alone says nothing"},
        {HandClock(SummerTimeKind::Inside, std::nullopt, {}), u"", u"夏令时：已减1小时", "summer time"},
        {HandClock(SummerTimeKind::RepeatedHour, std::nullopt, {}), u"", u"夏令时：已减1小时",
         "the repeated hour's first pass is summer time"},
        {HandClock(SummerTimeKind::Outside, 104.07, solar), u"四川成都",
         u"真太阳时：1992年12月3日18时04分（四川成都，东经104.07°）", "the place and its longitude"},
        {HandClock(SummerTimeKind::Outside, 104.07, solar), u"", u"真太阳时：1992年12月3日18时04分（东经104.07°）",
         "a longitude alone"},
        {HandClock(SummerTimeKind::Outside, -75.5, Moment(1992, 12, 3, 9, 0)), u"",
         u"真太阳时：1992年12月3日9时00分（西经75.50°）", "west of Greenwich"},
        {HandClock(SummerTimeKind::Outside, 180.0, Moment(2000, 1, 1, 0, 59, 59)), u"",
         u"真太阳时：2000年1月1日0时59分（东经180.00°）", "the minute is cut, not rounded"},
        {HandClock(SummerTimeKind::Outside, 0.004, DateTimeValue{Moment(2000, 1, 1, 0, 59, 59).value + 0.6 / 86400}),
         u"", u"真太阳时：2000年1月1日0时59分（东经0.00°）", "0.4 s before the hour: cut, as the pillars read it"},
        {HandClock(SummerTimeKind::Inside, 116.42, Moment(1988, 6, 1, 9, 2, 0)), u"北京",
         u"夏令时：已减1小时　真太阳时：1988年6月1日9时02分（北京，东经116.42°）", "both, summer time first"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Utf16ToUtf8(ClockCorrectionLine(row.clock, row.place)), Utf16ToUtf8(row.line));
    }
}

// A clock read in a zone, by hand: its offset and summer time, and the solar time when given.
BirthClock ZoneHandClock(int32_t offsetSeconds, bool summer, std::optional<double> longitude, DateTimeValue solar) {
    BirthClock clock = HandClock(summer ? SummerTimeKind::Inside : SummerTimeKind::Outside, longitude, solar);
    clock.summerTimeRule = true;
    clock.zone = FindZone("America/New_York");
    clock.zoneState = {offsetSeconds, summer};
    clock.zoneShown = true;
    return clock;
}

TEST(ClockCorrectionLine, ZoneClocks) {
    struct Row {
        BirthClock clock;
        const char16_t* place;
        const char16_t* line;
        const char* note;
    };
    const Row rows[] = {
        {ZoneHandClock(-14400, true, -74.01, Moment(1990, 5, 1, 7, 6, 30)), u"纽约",
         u"真太阳时：1990年5月1日7时06分（纽约，西经74.01°，当地时间UTC−4，夏令时）", "the issue's birth"},
        {ZoneHandClock(-18000, false, -74.01, Moment(1990, 12, 25, 19, 40)), u"纽约",
         u"真太阳时：1990年12月25日19时40分（纽约，西经74.01°，当地时间UTC−5）", "no summer time: not named"},
        {ZoneHandClock(19800, false, 88.37, Moment(1984, 10, 31, 9, 5)), u"加尔各答",
         u"真太阳时：1984年10月31日9时05分（加尔各答，东经88.37°，当地时间UTC+5:30）", "half an hour"},
        {ZoneHandClock(24406, false, 101.7, Moment(1900, 6, 1, 12, 0)), u"吉隆坡",
         u"真太阳时：1900年6月1日12时00分（吉隆坡，东经101.70°，当地时间UTC+6:46:46）", "a mean time's seconds"},
        {ZoneHandClock(32400, false, std::nullopt, {}), u"日本", u"当地时间：UTC+9（日本）", "a country alone"},
        {ZoneHandClock(3600, true, std::nullopt, {}), u"英国", u"当地时间：UTC+1，夏令时（英国）",
         "a country alone in summer time: no hour said to come off"},
        {ZoneHandClock(0, false, std::nullopt, {}), u"", u"当地时间：UTC+0", "--tz alone"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Utf16ToUtf8(ClockCorrectionLine(row.clock, row.place)), Utf16ToUtf8(row.line));
    }
}

TEST(WarningsLine, PartedBySemicolons) {
    std::vector<ChartWarning> warnings;
    EXPECT_EQ(WarningsLine(warnings), u"");
    warnings.push_back({ChartWarningKind::WARNING_NEAR_JIE_TERM, {}, u"立春", {}, u"第一条"});
    EXPECT_EQ(WarningsLine(warnings), u"提示：第一条");
    warnings.push_back({ChartWarningKind::WARNING_LATE_ZI_HOUR, {}, u"", {}, u"第二条"});
    EXPECT_EQ(WarningsLine(warnings), u"提示：第一条；第二条");
}

// 1980-02-05 01:30 Beijing time at 喀什: the Sun's time is 22:20 the evening before. The day
// and hour are those of 4 February (丁未, its 亥 hour 辛亥), the year and month those of the
// instant, already past 立春 at 00:07 (庚申, 戊寅); the lunar date and the start of luck (to
// 惊蛰) follow the instant too. The correction line stands between 公历 and 农历; the
// warnings, when asked for, end the report after an empty line.
TEST(ComposeReport, AdditionsOfACorrectedClock) {
    const BirthClock clock = HandClock(SummerTimeKind::Outside, 75.99, Moment(1980, 2, 4, 22, 20, 10));
    const ChartReading reading =
        ReadingOf(Moment(1980, 2, 5, 1, 30), EXAMPLE_NOW, Gender::GENDER_MALE, TermSource::TERMS_FORMULA, clock);
    const std::vector<ChartWarning> none;
    const std::vector<ChartWarning> one = {
        {ChartWarningKind::WARNING_LATE_ZI_HOUR, {}, u"", {}, u"一条提示"}};
    const std::u16string body = Lines({u"农历：己未年腊月十九",
                                       u"",
                                       u"乾造　庚　戊　丁　辛　　（寅卯空）",
                                       CreditLine(u"　　　申　寅　未　亥"),
                                       u"",
                                       u"立春：1980-02-05 00:07　惊蛰：1980-03-05 18:14　",
                                       u"9年10月23日上运",
                                       u"",
                                       u"年龄：　 9　19　29　 [39] 　49　59　69　79　",
                                       u"大运：　己　庚　辛　［壬］　癸　甲　乙　丙　",
                                       u"　　　　卯　辰　巳　［午］　未　申　酉　戌　",
                                       u"",
                                       u""});
    const std::u16string solarLine = u"公历：1980年2月5日1时30分\r\n真太阳时：1980年2月4日22时20分（新疆喀什，东经75.99°）\r\n";
    const std::u16string unnamed = u"公历：1980年2月5日1时30分\r\n真太阳时：1980年2月4日22时20分（东经75.99°）\r\n";
    struct Row {
        ReportAdditions additions;
        std::u16string expected;
        const char* note;
    };
    const Row rows[] = {
        {{}, unnamed + body, "no additions: the correction line without a place"},
        {{u"新疆喀什", nullptr}, solarLine + body, "the correction line names the place"},
        {{u"新疆喀什", &none}, solarLine + body, "warnings asked for, none found"},
        {{u"新疆喀什", &one}, solarLine + body + u"提示：一条提示\r\n\r\n", "one warning"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Utf16ToUtf8(ComposeReport(reading, row.additions)),
                  Utf16ToUtf8(row.expected));
    }
}

}  // namespace
}  // namespace tavrin
