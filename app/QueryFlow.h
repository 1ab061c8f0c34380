// One query, as the window's search button and the command line both run it: a line and the
// clock in, the result box text out.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/BaziChart.h"
#include "chart/DateTime.h"
#include "chart/TermSource.h"

namespace tavrin {

// The message for a line that yields no birth moment (ASCII comma and exclamation mark).
constexpr std::u16string_view QUERY_MESSAGE_NO_DATE = u"输入日期格式不合法,请重新输入!";
// The message for a birth moment whose date the lunar table does not cover.
constexpr std::u16string_view QUERY_MESSAGE_OUT_OF_RANGE =
    u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!";

enum class QueryOutcome {
    QUERY_CHART,         // the text is a report
    QUERY_NO_DATE,       // the text is QUERY_MESSAGE_NO_DATE
    QUERY_OUT_OF_RANGE,  // the text is QUERY_MESSAGE_OUT_OF_RANGE
};

struct QueryResult {
    QueryOutcome outcome = QueryOutcome::QUERY_NO_DATE;
    // The first birth moment of the line; status null when the line gave none.
    DateTimeValue birth{0.0, DateTimeStatus::Null};
    // The clock reading the report marked the current luck period by; status null unless
    // a report was composed.
    DateTimeValue now{0.0, DateTimeStatus::Null};
    std::u16string text;  // what the result box shows
};

void PrintTo(QueryOutcome outcome, std::ostream* os);
void PrintTo(const QueryResult& result, std::ostream* os);

// What a caller chooses for its queries; the defaults give the charts as the window has
// always shown them.
struct QueryOptions {
    // Term moments of the chart and of a pillar date's search: the closed formula or the
    // ephemeris table.
    TermSource terms = TermSource::TERMS_FORMULA;
};

// Called with the query's chart and the report's clock reading while the chart lives; for
// callers that want more of the chart than the text (the command line's JSON).
using ChartInspector = std::function<void(const CBaziChart& chart, DateTimeValue now)>;

// Parses line, builds the chart of its first birth moment and composes its report. The
// current year of short dates and the current luck period come from CurrentDateTime(); the
// report reads it once. Every line gives a result: a report or one of the two messages.
// Nothing of the query (parser, tokens, list, chart) outlives the call.
QueryResult RunQuery(std::u16string_view line, const QueryOptions& options,
                     const ChartInspector& inspect = nullptr);

// RunQuery with the default options.
QueryResult RunQuery(std::u16string_view line, const ChartInspector& inspect = nullptr);

}  // namespace tavrin
