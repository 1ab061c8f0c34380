// Speed of the report composer and of the whole query flow. Targets on the reference machine:
// ComposeReport at most 1 us; a query (parse, chart, report) fast enough for tavrin-cli to
// chart 300,000 lines per second (scripts/bench-cli.sh measures the program itself).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/QueryFlow.h"
#include "chart/BaziChart.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"
#include "report/Report.h"
#include "report/SheetText.h"

namespace tavrin {
namespace {

const DateTimeValue BENCH_NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);

ChartReading ReadingOf(DateTimeValue birth) {
    const CBaziChart chart(birth);
    return ReadChart(chart, Gender::GENDER_MALE, BirthClock{}, BENCH_NOW);
}

void BM_ComposeReport(benchmark::State& state) {
    const ChartReading reading = ReadingOf(DateTimeFromFields(1992, 12, 3, 19, 0, 0));
    for (auto _ : state) benchmark::DoNotOptimize(ComposeReport(reading));
}
BENCHMARK(BM_ComposeReport);

void BM_ComposeReportUtf8(benchmark::State& state) {
    const ChartReading reading = ReadingOf(DateTimeFromFields(1992, 12, 3, 19, 0, 0));
    std::string text;
    for (auto _ : state) {
        text.clear();
        AppendReportUtf8(text, reading, {}, false);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ComposeReportUtf8);

// The chart and its reading, the step between a birth moment and its report.
void BM_ReadChart(benchmark::State& state) {
    const CBaziChart chart(DateTimeFromFields(1992, 12, 3, 19, 0, 0));
    for (auto _ : state) benchmark::DoNotOptimize(ReadChart(chart, Gender::GENDER_MALE, BirthClock{}, BENCH_NOW));
}
BENCHMARK(BM_ReadChart);

// Charts of births spread over the table, a new birth each time, so no branch or cache
// settles on one chart.
void BM_ComposeReportVaried(benchmark::State& state) {
    std::vector<DateTimeValue> births;
    for (int32_t i = 0; i < 1024; ++i)
        births.push_back(DateTimeFromFields(1901 + i % 149, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 2));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeReport(ReadingOf(births[next++ % births.size()])));
    }
}
BENCHMARK(BM_ComposeReportVaried);

// The sheet of the example chart, read and written as text, against ComposeReport and
// ReadChart above.
void BM_ComposeSheet(benchmark::State& state) {
    SheetBasis basis;
    basis.pillars = {8, 47, 49, 58};
    basis.luckPillars = {48, 49, 50, 51, 52, 53, 54, 55};  // 壬子 .. 己未
    basis.luckStart = DateTimeFromFields(1994, 1, 16, 23, 0, 0);
    basis.birthYear = 1992;
    basis.now = BENCH_NOW;
    for (auto _ : state) benchmark::DoNotOptimize(ComposeSheetText(ReadChartSheet(basis), 3));
}
BENCHMARK(BM_ComposeSheet);

// The sheet alone, without its text.
void BM_ReadChartSheet(benchmark::State& state) {
    SheetBasis basis;
    basis.pillars = {8, 47, 49, 58};
    basis.luckPillars = {48, 49, 50, 51, 52, 53, 54, 55};  // 壬子 .. 己未
    basis.luckStart = DateTimeFromFields(1994, 1, 16, 23, 0, 0);
    basis.birthYear = 1992;
    basis.now = BENCH_NOW;
    for (auto _ : state) benchmark::DoNotOptimize(ReadChartSheet(basis));
}
BENCHMARK(BM_ReadChartSheet);

void BM_RunQuery(benchmark::State& state) {
    const std::vector<std::u16string> lines = {
        u"张三 男 1992年12月3日19点", u"李四 女 1985年6月21日8点30分", u"1992-12-3 19:30",
        u"农历1990年闰五月初一",       u"19921203",                     u"庚午年辛巳月甲子日丙寅时",
        u"一九九二年十二月初三",       u"1992年12月3日下午3点",         u"hello",
        u"1850年1月1日",
    };
    QueryOptions options;
    options.now = BENCH_NOW;
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(RunQuery(lines[next++ % lines.size()], options));
}
BENCHMARK(BM_RunQuery);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
