// The command line's own path under arbitrary input: the batch line reader over the bytes,
// decoding (UTF-8, or GB18030 when a line is not UTF-8), the query with a clock the input chooses, and both records of the first few
// lines. The first line's JSON record must parse, keep the record's key set and agree with the
// text record: the same outcome and message, for a chart the same birth, gender, stems and void
// branches; the later lines' records must be one JSON line each with the text record's outcome.
// Parsing one record an input keeps the target at thousands of inputs a second. The same
// stream read as CSV records (--column) gives each record one CSV row with the outcome of its
// column's line, the other fields passed through and the chart's after them.
//
// Input: 4 bytes of clock (little-endian, minutes from 1900-01-01), then the stream that
// standard input would carry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/cli/CliRecord.h"
#include "app/cli/CsvInput.h"
#include "app/cli/LineReader.h"
#include "chart/Clock.h"
#include "base/Gb18030.h"
#include "base/Utf.h"

namespace {

// Lines beyond this are passed over, so that the fuzzer reaches that path too.
constexpr size_t FUZZ_MAX_LINE_BYTES = 512;
// Clocks from 1900-01-01 over about 200 years, to the minute.
constexpr uint32_t FUZZ_CLOCK_MINUTES = 200u * 366u * 1440u;
// Keys of every record; a birthplace written in the line adds "correction".
constexpr size_t FUZZ_JSON_KEYS = 16;
// Lines read of one input: a few reach every path of the reader and keep an input cheap.
constexpr int FUZZ_MAX_LINES = 4;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

tavrin::DateTimeValue ClockOf(const uint8_t* data) {
    uint32_t minutes = 0;
    std::memcpy(&minutes, data, sizeof minutes);
    const tavrin::DateTimeValue first = tavrin::DateTimeFromFields(1900, 1, 1, 0, 0, 0);
    const double days = static_cast<double>(minutes % FUZZ_CLOCK_MINUTES) / 1440.0;
    return tavrin::AddSpan(first, tavrin::SpanFromParts(days, 0, 0, 0));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The report's first line and its stem row, as the JSON record describes the chart.
void CheckChartAgrees(const nlohmann::json& record, const std::string& text) {
    // The 公历 line shows the instant the chart is cast on: with a correction (a birthplace in the
    // line) that is the standard time after summer time, not the reading.
    const nlohmann::json& birth = record.contains("correction") ? record["correction"]["standardTime"] : record["birth"];
    const int minute = birth["minute"].get<int>();
    const std::string solar = "公历：" + std::to_string(birth["year"].get<int>()) + "年" +
                              std::to_string(birth["month"].get<int>()) + "月" +
                              std::to_string(birth["day"].get<int>()) + "日" + std::to_string(birth["hour"].get<int>()) +
                              "时" + (minute > 0 ? std::to_string(minute) + "分" : "") + "\n";
    Check(StartsWith(text, solar));
    const bool male = record["gender"] == "male";
    const int second = birth["second"].get<int>();
    Check(second >= 0 && second <= 59);
    std::string stems = male ? "乾造" : "坤造";
    for (const char* pillar : {"year", "month", "day", "hour"}) {
        const std::string name = record["pillars"][pillar]["text"].get<std::string>();
        stems += "　" + name.substr(0, name.size() / 2);  // the stem: the first of two ideographs
    }
    stems += "　　（" + record["voidBranches"].get<std::string>() + "空）";
    Check(text.find("\n\n" + stems + "\n") != std::string::npos);
    Check(record["luckPillars"].size() == 8);
}

void CheckRecordsAgree(const std::string& text, const std::string& json, tavrin::RecordOutcome outcome,
                       const std::string* decodedLine) {
    Check(!json.empty() && json.back() == '\n' && json.find('\n') == json.size() - 1);
    const nlohmann::json record = nlohmann::json::parse(json, nullptr, false);
    Check(!record.is_discarded() && record.is_object());
    Check(record.size() == FUZZ_JSON_KEYS + record.count("correction"));
    const bool chart = outcome == tavrin::RecordOutcome::RECORD_CHART;
    Check(record["chart"] == chart);
    Check((record["outcome"] == "chart") == chart);
    if (decodedLine != nullptr) Check(decodedLine->empty() && record["outcome"] == "not_text" ? record["input"].is_null()
                                                                                          : record["input"] == *decodedLine);
    if (chart) {
        CheckChartAgrees(record, text);
        return;
    }
    // A message record: the message, its line end and the empty line that ends a record. A
    // message of two lines has CR LF between them, which the text writes as LF.
    std::string message = record["message"].get<std::string>();
    for (size_t at; (at = message.find("\r\n")) != std::string::npos;) message.erase(at, 1);
    Check(text == message + "\n\n");
}

// A line whose time spans several double hours (晚上, 7点到10点) answers with the window's
// charts: the text lists them under one heading, the JSON gives one window record a chart.
bool CheckWindowRecords(const std::string& text, const std::string& json) {
    if (json.rfind("{\"window\":", 0) != 0) return false;
    Check(!json.empty() && json.back() == '\n');
    Check(text.rfind("时间范围：", 0) == 0);
    size_t records = 0;
    size_t count = 0;
    for (size_t at = 0; at < json.size();) {
        const size_t end = json.find('\n', at);
        const nlohmann::json record = nlohmann::json::parse(json.substr(at, end - at), nullptr, false);
        Check(!record.is_discarded() && record.is_object() && record.contains("window"));
        Check(record["index"] == records);
        count = record["count"].get<size_t>();
        ++records;
        at = end + 1;
    }
    Check(records == count);
    return true;
}

// The whole agreement for the first line of an input, the record's shape for the others.
void CheckRecords(int lineIndex, const std::string& text, const std::string& json, tavrin::RecordOutcome outcome,
                  const std::string* decodedLine) {
    if (CheckWindowRecords(text, json)) return;
    if (lineIndex == 0) {
        CheckRecordsAgree(text, json, outcome, decodedLine);
        return;
    }
    Check(!json.empty() && json.back() == '\n' && json.find('\n') == json.size() - 1);
    Check(!text.empty() && text.back() == '\n');
}

// The sheet's record is the plain record with "sheet" as its last key; only the sheet's own value
// is run through the JSON checker, without building a tree (it is the largest part of a record).
void CheckSheetRecords(const tavrin::RecordStyle& textStyle, const tavrin::RecordStyle& jsonStyle,
                       const std::string& line, const std::string& text, const std::string& json,
                       tavrin::RecordOutcome outcome) {
    std::string sheetText;
    std::string sheetJson;
    Check(tavrin::AppendLineRecord(textStyle, line, sheetText) == outcome);
    Check(sheetText.rfind(text, 0) == 0);
    Check((outcome == tavrin::RecordOutcome::RECORD_CHART) == (sheetText.size() > text.size()));
    Check(tavrin::AppendLineRecord(jsonStyle, line, sheetJson) == outcome);
    const std::string head = json.substr(0, json.size() - 2) + ",\"sheet\":";  // json ends with "}\n"
    Check(sheetJson.size() > head.size() + 2 && sheetJson.compare(0, head.size(), head) == 0);
    Check(sheetJson.compare(sheetJson.size() - 2, 2, "}\n") == 0);
    const std::string sheet = sheetJson.substr(head.size(), sheetJson.size() - 2 - head.size());
    if (outcome == tavrin::RecordOutcome::RECORD_CHART) {
        Check(sheet.front() == '{' && nlohmann::json::accept(sheet));
    } else {
        Check(sheet == "null");
    }
}

// Fields of a CSV row without its passed-through ones: the chart's header names them.
constexpr size_t FUZZ_CSV_CHART_FIELDS = 33;

// The stream at fd read as CSV records, the birth line from column 2 with the first record as
// the header: each row ends with CR LF and splits into the passed fields and the chart's.
void CheckCsvRecords(int fd) {
    if (lseek(fd, 0, SEEK_SET) != 0) return;
    tavrin::CRecordReader reader(fd, true, FUZZ_MAX_LINE_BYTES);
    tavrin::RecordStyle style{false, false, true, {}};
    style.csv = true;
    style.column = 2;
    std::string record;
    std::string row;
    std::vector<std::string> fields;
    tavrin::LineStatus status = reader.Next(record);
    if (status == tavrin::LineStatus::LINE_READ) tavrin::AppendCsvHeaderRow(style, record, row, style.passedColumns);
    for (int records = 0; records < FUZZ_MAX_LINES && (status = reader.Next(record)) != tavrin::LineStatus::LINE_END;
         ++records) {
        Check(status != tavrin::LineStatus::LINE_ERROR && status != tavrin::LineStatus::LINE_WOULD_WAIT);
        row.clear();
        if (status == tavrin::LineStatus::LINE_READ) {
            tavrin::AppendLineRecord(style, record, row);
        } else {
            tavrin::AppendUnreadLineRecord(style, status, row, record);
        }
        Check(row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0);
        tavrin::SplitCsvFields(std::string_view(row).substr(0, row.size() - 2), fields);
        Check(fields.size() >= style.passedColumns + FUZZ_CSV_CHART_FIELDS);
        const std::string& outcome = fields[fields.size() - FUZZ_CSV_CHART_FIELDS + 1];
        Check(outcome == "chart" || fields[fields.size() - FUZZ_CSV_CHART_FIELDS + 2].size() > 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const tavrin::CScopedClock clock(ClockOf(data));
    const int fd = memfd_create("fuzz-input", 0);
    if (fd < 0) return 0;
    const auto stream = reinterpret_cast<const char*>(data + 4);
    const size_t length = size - 4;
    if (write(fd, stream, length) != static_cast<ssize_t>(length) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    tavrin::CLineReader reader(fd, FUZZ_MAX_LINE_BYTES);
    const tavrin::RecordStyle textStyle{false, false, true, {}};
    const tavrin::RecordStyle jsonStyle{true, false, true, {}};
    tavrin::RecordStyle sheetTextStyle = textStyle;
    sheetTextStyle.query.sheet = true;
    tavrin::RecordStyle sheetJsonStyle = jsonStyle;
    sheetJsonStyle.query.sheet = true;
    std::string line;
    int lines = 0;
    for (tavrin::LineStatus status;
         lines < FUZZ_MAX_LINES && (status = reader.Next(line)) != tavrin::LineStatus::LINE_END; ++lines) {
        Check(status != tavrin::LineStatus::LINE_ERROR && status != tavrin::LineStatus::LINE_WOULD_WAIT);
        std::string text;
        std::string json;
        if (status == tavrin::LineStatus::LINE_READ) {
            Check(line.size() <= FUZZ_MAX_LINE_BYTES && line.find_first_of("\r\n") == std::string::npos);
            const tavrin::RecordOutcome outcome = tavrin::AppendLineRecord(textStyle, line, text);
            Check(tavrin::AppendLineRecord(jsonStyle, line, json) == outcome);
            // The input as the record must show it: the line in UTF-8, or read as GB18030 when
            // it is not; empty for a line that is neither (its input is null).
            std::string utf8;
            const bool isText = tavrin::IsValidUtf8(line) ? (utf8 = line, true) : tavrin::AppendGb18030AsUtf8(line, utf8);
            Check(isText == (outcome != tavrin::RecordOutcome::RECORD_MESSAGE || json.find("\"not_text\"") == std::string::npos));
            std::u16string decoded = tavrin::Utf8ToUtf16(utf8);
            for (char16_t& unit : decoded) unit = unit == 0 ? u'\uFFFD' : unit;
            const std::string decodedLine = isText ? tavrin::Utf16ToUtf8(decoded) : std::string();
            CheckRecords(lines, text, json, outcome, &decodedLine);
            // With the sheet, on the first line only (its record is the dearest to parse): the same
            // report, the sheet after it; the same record, the sheet in it.
            if (lines == 0) CheckSheetRecords(sheetTextStyle, sheetJsonStyle, line, text, json, outcome);
        } else {
            const tavrin::RecordOutcome outcome = tavrin::AppendUnreadLineRecord(textStyle, status, text);
            Check(tavrin::AppendUnreadLineRecord(jsonStyle, status, json) == outcome);
            CheckRecords(lines, text, json, outcome, nullptr);
        }
    }
    CheckCsvRecords(fd);
    close(fd);
    return 0;
}
