// tavrin-cli: the chart of one line, or of every line of standard input, on the terminal.
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/QueryFlow.h"
#include "app/cli/ChartJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/LineReader.h"
#include "app/cli/QueryPool.h"
#include "app/cli/TerminalText.h"
#include "chart/Clock.h"
#include "input/Utf.h"

namespace tavrin {
namespace {

constexpr int CLI_EXIT_CHART = 0;
constexpr int CLI_EXIT_MESSAGE = 1;
constexpr int CLI_EXIT_USAGE = 2;
constexpr size_t CLI_OUTPUT_BUFFER_BYTES = 256 * 1024;
// Lines queried together in batch mode; bounds the memory a batch holds.
constexpr size_t CLI_BATCH_LINES = 4096;

// Runs the query of one UTF-8 line and writes its record into record; true for a chart.
// In a batch every record ends with an empty line: a report has one already, a message gets
// its line end and then the empty line.
bool QueryRecord(const CliOptions& options, bool batch, std::string_view utf8Line, std::string& record) {
    const char* lineEnd = options.crlf ? "\r\n" : "\n";
    const std::u16string line = Utf8ToUtf16(utf8Line);
    QueryResult result;
    record.clear();
    if (options.json) {
        record = QueryJson(line, result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        record += lineEnd;
    } else {
        result = RunQuery(line);
        AppendTerminalText(record, result.text, options.crlf);
        if (result.outcome != QueryOutcome::QUERY_CHART) {
            record += lineEnd;
            if (batch) record += lineEnd;
        }
    }
    return result.outcome == QueryOutcome::QUERY_CHART;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) line += ' ';
        line += words[i];
    }
    return line;
}

unsigned BatchThreads(const CliOptions& options) {
    if (options.jobs > 0) return options.jobs;
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 0 ? processors : 1;
}

// Reads standard input in batches of the lines already at hand (waiting only when none is),
// queries a batch on the pool and writes its records in input order. Output is flushed
// before every wait for input, so an interactive user sees each answer at once.
bool RunBatch(const CliOptions& options) {
    CQueryPool pool(BatchThreads(options));
    CLineReader reader(0, [] { std::fflush(stdout); });
    std::vector<std::string> lines(CLI_BATCH_LINES);
    std::vector<std::string> records(CLI_BATCH_LINES);
    std::vector<char> charts(CLI_BATCH_LINES);  // char, not bool: threads write neighbours
    bool allCharts = true;
    bool atEnd = false;
    while (!atEnd) {
        size_t count = 0;
        while (count < CLI_BATCH_LINES) {
            const LineStatus status = reader.Next(lines[count], count == 0);
            if (status == LineStatus::LINE_END) atEnd = true;
            if (status != LineStatus::LINE_READ) break;
            ++count;
        }
        pool.Run(count, [&](size_t i) { charts[i] = QueryRecord(options, true, lines[i], records[i]); });
        for (size_t i = 0; i < count; ++i) {
            std::fwrite(records[i].data(), 1, records[i].size(), stdout);
            allCharts = allCharts && charts[i];
        }
    }
    return allCharts;
}

int Run(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tavrin-cli: %s\n", error.c_str());
        return CLI_EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(CliHelpText(), stdout);
        return CLI_EXIT_CHART;
    }
    std::optional<CScopedClock> clock;
    if (options.now) clock.emplace(*options.now);

    std::setvbuf(stdout, nullptr, _IOFBF, CLI_OUTPUT_BUFFER_BYTES);
    bool allCharts = true;
    if (options.hasWords) {
        std::string record;
        allCharts = QueryRecord(options, false, JoinWords(options.words), record);
        std::fwrite(record.data(), 1, record.size(), stdout);
    } else {
        allCharts = RunBatch(options);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tavrin-cli: writing the output failed\n");
        return CLI_EXIT_USAGE;
    }
    return allCharts ? CLI_EXIT_CHART : CLI_EXIT_MESSAGE;
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) { return tavrin::Run(argc, argv); }
