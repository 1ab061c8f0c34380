// tavrin-cli --json: one JSON object per query, written straight into the output text. The key
// set is fixed, so no document is built: every record has the same keys in the same order, and
// those that do not apply to the outcome are null.
#pragma once

#include <string>
#include <string_view>

#include "app/QueryFlow.h"

namespace tavrin {

// Runs the query of line through RunQuery with options and appends
// its record, without a line end: the input, the outcome and its message, the birth moment and
// gender, the term source, and, for a chart, its lunar date, pillars, void branches, terms (to
// the minute and to the second), start of luck, luck pillars with ages and the current one;
// then, only when options ask for them, the correction (place, longitude, summer time) and the
// warnings, and the sheet (AppendSheetJson; null for a line without a chart). The input is
// written before the query takes the line over.
QueryResult AppendQueryJson(std::string& out, std::u16string line, const QueryOptions& options);

// The records of a window of time (--window): one object a chart, in time order, each with
// "window" {"start", "end"}, "outcome" "chart", its "index" from 0 and the "count", "from"
// and "to" (its first and last minute), "hour" (戌时) and "pillars" {"year", "month", "day",
// "hour"}; for a window without charts one object with "outcome" "not_a_window", "too_long"
// or "out_of_range" and the message. Each record ends with a line end.
void AppendWindowJson(std::string& out, DateTimeValue from, DateTimeValue to, const BirthWindow& window,
                      std::u16string_view message, bool crlf);

// The record of a line that could not be queried at all: input null, the outcome named
// (such as "no_memory"), the message, the term source, every other key null.
void AppendUnqueriedJson(std::string& out, std::string_view outcome, std::u16string_view message,
                         const QueryOptions& options);

// The outcome as the records name it: "chart", "no_date", "out_of_range", "skipped_hour" (plain
// ASCII). The records of lines that were not queried name theirs: "no_memory", "line_too_long".
std::string_view RecordOutcomeName(QueryOutcome outcome);

// text as a JSON string: quoted; '"', '\' and the controls below U+0020 escaped (\b \f \n \r \t,
// the others \u00xx in lower-case hex); everything else in UTF-8, an unpaired surrogate as
// U+FFFD. Room for it is reserved once, exactly.
void AppendJsonString(std::string& out, std::u16string_view text);

}  // namespace tavrin
