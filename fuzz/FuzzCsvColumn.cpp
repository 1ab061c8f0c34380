// CSV input for --column under arbitrary bytes, through the record reader and the rows it
// writes: every row ends with CR LF and holds the header's passed fields at least, then the
// chart's; with --csv-raw a row read whole passes its fields through byte for byte, the birth
// line's column left out. The first byte chooses the column (1..4).
//
// Input: 4 bytes of clock choice (the first one the column), then the stream standard input
// would carry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "app/cli/CliRecord.h"
#include "app/cli/CsvInput.h"
#include "chart/Clock.h"

namespace {

constexpr size_t FUZZ_MAX_RECORD_BYTES = 2048;
constexpr int FUZZ_MAX_RECORDS = 6;
constexpr size_t FUZZ_CSV_CHART_FIELDS = 33;  // the chart's columns, input to currentLuckPillar

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const tavrin::CScopedClock clock(tavrin::DateTimeFromFields(2026, 12, 17, 12, 0, 0));
    const int fd = memfd_create("fuzz-csv", 0);
    if (fd < 0) return 0;
    const size_t length = size - 4;
    if (write(fd, data + 4, length) != static_cast<ssize_t>(length) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    tavrin::RecordStyle style{false, false, true, {}};
    style.csv = true;
    style.csvRaw = (data[1] & 1) != 0;
    style.column = 1 + data[0] % 4;
    tavrin::CRecordReader reader(fd, true, FUZZ_MAX_RECORD_BYTES);
    std::string record;
    std::string row;
    std::vector<std::string> fields;
    std::vector<std::string> inputFields;
    tavrin::LineStatus status = reader.Next(record);
    if (status == tavrin::LineStatus::LINE_READ) tavrin::AppendCsvHeaderRow(style, record, row, style.passedColumns);
    Check(style.passedColumns <= tavrin::CSV_FIELD_LIMIT || status != tavrin::LineStatus::LINE_READ);
    for (int records = 0; records < FUZZ_MAX_RECORDS && (status = reader.Next(record)) != tavrin::LineStatus::LINE_END;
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
        const size_t passed = fields.size() - FUZZ_CSV_CHART_FIELDS;
        const std::string& outcome = fields[passed + 1];
        Check(outcome == "chart" || !fields[passed + 2].empty());  // a message for every other outcome
        if (status != tavrin::LineStatus::LINE_READ || !style.csvRaw || outcome == "not_text") continue;
        // Byte for byte: the record's fields but the birth line's, then empty ones to the header's width.
        tavrin::SplitCsvFields(record, inputFields);
        if (style.column <= inputFields.size()) inputFields.erase(inputFields.begin() + static_cast<ptrdiff_t>(style.column - 1));
        while (inputFields.size() < style.passedColumns) inputFields.emplace_back();
        Check(std::vector<std::string>(fields.begin(), fields.begin() + static_cast<ptrdiff_t>(passed)) == inputFields);
    }
    close(fd);
    return 0;
}
