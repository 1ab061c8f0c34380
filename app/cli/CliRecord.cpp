#include "app/cli/CliRecord.h"

#include <algorithm>
#include <new>

#include "app/QueryFlow.h"
#include "app/cli/ChartJson.h"
#include "app/cli/TerminalText.h"
#include "report/Report.h"
#include "report/SheetText.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';

// The record of a line that was not queried, with the JSON outcome named: one line, and in a batch the empty line that ends every record.
void AppendMessage(const RecordStyle& style, std::string_view outcome, std::u16string_view message,
                   std::string& record) {
    if (style.json) {
        AppendUnqueriedJson(record, outcome, message, style.query);
    } else {
        AppendTerminalText(record, message, style.crlf);
        if (style.batch) record += style.crlf ? "\r\n" : "\n";
    }
    record += style.crlf ? "\r\n" : "\n";
}

RecordOutcome QueryLine(const RecordStyle& style, std::string_view utf8Line, std::string& record) {
    std::u16string line = Utf8ToUtf16(utf8Line);
    // A NUL would end the reading of the line; it is as unreadable as a malformed byte. (Each
    // NUL byte is a NUL unit and the other way round; the bytes are the faster search.)
    if (utf8Line.find('\0') != std::string_view::npos) std::replace(line.begin(), line.end(), u'\0', REPLACEMENT_CHARACTER);
    // The line's one reading of the clock, unless the style fixes it.
    QueryOptions query = style.query;
    if (query.now.status == DateTimeStatus::Null) query.now = CurrentDateTime();
    if (style.json) {
        const QueryResult result = AppendQueryJson(record, std::move(line), query);
        record += style.crlf ? "\r\n" : "\n";
        return result.outcome == QueryOutcome::QUERY_CHART ? RecordOutcome::RECORD_CHART : RecordOutcome::RECORD_MESSAGE;
    }
    const QueryResult result = RunQuery(std::move(line), query);
    if (result.reading) {
        AppendReportUtf8(record, *result.reading, AdditionsOf(result), style.crlf);
        if (result.reading->sheet)
            AppendTerminalText(record, ComposeSheetText(*result.reading->sheet, result.reading->currentLuck), style.crlf);
        return RecordOutcome::RECORD_CHART;
    }
    AppendTerminalText(record, result.message, style.crlf);
    record += style.crlf ? "\r\n" : "\n";
    if (style.batch) record += style.crlf ? "\r\n" : "\n";
    return RecordOutcome::RECORD_MESSAGE;
}

}  // namespace

RecordOutcome AppendLineRecord(const RecordStyle& style, std::string_view utf8Line, std::string& record) {
    const size_t start = record.size();
    try {
        return QueryLine(style, utf8Line, record);
    } catch (const std::bad_alloc&) {
        // What the query had written goes, and with it the memory it held.
        record.resize(start);
        record.shrink_to_fit();
    }
    AppendMessage(style, "no_memory", CLI_MESSAGE_NO_MEMORY, record);
    return RecordOutcome::RECORD_FAILED;
}

RecordOutcome AppendUnreadLineRecord(const RecordStyle& style, LineStatus status, std::string& record) {
    if (status == LineStatus::LINE_TOO_LONG) {
        AppendMessage(style, "line_too_long", CLI_MESSAGE_TOO_LONG, record);
        return RecordOutcome::RECORD_MESSAGE;
    }
    AppendMessage(style, "no_memory", CLI_MESSAGE_NO_MEMORY, record);
    return RecordOutcome::RECORD_FAILED;
}

}  // namespace tavrin
