// tavrin-cli: the chart of one line, or of every line of standard input, on the terminal.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

#include "app/cli/CaseCommands.h"
#include "app/cli/ChartJson.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliPicture.h"
#include "app/cli/CliRecord.h"
#include "app/cli/CsvInput.h"
#include "app/cli/LineReader.h"
#include "app/cli/OutputStream.h"
#include "app/cli/QueryPool.h"
#include "app/cli/StopSignals.h"
#include "app/cli/StandardStreams.h"
#include "app/cli/TerminalText.h"
#include "chart/Clock.h"
#include "report/BirthWindowText.h"

namespace tavrin {
namespace {

// Writes "tavrin-cli: " and message to standard error as one line.
void Complain(const std::string& message) { WriteMessage("tavrin-cli: " + message + "\n"); }

constexpr int CLI_EXIT_CHART = 0;
constexpr int CLI_EXIT_MESSAGE = 1;
constexpr int CLI_EXIT_FAILURE = 2;
constexpr int CLI_EXIT_SIGNAL_BASE = 128;  // plus the number of the signal that stopped the batch
// Lines queried together on the pool: this many a thread, at most CLI_BATCH_LINES. Measured:
// larger batches let the records of a batch fall out of the caches before they are written,
// smaller ones wake the threads more often for less work; the bound also bounds the memory a
// batch holds.
constexpr size_t CLI_LINES_PER_THREAD = 512;
constexpr size_t CLI_BATCH_LINES = 4096;
// Buffers of a batch above these sizes are released once written.
constexpr size_t CLI_KEPT_LINE_BYTES = 64 * 1024;
constexpr size_t CLI_KEPT_RECORDS_LEAST = 256 * 1024;  // a worker's records of a batch: at least this kept
// The records a batch is expected to make, in bytes: a batch closes once its lines' records
// would reach this, whatever the number of threads. With the two batches in flight, this
// bounds the records held; 4 MiB holds 4,096 ordinary lines' text or JSON records, or about
// 440 with --json --sheet (9.5 KB a record).
constexpr size_t CLI_BATCH_RECORD_BYTES = size_t{4} << 20;
// Blocks from this size on are mapped for themselves and unmapped when freed.
constexpr int CLI_MMAP_THRESHOLD_BYTES = 128 * 1024;
// Address space the threads leave to the lines when it is limited (ulimit -v): the two
// batches of ordinary lines with their JSON records take about 20 MiB.
constexpr size_t CLI_LINES_ROOM_BYTES = size_t{48} << 20;

// What a run found besides its records.
struct RunTally {
    bool allCharts = true;
    size_t failedLines = 0;  // lines answered with the no-memory message
    int readError = 0;       // errno of a failed read of standard input, 0 for none
    bool wideHeader = false; // the CSV header row has more fields than CSV_FIELD_LIMIT: nothing ran
};

void Tally(RunTally& tally, RecordOutcome outcome) {
    tally.allCharts = tally.allCharts && outcome == RecordOutcome::RECORD_CHART;
    if (outcome == RecordOutcome::RECORD_FAILED) ++tally.failedLines;
}

// The C library keeps the largest block a thread ever freed in that thread's heap and raises
// its mapping threshold after each large free, so a long line made every worker hold its
// peak for the rest of the run. A fixed threshold maps each large buffer (a long line, its
// UTF-16 text, its record) for itself and returns it whole when it is freed.
// On Windows the heap's low-fragmentation front end keeps blocks by size class, so that the
// threads of the batch mode do not all wait on the heap's one lock; Windows turns it on by
// itself, Wine only when asked.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, CLI_MMAP_THRESHOLD_BYTES);
#elif defined(_WIN32)
    ULONG lowFragmentation = 2;
    HeapSetInformation(GetProcessHeap(), HeapCompatibilityInformation, &lowFragmentation, sizeof lowFragmentation);
#endif
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) line += ' ';
        line += words[i];
    }
    return line;
}

// Threads of the batch mode: one per processor unless --jobs says otherwise.
unsigned BatchThreads(const CliOptions& options) {
    const unsigned processors = std::thread::hardware_concurrency();
    return options.jobs > 0 ? options.jobs : (processors > 0 ? processors : 1);
}

bool IsLine(LineStatus status) {
    return status == LineStatus::LINE_READ || status == LineStatus::LINE_TOO_LONG ||
           status == LineStatus::LINE_NO_MEMORY || status == LineStatus::LINE_OPEN_QUOTE ||
           status == LineStatus::LINE_TOO_MANY_FIELDS;
}

RecordOutcome AppendRecord(const RecordStyle& style, LineStatus read, std::string_view line, std::string& record) {
    return read == LineStatus::LINE_READ ? AppendLineRecord(style, line, record)
                                         : AppendUnreadLineRecord(style, read, record, line);
}

// The batch mode on one thread: each line is answered as soon as it is read, its record written
// into the output buffer, which stays in the cache. Before the reader waits for input, everything answered goes
// out, so an interactive user sees each answer at once. Stops at the first failed write and at
// a failed read.
RunTally RunLines(const RecordStyle& style, CRecordReader& reader, COutputStream& out) {
    std::string line;
    RunTally tally;
    for (;;) {
        LineStatus status = reader.Next(line, false);
        if (status == LineStatus::LINE_WOULD_WAIT) {
            if (!out.Flush()) break;
            status = reader.Next(line, true);
        }
        if (!IsLine(status)) {
            if (status == LineStatus::LINE_ERROR) tally.readError = reader.Error();
            break;
        }
        // The record goes straight into the output.
        Tally(tally, AppendRecord(style, status, line, out.Pending()));
        if (!out.Commit()) break;
        if (line.capacity() > CLI_KEPT_LINE_BYTES) std::string().swap(line);
    }
    return tally;
}

// The records a worker made in one batch, one after the other in one buffer of its own: the
// memory a thread writes stays in its cache from batch to batch, and the writer copies long
// runs of it (a grain of lines is one run) instead of a scattered buffer per line, whose
// every cache line would have to come over from another core on its own.
struct alignas(64) WorkerRecords {
    std::string text;
};

// One batch of lines and where the record of each is.
struct LineBatch {
    struct Place {
        unsigned worker = 0;
        size_t begin = 0;  // the record is text[begin, end) of that worker's records
        size_t end = 0;
        RecordOutcome outcome = RecordOutcome::RECORD_CHART;
    };

    explicit LineBatch(unsigned workers) : byWorker(workers) {}

    std::vector<std::string> lines = std::vector<std::string>(CLI_BATCH_LINES);
    std::vector<LineStatus> read = std::vector<LineStatus>(CLI_BATCH_LINES);  // READ, TOO_LONG, NO_MEMORY
    std::vector<Place> places = std::vector<Place>(CLI_BATCH_LINES);
    std::vector<WorkerRecords> byWorker;
    size_t count = 0;

    std::string_view RecordOf(size_t i) const {
        const Place& place = places[i];
        return std::string_view(byWorker[place.worker].text).substr(place.begin, place.end - place.begin);
    }
};

// The batch mode on a pool of threads: reads standard input in batches of the lines already at
// hand and queries each batch on the pool while it writes the records of the batch before, in
// input order. It waits for input only when every line read so far has been answered, and writes
// the output out first. It stops at the first failed write (out tells) and at a failed read,
// after answering the lines read before it.
// What the record of a line of lineBytes is expected to take: the records of the last batch
// per line, and for each byte of the line what its record may make of it at most (a control
// character is 6 bytes of JSON, \u0001, and the input appears once in a record).
size_t ExpectedRecordBytes(const RecordStyle& style, size_t lineBytes, size_t perLine) {
    const size_t perByte = style.json ? 6 : style.csv ? 6 : 4;  // ␁ is 3 bytes, quoted and passed twice
    return perLine + perByte * lineBytes;
}

// The bytes of a record of an ordinary line, until a batch has shown them (measured on the
// 200,000 generated lines: text 373, with --sheet 2,488; JSON 1,135 and 9,501; CSV 240 and 405).
size_t GuessedRecordBytes(const RecordStyle& style) {
    const bool sheet = style.query.sheet;
    if (style.json) return sheet ? 9600 : 1200;
    if (style.csv) return (sheet ? 420 : 256) + style.passedColumns;
    return sheet ? 2500 : 400;
}

RunTally RunPooled(const RecordStyle& style, unsigned threads, CRecordReader& reader, COutputStream& out) {
    CQueryPool pool(threads, CLI_LINES_ROOM_BYTES);
    if (pool.StartError() != 0) {
        Complain(std::to_string(pool.Threads()) + " of " + std::to_string(threads) + " threads started (" +
                 std::strerror(pool.StartError()) + "); every line is answered on " +
                 std::to_string(std::max(pool.Threads(), 1u)));
    }
    LineBatch batches[2] = {LineBatch(pool.Workers()), LineBatch(pool.Workers())};
    std::atomic<bool> stopped{false};  // a write failed: the running batch is not worth finishing
    auto query = [&](LineBatch& batch, size_t i, unsigned worker) {
        if (stopped.load(std::memory_order_relaxed)) return;
        std::string& text = batch.byWorker[worker].text;
        const size_t begin = text.size();
        const RecordOutcome outcome = AppendRecord(style, batch.read[i], batch.lines[i], text);
        batch.places[i] = {worker, begin, text.size(), outcome};
    };
    const CQueryPool::Task tasks[2] = {[&](size_t i, unsigned worker) { query(batches[0], i, worker); },
                                       [&](size_t i, unsigned worker) { query(batches[1], i, worker); }};
    auto start = [&](LineBatch& batch, const CQueryPool::Task& task) {
        for (WorkerRecords& own : batch.byWorker) own.text.clear();
        pool.Start(batch.count, task);
    };
    RunTally tally;
    // Each worker keeps at most twice its share of a batch's records between batches.
    const size_t keptRecordBytes = std::max(CLI_KEPT_RECORDS_LEAST, 2 * CLI_BATCH_RECORD_BYTES / pool.Workers());
    size_t perLine = GuessedRecordBytes(style);
    auto write = [&](LineBatch& done) {
        size_t bytes = 0;
        for (const WorkerRecords& own : done.byWorker) bytes += own.text.size();
        if (done.count > 0) perLine = std::max<size_t>(bytes / done.count, 1);
        for (size_t i = 0; i < done.count && !stopped; ++i) {
            if (!out.Write(done.RecordOf(i))) stopped = true;
            Tally(tally, done.places[i].outcome);
            // A few huge lines must not leave a batch of huge buffers behind.
            if (done.lines[i].capacity() > CLI_KEPT_LINE_BYTES) std::string().swap(done.lines[i]);
        }
        for (WorkerRecords& own : done.byWorker) {
            if (own.text.capacity() > keptRecordBytes) std::string().swap(own.text);
        }
    };
    int filling = 0;    // the batch the reader fills
    int running = -1;   // the batch the pool runs, -1 for none
    const size_t batchLines = std::clamp<size_t>(CLI_LINES_PER_THREAD * pool.Workers(), CLI_LINES_PER_THREAD, CLI_BATCH_LINES);
    for (bool atEnd = false; !atEnd && !stopped;) {
        LineBatch& batch = batches[filling];
        batch.count = 0;
        size_t expected = 0;  // bytes the records of the batch's lines are expected to take
        while (batch.count < batchLines && expected < CLI_BATCH_RECORD_BYTES) {
            const bool mayWait = batch.count == 0 && running < 0;
            // Everything answered goes out before the reader may wait for more.
            if (mayWait && !out.Flush()) {
                stopped = true;
                break;
            }
            const LineStatus status = reader.Next(batch.lines[batch.count], mayWait);
            if (IsLine(status)) {
                expected += ExpectedRecordBytes(style, batch.lines[batch.count].size(), perLine);
                batch.read[batch.count++] = status;
            } else if (status == LineStatus::LINE_WOULD_WAIT && batch.count == 0 && running >= 0) {
                // Everything read so far is answered before the reader waits for more.
                pool.Wait();
                write(batches[running]);
                running = -1;
                if (stopped) break;
            } else {
                atEnd = status == LineStatus::LINE_END || status == LineStatus::LINE_ERROR ||
                        status == LineStatus::LINE_STOPPED;
                if (status == LineStatus::LINE_ERROR) tally.readError = reader.Error();
                break;
            }
        }
        pool.Wait();
        const int written = running;
        running = -1;
        if (batch.count > 0 && !stopped) {
            start(batch, tasks[filling]);
            running = filling;
            filling ^= 1;
        }
        if (written >= 0) write(batches[written]);  // while the pool runs the new batch
    }
    pool.Wait();
    if (running >= 0) write(batches[running]);
    return tally;
}

// The style of options' records; without a column its CSV header row.
RecordStyle StyleOf(const CliOptions& options, bool batch, std::string& header) {
    RecordStyle style{options.json, options.crlf, batch, options.query};
    style.csv = options.csv;
    style.csvRaw = options.csvRaw;
    style.encoding = options.encoding;
    style.column = options.column;
    if (options.bom) header += CSV_BYTE_ORDER_MARK;
    if (options.csv && options.column == 0) AppendCsvHeaderRow(style, {}, header, style.passedColumns);
    return style;
}

// With --column the input's first record is its header row; the output's header follows from
// it (the chart's alone when the input has none). False for a header of more fields than
// CSV_FIELD_LIMIT: every row would be padded to its width.
bool ReadCsvHeader(RecordStyle& style, CRecordReader& reader, std::string& header) {
    std::string inputHeader;
    const LineStatus status = reader.Next(inputHeader, true);
    if (status == LineStatus::LINE_TOO_MANY_FIELDS) return false;
    // A quote left open in it: its first line is the header, the lines after it rows.
    const bool read = status == LineStatus::LINE_READ || status == LineStatus::LINE_OPEN_QUOTE;
    const size_t column = style.column;
    if (!read) style.column = 0;
    AppendCsvHeaderRow(style, inputHeader, header, style.passedColumns);
    style.column = column;
    return true;
}

RunTally RunBatch(const CliOptions& options, ReadStop stop, COutputStream& out) {
    std::string header;
    RecordStyle style = StyleOf(options, true, header);
    CRecordReader reader(StandardInput(), options.column > 0, CLineReader::DEFAULT_MAX_LINE_BYTES, stop);
    if (options.column > 0 && !ReadCsvHeader(style, reader, header)) {
        RunTally tally;
        tally.wideHeader = true;
        return tally;
    }
    if (!out.Write(header)) return {};
    const unsigned threads = BatchThreads(options);
    return threads > 1 ? RunPooled(style, threads, reader, out) : RunLines(style, reader, out);
}

int WriteFailure(const COutputStream& out);

// --picture: one picture a line, and one line of output each: the file written or the
// line's message. A picture that cannot be written ends the run (exit status 2).
struct PictureRun {
    bool allCharts = true;
    bool failed = false;
};

bool AnswerPicture(const CliOptions& options, std::string_view line, size_t lineNumber, COutputStream& out,
                   PictureRun& run) {
    std::string message;
    const std::string path = PictureFileOfLine(options.picture, lineNumber);
    const PictureOutcome outcome = WriteChartPicture(line, options.query, path, message);
    if (outcome == PictureOutcome::PICTURE_FAILED) {
        Complain(message);
        run.failed = true;
        return false;
    }
    run.allCharts = run.allCharts && outcome == PictureOutcome::PICTURE_WRITTEN;
    return out.Write(message + "\n");
}

int RunPictures(const CliOptions& options, COutputStream& out) {
    PictureRun run;
    int readError = 0;
    if (options.hasWords) {
        AnswerPicture(options, JoinWords(options.words), 0, out, run);
    } else {
        CStopSignals signals;
        CRecordReader reader(StandardInput(), false, CLineReader::DEFAULT_MAX_LINE_BYTES, signals.Request());
        std::string line;
        for (size_t number = 1;; ++number) {
            const LineStatus status = reader.Next(line, true);
            if (status == LineStatus::LINE_ERROR) readError = reader.Error();
            if (!IsLine(status)) break;
            if (status != LineStatus::LINE_READ) line.clear();  // answered with the empty line's message
            if (!AnswerPicture(options, line, number, out, run)) break;
            if (!out.Flush()) break;
        }
        if (signals.Caught() != 0) {
            out.Flush();
            return CLI_EXIT_SIGNAL_BASE + signals.Caught();
        }
    }
    if (!out.Flush()) return WriteFailure(out);
    if (readError != 0) {
        Complain(std::string("reading standard input failed: ") + std::strerror(readError));
        return CLI_EXIT_FAILURE;
    }
    if (run.failed) return CLI_EXIT_FAILURE;
    return run.allCharts ? CLI_EXIT_CHART : CLI_EXIT_MESSAGE;
}

int WriteFailure(const COutputStream& out) {
    Complain(std::string("writing the output failed: ") + std::strerror(out.Error()));
    return CLI_EXIT_FAILURE;
}

int Run(int argc, const char* const* argv) {
    COutputStream out(StandardOutput());
    // "cases" as the first word is the case library's command (no birth line is that word alone).
    if (argc > 1 && std::string_view(argv[1]) == "cases") return RunCasesCommand(argc - 1, argv + 1, out);
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, options, error)) {
        Complain(error);
        return CLI_EXIT_FAILURE;
    }
    if (options.help) {
        if (!out.Write(CliHelpText()) || !out.Flush()) return WriteFailure(out);
        return CLI_EXIT_CHART;
    }
    std::optional<CScopedClock> clock;
    if (options.now) clock.emplace(*options.now);
    if (!options.picture.empty()) return RunPictures(options, out);
    ReturnLargeBlocksToTheSystem();
    FailWritesPastTheFileSizeLimit();

    RunTally tally;
    // A batch asked to stop answers the lines it has read, writes their records whole and
    // ends with 128 + the signal, as the shell reports a program the signal ended.
    std::optional<CStopSignals> signals;
    if (options.window) {
        const auto [from, to] = *options.window;
        const BirthWindow window = RunWindowQuery(from, to, options.query);
        const std::u16string text = ComposeWindowText(from, to, window);
        std::string record;
        if (options.json) {
            std::u16string message = text;
            while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r')) message.pop_back();
            AppendWindowJson(record, from, to, window, message, options.crlf);
        } else {
            AppendTerminalText(record, text, options.crlf);
            record += options.crlf ? "\r\n" : "\n";
        }
        out.Write(record);
        tally.allCharts = window.status == BirthWindowStatus::WINDOW_CHARTS;
    } else if (options.hasWords) {
        std::string record;
        const RecordStyle style = StyleOf(options, false, record);
        Tally(tally, AppendLineRecord(style, JoinWords(options.words), record));
        out.Write(record);
    } else {
        signals.emplace();
        tally = RunBatch(options, signals->Request(), out);
    }
    if (!out.Flush()) return WriteFailure(out);
    if (tally.wideHeader) {
        Complain("--column: the header row has more than " + std::to_string(CSV_FIELD_LIMIT) + " fields");
        return CLI_EXIT_FAILURE;
    }
    if (signals && signals->Caught() != 0) return CLI_EXIT_SIGNAL_BASE + signals->Caught();
    if (tally.readError != 0) {
        Complain(std::string("reading standard input failed: ") + std::strerror(tally.readError));
        return CLI_EXIT_FAILURE;
    }
    if (tally.failedLines > 0) {
        Complain(std::to_string(tally.failedLines) + " line(s) could not be handled: not enough memory");
        return CLI_EXIT_FAILURE;
    }
    return tally.allCharts ? CLI_EXIT_CHART : CLI_EXIT_MESSAGE;
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments = tavrin::ProgramArguments(argc, argv);
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
        return tavrin::Run(static_cast<int>(pointers.size()), pointers.data());
    } catch (const std::bad_alloc&) {
        tavrin::WriteMessage("tavrin-cli: not enough memory\n");
    } catch (const std::exception& e) {
        tavrin::Complain(e.what());
    }
    return 2;
}
