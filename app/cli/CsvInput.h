// Input from a spreadsheet for tavrin-cli --column: records of comma-separated fields
// (RFC 4180), where a quoted field may hold commas, doubled quotes and line breaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/LineReader.h"

namespace tavrin {

// Where a scan of a record stands between two of its characters.
struct CsvScanState {
    bool inQuotes = false;    // inside a quoted field
    bool quoteSeen = false;   // inside it, a quote that may be the first of a doubled pair
    bool fieldStart = true;   // nothing of the current field yet
};

// Moves state over text, a part of one record that holds no line break outside quotes.
void ScanCsv(CsvScanState& state, std::string_view text);
// Moves state over a line break: true when it ends the record, false when it lies inside a
// quoted field (a quote just before it closes the field).
bool CsvLineBreakEndsRecord(CsvScanState& state);

// Calls take(index, field) for each field of record in turn, index from 0, the field unquoted:
// a field that starts with a quote runs to the matching quote, a doubled quote inside it is
// one quote, and what follows the closing quote up to the next comma belongs to the field
// too; a quote inside an unquoted field is a character. An empty record is one empty field; a
// quote left open runs to the record's end. One field is held at a time.
template <class Take>
void ForEachCsvField(std::string_view record, Take take) {
    std::string field;
    size_t index = 0;
    bool inQuotes = false;
    bool fieldStart = true;
    for (size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (inQuotes) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < record.size() && record[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else if (c == ',') {
            take(index++, field);
            field.clear();
            fieldStart = true;
            continue;
        } else if (c == '"' && fieldStart) {
            inQuotes = true;
        } else {
            field += c;
        }
        fieldStart = false;
    }
    take(index, field);
}

// The fields of record as ForEachCsvField reads them.
void SplitCsvFields(std::string_view record, std::vector<std::string>& fields);

// The lines of standard input, or with csvRecords its CSV records: the lines from one whose
// record is still inside a quoted field up to the line that closes it, joined by their own
// line ends. A UTF-8 byte order mark before the first record is dropped. A record longer than
// the reader's limit, or one holding a line the line reader passed over, is passed over whole
// and ends at that line; the input's end closes an open record.
class CRecordReader {
public:
    CRecordReader(NativeStream stream, bool csvRecords, size_t maxRecordBytes = CLineReader::DEFAULT_MAX_LINE_BYTES,
                  ReadStop stop = {});

    // As CLineReader::Next, a record at a time.
    LineStatus Next(std::string& record, bool mayWait = true);
    int Error() const { return lines.Error(); }

private:
    LineStatus NextRecord(std::string& record, bool mayWait);
    // Adds the line in part, and the line end before it, to the open record.
    void Extend();

    CLineReader lines;
    bool csvRecords;
    size_t maxRecordBytes;
    bool first = true;        // no record returned yet
    bool open = false;        // pending holds the lines of a record still inside quotes
    CsvScanState scan;
    LineStatus passing = LineStatus::LINE_READ;  // LINE_TOO_LONG or LINE_NO_MEMORY while passing over
    std::string pending;
    std::string part;
};

}  // namespace tavrin
