// Speed of the report composer and of the whole query flow. Targets on the reference machine:
// ComposeReport at most 1 us; a query (parse, chart, report) fast enough for tavrin-cli to
// chart 300,000 lines per second (scripts/bench-cli.sh measures the program itself).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/QueryFlow.h"
#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "report/Report.h"

namespace tavrin {
namespace {

const DateTimeValue BENCH_NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);

void BM_ComposeReport(benchmark::State& state) {
    const CScopedClock clock(BENCH_NOW);
    const CBaziChart chart(DateTimeFromFields(1992, 12, 3, 19, 0, 0));
    for (auto _ : state) benchmark::DoNotOptimize(ComposeReport(chart));
}
BENCHMARK(BM_ComposeReport);

// Charts of births spread over the table, a new birth each time, so no branch or cache
// settles on one chart.
void BM_ComposeReportVaried(benchmark::State& state) {
    const CScopedClock clock(BENCH_NOW);
    std::vector<DateTimeValue> births;
    for (int32_t i = 0; i < 1024; ++i)
        births.push_back(DateTimeFromFields(1901 + i % 149, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 2));
    size_t next = 0;
    for (auto _ : state) {
        const CBaziChart chart(births[next++ % births.size()]);
        benchmark::DoNotOptimize(ComposeReport(chart));
    }
}
BENCHMARK(BM_ComposeReportVaried);

void BM_RunQuery(benchmark::State& state) {
    const CScopedClock clock(BENCH_NOW);
    const std::vector<std::u16string> lines = {
        u"张三 男 1992年12月3日19点", u"李四 女 1985年6月21日8点30分", u"1992-12-3 19:30",
        u"农历1990年闰五月初一",       u"19921203",                     u"庚午年辛巳月甲子日丙寅时",
        u"一九九二年十二月初三",       u"1992年12月3日下午3点",         u"hello",
        u"1850年1月1日",
    };
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(RunQuery(lines[next++ % lines.size()]));
}
BENCHMARK(BM_RunQuery);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
