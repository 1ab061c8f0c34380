// The record tavrin-cli writes for one line of input: the report or message as text, or one
// JSON object.
#pragma once

#include <string>
#include <string_view>

#include "app/QueryFlow.h"
#include "app/cli/LineReader.h"
#include "base/Gb18030.h"

namespace tavrin {

// The message of a line that could not be handled for lack of memory (ASCII punctuation, as
// the query's own messages).
constexpr std::u16string_view CLI_MESSAGE_NO_MEMORY = u"内存不足,无法处理此行!";
// The message of a line longer than the reader keeps (CLineReader::DEFAULT_MAX_LINE_BYTES).
constexpr std::u16string_view CLI_MESSAGE_TOO_LONG = u"输入行超过256MB,无法处理!";

// The messages of a line that is not text in the encoding --encoding names, by TextEncoding.
constexpr std::u16string_view CLI_MESSAGE_NOT_TEXT[] = {
    u"输入行既不是UTF-8也不是GB18030文字,无法处理!",
    u"输入行不是UTF-8文字,无法处理!",
    u"输入行不是GB18030文字,无法处理!",
};

// The message of a CSV record of more fields than CSV_FIELD_LIMIT.
constexpr std::u16string_view CLI_MESSAGE_TOO_MANY_FIELDS = u"CSV行超过1000列,无法处理!";
// The message of a CSV record whose quoted field stays open (a stray quote).
constexpr std::u16string_view CLI_MESSAGE_OPEN_QUOTE = u"CSV字段的引号未闭合,无法处理此行!";

enum class RecordOutcome {
    RECORD_CHART,    // a report
    RECORD_MESSAGE,  // one of the query's messages, or the message of a line too long
    RECORD_FAILED,   // the line could not be handled for lack of memory
};

struct RecordStyle {
    bool json = false;   // one JSON object per line instead of the text
    bool crlf = false;   // keep the report's CR LF line ends
    bool batch = false;  // every record ends with an empty line (text only)
    QueryOptions query;  // term source, place, longitude, summer time, warnings
    bool csv = false;    // one CSV row with CR LF instead (json and crlf do not apply)
    // The birth line is field column (from 1) of each line, a CSV record; the other fields
    // are passed through in front of the chart's, padded with empty ones to passedColumns.
    size_t column = 0;
    size_t passedColumns = 0;
    // The input's text in CSV fields as it came, byte for byte: no formula guard, control
    // characters and malformed UTF-8 kept.
    bool csvRaw = false;
    // How the bytes of a line are read: a line that is not text in it gets a message.
    TextEncoding encoding = TextEncoding::TEXT_AUTO;
};

// The UTF-8 byte order mark that --bom writes first.
constexpr std::string_view CSV_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The CSV header row, with its row end: the chart's column names, or with style.column the
// fields of inputHeader but the column-th, then that one in place of the chart's "input".
// passedColumns: how many fields the rows pass through then.
void AppendCsvHeaderRow(const RecordStyle& style, std::string_view inputHeader, std::string& record,
                        size_t& passedColumns);

// Reads the line's bytes in style.encoding (a line that is not text in it is answered with
// a message and the outcome not_text), decodes it (each NUL byte becomes U+FFFD), runs its
// query with style.query.now, or when that has status null the clock read once for the line
// (CurrentDateTime), and appends its record. Running out of memory is answered in
// the record itself: it then holds the no-memory message, and the line counts as failed.
RecordOutcome AppendLineRecord(const RecordStyle& style, std::string_view utf8Line, std::string& record);

// The record of a line the reader passed over (LINE_TOO_LONG, LINE_NO_MEMORY,
// LINE_TOO_MANY_FIELDS) or could not split into fields (LINE_OPEN_QUOTE: line is the
// record's first line, which the record's input field holds).
RecordOutcome AppendUnreadLineRecord(const RecordStyle& style, LineStatus status, std::string& record,
                                     std::string_view line = {});

}  // namespace tavrin
