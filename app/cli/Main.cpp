// tavrin-cli: the chart of one line, or of every line of standard input, on the terminal.
#include <cstdio>
#include <optional>
#include <string>

#include "app/QueryFlow.h"
#include "app/cli/ChartJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/LineReader.h"
#include "app/cli/TerminalText.h"
#include "chart/Clock.h"
#include "input/Utf.h"

namespace tavrin {
namespace {

constexpr int CLI_EXIT_CHART = 0;
constexpr int CLI_EXIT_MESSAGE = 1;
constexpr int CLI_EXIT_USAGE = 2;
constexpr size_t CLI_OUTPUT_BUFFER_BYTES = 64 * 1024;

class CRecordWriter {
public:
    CRecordWriter(const CliOptions& options, bool batch) : options(options), batch(batch) {}

    // Runs the query of one UTF-8 line and writes its record; true for a chart.
    bool Query(std::string_view utf8Line) {
        const std::u16string line = Utf8ToUtf16(utf8Line);
        QueryResult result;
        if (options.json) {
            utf8 = QueryJson(line, result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            utf8 += LineEnd();
        } else {
            result = RunQuery(line);
            utf8.clear();
            AppendTerminalText(utf8, result.text, options.crlf);
            // A report ends with an empty line already; a message gets its line end, and in
            // a batch the empty line that closes every record.
            if (result.outcome != QueryOutcome::QUERY_CHART) {
                utf8 += LineEnd();
                if (batch) utf8 += LineEnd();
            }
        }
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        return result.outcome == QueryOutcome::QUERY_CHART;
    }

private:
    const char* LineEnd() const { return options.crlf ? "\r\n" : "\n"; }

    const CliOptions& options;
    const bool batch;
    std::string utf8;  // reused for every record
};

std::string JoinWords(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) line += ' ';
        line += words[i];
    }
    return line;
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
        CRecordWriter writer(options, false);
        allCharts = writer.Query(JoinWords(options.words));
    } else {
        CRecordWriter writer(options, true);
        CLineReader reader(0, [] { std::fflush(stdout); });
        std::string line;
        while (reader.Next(line)) allCharts = writer.Query(line) && allCharts;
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
