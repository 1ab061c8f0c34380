#include "app/QueryFlow.h"

#include <string>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

const DateTimeValue NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
const DateTimeValue NO_MOMENT{0.0, DateTimeStatus::Null};

// Whole reports of four rows, with the clock at NOW (the current luck pillar marked).
const char16_t* const REPORT_MALE_1992 =
    u"公历：1992年12月3日19时\r\n"
    u"农历：壬申年十一初十\r\n"
    u"\r\n"
    u"乾造　壬　辛　癸　壬　　（寅卯空）\r\n"
    u"　　　申　亥　丑　戌　　青禾" TAVRIN_CREDIT_URL "\r\n"
    u"\r\n"
    u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　\r\n"
    u"1年1月19日上运\r\n"
    u"\r\n"
    u"年龄：　 1　11　21　 [31] 　41　51　61　71　\r\n"
    u"大运：　壬　癸　甲　［乙］　丙　丁　戊　己　\r\n"
    u"　　　　子　丑　寅　［卯］　辰　巳　午　未　\r\n"
    u"\r\n";
const char16_t* const REPORT_FEMALE_1992 =
    u"公历：1992年12月3日19时\r\n"
    u"农历：壬申年十一初十\r\n"
    u"\r\n"
    u"坤造　壬　辛　癸　壬　　（寅卯空）\r\n"
    u"　　　申　亥　丑　戌　　青禾" TAVRIN_CREDIT_URL "\r\n"
    u"\r\n"
    u"立冬：1992-11-07 11:59　大雪：1992-12-07 04:50　\r\n"
    u"8年9月5日上运\r\n"
    u"\r\n"
    u"年龄：　 8　18　 [28] 　38　48　58　68　78　\r\n"
    u"大运：　庚　己　［戊］　丁　丙　乙　甲　癸　\r\n"
    u"　　　　戌　酉　［申］　未　午　巳　辰　卯　\r\n"
    u"\r\n";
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
        const char16_t* report = nullptr;  // QUERY_CHART rows
    };
    const Row rows[] = {
        {u"张三 男 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 0), REPORT_MALE_1992},
        {u"李四 女 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 1), REPORT_FEMALE_1992},
        {u"", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"张三 男", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"1992年2月30日", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"1900年1月31日", QueryOutcome::QUERY_CHART, DateTimeFromFields(1900, 1, 31, 0, 0, 0), REPORT_FIRST_DAY},
        {u"1900年1月30日", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(1900, 1, 30, 0, 0, 0)},
        {u"2050年12月31日23点59分", QueryOutcome::QUERY_CHART, DateTimeFromFields(2050, 12, 31, 23, 59, 0), REPORT_LAST_MINUTE},
        {u"2051年1月1日", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(2051, 1, 1, 0, 0, 0)},
        {u"1850年1月1日 女", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(1850, 1, 1, 0, 0, 1)},
    };
    const CScopedClock clock(NOW);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(row.line)));
        int inspected = 0;
        const QueryResult result = RunQuery(row.line, [&](const CBaziChart& chart, DateTimeValue now) {
            ++inspected;
            EXPECT_EQ(chart.birth.value, row.birth.value);
            EXPECT_EQ(now.value, NOW.value);
        });
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.birth.status, row.birth.status);
        EXPECT_EQ(result.birth.value, row.birth.value);
        switch (row.outcome) {
            case QueryOutcome::QUERY_CHART:
                EXPECT_EQ(result.text, row.report);
                EXPECT_EQ(result.now.value, NOW.value);
                EXPECT_EQ(inspected, 1);
                break;
            case QueryOutcome::QUERY_NO_DATE:
                EXPECT_EQ(result.text, u"输入日期格式不合法,请重新输入!");
                EXPECT_EQ(inspected, 0);
                break;
            case QueryOutcome::QUERY_OUT_OF_RANGE:
                EXPECT_EQ(result.text, u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!");
                EXPECT_EQ(inspected, 0);
                break;
            case QueryOutcome::QUERY_SKIPPED_HOUR:
                ADD_FAILURE() << "no summer time without the option";
                break;
        }
    }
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
        TermSource seen = TermSource::TERMS_FORMULA;
        std::u16string yearPillar;
        auto inspect = [&](const CBaziChart& chart, DateTimeValue) {
            seen = chart.TermSourceUsed();
            yearPillar = chart.YearPillarText();
        };
        const QueryResult result = row.options ? RunQuery(row.line, *row.options, inspect) : RunQuery(row.line, inspect);
        EXPECT_EQ(result.outcome, QueryOutcome::QUERY_CHART);
        EXPECT_EQ(result.birth.value, row.birth.value) << testing::PrintToString(result.birth);
        EXPECT_EQ(seen, row.options ? row.options->terms : TermSource::TERMS_FORMULA);
        EXPECT_EQ(Utf16ToUtf8(yearPillar), row.yearPillar);
        EXPECT_NE(result.text.find(row.termsLine), std::u16string::npos) << Utf16ToUtf8(result.text);
    }
}

}  // namespace
}  // namespace tavrin
