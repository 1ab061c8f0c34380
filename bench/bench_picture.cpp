// The chart as a picture file, as tavrin-cli --picture writes it for a batch: 1,000 lines of
// births spread over the table, each queried with its sheet, laid out, painted and written.
// Goal: under 2 ms a picture (items per second over 500). The painting alone into pixels
// (no file) and the layout alone show where the time goes.
//
//   build/bench/bench_picture [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "app/cli/CliPicture.h"
#include "base/Utf.h"
#include "chart/DateTime.h"
#include "picture/ChartPicture.h"
#if !defined(_WIN32)
#include "toolkit/cairo/CairoPicture.h"
#endif

namespace tavrin {
namespace {

constexpr int BATCH_LINES = 1000;

const std::vector<std::string>& BatchLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        for (int i = 0; i < BATCH_LINES; ++i) {
            made.push_back(std::string(i % 2 ? "女 " : "男 ") + std::to_string(1901 + i % 149) + "年" +
                           std::to_string(1 + i % 12) + "月" + std::to_string(1 + i % 28) + "日" +
                           std::to_string(i % 24) + "点");
        }
        return made;
    }();
    return lines;
}

QueryOptions BenchOptions() {
    QueryOptions options;
    options.now = DateTimeFromFields(2026, 12, 17, 12, 0, 0);
    options.sheet = true;
    return options;
}

// The whole batch a benchmark iteration, into files of a temporary folder.
void WriteBatch(benchmark::State& state, const char* ending) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrin-bench-picture";
    std::filesystem::create_directories(folder);
    const std::string name = (folder / (std::string("chart") + ending)).string();
    const QueryOptions options = BenchOptions();
    std::string message;
    for (auto _ : state) {
        for (int i = 0; i < BATCH_LINES; ++i) {
            const std::string path = PictureFileOfLine(name, static_cast<size_t>(i) + 1);
            if (WriteChartPicture(BatchLines()[static_cast<size_t>(i)], options, path, message) !=
                PictureOutcome::PICTURE_WRITTEN) {
                state.SkipWithError(message.c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BATCH_LINES);
    std::filesystem::remove_all(folder);
}

void BM_PictureBatchPng(benchmark::State& state) { WriteBatch(state, ".png"); }
BENCHMARK(BM_PictureBatchPng)->Unit(benchmark::kMillisecond);

void BM_PictureBatchSvg(benchmark::State& state) { WriteBatch(state, ".svg"); }
BENCHMARK(BM_PictureBatchSvg)->Unit(benchmark::kMillisecond);

std::vector<ChartReading> BatchReadings() {
    std::vector<ChartReading> readings;
    const QueryOptions options = BenchOptions();
    for (const std::string& line : BatchLines()) {
        QueryResult result = RunQuery(Utf8ToUtf16(line), options);
        if (result.reading) readings.push_back(*result.reading);
    }
    return readings;
}

void BM_LayOutPicture(benchmark::State& state) {
    const std::vector<ChartReading> readings = BatchReadings();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayOutChartPicture(readings[next], PictureChoice{}));
        if (++next == readings.size()) next = 0;
    }
}
BENCHMARK(BM_LayOutPicture);

#if !defined(_WIN32)
void BM_PaintPicturePixels(benchmark::State& state) {
    const std::vector<ChartReading> readings = BatchReadings();
    size_t next = 0;
    for (auto _ : state) {
        const ChartReading& reading = readings[next];
        const PictureLayout layout = LayOutChartPicture(reading, PictureChoice{});
        benchmark::DoNotOptimize(ui::PaintBitmap(layout.size, 1.0, [&](ui::IPainter& painter) {
            PaintChartPicture(painter, {0, 0}, reading, PictureChoice{});
        }));
        if (++next == readings.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_PaintPicturePixels)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
