#include "app/QueryFlow.h"

#include <string>

#include <gtest/gtest.h>

#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "report/Report.h"

namespace tavrin {
namespace {

const DateTimeValue NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
const DateTimeValue NO_MOMENT{0.0, DateTimeStatus::Null};

std::u16string ReportOf(DateTimeValue birth) {
    const CBaziChart chart(birth);
    return ComposeReportAt(chart, NOW);
}

TEST(RunQuery, OutcomeTextAndBirth) {
    struct Row {
        const char16_t* line;
        QueryOutcome outcome;
        DateTimeValue birth;
    };
    const Row rows[] = {
        {u"张三 男 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 0)},
        {u"李四 女 1992年12月3日19点", QueryOutcome::QUERY_CHART, DateTimeFromFields(1992, 12, 3, 19, 0, 1)},
        {u"", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"张三 男", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"1992年2月30日", QueryOutcome::QUERY_NO_DATE, NO_MOMENT},
        {u"1900年1月31日", QueryOutcome::QUERY_CHART, DateTimeFromFields(1900, 1, 31, 0, 0, 0)},
        {u"1900年1月30日", QueryOutcome::QUERY_OUT_OF_RANGE, DateTimeFromFields(1900, 1, 30, 0, 0, 0)},
        {u"2050年12月31日23点59分", QueryOutcome::QUERY_CHART, DateTimeFromFields(2050, 12, 31, 23, 59, 0)},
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
                EXPECT_EQ(result.text, ReportOf(row.birth));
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
        }
    }
}

}  // namespace
}  // namespace tavrin
