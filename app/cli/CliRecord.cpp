#include "app/cli/CliRecord.h"

#include <algorithm>
#include <new>

#include "app/QueryFlow.h"
#include "app/cli/ChartCsv.h"
#include "app/cli/ChartJson.h"
#include "app/cli/CsvInput.h"
#include "app/cli/TerminalText.h"
#include "report/Report.h"
#include "report/BirthWindowText.h"
#include "report/SheetText.h"
#include "base/Utf.h"

namespace tavrin {
namespace {

constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';

// A field passed through from CSV input: as AppendCsvTextField writes it, a malformed sequence
// as U+FFFD; with raw as it came.
void AppendPassedField(std::string& record, std::string_view field, bool raw) {
    if (raw) return AppendCsvField(record, field);
    const bool ascii = std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    ascii && !CsvTextNeedsGuard(field) ? AppendCsvField(record, field) : AppendCsvTextField(record, Utf8ToUtf16(field));
}

// The record of a line that was not queried, with the JSON outcome named: one line, and in a batch the empty line that ends every record.
void AppendMessage(const RecordStyle& style, std::string_view outcome, std::u16string_view message,
                   std::string& record, std::string_view csvInput = {}) {
    if (style.csv) {
        record.append(style.passedColumns, ',');
        AppendPassedField(record, csvInput, style.csvRaw);
        AppendUnqueriedCsv(record, outcome, message, style.query);
        record += "\r\n";
        return;
    }
    if (style.json) {
        AppendUnqueriedJson(record, outcome, message, style.query);
    } else {
        AppendTerminalText(record, message, style.crlf);
        if (style.batch) record += style.crlf ? "\r\n" : "\n";
    }
    record += style.crlf ? "\r\n" : "\n";
}

// The birth line of a CSV record (its style.column-th field, empty when it has fewer) after
// the other fields, each with its comma, at least as many as the header passes through;
// passed: how many.
std::string PassFields(const RecordStyle& style, std::string_view csvRecord, std::string& record, size_t& passed) {
    std::string birthLine;
    passed = 0;
    ForEachCsvField(csvRecord, [&](size_t i, std::string& field) {
        if (i + 1 == style.column) {
            birthLine.swap(field);
            return;
        }
        AppendPassedField(record, field, style.csvRaw);
        record += ',';
        ++passed;
    });
    if (passed < style.passedColumns) {
        record.append(style.passedColumns - passed, ',');
        passed = style.passedColumns;
    }
    return birthLine;
}

// The window's text without its last line end, as a JSON record's message.
std::u16string WindowMessage(const QueryResult& result) {
    std::u16string message = ComposeWindowText(result.windowFrom, result.windowTo, *result.window);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r')) message.pop_back();
    return message;
}

RecordOutcome WindowOutcome(const QueryResult& result) {
    return result.window->status == BirthWindowStatus::WINDOW_CHARTS ? RecordOutcome::RECORD_CHART
                                                                     : RecordOutcome::RECORD_MESSAGE;
}

// utf8Line: the line, or its CSV record, in UTF-8; original: its bytes as they came, which
// --csv-raw writes (GB18030 keeps the commas, quotes and line ends of ASCII, so both split
// into the same fields).
RecordOutcome QueryLine(const RecordStyle& style, std::string_view utf8Line, std::string_view original,
                        std::string& record) {
    std::string birthLine;
    std::string rawBirthLine;
    if (style.column > 0) {
        size_t passed = 0;
        if (style.csvRaw && original.data() != utf8Line.data()) {
            rawBirthLine = PassFields(style, original, record, passed);
            ForEachCsvField(utf8Line, [&](size_t i, std::string& field) {
                if (i + 1 == style.column) birthLine.swap(field);
            });
            original = rawBirthLine;
        } else {
            birthLine = PassFields(style, utf8Line, record, passed);
            original = birthLine;
        }
        utf8Line = birthLine;
    }
    std::u16string line = Utf8ToUtf16(utf8Line);
    // A NUL would end the reading of the line; it is as unreadable as a malformed byte. (Each
    // NUL byte is a NUL unit and the other way round; the bytes are the faster search.)
    if (utf8Line.find('\0') != std::string_view::npos) std::replace(line.begin(), line.end(), u'\0', REPLACEMENT_CHARACTER);
    // The line's one reading of the clock, unless the style fixes it.
    QueryOptions query = style.query;
    if (query.now.status == DateTimeStatus::Null) query.now = CurrentDateTime();
    if (style.csv) {
        const QueryResult result = AppendQueryCsv(record, std::move(line), query, style.csvRaw, original);
        record += "\r\n";
        return result.outcome == QueryOutcome::QUERY_CHART ? RecordOutcome::RECORD_CHART : RecordOutcome::RECORD_MESSAGE;
    }
    if (style.json) {
        const size_t start = record.size();
        const QueryResult result = AppendQueryJson(record, std::move(line), query);
        if (result.window) {
            // A range across double hours: the window's records, as --window writes them.
            record.resize(start);
            AppendWindowJson(record, result.windowFrom, result.windowTo, *result.window,
                             WindowMessage(result), style.crlf);
            return WindowOutcome(result);
        }
        record += style.crlf ? "\r\n" : "\n";
        return result.outcome == QueryOutcome::QUERY_CHART ? RecordOutcome::RECORD_CHART : RecordOutcome::RECORD_MESSAGE;
    }
    const QueryResult result = RunQuery(std::move(line), query);
    // --explain: one line per part of the line after the report, the window or the message.
    const std::u16string explanation = query.explain ? ExplainText(result) : std::u16string();
    if (result.window) {
        AppendTerminalText(record, ComposeWindowText(result.windowFrom, result.windowTo, *result.window), style.crlf);
        record += style.crlf ? "\r\n" : "\n";
        if (!explanation.empty()) AppendTerminalText(record, explanation + u"\r\n\r\n", style.crlf);
        return WindowOutcome(result);
    }
    if (result.reading) {
        AppendReportUtf8(record, *result.reading, AdditionsOf(result), style.crlf);
        if (result.reading->sheet) {
            AppendTerminalText(record, ComposeSheetText(*result.reading->sheet, result.reading->currentLuck), style.crlf);
        } else if (style.query.sheet && !result.reading->hourKnown) {
            AppendTerminalText(record, u"时辰不详，未排详表（详表需要时柱）。\r\n\r\n", style.crlf);
        }
        if (style.query.allMatches) {
            AppendTerminalText(record, ComposeAllMatchesText(result.allMatches), style.crlf);
            record += style.crlf ? "\r\n" : "\n";
        }
        if (!explanation.empty()) {
            AppendTerminalText(record, explanation + u"\r\n\r\n", style.crlf);  // an empty line ends it as the report
        }
        return RecordOutcome::RECORD_CHART;
    }
    AppendTerminalText(record, result.message, style.crlf);
    record += style.crlf ? "\r\n" : "\n";
    if (!explanation.empty()) AppendTerminalText(record, explanation + u"\r\n", style.crlf);
    if (style.batch) record += style.crlf ? "\r\n" : "\n";
    return RecordOutcome::RECORD_MESSAGE;
}

}  // namespace

void AppendCsvHeaderRow(const RecordStyle& style, std::string_view inputHeader, std::string& record,
                        size_t& passedColumns) {
    const std::string header = CsvChartHeader(style.query.sheet);
    std::string_view chartHeader = header;
    passedColumns = 0;
    if (style.column > 0) {
        const std::string name = PassFields(style, inputHeader, record, passedColumns);
        if (!name.empty()) {
            AppendPassedField(record, name, style.csvRaw);
            chartHeader.remove_prefix(chartHeader.find(','));  // "input" gives way to the input's own name
        }
    }
    record += chartHeader;
    record += "\r\n";
}

RecordOutcome AppendLineRecord(const RecordStyle& style, std::string_view line, std::string& record) {
    const size_t start = record.size();
    try {
        std::string converted;
        switch (ReadText(line, style.encoding, converted)) {
            case TextReading::TEXT_AS_IS:
                break;
            case TextReading::TEXT_CONVERTED:
                break;
            case TextReading::TEXT_INVALID:
                AppendMessage(style, "not_text", CLI_MESSAGE_NOT_TEXT[static_cast<size_t>(style.encoding)], record);
                return RecordOutcome::RECORD_MESSAGE;
        }
        return QueryLine(style, converted.empty() ? line : std::string_view(converted), line, record);
    } catch (const std::bad_alloc&) {
        // What the query had written goes, and with it the memory it held.
        record.resize(start);
        record.shrink_to_fit();
    }
    AppendMessage(style, "no_memory", CLI_MESSAGE_NO_MEMORY, record);
    return RecordOutcome::RECORD_FAILED;
}

RecordOutcome AppendUnreadLineRecord(const RecordStyle& style, LineStatus status, std::string& record,
                                     std::string_view line) {
    if (status == LineStatus::LINE_TOO_LONG) {
        AppendMessage(style, "line_too_long", CLI_MESSAGE_TOO_LONG, record);
        return RecordOutcome::RECORD_MESSAGE;
    }
    if (status == LineStatus::LINE_TOO_MANY_FIELDS) {
        AppendMessage(style, "too_many_fields", CLI_MESSAGE_TOO_MANY_FIELDS, record);
        return RecordOutcome::RECORD_MESSAGE;
    }
    if (status == LineStatus::LINE_OPEN_QUOTE) {
        AppendMessage(style, "open_quote", CLI_MESSAGE_OPEN_QUOTE, record, line);
        return RecordOutcome::RECORD_MESSAGE;
    }
    AppendMessage(style, "no_memory", CLI_MESSAGE_NO_MEMORY, record);
    return RecordOutcome::RECORD_FAILED;
}

}  // namespace tavrin
