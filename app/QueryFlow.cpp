#include "app/QueryFlow.h"

#include <cstdint>
#include <vector>

#include "input/BirthInput.h"
#include "input/DateTimeParser.h"
#include "base/Utf.h"
#include "place/PlaceLookup.h"
#include "report/Report.h"

namespace tavrin {

namespace {

// The first birth moment of line and what became of its date; status null when it yields none.
DateTimeValue FirstBirth(std::u16string line, TermSource terms, BirthLineStatus& status) {
    std::vector<DateTimeValue> births;
    // The parser owns every token of the query; it ends here, once the list is read.
    CDateTimeParser parser;
    uint8_t maleFlag = 1;  // the gender travels in the seconds of the birth instead
    std::u16string name;   // not shown
    if (ParseBirthInput(parser, std::move(line), maleFlag, name, births, terms, status) < 1)
        return {0.0, DateTimeStatus::Null};
    return births.front();
}

// PlaceDisplayName(place), worked out once per thread for the place of a run of queries: it
// searches the whole table, which costs as much as some hundred charts.
const std::u16string& DisplayNameOf(const PlaceRecord& place) {
    thread_local const PlaceRecord* named = nullptr;
    thread_local std::u16string name;
    if (named != &place) {
        name = PlaceDisplayName(place);
        named = &place;
    }
    return name;
}

// The report of chart with what options add to it; fills the result's warnings.
std::u16string CorrectedReport(const CBaziChart& chart, const QueryOptions& options, QueryResult& result) {
    if (options.warnings) result.warnings = FindChartWarnings(chart, result.clock);
    const ReportAdditions additions{&result.clock, result.placeName, options.warnings ? &result.warnings : nullptr};
    return ComposeReportAt(chart, result.now, additions);
}

}  // namespace

BirthClockChoice ClockChoiceOf(const QueryOptions& options) {
    BirthClockChoice choice;
    choice.chinaSummerTime =
        options.chinaSummerTime || (options.place != nullptr && IsMainlandChina(*options.place));
    if (options.longitude) {
        choice.longitudeDegrees = options.longitude;
    } else if (options.place != nullptr) {
        choice.longitudeDegrees = options.place->longitude;
    }
    return choice;
}

std::u16string SkippedHourMessage(DateTimeValue civil) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(civil);
    if (!f) return {};
    return Utf8ToUtf16(std::to_string(f->year) + "年" + std::to_string(f->month) + "月" + std::to_string(f->day) +
                       "日2时至3时不存在(夏令时开始,时钟由2时拨到3时),请核对出生时间!");
}

QueryResult RunQuery(std::u16string line, const QueryOptions& options, const ChartInspector& inspect) {
    QueryResult result;
    BirthLineStatus status = BirthLineStatus::BIRTH_NO_DATE;
    result.birth = FirstBirth(std::move(line), options.terms, status);
    if (result.birth.status == DateTimeStatus::Null) {
        // A lunar year the table does not hold is out of range, like a solar date outside
        // it, not a mistake in the writing.
        const bool outside = status == BirthLineStatus::BIRTH_OUTSIDE_TABLE;
        result.outcome = outside ? QueryOutcome::QUERY_OUT_OF_RANGE : QueryOutcome::QUERY_NO_DATE;
        result.text = outside ? QUERY_MESSAGE_OUT_OF_RANGE : QUERY_MESSAGE_NO_DATE;
        return result;
    }
    if (options.place != nullptr) result.placeName = DisplayNameOf(*options.place);
    result.clock = ReadBirthClock(result.birth, ClockChoiceOf(options));
    if (result.clock.summerTime == SummerTimeKind::SkippedHour) {
        result.outcome = QueryOutcome::QUERY_SKIPPED_HOUR;
        result.text = SkippedHourMessage(result.birth);
        return result;
    }
    const CBaziChart chart(result.clock.instant, options.terms, result.clock.DayHourMoment());
    if (!chart.IsInRange()) {
        result.outcome = QueryOutcome::QUERY_OUT_OF_RANGE;
        result.text = QUERY_MESSAGE_OUT_OF_RANGE;
        return result;
    }
    result.outcome = QueryOutcome::QUERY_CHART;
    result.now = CurrentDateTime();
    const bool plain = !options.warnings && !result.clock.Corrected();
    if (!options.composeReport) {
        if (options.warnings) result.warnings = FindChartWarnings(chart, result.clock);
    } else {
        result.text = plain ? ComposeReportAt(chart, result.now) : CorrectedReport(chart, options, result);
    }
    if (inspect) inspect(chart, result.now);
    return result;
}

QueryResult RunQuery(std::u16string line, const ChartInspector& inspect) {
    return RunQuery(std::move(line), QueryOptions{}, inspect);
}

void PrintTo(QueryOutcome outcome, std::ostream* os) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: *os << "QUERY_CHART"; return;
        case QueryOutcome::QUERY_NO_DATE: *os << "QUERY_NO_DATE"; return;
        case QueryOutcome::QUERY_OUT_OF_RANGE: *os << "QUERY_OUT_OF_RANGE"; return;
        case QueryOutcome::QUERY_SKIPPED_HOUR: *os << "QUERY_SKIPPED_HOUR"; return;
    }
    *os << "QueryOutcome(" << static_cast<int>(outcome) << ")";
}

void PrintTo(const QueryResult& result, std::ostream* os) {
    PrintTo(result.outcome, os);
    *os << ", birth ";
    PrintTo(result.birth, os);
    *os << ", now ";
    PrintTo(result.now, os);
    *os << ", text \"" << Utf16ToUtf8(result.text) << "\", clock ";
    PrintTo(result.clock, os);
    for (const ChartWarning& w : result.warnings) {
        *os << ", warning ";
        PrintTo(w, os);
    }
}

}  // namespace tavrin
