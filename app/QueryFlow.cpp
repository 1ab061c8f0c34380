#include "app/QueryFlow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "input/BirthInput.h"
#include "base/Utf.h"
#include "place/PlaceInLine.h"
#include "place/PlaceLookup.h"
#include "report/Report.h"

namespace tavrin {

namespace {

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

// The options with the birthplace the line names in place of the options' own, as --place is
// used; a province alone names the place but sets no longitude or summer time, a country alone
// its zone only.
QueryOptions WithLinePlace(const QueryOptions& options, const LinePlace& linePlace, QueryResult& result) {
    QueryOptions effective = options;
    result.place = options.place;
    if (linePlace.result.status != PlaceLookupStatus::Found) return effective;
    result.place = linePlace.result.place;
    result.placeFromLine = true;
    effective.place = IsCoarsePlace(*result.place) && !IsForeignPlace(*result.place) ? nullptr : result.place;
    return effective;
}

}  // namespace

BirthClockChoice ClockChoiceOf(const QueryOptions& options) {
    BirthClockChoice choice;
    const PlaceRecord* place = options.place;
    choice.chinaSummerTime = options.chinaSummerTime ||
                             (options.placeSummerTime && place != nullptr && IsMainlandChina(*place));
    choice.zone = options.zone;
    if (choice.zone == nullptr && place != nullptr && !place->zone.empty()) {
        choice.zone = FindZone(place->zone);
        choice.zoneQuietAtBeijingTime = !IsForeignPlace(*place);
    }
    if (options.longitude) {
        choice.longitudeDegrees = options.longitude;
    } else if (place != nullptr && place->level != PLACE_COUNTRY) {
        choice.longitudeDegrees = place->longitude;
    }
    return choice;
}

namespace {

// 2时, or 2时30分 off the hour.
std::string ClockHourText(const DateTimeFieldSet& f) {
    std::string text = std::to_string(f.hour) + "时";
    if (f.minute != 0) text += std::to_string(f.minute) + "分";
    return text;
}

}  // namespace

std::u16string SkippedHourMessage(const BirthClock& clock) {
    const std::optional<DateTimeFieldSet> from = DateTimeFields(clock.gapStart);
    const std::optional<DateTimeFieldSet> to = DateTimeFields(clock.gapEnd);
    if (!from || !to) return {};
    std::string end = ClockHourText(*to);
    if (to->day != from->day) end = std::to_string(to->month) + "月" + std::to_string(to->day) + "日" + end;
    return Utf8ToUtf16(std::to_string(from->year) + "年" + std::to_string(from->month) + "月" +
                       std::to_string(from->day) + "日" + ClockHourText(*from) + "至" + end + "不存在(" +
                       (clock.gapOpensSummerTime ? "夏令时开始," : "") + "时钟由" + ClockHourText(*from) + "拨到" +
                       ClockHourText(*to) + "),请核对出生时间!");
}

QueryResult RunQuery(std::u16string line, const QueryOptions& lineOptions) {
    QueryResult result;
    const LinePlace linePlace = lineOptions.linePlace ? FindPlaceInLine(line) : LinePlace{};
    const QueryOptions options = WithLinePlace(lineOptions, linePlace, result);
    const DateTimeValue now = options.now.status == DateTimeStatus::Null ? CurrentDateTime() : options.now;
    // One parser for each thread, made once and reading line after line: a query sets up no
    // lexer. The grammar gives back every token of a line before it ends, and throws nothing
    // while it holds one (a name it keeps fits a string's own storage), so a parse leaves the
    // parser as the next line needs it.
    thread_local CBirthLineLexer parser;
    const BirthLine read = ParseBirthInput(parser, std::move(line), now, options.terms);
    if (!read.moment) {
        // A lunar year the table does not hold is out of range, like a solar date outside
        // it, not a mistake in the writing.
        const bool outside = read.status == BirthLineStatus::BIRTH_OUTSIDE_TABLE;
        result.outcome = outside ? QueryOutcome::QUERY_OUT_OF_RANGE : QueryOutcome::QUERY_NO_DATE;
        result.message = outside ? QUERY_MESSAGE_OUT_OF_RANGE : QUERY_MESSAGE_NO_DATE;
        return result;
    }
    if (linePlace.result.status == PlaceLookupStatus::Ambiguous) {
        result.outcome = QueryOutcome::QUERY_AMBIGUOUS_PLACE;
        result.placeFromLine = true;
        result.message = PlaceLookupMessage(linePlace.name, linePlace.result);
        return result;
    }
    result.birth = *read.moment;
    result.gender = read.gender;
    if (result.place != nullptr) result.placeName = DisplayNameOf(*result.place);
    result.clock = ReadBirthClock(result.birth, ClockChoiceOf(options));
    if (result.clock.summerTime == SummerTimeKind::SkippedHour) {
        result.outcome = QueryOutcome::QUERY_SKIPPED_HOUR;
        result.message = SkippedHourMessage(result.clock);
        return result;
    }
    const CBaziChart chart(result.clock.instant, options.terms, result.clock.DayHourMoment(), options.ziHour);
    if (!chart.IsInRange()) {
        result.outcome = QueryOutcome::QUERY_OUT_OF_RANGE;
        result.message = QUERY_MESSAGE_OUT_OF_RANGE;
        return result;
    }
    result.outcome = QueryOutcome::QUERY_CHART;
    if (options.warnings) {
        result.warnings = FindChartWarnings(chart, result.clock, options.settingsPlace);
        if (result.place != nullptr && result.place->level == PLACE_COUNTRY) {
            result.warnings.push_back(CoarseCountryWarning(result.placeName));  // 日本: its clock only
        } else if (result.placeFromLine && IsCoarsePlace(*result.place)) {
            result.warnings.push_back(CoarsePlaceWarning(result.placeName));  // 新疆 corrects nothing
        }
        if (result.clock.zoneShown && result.birth.IsValid()) {
            const std::optional<DateTimeFieldSet> f = DateTimeFields(result.birth);
            if (f && f->year < 1970) result.warnings.push_back(ZoneRecordWarning(result.placeName, result.clock));
        }
        if (read.midnightWordKeptHour) {
            if (std::optional<ChartWarning> w = MidnightWordWarning(chart, result.clock)) {
                result.warnings.push_back(std::move(*w));  // 半夜2点 may mean the next day's
            }
        }
    }
    // Read in its place: the reading is some thirty small texts, which a move would copy.
    struct CReadInPlace {
        const CBaziChart& chart;
        Gender gender;
        const BirthClock& clock;
        DateTimeValue now;
        operator ChartReading() const { return ReadChart(chart, gender, clock, now); }
    };
    result.reading.emplace(CReadInPlace{chart, read.gender, result.clock, now});
    // A sheet needs all four pillars; a chart in range has them (a day and hour moment without
    // fields would leave those two out, and then the record has no sheet).
    const auto found = [](const PillarReading& p) { return p.index >= 0; };
    if (options.sheet && std::all_of(result.reading->pillars.begin(), result.reading->pillars.end(), found))
        result.reading->sheet = ReadSheet(*result.reading);
    return result;
}

QueryResult RunQuery(std::u16string line) { return RunQuery(std::move(line), QueryOptions{}); }

ReportAdditions AdditionsOf(const QueryResult& result) {
    return ReportAdditions{result.placeName, &result.warnings};
}

std::u16string ResultText(const QueryResult& result) {
    return result.reading ? ComposeReport(*result.reading, AdditionsOf(result)) : result.message;
}

void PrintTo(QueryOutcome outcome, std::ostream* os) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: *os << "QUERY_CHART"; return;
        case QueryOutcome::QUERY_NO_DATE: *os << "QUERY_NO_DATE"; return;
        case QueryOutcome::QUERY_OUT_OF_RANGE: *os << "QUERY_OUT_OF_RANGE"; return;
        case QueryOutcome::QUERY_SKIPPED_HOUR: *os << "QUERY_SKIPPED_HOUR"; return;
        case QueryOutcome::QUERY_AMBIGUOUS_PLACE: *os << "QUERY_AMBIGUOUS_PLACE"; return;
    }
    *os << "QueryOutcome(" << static_cast<int>(outcome) << ")";
}

void PrintTo(const QueryResult& result, std::ostream* os) {
    PrintTo(result.outcome, os);
    *os << ", birth ";
    PrintTo(result.birth, os);
    *os << ' ';
    PrintTo(result.gender, os);
    *os << ", message \"" << Utf16ToUtf8(result.message) << "\", clock ";
    PrintTo(result.clock, os);
    for (const ChartWarning& w : result.warnings) {
        *os << ", warning ";
        PrintTo(w, os);
    }
    if (result.reading) {
        *os << ", reading ";
        PrintTo(*result.reading, os);
    }
}

}  // namespace tavrin
