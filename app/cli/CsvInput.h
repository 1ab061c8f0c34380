// Input from a spreadsheet for tavrin-cli --column: records of comma-separated fields
// (RFC 4180), where a quoted field may hold commas, doubled quotes and line breaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/LineReader.h"

namespace tavrin {

// The most fields a CSV record may have; a record with more is answered with a message.
// Every row is padded to its header's width, so the bound also bounds the empty fields a
// short row gets.
constexpr size_t CSV_FIELD_LIMIT = 1000;
// The most lines a quoted field may span. A quote that stays open longer, or to the input's
// end, is taken for a stray one: its record's first line is answered with a message and the
// lines after it are read again as records of their own.
constexpr size_t CSV_OPEN_FIELD_LINES = 100;

// Where a scan of a record stands between two of its characters.
struct CsvScanState {
    bool inQuotes = false;    // inside a quoted field
    bool quoteSeen = false;   // inside it, a quote that may be the first of a doubled pair
    bool fieldStart = true;   // nothing of the current field yet
    size_t fields = 1;        // fields begun so far, from 1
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
// and ends at that line. A record whose quoted field is still open after CSV_OPEN_FIELD_LINES
// lines or at the input's end comes as LINE_OPEN_QUOTE with its first line, and the lines
// after that one are read again; a record of more than CSV_FIELD_LIMIT fields comes as
// LINE_TOO_MANY_FIELDS, empty.
class CRecordReader {
public:
    CRecordReader(NativeStream stream, bool csvRecords, size_t maxRecordBytes = CLineReader::DEFAULT_MAX_LINE_BYTES,
                  ReadStop stop = {});

    // As CLineReader::Next, a record at a time.
    LineStatus Next(std::string& record, bool mayWait = true);
    int Error() const { return lines.Error(); }

private:
    LineStatus NextRecord(std::string& record, bool mayWait);
    // The next line, from the lines to be read again first, then from the input.
    LineStatus NextLine(std::string& line, bool mayWait);
    // The line end before the line NextLine returned last.
    std::string_view PrecedingLineEnd() const;
    // Adds the line in part, and the line end before it, to the open record.
    void Extend();
    // Ends the open record at its first line, which goes to record; the lines after it are
    // to be read again.
    LineStatus EndOpenRecord(std::string& record);

    CLineReader lines;
    std::string again;        // lines to be read again, joined by their line ends
    size_t againAt = 0;       // where the next of them starts
    bool againLeft = false;   // a line of again is still to be read
    std::string nextEnd;      // the line end before that line
    std::string lastEnd;      // the line end before the line NextLine returned last, from again
    bool fromAgain = false;   // that line came from again
    size_t firstLineBytes = 0;  // of the open record: its first line
    size_t openLines = 0;       // of the open record: its lines so far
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
