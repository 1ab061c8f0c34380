#include "chart/SolarTermTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ChartTestSupport.h"
#include "chart/DayCount.h"
#include "chart/SolarTerms.h"
#include "chart/TermSource.h"

namespace tavrin {
namespace {

using test::At;
using test::MinuteText;

constexpr double DAY_SECONDS = static_cast<double>(SECONDS_PER_DAY);

// The table's moment of term n of year y to the millisecond, days since 1899-12-30 00:00.
double TableDays(int32_t y, int32_t n) {
    const int32_t index = SolarTermTableIndex(y, n);
    if (index < 0) return std::nan("");
    const SolarTermTableEntry& e = SolarTermTableAt(index);
    const DateTimeValue second = DateTimeFromFields(e.year, e.month, e.day, e.hour, e.minute, e.second);
    return second.value + e.millisecond / 1000.0 / DAY_SECONDS;
}

// Published term moments in Beijing (= Hong Kong) time. Almanacs print terms to the minute,
// rounded to the nearest one, so the true moment lies within 30 seconds of the printed
// minute; one second more allows for the ephemeris, ΔT and UT1 - UTC behind each figure.
// The rows whose table moment lies near half a minute bound the error tightly: 2013 小满 at
// 05:09:30.3 printed 05:09, 2025 清明 at 20:48:33.8 printed 20:49, 2013 雨水 at 20:01:35.9
// printed 20:02.
TEST(SolarTermTable, AgreesWithPublishedAlmanacs) {
    struct Row {
        int32_t y, n;
        DateTimeValue published;
        const char* note;
    };
    // Hong Kong Observatory, "2013 年二十四节气的日期及时间资料",
    // https://www.hko.gov.hk/sc/gts/astron2013/Solar_Term_2013.htm (UTC + 8 h).
    const char* hko = "HKO 2013";
    // Purple Mountain Observatory's 中国天文年历 as quoted by Xinhua and China News.
    const char* pmo = "PMO";
    // US Naval Observatory, Earth's Seasons (UTC), plus 8 hours.
    const char* usno = "USNO";
    const Row rows[] = {
        {2013, 1, At(2013, 1, 5, 12, 34), hko},   {2013, 2, At(2013, 1, 20, 5, 52), hko},
        {2013, 3, At(2013, 2, 4, 0, 13), hko},    {2013, 4, At(2013, 2, 18, 20, 2), hko},
        {2013, 5, At(2013, 3, 5, 18, 15), hko},   {2013, 6, At(2013, 3, 20, 19, 2), hko},
        {2013, 7, At(2013, 4, 4, 23, 2), hko},    {2013, 8, At(2013, 4, 20, 6, 3), hko},
        {2013, 9, At(2013, 5, 5, 16, 18), hko},   {2013, 10, At(2013, 5, 21, 5, 9), hko},
        {2013, 11, At(2013, 6, 5, 20, 23), hko},  {2013, 12, At(2013, 6, 21, 13, 4), hko},
        {2013, 13, At(2013, 7, 7, 6, 35), hko},   {2013, 14, At(2013, 7, 22, 23, 56), hko},
        {2013, 15, At(2013, 8, 7, 16, 20), hko},  {2013, 16, At(2013, 8, 23, 7, 2), hko},
        {2013, 17, At(2013, 9, 7, 19, 16), hko},  {2013, 18, At(2013, 9, 23, 4, 44), hko},
        {2013, 19, At(2013, 10, 8, 10, 58), hko}, {2013, 20, At(2013, 10, 23, 14, 10), hko},
        {2013, 21, At(2013, 11, 7, 14, 14), hko}, {2013, 22, At(2013, 11, 22, 11, 48), hko},
        {2013, 23, At(2013, 12, 7, 7, 9), hko},   {2013, 24, At(2013, 12, 22, 1, 11), hko},
        {2009, 9, At(2009, 5, 5, 16, 51), pmo},   // 立夏, China News 2009-05-04
        {2020, 9, At(2020, 5, 5, 8, 51), pmo},    // 立夏 2020..2022, Xinhua 2023-05-06
        {2021, 9, At(2021, 5, 5, 14, 47), pmo},
        {2022, 9, At(2022, 5, 5, 20, 26), pmo},
        {2024, 7, At(2024, 4, 4, 15, 2), pmo},    // 清明 2024..2026, Xinhua 2025-04-03
        {2025, 7, At(2025, 4, 4, 20, 49), pmo},
        {2026, 7, At(2026, 4, 5, 2, 40), pmo},
        {2020, 18, At(2020, 9, 22, 21, 31), pmo}, // 秋分, Xinhua 2020-09-21
        {2023, 6, At(2023, 3, 21, 5, 24), usno},  // 2023-03-20 21:24 UTC
        {2024, 6, At(2024, 3, 20, 11, 6), usno},  // 2024-03-20 03:06 UTC
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.note << ' ' << r.y << " term " << r.n << " printed "
                                        << MinuteText(r.published));
        const double offset = (TableDays(r.y, r.n) - r.published.value) * DAY_SECONDS;
        EXPECT_LE(std::fabs(offset), 31.0) << "table minus published: " << offset << " s";
    }
}

// Every term of every year of the span is there, once, in order, a real moment in its own
// month, and close to the closed formula's moment (which is off by minutes, never by hours).
TEST(SolarTermTable, CompleteOrderedAndNearTheFormula) {
    EXPECT_EQ(SolarTermTableIndex(1899, 22), -1) << "小雪 1899 is before the table";
    EXPECT_EQ(SolarTermTableIndex(1899, 23), 0);
    EXPECT_EQ(SolarTermTableIndex(1900, -1), 0) << "term -1 of 1900 is 1899's 大雪";
    EXPECT_EQ(SolarTermTableIndex(2050, 27), TERM_TABLE_SIZE - 1) << "term 27 of 2050 is 2051's 立春";
    EXPECT_EQ(SolarTermTableIndex(2051, 4), -1) << "雨水 2051 is after the table";
    EXPECT_EQ(SolarTermTableIndex(INT32_MIN, INT32_MIN), -1);
    EXPECT_EQ(SolarTermTableIndex(INT32_MAX, INT32_MAX), -1);
    EXPECT_EQ(TERM_TABLE_SIZE, 2 + 151 * 24 + 3) << "1899: 大雪 冬至; 1900..2050; 2051: 小寒 大寒 立春";

    double previous = -1e9;
    double worstMinutes = 0;
    int32_t count = 0;
    for (int32_t y = 1899; y <= 2051; ++y) {
        for (int32_t n = 1; n <= 24; ++n) {
            const int32_t index = SolarTermTableIndex(y, n);
            if (index < 0) continue;
            SCOPED_TRACE(testing::Message() << y << " term " << n);
            ASSERT_EQ(index, count) << "one entry per term, in order";
            ++count;
            const SolarTermTableEntry& e = SolarTermTableAt(index);
            EXPECT_EQ(e.year, y);
            EXPECT_EQ(e.month, (n + 1) / 2);
            EXPECT_TRUE(DateTimeFromFields(e.year, e.month, e.day, e.hour, e.minute, e.second).IsValid());
            const double days = TableDays(y, n);
            if (count > 1) {
                EXPECT_GT(days - previous, 14.0) << "terms follow each other 14 to 16 days apart";
                EXPECT_LT(days - previous, 16.0);
            }
            previous = days;
            const DateTimeValue formula = SolarTermMoment(y, n);  // the formula's, cut to the minute
            const double minutes = (formula.value - days) * 1440;
            worstMinutes = std::max(worstMinutes, std::fabs(minutes));
            EXPECT_LT(std::fabs(minutes), 1440.0) << "within a day of the formula";
        }
    }
    EXPECT_EQ(count, TERM_TABLE_SIZE);
    EXPECT_LE(worstMinutes, FORMULA_TERM_ERROR_MINUTES) << "the formula is minutes off, not more";
}

}  // namespace
}  // namespace tavrin
