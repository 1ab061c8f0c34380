// The case library at the size of a long practice: a search over 100,000 cases must answer
// within one frame (16 ms) and an import of 100,000 cases within 10 s.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cases/CaseQuery.h"
#include "cases/CaseStore.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr size_t BENCH_CASES = 100000;

// 100,000 cases of births spread over 1950-2010, with a short note and a tag each.
const std::vector<CaseRecord>& SampleCases() {
    static const std::vector<CaseRecord> cases = [] {
        std::vector<CaseRecord> made;
        made.reserve(BENCH_CASES);
        QueryOptions options;
        options.now = DateTimeValue{46373.5, DateTimeStatus::Valid};  // 2026-12-17 12:00
        for (size_t i = 0; i < BENCH_CASES; ++i) {
            const std::string line = "客户" + std::to_string(i) + (i % 2 ? " 女 " : " 男 ") +
                                     std::to_string(1950 + i % 61) + "年" + std::to_string(1 + i % 12) + "月" +
                                     std::to_string(1 + i % 28) + "日" + std::to_string(i % 24) + "点";
            CaseRecord record = CaseFromLine(line, options);
            record.notes = "第" + std::to_string(i % 97) + "次咨询, 问事业与婚姻; 上次说明年有变动.";
            record.name = "客户" + std::to_string(i);
            record.tags = {i % 3 ? "客户" : "家人"};
            record.created = record.changed = "2026-01-02 03:04:05";
            made.push_back(std::move(record));
        }
        return made;
    }();
    return cases;
}

std::string FreshPath(const char* name) {
    const fs::path path = fs::temp_directory_path() / name;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
    return path.string();
}

void BM_Import100k(benchmark::State& state) {
    const std::vector<CaseRecord>& cases = SampleCases();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshPath("tavrin-bench-import.sqlite");
        std::vector<CaseRecord> records = cases;
        state.ResumeTiming();
        auto opened = CCaseStore::Open(path);
        size_t stored = 0;
        if (!opened.store || opened.store->Import(records, 1000, stored) != CaseStatus::CASE_OK) {
            state.SkipWithError("the import failed");
        }
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_Import100k)->Unit(benchmark::kMillisecond)->Iterations(3);

CCaseStore& FullLibrary() {
    static CCaseStore::Opened opened = [] {
        const std::string path = FreshPath("tavrin-bench-search.sqlite");
        CCaseStore::Opened made = CCaseStore::Open(path);
        std::vector<CaseRecord> records = SampleCases();
        size_t stored = 0;
        made.store->Import(records, 1000, stored);
        return made;
    }();
    return *opened.store;
}

// The window's search: the rows of the list, without their notes.
void BM_Search100k(benchmark::State& state, const char* text) {
    CCaseStore& store = FullLibrary();
    std::vector<CaseRecord> found;
    for (auto _ : state) {
        store.Find(text, found, false);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK_CAPTURE(BM_Search100k, day_pillar, "甲子日")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search100k, one_name, "客户12345")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search100k, nothing, "赵六")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
