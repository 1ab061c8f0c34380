// The birth-input line through the scanner and the grammar.
// Targets: the typical line tokenized and parsed in at most 1 us; a pasted line of a
// megabyte in time linear in its length (each token is read and given back at once, and the
// grammar keeps a fixed number of the date's numbers). The part reading of the shapes of the
// generated lines (scripts/sample-lines.awk) costs a pass over the line, a few hundred ns at
// most: none of them goes to the whole reading, whose cost BM_ReadLinePartsWhole shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/BirthInput.h"
#include "input/LineParts.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

DateTimeValue FixedNow() { return DateTimeFromFields(2024, 6, 1, 12, 0, 0); }

bool ParseOnce(const std::u16string& line) { return ParseBirthInput(line, FixedNow()).moment.has_value(); }

void BM_ParseTypicalLine(benchmark::State& state) {
    const std::u16string line = Utf8ToUtf16("张三 男 1992年12月3日19点");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseOnce(line));
    }
}
BENCHMARK(BM_ParseTypicalLine);

// The shapes of the generated lines: plain dates and times, a two-digit year of the 1900s,
// the label of a line with no date.
const std::vector<std::u16string>& GeneratedShapes() {
    static const std::vector<std::u16string> lines = [] {
        std::vector<std::u16string> out;
        for (const char* line : {"1992年12月3日19点30分 男", "1985-6-21 8:30", "农历1990年五月初一", "37年2月28日 女",
                                 "不是日期 10619", "19921203"})
            out.push_back(Utf8ToUtf16(line));
        return out;
    }();
    return lines;
}

void BM_ReadLinePartsGeneratedShapes(benchmark::State& state) {
    const std::vector<std::u16string>& lines = GeneratedShapes();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadLineParts(lines[next], FixedNow()));
        if (++next == lines.size()) next = 0;
    }
}
BENCHMARK(BM_ReadLinePartsGeneratedShapes);

void BM_ReadLinePartsWhole(benchmark::State& state) {
    const std::vector<std::u16string>& lines = GeneratedShapes();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadLinePartsInFull(lines[next], FixedNow()));
        if (++next == lines.size()) next = 0;
    }
}
BENCHMARK(BM_ReadLinePartsWhole);

// A pasted line of state.range(0) bytes of UTF-16 that the grammar reads to the end: every
// 子时 after a day derives an hour, so the grammar's numbers grow with the line.
void BM_ParseLongLine(benchmark::State& state) {
    const std::u16string piece = Utf8ToUtf16("12月3日子时 王小明 ");
    const auto units = static_cast<size_t>(state.range(0)) / sizeof(char16_t);
    std::u16string line;
    while (line.size() < units) line += piece;
    line.resize(units);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseOnce(line));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseLongLine)
    ->Arg(256 << 10)  // bytes
    ->Arg(512 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
