#include "app/QueryFlow.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/ChinaSummerTime.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "chart/Sexagenary.h"
#include "base/Utf.h"
#include "place/PlaceLookup.h"
#include "tests/ExampleReport.h"

namespace tavrin {
namespace {

const DateTimeValue NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
const DateTimeValue NO_MOMENT{0.0, DateTimeStatus::Null};

// Whole reports of four rows, with the clock at NOW (the current luck pillar marked): the
// example of tests/ExampleReport.h and reports of other births.
const std::u16string REPORT_MALE_1992 = test::ExampleReport();

// The same birth for a woman: backward from 立冬, 8 years 9 months 5 days.
const std::u16string REPORT_FEMALE_1992 = test::ExampleReport(u"\r\n", {
    {4, u"坤造　壬　辛　癸　壬　　（寅卯空）"},
    {8, u"8年9月5日上运"},
    {10, u"年龄：　 8　18　 [28] 　38　48　58　68　78　"},
    {11, u"大运：　庚　己　［戊］　丁　丙　乙　甲　癸　"},
    {12, u"　　　　戌　酉　［申］　未　午　巳　辰　卯　"}});
const char16_t* const REPORT_FIRST_DAY =
    u"公历：1900年1月31日0时\r\n"
    u"农历：庚子年正月初一\r\n"
    u"\r\n"
    u"乾造　己　丁　甲　甲　　（寅卯空）\r\n"
    u"　　　亥　丑　辰　子　　青禾" TAVRIN_CREDIT_URL "\r\n"
    u"\r\n"
    u"小寒：1900-01-06 02:13　立春：1900-02-04 14:02　\r\n"
    u"8年3月18日上运\r\n"
    u"\r\n"
    u"年龄：　 8　18　28　38　48　58　68　78　\r\n"
    u"大运：　丙　乙　甲　癸　壬　辛　庚　己　\r\n"
    u"　　　　子　亥　戌　酉　申　未　午　巳　\r\n"
    u"\r\n";
const char16_t* const REPORT_LAST_MINUTE =
    u"公历：2050年12月31日23时59分\r\n"
    u"农历：庚午年十一十八\r\n"
    u"\r\n"
    u"乾造　庚　戊　丙　戊　　（午未空）\r\n"
    u"　　　午　子　戌　子　　青禾" TAVRIN_CREDIT_URL "\r\n"
    u"\r\n"
    u"大雪：2050-12-07 06:43　小寒：2051-01-05 18:06　\r\n"
    u"1年7月0日上运\r\n"
    u"\r\n"
    u"年龄：　 1　11　21　31　41　51　61　71　\r\n"
    u"大运：　己　庚　辛　壬　癸　甲　乙　丙　\r\n"
    u"　　　　丑　寅　卯　辰　巳　午　未　申　\r\n"
    u"\r\n";

TEST(RunQuery, OutcomeTextAndBirth) {
    struct Row {
        const char16_t* line;
        QueryOutcome outcome;
        DateTimeValue birth;
        std::u16string report;  // QUERY_CHART rows; a QUERY_NO_DATE row's message with its naming line
        Gender gender = Gender::GENDER_MALE;
    };
    const Row rows[] = {
        {u"张三 男 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 0), REPORT_MALE_1992},
        {u"李四 女 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 0), REPORT_FEMALE_1992,
         Gender::GENDER_FEMALE},
        {u"", QueryOutcome::QUERY_NO_DATE, NO_MOMENT, {}, Gender::GENDER_MALE},
        {u"张三 男", QueryOutcome::QUERY_NO_DATE, NO_MOMENT, {}, Gender::GENDER_MALE},
        {u"1992年2月30日", QueryOutcome::QUERY_NO_DATE, NO_MOMENT, u"输入日期格式不合法,请重新输入!\r\n没有这一天：1992年2月30日",
         Gender::GENDER_MALE},
        {u"1900年1月31日", QueryOutcome::QUERY_CHART, DateTimeFromFields(1900, 1, 31, 0, 0, 0), REPORT_FIRST_DAY},
        {u"1900年1月30日", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(1900, 1, 30, 0, 0, 0), {}, Gender::GENDER_MALE},
        {u"2050年12月31日23点59分", QueryOutcome::QUERY_CHART, DateTimeFromFields(2050, 12, 31, 23, 59, 0), REPORT_LAST_MINUTE},
        {u"2051年1月1日", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(2051, 1, 1, 0, 0, 0), {}, Gender::GENDER_MALE},
        {u"1850年1月1日 女", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(1850, 1, 1, 0, 0, 0), {},
         Gender::GENDER_FEMALE},
        {u"农历1899年腊月初一", QueryOutcome::QUERY_OUT_OF_RANGE, NO_MOMENT, {}, Gender::GENDER_MALE},
        {u"农历2051年正月初一 女", QueryOutcome::QUERY_OUT_OF_RANGE, NO_MOMENT, {}, Gender::GENDER_MALE},
        {u"农历2021年腊月三十", QueryOutcome::QUERY_NO_DATE, NO_MOMENT,
         u"输入日期格式不合法,请重新输入!\r\n没有这一天：2021年腊月三十", Gender::GENDER_MALE},
    };
    QueryOptions options;
    options.now = NOW;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(row.line)));
        const QueryResult result = RunQuery(row.line, options);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.birth.status, row.birth.status);
        EXPECT_EQ(result.birth.value, row.birth.value);
        EXPECT_EQ(result.gender, row.gender);
        EXPECT_EQ(result.reading.has_value(), row.outcome == QueryOutcome::QUERY_CHART);
        switch (row.outcome) {
            case QueryOutcome::QUERY_CHART:
                EXPECT_EQ(ResultText(result), row.report);
                EXPECT_EQ(result.message, u"");
                EXPECT_EQ(result.reading->birth.value, row.birth.value);
                EXPECT_EQ(result.reading->gender, row.gender);
                EXPECT_EQ(result.reading->now.value, NOW.value);
                break;
            case QueryOutcome::QUERY_NO_DATE:
                // A line with a date written gets a second line naming what is wrong with it.
                EXPECT_EQ(ResultText(result), row.report.empty() ? std::u16string(u"输入日期格式不合法,请重新输入!") : row.report);
                break;
            case QueryOutcome::QUERY_OUT_OF_RANGE:
                EXPECT_EQ(ResultText(result), u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!");
                break;
            case QueryOutcome::QUERY_SKIPPED_HOUR:
                ADD_FAILURE() << "no summer time without the option";
                break;
            case QueryOutcome::QUERY_AMBIGUOUS_PLACE:
                ADD_FAILURE() << "no place in these lines";
                break;
        }
    }
}

// A query reads the clock once when the options bring no reading, and not at all when they do:
// the short date's year and the current luck period then follow the same moment.
TEST(RunQuery, ReadsTheClockOnceOrNotAtAll) {
    int readings = 0;
    SetClock([&readings] {
        ++readings;
        return NOW;
    });
    const QueryResult read = RunQuery(u"12月3日");
    const int readingsOfOne = readings;
    QueryOptions given;
    given.now = DateTimeFromFields(1993, 6, 1, 0, 0, 0);
    const QueryResult fixed = RunQuery(u"12月3日", given);
    SetClock(nullptr);
    EXPECT_EQ(readingsOfOne, 1);
    EXPECT_EQ(readings, 1) << "a reading given is not read again";
    EXPECT_EQ(Utf16ToUtf8(FormatDateTime(read.birth, "%Y-%m-%d")), "2026-12-03");
    EXPECT_EQ(Utf16ToUtf8(FormatDateTime(fixed.birth, "%Y-%m-%d")), "1993-12-03");
    ASSERT_TRUE(read.reading.has_value() && fixed.reading.has_value());
    EXPECT_EQ(read.reading->now.value, NOW.value);
    EXPECT_EQ(fixed.reading->now.value, given.now.value);
}

// The options reach both the chart and the pillar search: a birth a minute before the
// precise 立春 (2000-02-04 20:40:23) is charted in the old year only with precise terms, and
// the four pillars of the minute after it are found there, not at the formula's 20:36.
TEST(RunQuery, TermSourceOfTheOptions) {
    const CScopedClock clock(NOW);
    const QueryOptions precise{TermSource::TERMS_PRECISE};
    struct Row {
        const char16_t* line;
        const QueryOptions* options;  // nullptr: the overload without options
        DateTimeValue birth;
        const char* yearPillar;
        const char16_t* termsLine;  // line 7 of the report
        const char* note;
    };
    const QueryOptions formula;
    const char16_t* preciseBefore = u"\r\n小寒：2000-01-06 09:00　立春：2000-02-04 20:40　\r\n";
    const char16_t* preciseAfter = u"\r\n立春：2000-02-04 20:40　惊蛰：2000-03-05 14:42　\r\n";
    const char16_t* formulaAfter = u"\r\n立春：2000-02-04 20:35　惊蛰：2000-03-05 14:35　\r\n";
    const Row rows[] = {
        {u"2000年2月4日20点39分", &precise, DateTimeFromFields(2000, 2, 4, 20, 39, 0), "己卯", preciseBefore,
         "before the precise 立春"},
        {u"2000年2月4日20点39分", &formula, DateTimeFromFields(2000, 2, 4, 20, 39, 0), "庚辰", formulaAfter,
         "after the formula's"},
        {u"2000年2月4日20点39分", nullptr, DateTimeFromFields(2000, 2, 4, 20, 39, 0), "庚辰", formulaAfter,
         "the default is the formula"},
        {u"庚辰年戊寅月壬辰日庚戌时", &precise, DateTimeFromFields(2000, 2, 4, 20, 41, 0), "庚辰", preciseAfter,
         "searched on the table"},
        {u"庚辰年戊寅月壬辰日庚戌时", &formula, DateTimeFromFields(2000, 2, 4, 20, 36, 0), "庚辰", formulaAfter,
         "searched on the formula"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const QueryResult result = row.options ? RunQuery(row.line, *row.options) : RunQuery(row.line);
        ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        const TermSource seen = result.reading->terms;
        const std::u16string yearPillar(result.reading->pillars[PILLAR_YEAR].text);
        EXPECT_EQ(result.birth.value, row.birth.value) << testing::PrintToString(result.birth);
        EXPECT_EQ(seen, row.options ? row.options->terms : TermSource::TERMS_FORMULA);
        EXPECT_EQ(Utf16ToUtf8(yearPillar), row.yearPillar);
        const std::u16string text = ResultText(result);
        EXPECT_NE(text.find(row.termsLine), std::u16string::npos) << Utf16ToUtf8(text);
    }
}

// Options of a place by name, as a user writes it.
QueryOptions AtPlace(const char16_t* name) {
    QueryOptions options;
    options.place = FindPlace(name).place;
    return options;
}

QueryOptions AtLongitude(double degrees) {
    QueryOptions options;
    options.longitude = degrees;
    return options;
}

QueryOptions WithSummerTime() {
    QueryOptions options;
    options.chinaSummerTime = true;
    return options;
}

// The second line of a report: the correction line, or 农历 when nothing was corrected.
std::string SecondLine(const std::u16string& text) {
    const size_t first = text.find(u"\r\n");
    const size_t second = text.find(u"\r\n", first + 2);
    return Utf16ToUtf8(text.substr(first + 2, second - first - 2));
}

// 01:30 Beijing time at 喀什 (75.9938°E): mean time 22:33:59 the evening before, true solar time
// about 22:20 in early February. The day and the 亥 hour are those of 4 February, while the
// birth is after 立春 (00:07) as the instant has it: the year 庚申 and month 戊寅 stay.
TEST(RunQuery, KashgarBirthGetsThePreviousDaysDayAndHour) {
    const CScopedClock clock(NOW);
    const QueryOptions kashgar = AtPlace(u"喀什");
    ASSERT_NE(kashgar.place, nullptr);
    const QueryResult result = RunQuery(u"张三 男 1980年2月5日1点30分", kashgar);
    ASSERT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
    EXPECT_EQ(result.reading->birth.value, DateTimeFromFields(1980, 2, 5, 1, 30, 0).value) << "the instant is the birth";
    EXPECT_EQ(ResultText(result), std::u16string(
        u"公历：1980年2月5日1时30分\r\n"
        u"真太阳时：1980年2月4日22时20分（新疆喀什，东经75.99°）\r\n"
        u"农历：己未年腊月十九\r\n"
        u"\r\n"
        u"乾造　庚　戊　丁　辛　　（寅卯空）\r\n"
        u"　　　申　寅　未　亥　　青禾" TAVRIN_CREDIT_URL "\r\n"
        u"\r\n"
        u"立春：1980-02-05 00:07　惊蛰：1980-03-05 18:14　\r\n"
        u"9年10月23日上运\r\n"
        u"\r\n"
        u"年龄：　 9　19　29　 [39] 　49　59　69　79　\r\n"
        u"大运：　己　庚　辛　［壬］　癸　甲　乙　丙　\r\n"
        u"　　　　卯　辰　巳　［午］　未　申　酉　戌　\r\n"
        u"\r\n"));
    const BirthClock& c = result.clock;
    EXPECT_FALSE(c.SummerTimeApplied());
    EXPECT_TRUE(c.summerTimeRule) << "喀什 is in the mainland";
    EXPECT_NEAR(c.solar.meanOffsetMinutes, -176.025, 0.001);
    EXPECT_EQ(Utf16ToUtf8(FormatDateTime(c.solar.meanSolarTime, "%Y-%m-%d %H:%M:%S")), "1980-02-04 22:33:59");
}

// On 120°E the mean time is Beijing time, so only the equation of time moves the clock: on
// 11 February the Sun is 14 minutes slow, and 12:00 is 11:45 or 11:46 by the sundial.
TEST(RunQuery, LongitudeOfBeijingMovesOnlyByTheEquationOfTime) {
    const CScopedClock clock(NOW);
    const QueryResult result = RunQuery(u"2000年2月11日12点", AtLongitude(120.0));
    EXPECT_EQ(SecondLine(ResultText(result)), "真太阳时：2000年2月11日11时45分（东经120.00°）");
    EXPECT_EQ(result.clock.solar.meanOffsetMinutes, 0.0);
    EXPECT_NEAR(result.clock.solar.equationOfTimeMinutes, -14.25, 0.1);
}

// What a place implies: a place in the mainland reads summer time, 香港 does not, a longitude
// alone does not; a longitude given stands in for the place's. On 1 June 1988 the Sun runs
// 2 min 15 s fast.
TEST(RunQuery, WhatThePlaceAndLongitudeImply) {
    const CScopedClock clock(NOW);
    QueryOptions beijingAt120 = AtPlace(u"北京");
    beijingAt120.longitude = 120.0;
    QueryOptions badLongitude = AtLongitude(200.0);
    struct Row {
        QueryOptions options;
        const char* secondLine;
        const char* note;
    };
    const Row rows[] = {
        {AtPlace(u"北京"), "夏令时：已减1小时　真太阳时：1988年6月1日8时47分（北京，东经116.42°）",
         "北京: summer time, then 14 min 19 s behind the meridian and 2 min 15 s fast: 08:47:56"},
        {AtPlace(u"香港"), "真太阳时：1988年6月1日9时38分（香港，东经114.15°）",
         "香港 kept its own clocks: 23 min 23 s behind, 2 min 14 s fast: 09:38:51"},
        {AtLongitude(116.42), "真太阳时：1988年6月1日9时47分（东经116.42°）", "a longitude implies no summer time"},
        {WithSummerTime(), "夏令时：已减1小时", "summer time alone"},
        {beijingAt120, "夏令时：已减1小时　真太阳时：1988年6月1日9时02分（北京，东经120.00°）",
         "the longitude given, the place named"},
        {badLongitude, "农历：戊辰年四月十七", "a longitude out of range corrects nothing"},
        {QueryOptions{}, "农历：戊辰年四月十七", "no option"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const QueryResult result = RunQuery(u"1988年6月1日10点", row.options);
        EXPECT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        EXPECT_EQ(SecondLine(ResultText(result)), row.secondLine);
    }
}

TEST(RunQuery, APlaceInTheLineWinsWhollyOverTheOptionsPlaceAndLongitude) {
    const CScopedClock clock(NOW);
    QueryOptions beijingAt120 = AtPlace(u"北京");
    beijingAt120.longitude = 120.0;
    struct Row {
        const char16_t* line;
        QueryOptions options;
        const char* secondLine;  // as the line's place alone gives it (the rows above)
        const char* note;
    };
    const Row rows[] = {
        {u"1988年6月1日10点 北京", AtLongitude(75.99),
         "夏令时：已减1小时　真太阳时：1988年6月1日8时47分（北京，东经116.42°）", "the line's place, not the longitude"},
        {u"1988年6月1日10点 香港", beijingAt120, "真太阳时：1988年6月1日9时38分（香港，东经114.15°）",
         "neither the options' place nor their longitude"},
        {u"1988年6月1日10点 四川", AtLongitude(75.99), "农历：戊辰年四月十七",
         "a province alone corrects nothing, the longitude neither"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const QueryResult result = RunQuery(row.line, row.options);
        EXPECT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        EXPECT_EQ(SecondLine(ResultText(result)), row.secondLine);
    }
}

// Each summer's first and last day at the edges, by the clock reading: the chart's birth is
// the instant in standard time; the skipped hour is refused, the repeated hour charted as its
// first pass and warned.
TEST(RunQuery, SummerTimeEdges) {
    const CScopedClock clock(NOW);
    QueryOptions options = WithSummerTime();
    options.warnings = true;
    struct Edge {
        bool lastDay;
        int32_t hour, minute;
        QueryOutcome outcome;
        int32_t shiftMinutes;  // instant minus reading
        bool repeated;
        const char* note;
    };
    const Edge edges[] = {
        {false, 1, 59, QueryOutcome::QUERY_CHART, 0, false, "the last standard minute"},
        {false, 2, 0, QueryOutcome::QUERY_SKIPPED_HOUR, 0, false, "02:00 never shown"},
        {false, 2, 59, QueryOutcome::QUERY_SKIPPED_HOUR, 0, false, "02:59 never shown"},
        {false, 3, 0, QueryOutcome::QUERY_CHART, -60, false, "the first summer minute"},
        {true, 0, 59, QueryOutcome::QUERY_CHART, -60, false, "the last night, 23:59 standard time"},
        {true, 1, 0, QueryOutcome::QUERY_CHART, -60, true, "the repeated hour, first pass"},
        {true, 1, 59, QueryOutcome::QUERY_CHART, -60, true, "its last minute"},
        {true, 2, 0, QueryOutcome::QUERY_CHART, 0, false, "standard time again"},
    };
    for (const SummerTimePeriod& p : ChinaSummerTimePeriods()) {
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << p.year << (e.lastDay ? " last day " : " first day ") << e.note);
            const DateTimeValue reading = DateTimeFromFields(p.year, e.lastDay ? p.lastMonth : p.firstMonth,
                                                             e.lastDay ? p.lastDay : p.firstDay, e.hour, e.minute, 0);
            char line[64];
            std::snprintf(line, sizeof line, "%d年%d月%d日%d点%d分", p.year, e.lastDay ? p.lastMonth : p.firstMonth,
                          e.lastDay ? p.lastDay : p.firstDay, e.hour, e.minute);
            const QueryResult result = RunQuery(Utf8ToUtf16(line), options);
            const DateTimeValue chartBirth =
                result.reading ? result.reading->birth : DateTimeValue{0.0, DateTimeStatus::Null};
            EXPECT_EQ(result.outcome, e.outcome);
            EXPECT_EQ(result.birth.value, reading.value) << "the result's birth is the reading";
            if (e.outcome != QueryOutcome::QUERY_CHART) {
                EXPECT_EQ(chartBirth.status, DateTimeStatus::Null) << "no chart";
                continue;
            }
            EXPECT_NEAR((chartBirth.value - reading.value) * 1440, e.shiftMinutes, 1e-6);
            EXPECT_EQ(SecondLine(ResultText(result)) == "夏令时：已减1小时", e.shiftMinutes != 0);
            const bool warned = !result.warnings.empty() &&
                                result.warnings.back().kind == ChartWarningKind::WARNING_REPEATED_HOUR;
            EXPECT_EQ(warned, e.repeated);
        }
    }
}

// 1988's summer as the time-zone database records it: from 17 April to 11 September.
TEST(RunQuery, SummerTimeOf1988) {
    const CScopedClock clock(NOW);
    struct Row {
        const char16_t* line;
        QueryOutcome outcome;
        const char* secondLine;  // or the message
        const char* note;
    };
    const Row rows[] = {
        {u"1988年4月17日2点30分", QueryOutcome::QUERY_SKIPPED_HOUR,
         "1988年4月17日2时至3时不存在(夏令时开始,时钟由2时拨到3时),请核对出生时间!", "the skipped hour"},
        {u"1988年4月10日2点30分", QueryOutcome::QUERY_CHART, "农历：戊辰年二月廿四",
         "a week before: the Sunday the later rule would not have picked"},
        {u"1988年4月17日3点", QueryOutcome::QUERY_CHART, "夏令时：已减1小时", "summer time began"},
        {u"1988年9月11日1点30分", QueryOutcome::QUERY_CHART, "夏令时：已减1小时", "the repeated hour"},
        {u"1988年9月18日1点30分", QueryOutcome::QUERY_CHART, "农历：戊辰年八月初八", "a week after its end"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const QueryResult result = RunQuery(row.line, WithSummerTime());
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(row.outcome == QueryOutcome::QUERY_CHART ? SecondLine(ResultText(result)) : Utf16ToUtf8(ResultText(result)),
                  row.secondLine);
    }
}

// Asked for, the warnings end the report after an empty line, and the result lists them; an
// ordinary birth has none and its report is the plain one.
TEST(RunQuery, WarningsWhenAskedFor) {
    const CScopedClock clock(NOW);
    QueryOptions warnings;
    warnings.warnings = true;
    const QueryResult plain = RunQuery(u"张三 男 1992年12月3日19点30分", QueryOptions{});
    const QueryResult ordinary = RunQuery(u"张三 男 1992年12月3日19点30分", warnings);
    EXPECT_EQ(ResultText(ordinary), ResultText(plain));
    EXPECT_TRUE(ordinary.warnings.empty());

    const QueryResult unasked = RunQuery(u"张三 男 1992年12月3日19点", QueryOptions{});
    EXPECT_EQ(ResultText(unasked), REPORT_MALE_1992);
    EXPECT_TRUE(unasked.warnings.empty()) << "not looked for";
    const QueryResult asked = RunQuery(u"张三 男 1992年12月3日19点", warnings);
    ASSERT_EQ(asked.warnings.size(), 1u);
    EXPECT_EQ(asked.warnings[0].kind, ChartWarningKind::WARNING_NEAR_HOUR_BOUNDARY);
    EXPECT_EQ(ResultText(asked), std::u16string(REPORT_MALE_1992) +
                              u"提示：出生在时辰交界（19:00）前后3分钟内：时柱壬戌，交界前则为辛酉\r\n\r\n");
}

// 半夜 before an hour other than 12 keeps the date written; asked for, the warnings say the next
// day may be meant, after the warnings of the chart itself.
TEST(RunQuery, MidnightWordWarning) {
    QueryOptions warnings;
    warnings.warnings = true;
    warnings.now = NOW;
    const QueryResult kept = RunQuery(u"1992年12月3日半夜1点", warnings);
    ASSERT_EQ(kept.warnings.size(), 2u);
    EXPECT_EQ(kept.warnings[0].kind, ChartWarningKind::WARNING_NEAR_HOUR_BOUNDARY);
    EXPECT_EQ(kept.warnings[1].kind, ChartWarningKind::WARNING_MIDNIGHT_WORD);
    const std::u16string text = ResultText(kept);
    const std::u16string_view last =
        u"；半夜、午夜后的钟点按所写日期排盘（1992-12-03 01:00），若指当天夜里则为次日（1992-12-04 01:00）："
        u"日柱癸丑、时柱癸丑，次日则为甲寅、乙丑\r\n\r\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(Utf16ToUtf8(text.substr(text.size() - last.size())), Utf16ToUtf8(last));

    EXPECT_TRUE(RunQuery(u"1992年12月3日半夜12点", warnings).warnings.empty()) << "12: the next day's 00:00";
    QueryOptions unasked = warnings;
    unasked.warnings = false;
    EXPECT_TRUE(RunQuery(u"1992年12月3日半夜1点", unasked).warnings.empty()) << "not looked for";
}

TEST(RunQuery, SheetWhenAskedFor) {
    QueryOptions options;
    options.now = NOW;
    const QueryResult unasked = RunQuery(u"李四 女 1992年12月3日19点", options);
    ASSERT_TRUE(unasked.reading.has_value());
    EXPECT_FALSE(unasked.reading->sheet.has_value()) << "not read";
    options.sheet = true;
    const QueryResult asked = RunQuery(u"李四 女 1992年12月3日19点", options);
    ASSERT_TRUE(asked.reading.has_value());
    ASSERT_TRUE(asked.reading->sheet.has_value());
    // The reading's own pillars and luck: a woman of a yang year, backward from 辛亥.
    EXPECT_EQ(asked.reading->sheet->pillars[2].pillar, asked.reading->pillars[PILLAR_DAY].index);
    EXPECT_EQ(asked.reading->sheet->luck[0].pillar, asked.reading->luckPillars[0].index);
    EXPECT_EQ(PillarText(asked.reading->sheet->luck[0].pillar), u"庚戌");
    EXPECT_EQ(asked.reading->sheet->currentYear, 2026);
    EXPECT_EQ(ResultText(asked), ResultText(unasked)) << "the report is the same";
    EXPECT_FALSE(RunQuery(u"abc", options).reading.has_value());
}

}  // namespace
}  // namespace tavrin
