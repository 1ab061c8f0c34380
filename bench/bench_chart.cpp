// One whole chart per iteration: construction, every text the report reads and the luck
// cycles, over births spread across the table's span. Target: at most 0.5 us per chart, and
// a chart on the precise terms (the ...Precise benchmarks) no dearer than one on the formula.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/BaziChart.h"

namespace tavrin {
namespace {

constexpr size_t BIRTH_COUNT = 4096;  // a power of two: the loop picks births by mask

// Births from 1900-01-31 to 2050-12-31 at arbitrary minutes, in a fixed pseudo-random order.
std::vector<DateTimeValue> SpreadBirths(size_t count) {
    const double first = DateTimeFromFields(1900, 1, 31, 0, 0, 0).value;
    const double span = DateTimeFromFields(2050, 12, 31, 23, 59, 0).value - first;  // days
    std::vector<DateTimeValue> births;
    uint64_t seed = 0x9E3779B97F4A7C15u;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;  // wraps: unsigned
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;  // 0..1
        const double minutes = static_cast<double>(static_cast<int64_t>(unit * span * 1440));
        births.push_back({first + minutes / 1440 + (i % 2 == 0 ? 0.0 : 1.0 / 86400)});
    }
    return births;
}

void ChartWithTextsAndLuck(benchmark::State& state, TermSource terms) {
    const std::vector<DateTimeValue> births = SpreadBirths(BIRTH_COUNT);
    std::vector<std::u16string> luck;
    luck.reserve(8);
    size_t i = 0;
    for (auto _ : state) {
        const CBaziChart chart(births[i++ & (BIRTH_COUNT - 1)], terms);
        size_t length = chart.LunarYearText().size() + chart.LunarMonthText().size() +
                        chart.LunarDayText().size() + chart.YearPillarText().size() +
                        chart.MonthPillarText().size() + chart.DayPillarText().size() +
                        chart.HourPillarText().size() + chart.VoidBranchesText().size();
        luck.clear();
        const LuckStart start = chart.ComputeLuckCycles(Gender::GENDER_MALE, luck);
        length += luck.size() + static_cast<size_t>(start.years);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(chart.boundaryTerms);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ChartWithTextsAndLuck(benchmark::State& state) { ChartWithTextsAndLuck(state, TermSource::TERMS_FORMULA); }
BENCHMARK(BM_ChartWithTextsAndLuck);
void BM_ChartWithTextsAndLuckPrecise(benchmark::State& state) { ChartWithTextsAndLuck(state, TermSource::TERMS_PRECISE); }
BENCHMARK(BM_ChartWithTextsAndLuckPrecise);

void ChartConstruction(benchmark::State& state, TermSource terms) {
    const std::vector<DateTimeValue> births = SpreadBirths(BIRTH_COUNT);
    size_t i = 0;
    for (auto _ : state) {
        const CBaziChart chart(births[i++ & (BIRTH_COUNT - 1)], terms);
        benchmark::DoNotOptimize(chart.boundaryTerms);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ChartConstruction(benchmark::State& state) { ChartConstruction(state, TermSource::TERMS_FORMULA); }
BENCHMARK(BM_ChartConstruction);
void BM_ChartConstructionPrecise(benchmark::State& state) { ChartConstruction(state, TermSource::TERMS_PRECISE); }
BENCHMARK(BM_ChartConstructionPrecise);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
