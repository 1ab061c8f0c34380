#include "app/cli/ChartJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/Utf8Units.h"
#include "base/Utf.h"
#include "place/PlaceLookup.h"

namespace tavrin {
namespace {

// Moments of terms print as the report prints them, to the minute, and again to the second.
constexpr std::string_view JSON_MINUTE_PATTERN = "%Y-%m-%d %H:%M";
constexpr std::string_view JSON_SECOND_PATTERN = "%Y-%m-%d %H:%M:%S";
// More than the keys of a record without its input take.
constexpr size_t JSON_RECORD_ROOM = 4096;

// The keys that only a chart fills, as a record without a chart has them.
constexpr std::string_view JSON_NO_CHART_FIELDS =
    ",\"now\":null,\"lunar\":null,\"pillars\":null,\"voidBranches\":null,\"boundaryTerms\":null,"
    "\"monthTerms\":null,\"luckStart\":null,\"luckPillars\":null,\"currentLuck\":null";

// Strings up to this length get room for their longest form at once; a longer one (an input
// line) is measured first, so that its echo takes no more memory than it needs.
constexpr size_t JSON_UNMEASURED_UNITS = 256;

// Bytes of code point cp inside a JSON string.
size_t JsonBytes(uint32_t cp) {
    if (cp < 0x20) return cp == '\b' || cp == '\f' || cp == '\n' || cp == '\r' || cp == '\t' ? 2 : 6;
    if (cp == '"' || cp == '\\') return 2;
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    return cp < 0x10000 ? 3 : 4;
}

// The escape of c: a control below U+0020, '"' or '\'.
char* PutEscape(char* p, uint32_t c) {
    constexpr std::string_view HEX = "0123456789abcdef";
    *p++ = '\\';
    switch (c) {
        case '"': *p++ = '"'; return p;
        case '\\': *p++ = '\\'; return p;
        case '\b': *p++ = 'b'; return p;
        case '\f': *p++ = 'f'; return p;
        case '\n': *p++ = 'n'; return p;
        case '\r': *p++ = 'r'; return p;
        case '\t': *p++ = 't'; return p;
        default:
            for (const char digit : {'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]}) *p++ = digit;
            return p;
    }
}

void AppendInt(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void AppendField(std::string& out, std::string_view keyAndColon, int64_t value) {
    out += keyAndColon;
    AppendInt(out, value);
}

void AppendField(std::string& out, std::string_view keyAndColon, std::u16string_view text) {
    out += keyAndColon;
    AppendJsonString(out, text);
}

char* PutTwoDigits(char* p, char separator, int32_t value) {  // value 0..99
    *p++ = separator;
    *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
}

// f as FormatDateTime writes a moment with JSON_SECOND_PATTERN (seconds) or
// JSON_MINUTE_PATTERN, quoted: the same digits without the pattern's reading and the UTF-16 text.
void AppendMomentText(std::string& out, const DateTimeFieldSet& f, bool seconds) {
    std::array<char, 32> text{};
    char* p = text.data();
    *p++ = '"';
    p = std::to_chars(p, p + 11, f.year).ptr;  // %Y: no padding
    p = PutTwoDigits(p, '-', f.month);
    p = PutTwoDigits(p, '-', f.day);
    p = PutTwoDigits(p, ' ', f.hour);
    p = PutTwoDigits(p, ':', f.minute);
    if (seconds) p = PutTwoDigits(p, ':', f.second);
    *p++ = '"';
    out.append(text.data(), p);
}

// v as FormatDateTime writes it, quoted; a moment without fields as FormatDateTime says so.
void AppendMomentText(std::string& out, DateTimeValue v, bool seconds) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) {
        AppendJsonString(out, FormatDateTime(v, seconds ? JSON_SECOND_PATTERN : JSON_MINUTE_PATTERN));
        return;
    }
    AppendMomentText(out, *f, seconds);
}

// The birth moment as the line gave it, and its gender.
void AppendBirth(std::string& out, DateTimeValue birth, Gender gender) {
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(birth);
    if (!fields) {
        out += ",\"birth\":null,\"gender\":null";
        return;
    }
    out += ",\"birth\":{\"text\":";
    AppendMomentText(out, *fields, true);
    AppendField(out, ",\"year\":", fields->year);
    AppendField(out, ",\"month\":", fields->month);
    AppendField(out, ",\"day\":", fields->day);
    AppendField(out, ",\"hour\":", fields->hour);
    AppendField(out, ",\"minute\":", fields->minute);
    AppendField(out, ",\"second\":", fields->second);
    out += "},\"gender\":\"";
    out += GenderName(gender);
    out += '"';
}

void AppendTerms(std::string& out, const std::array<TermSlot, 2>& terms) {
    char open = '[';
    for (const TermSlot& term : terms) {
        out += open;
        open = ',';
        AppendField(out, "{\"name\":", term.name);
        const std::optional<DateTimeFieldSet> f = DateTimeFields(term.moment);
        out += ",\"moment\":";
        f ? AppendMomentText(out, *f, false) : AppendMomentText(out, term.moment, false);
        out += ",\"momentToSecond\":";
        f ? AppendMomentText(out, *f, true) : AppendMomentText(out, term.moment, true);
        out += '}';
    }
    out += ']';
}

void AppendPillar(std::string& out, std::string_view keyAndColon, const PillarReading& pillar) {
    out += keyAndColon;
    AppendField(out, "{\"text\":", pillar.text);
    AppendField(out, ",\"index\":", pillar.index);
    out += '}';
}

void AppendLunar(std::string& out, const ChartReading& r) {
    AppendField(out, ",\"lunar\":{\"year\":", r.lunarYear);
    AppendField(out, ",\"month\":", r.lunarMonth);
    AppendField(out, ",\"day\":", r.lunarDay);
    out += r.leapMonth ? ",\"leap\":true" : ",\"leap\":false";
    AppendField(out, ",\"leapMonthOfYear\":", r.leapMonthOfYear);
    AppendField(out, ",\"yearText\":", r.lunarYearText);
    AppendField(out, ",\"monthText\":", r.lunarMonthText);
    AppendField(out, ",\"dayText\":", r.lunarDayText);
    out += '}';
}

const char* OutcomeName(QueryOutcome outcome) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: return "\"chart\"";
        case QueryOutcome::QUERY_NO_DATE: return "\"no_date\"";
        case QueryOutcome::QUERY_OUT_OF_RANGE: return "\"out_of_range\"";
        case QueryOutcome::QUERY_SKIPPED_HOUR: return "\"skipped_hour\"";
        case QueryOutcome::QUERY_AMBIGUOUS_PLACE: return "\"ambiguous_place\"";
    }
    return "\"no_date\"";
}

void AppendTermSource(std::string& out, TermSource terms) {
    out += ",\"terms\":\"";
    out += TermSourceName(terms);  // plain ASCII
    out += '"';
}

// The keys from "outcome" to "terms" of a record.
void AppendOutcome(std::string& out, const QueryResult& result, TermSource terms) {
    const QueryOutcome outcome = result.outcome;
    out += ",\"outcome\":";
    out += OutcomeName(outcome);
    if (outcome == QueryOutcome::QUERY_CHART) {
        out += ",\"chart\":true,\"message\":null";
    } else {
        out += ",\"chart\":false,\"message\":";
        AppendJsonString(out, result.message);
    }
    AppendBirth(out, result.birth, result.gender);
    AppendTermSource(out, terms);
}

// The keys from "now" to "currentLuck" of a chart's record.
void AppendChartFields(std::string& out, const ChartReading& r) {
    out += ",\"now\":";
    AppendMomentText(out, r.now, true);
    AppendLunar(out, r);
    AppendPillar(out, ",\"pillars\":{\"year\":", r.pillars[PILLAR_YEAR]);
    AppendPillar(out, ",\"month\":", r.pillars[PILLAR_MONTH]);
    AppendPillar(out, ",\"day\":", r.pillars[PILLAR_DAY]);
    AppendPillar(out, ",\"hour\":", r.pillars[PILLAR_HOUR]);
    out += '}';
    AppendField(out, ",\"voidBranches\":", r.voidBranches);
    out += ",\"boundaryTerms\":";
    AppendTerms(out, r.boundaryTerms);
    out += ",\"monthTerms\":";
    AppendTerms(out, r.monthTerms);
    AppendField(out, ",\"luckStart\":{\"years\":", r.luckStart.years);
    AppendField(out, ",\"months\":", r.luckStart.months);
    AppendField(out, ",\"days\":", r.luckStart.days);
    AppendField(out, ",\"hours\":", r.luckStart.hours);
    out += "},\"luckPillars\":";
    char open = '[';
    for (size_t i = 0; i < r.luckPillars.size(); ++i) {
        out += open;
        open = ',';
        AppendField(out, "{\"pillar\":", r.luckPillars[i].text);
        AppendField(out, ",\"age\":", r.luckStart.years + 10 * static_cast<int64_t>(i));
        out += '}';
    }
    out += ']';
    if (r.HasCurrentLuck()) {
        AppendField(out, ",\"currentLuck\":", r.currentLuck);
    } else {
        out += ",\"currentLuck\":null";
    }
}

// The keys a record has only when options ask for them (a place, a longitude, summer time,
// the warnings) hold decimals and nested lists; they are built as documents and written as
// nlohmann::json writes them, so that their digits are the library's.
using Json = nlohmann::ordered_json;

std::string Text(std::u16string_view text) { return Utf16ToUtf8(text); }

Json MomentJson(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
    if (!fields) return nullptr;
    return Json{{"text", Text(FormatDateTime(v, JSON_SECOND_PATTERN))},
                {"year", fields->year},     {"month", fields->month},
                {"day", fields->day},       {"hour", fields->hour},
                {"minute", fields->minute}, {"second", fields->second}};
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
Json CorrectionJson(const QueryResult& result) {
    const BirthClock& clock = result.clock;
    const bool solar = clock.solarTime;
    return Json{{"place", result.place != nullptr ? PlaceJson(*result.place, result.placeName) : Json(nullptr)},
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


void AppendDocument(std::string& out, std::string_view keyAndColon, const Json& value) {
    out += keyAndColon;
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The keys only some options add, so that a record without them is the same as ever, and the
// record's end. result is null for a line that was not queried.
void CloseRecord(std::string& out, const QueryOptions& options, const QueryResult* result) {
    const bool linePlace = result != nullptr && result->placeFromLine;
    if (options.place != nullptr || options.longitude || options.chinaSummerTime || linePlace) {
        const bool corrected = result != nullptr && result->birth.IsValid();
        AppendDocument(out, ",\"correction\":", corrected ? CorrectionJson(*result) : Json(nullptr));
    }
    if (options.warnings) {
        const bool chart = result != nullptr && result->outcome == QueryOutcome::QUERY_CHART;
        AppendDocument(out, ",\"warnings\":", chart ? WarningsJson(result->warnings) : Json(nullptr));
    }
    out += '}';
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
    // The quotes, and the three bytes the table store of a last character writes beyond it.
    size_t room = 2 + 3;
    if (text.size() <= JSON_UNMEASURED_UNITS) {
        room += 6 * text.size();  // \u00xx is the longest form of a unit
    } else {
        for (size_t i = 0, units = 0; i < text.size(); i += units) room += JsonBytes(CodePointAt(text, i, units));
    }
    const size_t start = out.size();
    // Room for the rest of a record too, so that a long input's echo is not followed by a
    // doubling of the record for the few hundred bytes after it.
    if (out.capacity() - start < room) out.reserve(start + room + JSON_RECORD_ROOM);
    out.resize(start + room);
    char* p = out.data() + start;
    *p++ = '"';
    p = PutUtf8Units<Utf8Special::UTF8_SPECIAL_JSON>(p, text, [&](char* at, size_t& i) {
        if (text[i] < 0xD800 || text[i] > 0xDFFF) return PutEscape(at, text[i]);
        size_t units = 1;
        at = PutUtf8(at, CodePointAt(text, i, units));
        i += units - 1;
        return at;
    });
    *p++ = '"';
    out.resize(static_cast<size_t>(p - out.data()));
}

QueryResult AppendQueryJson(std::string& out, std::u16string line, const QueryOptions& options) {
    AppendField(out, "{\"input\":", line);
    QueryResult result = RunQuery(std::move(line), options);
    AppendOutcome(out, result, options.terms);
    if (result.reading) {
        AppendChartFields(out, *result.reading);
    } else {
        out += JSON_NO_CHART_FIELDS;
    }
    CloseRecord(out, options, &result);
    return result;
}

void AppendUnqueriedJson(std::string& out, std::string_view outcome, std::u16string_view message,
                         const QueryOptions& options) {
    out += "{\"input\":null,\"outcome\":\"";
    out += outcome;
    out += "\",\"chart\":false,\"message\":";
    AppendJsonString(out, message);
    out += ",\"birth\":null,\"gender\":null";
    AppendTermSource(out, options.terms);
    out += JSON_NO_CHART_FIELDS;
    CloseRecord(out, options, nullptr);
}

}  // namespace tavrin
