#include "app/QueryFlow.h"

#include <cstdint>
#include <vector>

#include "input/BirthInput.h"
#include "input/DateTimeParser.h"
#include "base/Utf.h"
#include "report/Report.h"

namespace tavrin {

QueryResult RunQuery(std::u16string_view line, const QueryOptions& options, const ChartInspector& inspect) {
    QueryResult result;
    std::vector<DateTimeValue> births;
    {
        // The parser owns every token of the query; it ends here, once the list is read.
        CDateTimeParser parser;
        uint8_t maleFlag = 1;  // the gender travels in the seconds of the birth instead
        std::u16string name;   // not shown
        if (ParseBirthInput(parser, std::u16string(line), maleFlag, name, births, options.terms) < 1) {
            result.text = QUERY_MESSAGE_NO_DATE;
            return result;
        }
    }
    result.birth = births.front();
    const CBaziChart chart(result.birth, options.terms);
    if (!chart.IsInRange()) {
        result.outcome = QueryOutcome::QUERY_OUT_OF_RANGE;
        result.text = QUERY_MESSAGE_OUT_OF_RANGE;
        return result;
    }
    result.outcome = QueryOutcome::QUERY_CHART;
    result.now = CurrentDateTime();
    result.text = ComposeReportAt(chart, result.now);
    if (inspect) inspect(chart, result.now);
    return result;
}

QueryResult RunQuery(std::u16string_view line, const ChartInspector& inspect) {
    return RunQuery(line, QueryOptions{}, inspect);
}

void PrintTo(QueryOutcome outcome, std::ostream* os) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: *os << "QUERY_CHART"; return;
        case QueryOutcome::QUERY_NO_DATE: *os << "QUERY_NO_DATE"; return;
        case QueryOutcome::QUERY_OUT_OF_RANGE: *os << "QUERY_OUT_OF_RANGE"; return;
    }
    *os << "QueryOutcome(" << static_cast<int>(outcome) << ")";
}

void PrintTo(const QueryResult& result, std::ostream* os) {
    PrintTo(result.outcome, os);
    *os << ", birth ";
    PrintTo(result.birth, os);
    *os << ", now ";
    PrintTo(result.now, os);
    *os << ", text \"" << Utf16ToUtf8(result.text) << "\"";
}

}  // namespace tavrin
