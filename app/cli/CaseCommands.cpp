/*
 * Runs one command of the case library, from arguments to exit status. RunCasesCommand answers a
 * help request first, then parses the arguments into a CasesArguments, fixes the run's clock
 * reading, opens the store and passes all of it to RunCommand, which picks a function by the first
 * word. Results go to the COutputStream, messages through Complain. The clock reading has to be
 * set before RunCommand, because the stored times and the charts both come from it. The last Flush
 * can still turn a finished command into a failure.
 */
#include "app/cli/CaseCommands.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QueryArguments.h"
#include "app/cli/CaseExchange.h"
#include "app/cli/CliRecord.h"
#include "app/cli/CsvInput.h"
#include "app/cli/StandardStreams.h"
#include "base/Utf.h"
#include "cases/CaseQuery.h"
#include "cases/CaseStore.h"

namespace tavrin {
namespace {

constexpr int CASES_DONE = 0;
constexpr int CASES_MESSAGE = 1;
constexpr int CASES_FAILURE = 2;
// Cases an import stores to a transaction: an import cut short keeps every batch before.
constexpr size_t CASES_IMPORT_BATCH = 1000;

// What the command line asked for. The optionals tell an option given as empty text from one not
// given: an empty --name clears the name, no --name leaves it as it is.
struct CasesArguments {
    std::string path;  // --cases FILE; empty: DefaultCasesPath()
    bool json = false;
    bool csv = false;  // export as CSV
    std::optional<std::string> name, note;
    std::vector<std::string> tags;
    bool tagsGiven = false;
    QueryOptions query;
    std::optional<DateTimeValue> now;
    std::vector<std::string> words;  // the command, then its arguments
};

void Complain(const std::string& message) { WriteMessage("tavrin-cli cases: " + message + "\n"); }

// Through UTF-16 and back, so that words, names and tags are stored as the converters write them,
// not as the raw argument bytes.
std::string ValidUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)); }

// Sorts argv[1] onward into options and words, which may come in any order. On false, error holds
// the text to show and a may be partly filled.
bool ParseCasesArguments(int argc, const char* const* argv, CasesArguments& a, std::string& error) {
    bool wordsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument and a lone - are words. After -- everything is, which lets in a text
        // that starts with a dash: note 5 -- -draft stores -draft.
        if (wordsOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            a.words.push_back(ValidUtf8(arg));
            continue;
        }
        if (arg == "--") {
            wordsOnly = true;
            continue;
        }
        if (arg == "--json") {
            a.json = true;
            continue;
        }
        if (arg == "--csv") {
            a.csv = true;
            continue;
        }
        // No value means that this is no query option and the tests below go on; false, that it is
        // one but could not be read, with the reason in error.
        const std::optional<bool> query = ReadQueryOption(argc, argv, i, a.query, a.now, error);
        if (query) {
            if (!*query) return false;
            continue;
        }
        std::string value;
        bool matched = false;
        for (const char* name : {"--cases", "--name", "--note", "--tag"}) {
            const ValueOptionMatch match = MatchValueOption(name, argc, argv, i, value);
            if (match == ValueOptionMatch::OPTION_OTHER) continue;
            if (match == ValueOptionMatch::OPTION_MISSING) {
                error = std::string(name) + " expects a value";
                return false;
            }
            matched = true;
            const std::string text = ValidUtf8(value);
            // The path keeps its bytes as given, since a file name need not be valid UTF-8.
            if (std::string_view(name) == "--cases") a.path = value;
            else if (std::string_view(name) == "--name") a.name = text;
            else if (std::string_view(name) == "--note") a.note = text;
            else {
                // Lists and the CSV column join tags with commas, so a comma inside a tag would
                // split it in two.
                if (!IsCaseTag(text)) {
                    error = "--tag: a tag is 1 to 200 bytes without commas or control characters";
                    return false;
                }
                a.tags.push_back(text);
                a.tagsGiven = true;
            }
            break;
        }
        if (!matched) {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

// Lets a line be typed without quotes: add 1990-5-1 8:30 gives "1990-5-1 8:30" from word 1 on.
// With from past the last word the result is empty, which Add refuses and Edit takes as empty
// notes.
std::string JoinWords(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

// The whole text must be a number above zero: 12 is read, while 12a, 0, -3 and a number too large
// for 64 bits are refused.
std::optional<int64_t> ReadId(const std::string& text) {
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

int StatusExit(CaseStatus status) {
    return status == CaseStatus::CASE_OK ? CASES_DONE
           : status == CaseStatus::CASE_NOT_FOUND ? CASES_MESSAGE
                                                  : CASES_FAILURE;
}

// Says nothing on CASE_OK and gives 0, so delete and backup can return it directly; otherwise the
// store's own message goes out first.
int Report(CCaseStore& store, CaseStatus status) {
    if (status != CaseStatus::CASE_OK) Complain(store.Message());
    return StatusExit(status);
}

// One row of a list: id, name, gender, birth, pillars, tags, changed, tab-separated.
void AppendListRow(std::string& out, const CaseRecord& r) {
    std::string tags;
    for (const std::string& tag : r.tags) tags += (tags.empty() ? "" : ",") + tag;
    // Each field brings the tab before it, because WriteCases has already put the id at the start
    // of the row.
    for (const std::string* field : std::initializer_list<const std::string*>{&r.name, &r.gender, &r.birth, &r.pillars, &tags, &r.changed}) {
        out += '\t';
        // A tab or line break inside a name would break the row: it shows as a space.
        for (const char c : *field) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
}

// Commits record by record, so a long list is not built as one string. A failed Commit ends the
// loop, yet the status stays 0: RunCasesCommand judges the output by its Flush.
int WriteCases(const CasesArguments& a, const std::vector<CaseRecord>& records, COutputStream& out) {
    for (const CaseRecord& r : records) {
        std::string& text = out.Pending();
        if (a.json) {
            AppendCaseJsonLine(text, r);
        } else {
            text += std::to_string(r.id);
            AppendListRow(text, r);
            text += '\n';
        }
        if (!out.Commit()) break;
    }
    return CASES_DONE;
}

// Casts the chart before storing, so a line without one never becomes a case. --name and --note
// win over what CaseFromLine put in the record.
int Add(const CasesArguments& a, CCaseStore& store, const std::string& now, COutputStream& out) {
    const std::string line = JoinWords(a.words, 1);
    if (line.empty()) {
        Complain("add expects a birth line");
        return CASES_FAILURE;
    }
    CaseRecord record = CaseFromLine(line, a.query);
    // Empty pillars mean no chart. AppendLineRecord then writes the line's result in the chosen
    // style, and the status is 1, not 2: the command ran, but the line gave nothing to store.
    if (record.pillars.empty()) {
        std::string text;
        AppendLineRecord(RecordStyle{a.json, false, false, a.query}, line, text);
        out.Write(text);
        Complain("the line gives no chart; nothing was stored");
        return CASES_MESSAGE;
    }
    if (a.name) record.name = *a.name;
    if (a.note) record.notes = *a.note;
    record.tags = a.tags;
    const CaseStatus status = store.Add(record, now);
    if (status != CaseStatus::CASE_OK) return Report(store, status);
    out.Write(a.json ? CaseJson(record) + "\n" : std::to_string(record.id) + "\t" + record.name + "\n");
    return CASES_DONE;
}

// The chart of a case cast again with its own options, then its notes.
int Show(const CasesArguments& a, CCaseStore& store, int64_t id, COutputStream& out) {
    CaseRecord record;
    const CaseStatus status = store.Get(id, record);
    if (status != CaseStatus::CASE_OK) return Report(store, status);
    // Starts from this run's options, which carry the clock reading, and reads the case's own into
    // them.
    QueryOptions query = a.query;
    std::string error;
    if (!QueryOptionsOf(record.options, query, error)) {
        Complain("case " + std::to_string(id) + ": " + error);
        return CASES_FAILURE;
    }
    std::string chart;
    const RecordOutcome outcome = AppendLineRecord(RecordStyle{a.json, false, false, query}, record.line, chart);
    if (a.json) {
        // CaseJson gives valid JSON, so it can be parsed back to take one more member. The chart
        // is parsed too, so that it is nested as JSON and not as a quoted string.
        nlohmann::json object = nlohmann::json::parse(CaseJson(record));
        object["chart"] = nlohmann::json::parse(chart, nullptr, false);
        // Indent -1 keeps the object on one line, the first false leaves Chinese text unescaped,
        // and replace keeps dump from throwing on ill-formed UTF-8.
        out.Write(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } else {
        std::string text = "案例 " + std::to_string(record.id) + (record.name.empty() ? "" : " " + record.name) + "\n";
        text += chart;
        if (!record.tags.empty()) {
            std::string tags;
            for (const std::string& tag : record.tags) tags += (tags.empty() ? "" : ",") + tag;
            text += "标签: " + tags + "\n";
        }
        if (!record.notes.empty()) text += "备注:\n" + record.notes + "\n";
        out.Write(text);
    }
    return outcome == RecordOutcome::RECORD_CHART ? CASES_DONE : CASES_MESSAGE;
}

// Serves both note and tag. The whole case is read, changed and handed back to Update, so fields
// not touched here return as they were. Without words after the number, the notes or tags become
// empty.
int Edit(const CasesArguments& a, CCaseStore& store, const std::string& now, COutputStream& out) {
    const std::optional<int64_t> id = a.words.size() >= 2 ? ReadId(a.words[1]) : std::nullopt;
    if (!id) {
        Complain(a.words[0] + " expects a case number");
        return CASES_FAILURE;
    }
    CaseRecord record;
    CaseStatus status = store.Get(*id, record);
    if (status != CaseStatus::CASE_OK) return Report(store, status);
    if (a.words[0] == "note") {
        record.notes = JoinWords(a.words, 2);
    } else {  // tag ID TAG…: the case's tags become these
        record.tags.clear();
        for (size_t i = 2; i < a.words.size(); ++i) {
            // Returns before Update, so one bad tag leaves the stored ones alone: tag 5 a b,c
            // changes nothing.
            if (!IsCaseTag(a.words[i])) {
                Complain("a tag is 1 to 200 bytes without commas or control characters");
                return CASES_FAILURE;
            }
            record.tags.push_back(a.words[i]);
        }
    }
    // Options come after the words and win over them: tag 5 a --tag b leaves the case with b
    // alone.
    if (a.name) record.name = *a.name;
    if (a.tagsGiven) record.tags = a.tags;
    status = store.Update(record, now);
    if (status != CaseStatus::CASE_OK) return Report(store, status);
    if (a.json) out.Write(CaseJson(record) + "\n");
    return CASES_DONE;
}

// The whole of standard input; false when a read failed.
bool ReadAllInput(std::string& text) {
    // On the heap: MinGW's GCC 12 fails to compile the unwind data of a 64 KiB stack buffer.
    std::string buffer(size_t{1} << 16, '\0');
    // One read may bring fewer bytes than asked for, so only 0 ends the input. Just the bytes read
    // are appended; the rest of the buffer may be left from an earlier round.
    for (;;) {
        int error = 0;
        const ptrdiff_t got = ReadStream(StandardInput(), buffer.data(), buffer.size(), error);
        if (got == 0) return true;
        if (got < 0) return false;
        text.append(buffer.data(), static_cast<size_t>(got));
    }
}

// The records of text: its lines, or with csv its CSV records (a quoted field may hold line
// breaks). A CR before a record's end is dropped; empty records are passed over.
std::vector<std::string_view> SplitRecords(std::string_view text, bool csv) {
    std::vector<std::string_view> records;
    CsvScanState state;
    size_t begin = 0;  // of the record
    size_t at = 0;     // of its line
    while (begin < text.size()) {
        // Without a further line break find gives npos, the largest size_t, and min turns it into
        // the end of the text, so a last record without a line break still counts.
        const size_t end = std::min(text.find('\n', at), text.size());
        if (csv) ScanCsv(state, text.substr(at, end - at));
        if (csv && end < text.size() && !CsvLineBreakEndsRecord(state)) {
            at = end + 1;
            continue;
        }
        std::string_view record = text.substr(begin, end - begin);
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (!record.empty()) records.push_back(record);
        begin = at = end + 1;
        state = CsvScanState();
    }
    return records;
}

// Reads every record of standard input (JSON Lines, or CSV with its header row when the input
// starts with CASE_CSV_HEADER) and stores them; a record that is no case stores nothing.
int Import(CCaseStore& store, COutputStream& out, bool json) {
    // Every record is read and checked before the store is touched. The string must stay unchanged
    // until the loop ends, since the records are views into it.
    std::string text;
    if (!ReadAllInput(text)) {
        Complain("reading standard input failed");
        return CASES_FAILURE;
    }
    std::string_view input = text;
    // Left in place, the mark would keep the header test below from matching, and a CSV file would
    // be read as JSON Lines.
    if (input.starts_with(CSV_BYTE_ORDER_MARK)) input.remove_prefix(CSV_BYTE_ORDER_MARK.size());
    const bool csv = input.starts_with(CASE_CSV_HEADER);
    if (csv) input.remove_prefix(CASE_CSV_HEADER.size());
    std::vector<CaseRecord> records;
    std::vector<std::string> fields;
    // Numbers the records for messages. The CSV header is 1, so the first row after it is 2; empty
    // records are not counted, as SplitRecords leaves them out.
    size_t number = csv ? 1 : 0;
    for (const std::string_view record : SplitRecords(input, csv)) {
        ++number;
        std::string error;
        // The reference holds only until the next emplace_back, which may move the elements.
        CaseRecord& r = records.emplace_back();
        bool read;
        if (csv) {
            SplitCsvFields(record, fields);
            read = ReadCaseCsv(fields, r, error);
        } else {
            read = ReadCaseJson(record, r, error);
        }
        if (!read) {
            Complain("record " + std::to_string(number) + ": " + error + "; nothing was imported");
            return CASES_FAILURE;
        }
    }
    size_t stored = 0;
    const CaseStatus status = store.Import(records, CASES_IMPORT_BATCH, stored);
    if (status != CaseStatus::CASE_OK) {
        Complain(store.Message() + "; " + std::to_string(stored) + " of " + std::to_string(records.size()) +
                 " cases were imported before");
        return CASES_FAILURE;
    }
    out.Write(json ? "{\"imported\":" + std::to_string(stored) + "}\n"
                   : "imported " + std::to_string(stored) + " case(s)\n");
    return CASES_DONE;
}

// Without --csv the cases go out as JSON Lines, whether or not --json was given. Import reads both
// forms.
int Export(const CasesArguments& a, CCaseStore& store, COutputStream& out) {
    std::vector<CaseRecord> records;
    const CaseStatus status = store.List(records);
    if (status != CaseStatus::CASE_OK) return Report(store, status);
    if (a.csv) out.Write(CASE_CSV_HEADER);
    for (const CaseRecord& r : records) {
        if (a.csv) AppendCaseCsvRow(out.Pending(), r);
        else AppendCaseJsonLine(out.Pending(), r);
        if (!out.Commit()) break;
    }
    return CASES_DONE;
}

// Reads words[0] unchecked, so the caller must have made sure that there is a command. A list
// without cases gives 0, a find without a match 1.
int RunCommand(const CasesArguments& a, CCaseStore& store, const std::string& now, COutputStream& out) {
    const std::string& command = a.words[0];
    if (command == "add") return Add(a, store, now, out);
    if (command == "list" || command == "find") {
        std::vector<CaseRecord> records;
        const CaseStatus status =
            command == "list" ? store.List(records, false) : store.Find(JoinWords(a.words, 1), records, false);
        if (status != CaseStatus::CASE_OK) return Report(store, status);
        WriteCases(a, records, out);
        return command == "find" && records.empty() ? CASES_MESSAGE : CASES_DONE;
    }
    if (command == "note" || command == "tag") return Edit(a, store, now, out);
    if (command == "show" || command == "delete") {
        // Exactly one number: delete 3 4 is refused rather than deleting case 3 alone.
        const std::optional<int64_t> id = a.words.size() == 2 ? ReadId(a.words[1]) : std::nullopt;
        if (!id) {
            Complain(command + " expects one case number");
            return CASES_FAILURE;
        }
        if (command == "show") return Show(a, store, *id, out);
        return Report(store, store.Remove(*id));
    }
    if (command == "export") return Export(a, store, out);
    if (command == "import") return Import(store, out, a.json);
    if (command == "backup") {
        if (a.words.size() != 2) {
            Complain("backup expects one file name");
            return CASES_FAILURE;
        }
        return Report(store, store.Backup(a.words[1]));
    }
    Complain("unknown command \"" + command + "\" (tavrin-cli cases --help)");
    return CASES_FAILURE;
}

}  // namespace

int RunCasesCommand(int argc, const char* const* argv, COutputStream& out) {
    CasesArguments a;
    std::string error;
    // Looked for before parsing, so help is answered even beside arguments that would be refused,
    // and without opening the library.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            out.Write(CasesHelpText());
            return out.Flush() ? CASES_DONE : CASES_FAILURE;
        }
    }
    if (!ParseCasesArguments(argc, argv, a, error)) {
        Complain(error);
        return CASES_FAILURE;
    }
    if (a.words.empty()) {
        Complain("a command is missing (tavrin-cli cases --help)");
        return CASES_FAILURE;
    }
    // The one clock reading of the run: the created and changed times and the charts.
    a.query.now = a.now ? *a.now : CurrentDateTime();
    const std::string path = a.path.empty() ? DefaultCasesPath() : a.path;
    if (path.empty()) {
        Complain("no place for the case library: set XDG_DATA_HOME or HOME, or give --cases FILE");
        return CASES_FAILURE;
    }
    CCaseStore::Opened opened = CCaseStore::Open(path);
    // Without a store the message says why. A message can also come with an open store; it is then
    // shown and the command still runs.
    if (!opened.store) {
        Complain(opened.message);
        return CASES_FAILURE;
    }
    if (!opened.message.empty()) Complain(opened.message);
    const int status = RunCommand(a, *opened.store, CaseTimeText(a.query.now), out);
    // A write error may show only here, and it outranks the command's own status, even when a case
    // has already been stored.
    if (!out.Flush()) {
        Complain("writing the output failed");
        return CASES_FAILURE;
    }
    return status;
}

const char* CasesHelpText() {
    return "用法 Usage: tavrin-cli cases [--cases FILE] [--json] COMMAND ...\n"
           "案例库: 保存命例 (出生行、姓名、备注、标签与排盘选项), 随时按原选项重排。\n"
           "The case library: charts kept with a name, notes and tags, and the options they were cast with.\n"
           "  add LINE [--name NAME] [--note TEXT] [--tag TAG]...   store the chart of LINE (with the\n"
           "                                query options: --terms, --place, --zi-hour, --china-dst, ...)\n"
           "  list                          every case: id, name, gender, birth, pillars, tags, changed\n"
           "  find TEXT                     the cases whose name, notes, tags or pillars hold TEXT (甲子日)\n"
           "  show ID                       the case's chart, cast with its own options, and its notes\n"
           "  note ID TEXT                  replace the notes of a case\n"
           "  tag ID TAG...                 replace the tags of a case\n"
           "  delete ID                     delete a case\n"
           "  export [--csv]                every case to standard output, JSON Lines or CSV\n"
           "  import                        cases from standard input (JSON Lines or the CSV of export)\n"
           "  backup FILE                   a copy of the library into the new file FILE\n"
           "  --cases FILE                  another library than $XDG_DATA_HOME/tavrin/cases.sqlite\n"
           "  --json                        JSON instead of text\n"
           "Exit status: 0 done, 1 a message (no such case, nothing found, no chart), 2 a failure.\n";
}

}  // namespace tavrin
