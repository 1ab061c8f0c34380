#include "app/cli/ChartJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/SheetJson.h"
#include "report/BirthWindowText.h"
#include "base/ScratchText.h"
#include "base/Utf8Units.h"
#include "base/Utf.h"
#include "chart/Sexagenary.h"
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

// Room for one decimal as nlohmann::json writes it: at most 17 digits, a sign, a point and an
// exponent of four (its own conversion buffer is 64 bytes, which this stays within).
constexpr size_t JSON_DECIMAL_ROOM = 64;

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

void AppendField(std::string& out, std::string_view keyAndColon, std::u16string_view text) {
    out += keyAndColon;
    AppendJsonString(out, text);
}

// "00" .. "99": a number of a record is nearly always below 100, and a copy of its two digits
// is cheaper than working them out.
constexpr std::array<char, 200> JSON_TWO_DIGITS = [] {
    std::array<char, 200> digits{};
    for (size_t i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

char* PutTwoDigits(char* p, int32_t value) {  // value 0..99
    std::memcpy(p, &JSON_TWO_DIGITS[static_cast<size_t>(value) * 2], 2);
    return p + 2;
}

char* PutTwoDigits(char* p, char separator, int32_t value) {  // value 0..99
    *p++ = separator;
    return PutTwoDigits(p, value);
}

// A JSON record's keys as they are written: some hundred short pieces go through one cursor
// into room made once for all of them, since an append to the string per piece (its length
// and capacity bookkeeping, a terminator each time) cost as much as the query itself.
class CJsonText {
public:
    // Room for at most roomBytes more.
    CJsonText(std::string& out, size_t roomBytes) : room(out, roomBytes), p(room.First()) {}
    ~CJsonText() { room.SetEnd(p); }
    CJsonText(const CJsonText&) = delete;
    CJsonText& operator=(const CJsonText&) = delete;

    // Room a string of units takes at most: quotes, \u00xx a unit, the last table store.
    static constexpr size_t StringRoom(size_t units) { return 2 + 6 * units + 3; }

    void Put(std::string_view piece) {
        std::memcpy(p, piece.data(), piece.size());
        p += piece.size();
    }
    void PutInt(int64_t value) {
        if (value >= 0 && value < 100) {
            if (value < 10) *p++ = static_cast<char>('0' + value);
            else p = PutTwoDigits(p, static_cast<int32_t>(value));
            return;
        }
        p = std::to_chars(p, p + 24, value).ptr;
    }
    // value as nlohmann::json writes a double, through its own conversion (the shortest digits
    // that read back to value, ".0" after a whole number): null when value is not finite.
    void PutDecimal(double value) {
        if (!std::isfinite(value)) return Put("null");
        p = nlohmann::detail::to_chars(p, p + JSON_DECIMAL_ROOM, value);
    }
    void PutBool(bool value) { Put(value ? std::string_view("true") : std::string_view("false")); }
    // A plain ASCII name of the code's own (a kind, a position), which needs no escape.
    void PutName(std::string_view name) {
        *p++ = '"';
        Put(name);
        *p++ = '"';
    }
    void PutString(std::u16string_view text) {
        *p++ = '"';
        p = PutUtf8Units<Utf8Special::UTF8_SPECIAL_JSON>(
            p, text,
            [&](char* at, size_t& i) {
                if (text[i] < 0xD800 || text[i] > 0xDFFF) return PutEscape(at, text[i]);
                return PutUtf8Unit(at, text, i);
            },
            utf8Units);
        *p++ = '"';
    }
    void Field(std::string_view keyAndColon, int64_t value) {
        Put(keyAndColon);
        PutInt(value);
    }
    void Field(std::string_view keyAndColon, std::u16string_view text) {
        Put(keyAndColon);
        PutString(text);
    }
    // f as FormatDateTime writes a moment with JSON_SECOND_PATTERN (seconds) or
    // JSON_MINUTE_PATTERN, quoted: the same digits without the pattern's reading.
    void PutMoment(const DateTimeFieldSet& f, bool seconds) {
        *p++ = '"';
        if (f.year >= 1000 && f.year <= 9999) {  // %Y: no padding
            p = PutTwoDigits(p, f.year / 100);
            p = PutTwoDigits(p, f.year % 100);
        } else {
            p = std::to_chars(p, p + 11, f.year).ptr;
        }
        p = PutTwoDigits(p, '-', f.month);
        p = PutTwoDigits(p, '-', f.day);
        p = PutTwoDigits(p, ' ', f.hour);
        p = PutTwoDigits(p, ':', f.minute);
        if (seconds) p = PutTwoDigits(p, ':', f.second);
        *p++ = '"';
    }
    // v as FormatDateTime writes it, quoted: a moment without fields as FormatDateTime says so
    // (at most "Invalid DateTime").
    void PutMoment(DateTimeValue v, bool seconds) {
        if (const std::optional<DateTimeFieldSet> f = DateTimeFields(v)) return PutMoment(*f, seconds);
        PutString(FormatDateTime(v, seconds ? JSON_SECOND_PATTERN : JSON_MINUTE_PATTERN));
    }

private:
    CScratchText<char> room;
    char* p;  // where the next byte goes
    const uint32_t* const utf8Units = Utf8UnitTable();
};

// Bytes the keys of a record take beside its strings and the input: some hundred keys and
// numbers, fewer than 2000 bytes.
constexpr size_t JSON_FIXED_BYTES = 4096;

// A moment with fields as an object: its text to the second, then each field.
void PutMomentFields(CJsonText& out, const DateTimeFieldSet& fields) {
    out.Put("{\"text\":");
    out.PutMoment(fields, true);
    out.Field(",\"year\":", fields.year);
    out.Field(",\"month\":", fields.month);
    out.Field(",\"day\":", fields.day);
    out.Field(",\"hour\":", fields.hour);
    out.Field(",\"minute\":", fields.minute);
    out.Field(",\"second\":", fields.second);
    out.Put("}");
}

// The birth moment as the line gave it, and its gender.
void PutBirth(CJsonText& out, DateTimeValue birth, Gender gender) {
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(birth);
    if (!fields) {
        out.Put(",\"birth\":null,\"gender\":null");
        return;
    }
    out.Put(",\"birth\":");
    PutMomentFields(out, *fields);
    out.Put(gender == Gender::GENDER_FEMALE ? ",\"gender\":\"female\"" : ",\"gender\":\"male\"");
}

void PutTerms(CJsonText& out, const std::array<TermSlot, 2>& terms) {
    char open = '[';
    for (const TermSlot& term : terms) {
        out.Put(std::string_view(&open, 1));
        open = ',';
        out.Field("{\"name\":", term.name);
        const std::optional<DateTimeFieldSet> f = DateTimeFields(term.moment);
        out.Put(",\"moment\":");
        f ? out.PutMoment(*f, false) : out.PutMoment(term.moment, false);
        out.Put(",\"momentToSecond\":");
        f ? out.PutMoment(*f, true) : out.PutMoment(term.moment, true);
        out.Put("}");
    }
    out.Put("]");
}

void PutPillar(CJsonText& out, std::string_view keyAndColon, const PillarReading& pillar) {
    out.Put(keyAndColon);
    if (pillar.index < 0) {
        out.Put("null");  // the hour of a birth whose hour is not known
        return;
    }
    out.Field("{\"text\":", pillar.text);
    out.Field(",\"index\":", pillar.index);
    out.Put("}");
}

void PutLunar(CJsonText& out, const ChartReading& r) {
    out.Field(",\"lunar\":{\"year\":", r.lunarYear);
    out.Field(",\"month\":", r.lunarMonth);
    out.Field(",\"day\":", r.lunarDay);
    out.Put(r.leapMonth ? ",\"leap\":true" : ",\"leap\":false");
    out.Field(",\"leapMonthOfYear\":", r.leapMonthOfYear);
    out.Field(",\"yearText\":", r.lunarYearText);
    out.Field(",\"monthText\":", r.lunarMonthText);
    out.Field(",\"dayText\":", r.lunarDayText);
    out.Put("}");
}

void AppendTermSource(std::string& out, TermSource terms) {
    out += ",\"terms\":\"";
    out += TermSourceName(terms);  // plain ASCII
    out += '"';
}

// The keys from "outcome" to "terms" of a record.
void PutOutcome(CJsonText& out, const QueryResult& result, TermSource terms) {
    out.Put(",\"outcome\":");
    out.Put("\"");
    out.Put(RecordOutcomeName(result.outcome));
    out.Put("\"");
    if (result.outcome == QueryOutcome::QUERY_CHART) {
        out.Put(",\"chart\":true,\"message\":null");
    } else {
        out.Field(",\"chart\":false,\"message\":", result.message);
    }
    PutBirth(out, result.birth, result.gender);
    out.Put(",\"terms\":\"");
    out.Put(TermSourceName(terms));  // plain ASCII
    out.Put("\"");
}

// The keys from "now" to "currentLuck" of a chart's record.
void PutChartFields(CJsonText& out, const ChartReading& r) {
    out.Put(",\"now\":");
    out.PutMoment(r.now, true);
    PutLunar(out, r);
    PutPillar(out, ",\"pillars\":{\"year\":", r.pillars[PILLAR_YEAR]);
    PutPillar(out, ",\"month\":", r.pillars[PILLAR_MONTH]);
    PutPillar(out, ",\"day\":", r.pillars[PILLAR_DAY]);
    PutPillar(out, ",\"hour\":", r.pillars[PILLAR_HOUR]);
    out.Put("}");
    out.Field(",\"voidBranches\":", r.voidBranches);
    out.Put(",\"boundaryTerms\":");
    PutTerms(out, r.boundaryTerms);
    out.Put(",\"monthTerms\":");
    PutTerms(out, r.monthTerms);
    out.Field(",\"luckStart\":{\"years\":", r.luckStart.years);
    out.Field(",\"months\":", r.luckStart.months);
    out.Field(",\"days\":", r.luckStart.days);
    out.Field(",\"hours\":", r.luckStart.hours);
    out.Put("},\"luckPillars\":");
    char open = '[';
    for (size_t i = 0; i < r.luckPillars.size(); ++i) {
        out.Put(std::string_view(&open, 1));
        open = ',';
        out.Field("{\"pillar\":", r.luckPillars[i].text);
        out.Field(",\"age\":", r.luckStart.years + 10 * static_cast<int64_t>(i));
        out.Put("}");
    }
    out.Put("]");
    if (r.HasCurrentLuck()) {
        out.Field(",\"currentLuck\":", r.currentLuck);
    } else {
        out.Put(",\"currentLuck\":null");
    }
}

// Room for the keys from "outcome" to "currentLuck" of result's record.
size_t RecordRoom(const QueryResult& result) {
    size_t units = result.message.size();
    if (const std::optional<ChartReading>& r = result.reading) {
        units += r->lunarYearText.size() + r->lunarMonthText.size() + r->lunarDayText.size() + r->voidBranches.size();
        for (const PillarReading& p : r->pillars) units += p.text.size();
        for (const PillarReading& p : r->luckPillars) units += p.text.size();
        for (const auto* terms : {&r->boundaryTerms, &r->monthTerms})
            for (const TermSlot& t : *terms) units += t.name.size();
    }
    // Each string's quotes and last store, some thirty strings, within the fixed bytes.
    return JSON_FIXED_BYTES + CJsonText::StringRoom(units);
}

// The keys a record has only when options ask for them (a place, a longitude, summer time,
// the warnings) hold decimals and nested lists. They are written as the rest of the record is,
// not built as a document first: on Windows a document's many small allocations, on every
// thread at once, cost more than the query.

// Bytes of the correction beside its four strings: keys, three moments and five decimals,
// under 800 bytes.
constexpr size_t JSON_CORRECTION_FIXED_BYTES = 1024;
// Bytes of a warning beside its strings: keys, the moment and the kind; and of each pillar
// named in it beside its two strings.
constexpr size_t JSON_WARNING_FIXED_BYTES = 256;
constexpr size_t JSON_PILLAR_CHOICE_FIXED_BYTES = 64;

// A moment's object, null for a moment without fields.
void PutMomentObject(CJsonText& out, DateTimeValue v) {
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
    if (!fields) return out.Put("null");
    PutMomentFields(out, *fields);
}

// Minutes to the ten-thousandth (6 ms): enough for every step, and short in the record.
double RoundedMinutes(double minutes) { return std::round(minutes * 1e4) / 1e4; }

void PutPlace(CJsonText& out, const PlaceRecord& place, std::u16string_view fullName, std::u16string_view displayName) {
    out.Field("{\"name\":", place.name);
    out.Field(",\"fullName\":", fullName);
    out.Field(",\"displayName\":", displayName);
    out.Field(",\"province\":", PlaceProvince(place).name);
    out.Put(",\"longitude\":");
    out.PutDecimal(place.longitude);
    out.Put(",\"latitude\":");
    out.PutDecimal(place.latitude);
    out.Put(",\"mainland\":");
    out.PutBool(IsMainlandChina(place));
    out.Put("}");
}

std::string_view SummerTimeName(SummerTimeKind kind) {
    switch (kind) {
        case SummerTimeKind::Outside: return "outside";
        case SummerTimeKind::Inside: return "inside";
        case SummerTimeKind::SkippedHour: return "skipped_hour";
        case SummerTimeKind::RepeatedHour: return "repeated_hour";
    }
    return "outside";
}

// A decimal of the solar time's steps, null when the clock took no solar time.
void PutSolarDecimal(CJsonText& out, std::string_view keyAndColon, bool solar, double value) {
    out.Put(keyAndColon);
    solar ? out.PutDecimal(value) : out.Put("null");
}

// The zone whose clock the reading was taken on and its offset at the birth: the zone of a
// place abroad or of 香港, 澳门, 台湾 (or --tz); Asia/Shanghai for a mainland place or China's
// summer time rule, whose offset is Beijing's, an hour more in summer time; null for Beijing
// time without either (a longitude alone).
void PutZone(CJsonText& out, const QueryResult& result) {
    const BirthClock& clock = result.clock;
    const bool china = clock.zone == nullptr &&
                       (clock.summerTimeRule || (result.place != nullptr && IsMainlandChina(*result.place)));
    out.Put(",\"zone\":");
    if (clock.zone != nullptr) {
        out.PutString(Utf8ToUtf16(clock.zone->id));
    } else {
        china ? out.PutString(u"Asia/Shanghai") : out.Put("null");
    }
    out.Put(",\"utcOffsetMinutes\":");
    // Whole minutes but for a few local mean times before 1910 (Kuala Lumpur's 406.7667).
    const int32_t seconds = clock.zone != nullptr ? clock.zoneState.offsetSeconds : clock.SummerTimeApplied() ? 32400 : 28800;
    if (clock.zone == nullptr && !china) {
        out.Put("null");
    } else if (seconds % 60 == 0) {
        out.PutInt(seconds / 60);
    } else {
        out.PutDecimal(std::round(seconds / 60.0 * 1e4) / 1e4);
    }
}

// Every step from the reading to the chart's moments; null keys for steps not taken.
// fullName is the place's full name when result has a place.
void PutCorrection(CJsonText& out, const QueryResult& result, std::u16string_view fullName) {
    const BirthClock& clock = result.clock;
    const bool solar = clock.solarTime;
    out.Put("{\"place\":");
    result.place != nullptr ? PutPlace(out, *result.place, fullName, result.placeName) : out.Put("null");
    PutSolarDecimal(out, ",\"longitude\":", solar, clock.solar.longitudeDegrees);
    out.Put(",\"summerTimeRule\":");
    out.PutBool(clock.summerTimeRule);
    out.Put(",\"summerTime\":");
    clock.summerTimeRule ? out.PutName(SummerTimeName(clock.summerTime)) : out.Put("null");
    out.Put(",\"summerTimeApplied\":");
    out.PutBool(clock.SummerTimeApplied());
    PutZone(out, result);
    out.Put(",\"standardTime\":");
    PutMomentObject(out, clock.instant);
    PutSolarDecimal(out, ",\"meanOffsetMinutes\":", solar, RoundedMinutes(clock.solar.meanOffsetMinutes));
    PutSolarDecimal(out, ",\"equationOfTimeMinutes\":", solar, RoundedMinutes(clock.solar.equationOfTimeMinutes));
    out.Put(",\"meanSolarTime\":");
    solar ? PutMomentObject(out, clock.solar.meanSolarTime) : out.Put("null");
    // Cut to the second, as the day and hour pillars read it.
    out.Put(",\"trueSolarTime\":");
    solar ? PutMomentObject(out, WholeSecondOf(clock.solar.trueSolarTime)) : out.Put("null");
    out.Put("}");
}

void PutWarning(CJsonText& out, const ChartWarning& w) {
    out.Put("{\"kind\":");
    out.PutName(ChartWarningKindName(w.kind));
    out.Field(",\"text\":", w.text);
    out.Put(",\"moment\":");
    out.PutMoment(w.moment, true);
    out.Put(",\"term\":");
    w.termName.empty() ? out.Put("null") : out.PutString(w.termName);
    out.Put(",\"pillars\":[");
    for (size_t i = 0; i < w.pillars.size(); ++i) {
        out.Put(i == 0 ? "{\"pillar\":" : ",{\"pillar\":");
        out.PutName(PillarPositionName(w.pillars[i].pillar));
        out.Field(",\"charted\":", w.pillars[i].charted);
        out.Field(",\"other\":", w.pillars[i].other);
        out.Put("}");
    }
    out.Put("]}");
}

void PutWarnings(CJsonText& out, const std::vector<ChartWarning>& warnings) {
    out.Put("[");
    for (size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0) out.Put(",");
        PutWarning(out, warnings[i]);
    }
    out.Put("]");
}

// Room for the correction and the warnings of result, as CloseRecord writes them.
size_t OptionalKeysRoom(const QueryResult& result, std::u16string_view fullName) {
    size_t units = fullName.size() + result.placeName.size();
    if (result.place != nullptr) units += result.place->name.size() + PlaceProvince(*result.place).name.size();
    size_t bytes = JSON_CORRECTION_FIXED_BYTES;
    for (const ChartWarning& w : result.warnings) {
        units += w.text.size() + w.termName.size();
        // A moment without fields is written as FormatDateTime words it.
        if (!DateTimeFields(w.moment)) units += FormatDateTime(w.moment, JSON_SECOND_PATTERN).size();
        bytes += JSON_WARNING_FIXED_BYTES + JSON_PILLAR_CHOICE_FIXED_BYTES * w.pillars.size();
        for (const PillarChoice& c : w.pillars) units += c.charted.size() + c.other.size();
    }
    // Each string's quotes and last store lie within the fixed bytes.
    return bytes + CJsonText::StringRoom(units);
}

// The keys only some options add, so that a record without them is the same as ever, and the
// record's end. result is null for a line that was not queried.
void CloseRecord(std::string& out, const QueryOptions& options, const QueryResult* result) {
    const bool linePlace = result != nullptr && result->placeFromLine;
    const bool correction =
        options.place != nullptr || options.longitude || options.chinaSummerTime || options.zone != nullptr || linePlace;
    if (correction || options.warnings) {
        const std::u16string fullName =
            result != nullptr && result->place != nullptr ? PlaceFullName(*result->place) : std::u16string();
        CJsonText keys(out, result != nullptr ? OptionalKeysRoom(*result, fullName) : JSON_CORRECTION_FIXED_BYTES);
        if (correction) {
            keys.Put(",\"correction\":");
            result != nullptr && result->birth.IsValid() ? PutCorrection(keys, *result, fullName) : keys.Put("null");
        }
        if (options.warnings) {
            keys.Put(",\"warnings\":");
            const bool chart = result != nullptr && result->outcome == QueryOutcome::QUERY_CHART;
            chart ? PutWarnings(keys, result->warnings) : keys.Put("null");
        }
    }
    if (options.ziHour != ZiHourSchool::ZI_NEXT_DAY) {
        out += ",\"ziHour\":\"";
        out += ZiHourSchoolName(options.ziHour);  // plain ASCII
        out += '"';
    }
    if (options.explain) {
        // "reading": the parts of the line, each {text, role, value}; null for a line not queried.
        if (result == nullptr) {
            out += ",\"reading\":null";
        } else {
            out += ",\"reading\":[";
            for (size_t i = 0; i < result->parts.size(); ++i) {
                const LinePart& part = result->parts[i];
                if (i > 0) out += ',';
                AppendField(out, "{\"text\":", part.text);
                out += ",\"role\":\"";
                out += PartRoleName(part.role);  // plain ASCII
                out += '"';
                AppendField(out, ",\"value\":", part.value);
                out += '}';
            }
            out += ']';
        }
    }
    if (options.sheet) {
        if (result != nullptr && result->reading && result->reading->sheet) {
            AppendSheetJson(out, *result->reading->sheet);
        } else {
            out += ",\"sheet\":null";
        }
    }
    const bool hourUnknown = result != nullptr && result->reading && !result->reading->hourKnown;
    if (options.unknownHour || hourUnknown) out += hourUnknown ? ",\"hourKnown\":false" : ",\"hourKnown\":null";
    if (options.allMatches) {
        if (result != nullptr && result->reading) {
            out += ",\"allMatches\":[";
            for (size_t i = 0; i < result->allMatches.size(); ++i) {
                if (i > 0) out += ',';
                AppendJsonString(out, FormatDateTime(result->allMatches[i], "%Y-%m-%d %H:%M"));
            }
            out += ']';
        } else {
            out += ",\"allMatches\":null";
        }
    }
    out += '}';
}

}  // namespace

std::string_view RecordOutcomeName(QueryOutcome outcome) {
    switch (outcome) {
        case QueryOutcome::QUERY_CHART: return "chart";
        case QueryOutcome::QUERY_NO_DATE: return "no_date";
        case QueryOutcome::QUERY_OUT_OF_RANGE: return "out_of_range";
        case QueryOutcome::QUERY_SKIPPED_HOUR: return "skipped_hour";
        case QueryOutcome::QUERY_AMBIGUOUS_PLACE: return "ambiguous_place";
    }
    return "no_date";
}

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
        return PutUtf8Unit(at, text, i);
    });
    *p++ = '"';
    out.resize(static_cast<size_t>(p - out.data()));
}

QueryResult AppendQueryJson(std::string& out, std::u16string line, const QueryOptions& options) {
    AppendField(out, "{\"input\":", line);
    QueryResult result = RunQuery(std::move(line), options);
    {
        CJsonText keys(out, RecordRoom(result));
        PutOutcome(keys, result, options.terms);
        if (result.reading) {
            PutChartFields(keys, *result.reading);
        } else {
            keys.Put(JSON_NO_CHART_FIELDS);
        }
    }
    CloseRecord(out, options, &result);
    return result;
}

void AppendWindowJson(std::string& out, DateTimeValue from, DateTimeValue to, const BirthWindow& window,
                      std::u16string_view message, bool crlf) {
    const auto head = [&] {
        out += "{\"window\":{\"start\":";
        AppendJsonString(out, FormatDateTime(from, "%Y-%m-%d %H:%M:%S"));
        out += ",\"end\":";
        AppendJsonString(out, FormatDateTime(to, "%Y-%m-%d %H:%M:%S"));
        out += "}";
    };
    const std::string_view end = crlf ? "\r\n" : "\n";
    if (window.status != BirthWindowStatus::WINDOW_CHARTS) {
        head();
        out += ",\"outcome\":\"";
        out += window.status == BirthWindowStatus::WINDOW_TOO_LONG       ? "too_long"
               : window.status == BirthWindowStatus::WINDOW_OUT_OF_RANGE ? "out_of_range"
                                                                         : "not_a_window";
        out += "\",\"message\":";
        AppendJsonString(out, message);
        out += '}';
        out += end;
        return;
    }
    for (size_t i = 0; i < window.charts.size(); ++i) {
        const WindowChart& c = window.charts[i];
        head();
        out += ",\"outcome\":\"chart\",\"index\":" + std::to_string(i) + ",\"count\":" +
               std::to_string(window.charts.size()) + ",\"from\":";
        AppendJsonString(out, FormatDateTime(c.from, "%Y-%m-%d %H:%M"));
        out += ",\"to\":";
        AppendJsonString(out, FormatDateTime(c.to, "%Y-%m-%d %H:%M"));
        out += ",\"hour\":";
        AppendJsonString(out, HourName(c.pillars[3]));
        static constexpr std::string_view keys[] = {"year", "month", "day", "hour"};
        out += ",\"pillars\":{";
        for (size_t k = 0; k < 4; ++k) {
            if (k > 0) out += ',';
            out += '"';
            out += keys[k];
            out += "\":";
            AppendJsonString(out, PillarText(c.pillars[k]));
        }
        out += "}}";
        out += end;
    }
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
