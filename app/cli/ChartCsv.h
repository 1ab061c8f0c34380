// tavrin-cli --csv: one row of comma-separated fields per query (RFC 4180: a field holding a
// comma, a quote, CR or LF is quoted, its quotes doubled; every row ends with CR LF; UTF-8),
// after one header row. Every row has the header's fields; a field that does not apply to the
// outcome is empty, where the JSON record has null.
#pragma once

#include <string>
#include <string_view>

#include "app/QueryFlow.h"

namespace tavrin {

// The names of the chart's columns, in order, as the header row gives them; with sheet the
// sheet's columns after them.
std::string CsvChartHeader(bool sheet);

// Runs the query of line through RunQuery with options and appends the chart's fields of its
// row, without a row end: the input, the outcome and its message, the birth moment and
// gender, and, for a chart, its lunar date, pillars, void branches, the two jie terms around
// the birth with their moments, the start of luck, the eight luck pillars and the current one;
// with options.sheet then the sheet's ten god, hidden stems with their ten gods and nayin of
// each pillar, and its four palaces.
// The input field is line as AppendCsvTextField writes it, or with raw the bytes rawLine as
// they came.
QueryResult AppendQueryCsv(std::string& out, std::u16string line, const QueryOptions& options, bool raw = false,
                           std::string_view rawLine = {});

// The chart's fields of a line that could not be queried at all: the input empty, the outcome
// named (such as "no_memory"), the message, every other field empty.
void AppendUnqueriedCsv(std::string& out, std::string_view outcome, std::u16string_view message,
                        const QueryOptions& options);

// text as one field: quoted when it holds a comma, a quote, CR or LF, with its quotes
// doubled; in UTF-8, an unpaired surrogate as U+FFFD. A long text is measured first, so that
// its field takes no more memory than it needs.
void AppendCsvField(std::string& out, std::u16string_view text);
// The same for text already in UTF-8 (taken as it is).
void AppendCsvField(std::string& out, std::string_view utf8);
// A field of text that came from the user, guarded as spreadsheet exports guard theirs: a
// text that begins with =, +, -, @, a tab or CR, which a spreadsheet would take for a
// formula, gets a ' in front; each other control character (U+0000..U+001F but tab, LF and
// CR, and U+007F) is written as its picture, U+2400 + the code (U+2421 for U+007F).
void AppendCsvTextField(std::string& out, std::u16string_view text);
// Whether AppendCsvTextField would write text other than AppendCsvField does.
bool CsvTextNeedsGuard(std::u16string_view text);
bool CsvTextNeedsGuard(std::string_view utf8);

}  // namespace tavrin
