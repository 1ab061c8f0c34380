// The command line's share of a line's time: RunQuery alone (the line read and the chart read
// into its ChartReading, no text written) against the whole record of a line (decoding, query,
// the text or JSON written from the reading), over the same lines.
//
//   build/bench/bench_cli [--lines=FILE] [--terms=formula|precise] [benchmark options]
//
// FILE holds one line per query (scripts/bench-cli.sh writes one); without it a built-in set of
// the accepted forms is used. --terms chooses the term source of every chart. Target: a JSON
// record at most 1.3 times a text record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "app/cli/CliRecord.h"
#include "chart/Clock.h"
#include "chart/TermSource.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

const DateTimeValue BENCH_NOW = DateTimeFromFields(2026, 12, 17, 12, 0, 0);

std::vector<std::string>& BenchLines() {
    static std::vector<std::string> lines = {
        "张三 男 1992年12月3日19点", "李四 女 1985年6月21日8点30分", "1992-12-3 19:30", "农历1990年闰五月初一",
        "19921203", "庚午年辛巳月甲子日丙寅时", "一九九二年十二月初三", "1992年12月3日下午3点", "hello",
        "1850年1月1日",
    };
    return lines;
}

TermSource& BenchTerms() {
    static TermSource terms = TermSource::TERMS_FORMULA;
    return terms;
}

void BM_RunQuery(benchmark::State& state) {
    const CScopedClock clock(BENCH_NOW);
    std::vector<std::u16string> lines;
    for (const std::string& line : BenchLines()) lines.push_back(Utf8ToUtf16(line));
    QueryOptions options{BenchTerms()};
    options.now = BENCH_NOW;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunQuery(lines[next], options));
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RunQuery);

void RecordLines(benchmark::State& state, bool json, bool sheet = false) {
    const CScopedClock clock(BENCH_NOW);
    RecordStyle style{json, false, true, QueryOptions{BenchTerms()}};
    style.query.sheet = sheet;
    const std::vector<std::string>& lines = BenchLines();
    std::string record;
    size_t next = 0;
    for (auto _ : state) {
        record.clear();
        benchmark::DoNotOptimize(AppendLineRecord(style, lines[next], record));
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_TextRecord(benchmark::State& state) { RecordLines(state, false); }
BENCHMARK(BM_TextRecord);

void BM_JsonRecord(benchmark::State& state) { RecordLines(state, true); }
BENCHMARK(BM_JsonRecord);

// tavrin-cli --sheet and --json --sheet: the record with the sheet after the report or in it.
void BM_TextRecordWithSheet(benchmark::State& state) { RecordLines(state, false, true); }
BENCHMARK(BM_TextRecordWithSheet);

void BM_JsonRecordWithSheet(benchmark::State& state) { RecordLines(state, true, true); }
BENCHMARK(BM_JsonRecordWithSheet);

// Replaces the built-in lines by those of path; false when it cannot be read or is empty.
bool LoadLines(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    if (lines.empty()) return false;
    BenchLines() = std::move(lines);
    return true;
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string_view linesOption = "--lines=";
    const std::string_view termsOption = "--terms=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, linesOption.size()) == linesOption && !tavrin::LoadLines(argv[i] + linesOption.size())) {
            std::fprintf(stderr, "bench_cli: no lines in %s\n", argv[i] + linesOption.size());
            return 2;
        }
        if (arg.substr(0, termsOption.size()) == termsOption) {
            const std::optional<tavrin::TermSource> terms = tavrin::TermSourceFromName(arg.substr(termsOption.size()));
            if (!terms) {
                std::fprintf(stderr, "bench_cli: no term source %s\n", argv[i]);
                return 2;
            }
            tavrin::BenchTerms() = *terms;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
