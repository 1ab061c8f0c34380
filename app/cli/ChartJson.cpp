#include "app/cli/ChartJson.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "place/PlaceLookup.h"
#include "report/Report.h"

namespace tavrin {
namespace {

using Json = nlohmann::ordered_json;

// Moments of terms print as the report prints them, to the minute, and again to the second.
constexpr std::string_view JSON_MINUTE_PATTERN = "%Y-%m-%d %H:%M";
constexpr std::string_view JSON_SECOND_PATTERN = "%Y-%m-%d %H:%M:%S";
constexpr int32_t JSON_CYCLE_LENGTH = 60;

std::string Text(std::u16string_view text) { return Utf16ToUtf8(text); }

Json MomentJson(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
    if (!fields) return nullptr;
    return Json{{"text", Text(FormatDateTime(v, JSON_SECOND_PATTERN))},
                {"year", fields->year},     {"month", fields->month},
                {"day", fields->day},       {"hour", fields->hour},
                {"minute", fields->minute}, {"second", fields->second}};
}

Json TermsJson(const std::array<TermSlot, 2>& terms) {
    Json list = Json::array();
    for (const TermSlot& term : terms)
        list.push_back({{"name", Text(term.name)},
                        {"moment", Text(FormatDateTime(term.moment, JSON_MINUTE_PATTERN))},
                        {"momentToSecond", Text(FormatDateTime(term.moment, JSON_SECOND_PATTERN))}});
    return list;
}

// index: sexagenary index from 0 (甲子); the chart may name 甲子 as 60, printed as 0.
Json PillarJson(const std::u16string& text, int32_t index) {
    return Json{{"text", Text(text)},
                {"index", index < 0 ? index : index % JSON_CYCLE_LENGTH}};
}

void AddChartFields(Json& record, const CBaziChart& chart, DateTimeValue now) {
    record["now"] = Text(FormatDateTime(now, JSON_SECOND_PATTERN));
    record["lunar"] = Json{{"year", chart.lunarYear},
                           {"month", chart.lunarMonth},
                           {"day", chart.lunarDay},
                           {"leap", chart.isLeapMonth == 1},
                           {"leapMonthOfYear", chart.leapMonthOfYear},
                           {"yearText", Text(chart.LunarYearText())},
                           {"monthText", Text(chart.LunarMonthText())},
                           {"dayText", Text(chart.LunarDayText())}};
    record["pillars"] = Json{{"year", PillarJson(chart.YearPillarText(), YearPillarIndex(chart))},
                             {"month", PillarJson(chart.MonthPillarText(), MonthPillarIndex(chart))},
                             {"day", PillarJson(chart.DayPillarText(), DayPillarIndex(chart))},
                             {"hour", PillarJson(chart.HourPillarText(), HourPillarIndex(chart))}};
    record["voidBranches"] = Text(chart.VoidBranchesText());
    record["boundaryTerms"] = TermsJson(chart.boundaryTerms);
    record["monthTerms"] = TermsJson(chart.monthTerms);

    // The same reading of the gender, the same luck cycles and the same current index as
    // the report's.
    std::vector<std::u16string> pillars;
    const LuckStart start = chart.ComputeLuckCycles(chart.BirthSecond() == 0, pillars);
    record["luckStart"] = Json{{"years", start.years}, {"months", start.months},
                               {"days", start.days},   {"hours", start.hours}};
    Json luck = Json::array();
    for (size_t i = 0; i < pillars.size(); ++i)
        luck.push_back({{"pillar", Text(pillars[i])},
                        {"age", start.years + 10 * static_cast<int64_t>(i)}});
    record["luckPillars"] = std::move(luck);
    const int64_t current = CurrentLuckIndex(chart.birth, start, now);
    if (current >= 0 && current < static_cast<int64_t>(pillars.size())) record["currentLuck"] = current;
}

// Minutes to the ten-thousandth (6 ms): enough for every step, and short in the record.
double RoundedMinutes(double minutes) { return std::round(minutes * 1e4) / 1e4; }

Json PlaceJson(const PlaceRecord& place, std::u16string_view displayName) {
    return Json{{"name", Text(place.name)},
                {"fullName", Text(PlaceFullName(place))},
                {"displayName", Text(displayName)},
                {"province", Text(PlaceProvince(place).name)},
                {"longitude", place.longitude},
                {"latitude", place.latitude},
                {"mainland", IsMainlandChina(place)}};
}

std::string SummerTimeName(SummerTimeKind kind) {
    switch (kind) {
        case SummerTimeKind::Outside: return "outside";
        case SummerTimeKind::Inside: return "inside";
        case SummerTimeKind::SkippedHour: return "skipped_hour";
        case SummerTimeKind::RepeatedHour: return "repeated_hour";
    }
    return "outside";
}

// Every step from the reading to the chart's moments; null keys for steps not taken.
Json CorrectionJson(const QueryOptions& options, const QueryResult& result) {
    const BirthClock& clock = result.clock;
    const bool solar = clock.solarTime;
    return Json{{"place", options.place != nullptr ? PlaceJson(*options.place, result.placeName) : Json(nullptr)},
                {"longitude", solar ? Json(clock.solar.longitudeDegrees) : Json(nullptr)},
                {"summerTimeRule", clock.summerTimeRule},
                {"summerTime", clock.summerTimeRule ? Json(SummerTimeName(clock.summerTime)) : Json(nullptr)},
                {"summerTimeApplied", clock.SummerTimeApplied()},
                {"standardTime", MomentJson(clock.instant)},
                {"meanOffsetMinutes", solar ? Json(RoundedMinutes(clock.solar.meanOffsetMinutes)) : Json(nullptr)},
                {"equationOfTimeMinutes",
                 solar ? Json(RoundedMinutes(clock.solar.equationOfTimeMinutes)) : Json(nullptr)},
                {"meanSolarTime", solar ? MomentJson(clock.solar.meanSolarTime) : Json(nullptr)},
                {"trueSolarTime", solar ? MomentJson(clock.solar.trueSolarTime) : Json(nullptr)}};
}

Json WarningsJson(const std::vector<ChartWarning>& warnings) {
    Json list = Json::array();
    for (const ChartWarning& w : warnings) {
        Json pillars = Json::array();
        for (const PillarChoice& c : w.pillars)
            pillars.push_back({{"pillar", std::string(PillarPositionName(c.pillar))},
                               {"charted", Text(c.charted)},
                               {"other", Text(c.other)}});
        list.push_back({{"kind", std::string(ChartWarningKindName(w.kind))},
                        {"text", Text(w.text)},
                        {"moment", Text(FormatDateTime(w.moment, JSON_SECOND_PATTERN))},
                        {"term", w.termName.empty() ? Json(nullptr) : Json(Text(w.termName))},
                        {"pillars", std::move(pillars)}});
    }
    return list;
}

const char* OutcomeName(QueryOutcome outcome) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: return "chart";
        case QueryOutcome::QUERY_NO_DATE: return "no_date";
        case QueryOutcome::QUERY_OUT_OF_RANGE: return "out_of_range";
        case QueryOutcome::QUERY_SKIPPED_HOUR: return "skipped_hour";
    }
    return "no_date";
}

}  // namespace

Json QueryJson(std::u16string_view line, const QueryOptions& options, QueryResult& result) {
    Json record = {{"input", Text(line)}, {"outcome", nullptr}, {"chart", false},
                   {"message", nullptr},  {"birth", nullptr},   {"gender", nullptr},
                   {"terms", std::string(TermSourceName(options.terms))},
                   {"now", nullptr},      {"lunar", nullptr},   {"pillars", nullptr},
                   {"voidBranches", nullptr}, {"boundaryTerms", nullptr},
                   {"monthTerms", nullptr},   {"luckStart", nullptr},
                   {"luckPillars", nullptr},  {"currentLuck", nullptr}};
    result = RunQuery(line, options, [&record](const CBaziChart& chart, DateTimeValue now) {
        AddChartFields(record, chart, now);
    });
    record["outcome"] = OutcomeName(result.outcome);
    record["chart"] = result.outcome == QueryOutcome::QUERY_CHART;
    if (result.outcome != QueryOutcome::QUERY_CHART) record["message"] = Text(result.text);
    record["birth"] = MomentJson(result.birth);
    if (const std::optional<DateTimeFieldSet> fields = DateTimeFields(result.birth))
        record["gender"] = fields->second == 0 ? "male" : "female";
    // Only the options that ask for them add these keys, so a record without them is the
    // same as ever.
    if (options.place != nullptr || options.longitude || options.chinaSummerTime)
        record["correction"] = result.birth.IsValid() ? CorrectionJson(options, result) : Json(nullptr);
    if (options.warnings)
        record["warnings"] = result.outcome == QueryOutcome::QUERY_CHART ? WarningsJson(result.warnings) : Json(nullptr);
    return record;
}

}  // namespace tavrin
