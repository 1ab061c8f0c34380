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
#include "base/Utf.h"

namespace tavrin {
namespace {

constexpr int CLI_EXIT_CHART = 0;
constexpr int CLI_EXIT_MESSAGE = 1;
constexpr int CLI_EXIT_USAGE = 2;
constexpr size_t CLI_OUTPUT_BUFFER_BYTES = 256 * 1024;
// Lines queried together in batch mode; bounds the memory a batch holds.
constexpr size_t CLI_BATCH_LINES = 4096;
// Buffers of a batch above this size are released once written.
constexpr size_t CLI_KEPT_LINE_BYTES = 64 * 1024;

// Runs the query of one UTF-8 line and writes its record into record; true for a chart.
// In a batch every record ends with an empty line: a report has one already, a message gets
// its line end and then the empty line.
bool QueryRecord(const CliOptions& options, bool batch, std::string_view utf8Line, std::string& record) {
    const char* lineEnd = options.crlf ? "\r\n" : "\n";
    const std::u16string line = Utf8ToUtf16(utf8Line);
    const QueryOptions& queryOptions = options.query;
    QueryResult result;
    record.clear();
    if (options.json) {
        record = QueryJson(line, queryOptions, result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        record += lineEnd;
    } else {
        result = RunQuery(line, queryOptions);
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

// Worker threads of the batch mode; with one job the queries run on the reading thread.
unsigned BatchWorkers(const CliOptions& options) {
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned jobs = options.jobs > 0 ? options.jobs : (processors > 0 ? processors : 1);
    return jobs > 1 ? jobs : 0;
}

// One batch of lines with the records the queries make of them.
struct LineBatch {
    std::vector<std::string> lines = std::vector<std::string>(CLI_BATCH_LINES);
    std::vector<std::string> records = std::vector<std::string>(CLI_BATCH_LINES);
    std::vector<char> charts = std::vector<char>(CLI_BATCH_LINES);  // char: threads write neighbours
    size_t count = 0;
};

// Reads standard input in batches of the lines already at hand and queries each batch on the
// pool while it writes the records of the batch before, in input order. It waits for input
// only when every line read so far has been answered, and flushes the output first, so an
// interactive user sees each answer at once.
bool RunBatch(const CliOptions& options) {
    CQueryPool pool(BatchWorkers(options));
    CLineReader reader(0, [] { std::fflush(stdout); });
    LineBatch batches[2];
    const CQueryPool::Task tasks[2] = {
        [&](size_t i) { batches[0].charts[i] = QueryRecord(options, true, batches[0].lines[i], batches[0].records[i]); },
        [&](size_t i) { batches[1].charts[i] = QueryRecord(options, true, batches[1].lines[i], batches[1].records[i]); },
    };
    bool allCharts = true;
    auto write = [&](LineBatch& done) {
        for (size_t i = 0; i < done.count; ++i) {
            std::fwrite(done.records[i].data(), 1, done.records[i].size(), stdout);
            allCharts = allCharts && done.charts[i];
            // A few huge lines must not leave a batch of huge buffers behind.
            if (done.lines[i].capacity() > CLI_KEPT_LINE_BYTES) std::string().swap(done.lines[i]);
            if (done.records[i].capacity() > CLI_KEPT_LINE_BYTES) std::string().swap(done.records[i]);
        }
    };
    int filling = 0;    // the batch the reader fills
    int running = -1;   // the batch the pool runs, -1 for none
    for (bool atEnd = false; !atEnd;) {
        LineBatch& batch = batches[filling];
        batch.count = 0;
        while (batch.count < CLI_BATCH_LINES) {
            const LineStatus status = reader.Next(batch.lines[batch.count], batch.count == 0 && running < 0);
            if (status == LineStatus::LINE_READ) {
                ++batch.count;
            } else if (status == LineStatus::LINE_WOULD_WAIT && batch.count == 0 && running >= 0) {
                // Everything read so far is answered before the reader waits for more.
                pool.Wait();
                write(batches[running]);
                running = -1;
            } else {
                atEnd = status == LineStatus::LINE_END;
                break;
            }
        }
        pool.Wait();
        const int written = running;
        running = -1;
        if (batch.count > 0) {
            pool.Start(batch.count, tasks[filling]);
            running = filling;
            filling ^= 1;
        }
        if (written >= 0) write(batches[written]);  // while the pool runs the new batch
    }
    pool.Wait();
    if (running >= 0) write(batches[running]);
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
