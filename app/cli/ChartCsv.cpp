#include "app/cli/ChartCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/cli/ChartJson.h"
#include "base/Utf.h"
#include "chart/ChartSheet.h"
#include "chart/Nayin.h"
#include "chart/Sexagenary.h"
#include "chart/TenGods.h"

namespace tavrin {
namespace {

// Moments as the JSON record writes them to the second.
constexpr std::string_view CSV_MOMENT_PATTERN = "%Y-%m-%d %H:%M:%S";
// Texts up to this length get room for their longest form at once; a longer one (an input
// line) is measured first.
constexpr size_t CSV_UNMEASURED_UNITS = 256;

// The chart's columns; AppendChartFields and AppendNoChartFields write them in this order.
constexpr std::string_view CSV_CHART_HEADER =
    "input,outcome,message,birth,gender,"
    "lunarYear,lunarMonth,lunarDay,lunarLeap,lunarText,"
    "yearPillar,monthPillar,dayPillar,hourPillar,voidBranches,"
    "termBefore,termBeforeMoment,termAfter,termAfterMoment,"
    "luckStartYears,luckStartMonths,luckStartDays,luckStartHours,"
    "luck1,luck2,luck3,luck4,luck5,luck6,luck7,luck8,currentLuck,currentLuckPillar";
// The empty fields from lunarYear to currentLuckPillar of a row without a chart.
constexpr std::string_view CSV_NO_CHART_FIELDS = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,";
// One comma a column after gender: the header's commas but the four before it.
static_assert(std::count(CSV_NO_CHART_FIELDS.begin(), CSV_NO_CHART_FIELDS.end(), ',') ==
              std::count(CSV_CHART_HEADER.begin(), CSV_CHART_HEADER.end(), ',') - 4);
// With --sheet, for each pillar in turn (year, month, day, hour): the ten god of its stem, its
// hidden stems (main qi first) and their ten gods (separated by spaces), its nayin; then the
// four palaces. AppendSheetFields writes them in this order.
constexpr std::string_view CSV_SHEET_HEADER =
    ",yearTenGod,yearHiddenStems,yearHiddenTenGods,yearNayin"
    ",monthTenGod,monthHiddenStems,monthHiddenTenGods,monthNayin"
    ",dayTenGod,dayHiddenStems,dayHiddenTenGods,dayNayin"
    ",hourTenGod,hourHiddenStems,hourHiddenTenGods,hourNayin"
    ",taiYuan,taiXi,mingGong,shenGong";
// The empty sheet fields of a row without a sheet.
constexpr std::string_view CSV_NO_SHEET_FIELDS = ",,,,,,,,,,,,,,,,,,,,";
static_assert(std::count(CSV_NO_SHEET_FIELDS.begin(), CSV_NO_SHEET_FIELDS.end(), ',') ==
              std::count(CSV_SHEET_HEADER.begin(), CSV_SHEET_HEADER.end(), ','));

bool NeedsQuotes(char16_t c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; }

// Bytes of text's code points in UTF-8, each quote twice.
size_t QuotedUtf8Bytes(std::u16string_view text) {
    size_t bytes = 0;
    for (size_t i = 0, units = 0; i < text.size(); i += units) {
        const uint32_t cp = CodePointAt(text, i, units);
        bytes += cp == '"' ? 2 : cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    return bytes;
}

void AppendInt(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

void AppendIntField(std::string& out, int64_t value) {
    out += ',';
    AppendInt(out, value);
}

void AppendTextField(std::string& out, std::u16string_view text) {
    out += ',';
    AppendCsvField(out, text);
}

// v as FormatDateTime writes it with CSV_MOMENT_PATTERN, written from its fields; empty for a
// moment with status null.
void AppendMomentField(std::string& out, DateTimeValue v) {
    out += ',';
    if (v.status == DateTimeStatus::Null) return;
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) {
        AppendCsvField(out, FormatDateTime(v, CSV_MOMENT_PATTERN));
        return;
    }
    std::array<char, 32> text{};
    char* p = std::to_chars(text.data(), text.data() + 11, f->year).ptr;  // %Y: no padding
    for (const auto& [separator, value] : {std::pair{'-', f->month}, std::pair{'-', f->day}, std::pair{' ', f->hour},
                                           std::pair{':', f->minute}, std::pair{':', f->second}}) {
        *p++ = separator;
        *p++ = static_cast<char>('0' + value / 10);  // value 0..59
        *p++ = static_cast<char>('0' + value % 10);
    }
    out.append(text.data(), p);
}

// The fields from lunarYear to currentLuckPillar of a chart's row.
void AppendChartFields(std::string& out, const ChartReading& r) {
    AppendIntField(out, r.lunarYear);
    AppendIntField(out, r.lunarMonth);
    AppendIntField(out, r.lunarDay);
    out += r.leapMonth ? ",true" : ",false";
    std::u16string lunarText(r.lunarYearText);
    lunarText += r.lunarMonthText;
    lunarText += r.lunarDayText;
    AppendTextField(out, lunarText);
    for (const PillarReading& pillar : r.pillars) AppendTextField(out, pillar.text);
    AppendTextField(out, r.voidBranches);
    for (const TermSlot& term : r.boundaryTerms) {
        AppendTextField(out, term.name);
        AppendMomentField(out, term.moment);
    }
    AppendIntField(out, r.luckStart.years);
    AppendIntField(out, r.luckStart.months);
    AppendIntField(out, r.luckStart.days);
    AppendIntField(out, r.luckStart.hours);
    for (const PillarReading& pillar : r.luckPillars) AppendTextField(out, pillar.text);
    if (r.HasCurrentLuck()) {
        AppendIntField(out, r.currentLuck);
        AppendTextField(out, r.luckPillars[static_cast<size_t>(r.currentLuck)].text);
    } else {
        out += ",,";
    }
}

void AppendPillarField(std::string& out, int32_t pillar) {
    out += ',';
    if (pillar >= 0) AppendCsvField(out, PillarText(pillar));
}

// The sheet's fields of a chart's row.
void AppendSheetFields(std::string& out, const ChartSheet& sheet) {
    for (const SheetPillar& pillar : sheet.pillars) {
        AppendTextField(out, TenGodName(pillar.tenGod));
        std::u16string stems;
        std::u16string gods;
        for (const SheetHiddenStem& hidden : pillar.hidden) {
            stems += STEM_NAMES[static_cast<size_t>(hidden.stem)];
            if (!gods.empty()) gods += u' ';
            gods += TenGodName(hidden.tenGod);
        }
        AppendTextField(out, stems);
        AppendTextField(out, gods);
        AppendTextField(out, NayinName(pillar.pillar));
    }
    for (const int32_t palace : {sheet.taiYuan, sheet.taiXi, sheet.mingGong, sheet.shenGong}) AppendPillarField(out, palace);
}

// The fields from outcome to gender.
void AppendOutcomeFields(std::string& out, std::string_view outcome, std::u16string_view message,
                         DateTimeValue birth, std::optional<Gender> gender) {
    out += ',';
    out += outcome;  // plain ASCII
    AppendTextField(out, message);
    AppendMomentField(out, DateTimeFields(birth) ? birth : DateTimeValue{0.0, DateTimeStatus::Null});
    out += ',';
    if (gender && DateTimeFields(birth)) out += GenderName(*gender);
}

}  // namespace

std::string CsvChartHeader(bool sheet) {
    std::string header(CSV_CHART_HEADER);
    if (sheet) header += CSV_SHEET_HEADER;
    return header;
}

void AppendCsvField(std::string& out, std::u16string_view text) {
    bool quoted = false;
    for (const char16_t c : text) quoted = quoted || NeedsQuotes(c);
    const size_t start = out.size();
    // The quotes; a unit takes at most three bytes, a quote two.
    const size_t room = 2 + (text.size() <= CSV_UNMEASURED_UNITS ? 3 * text.size() : QuotedUtf8Bytes(text));
    out.resize(start + room);
    char* p = out.data() + start;
    if (quoted) *p++ = '"';
    for (size_t i = 0, units = 0; i < text.size(); i += units) {
        const uint32_t cp = CodePointAt(text, i, units);
        if (cp == '"') *p++ = '"';
        p = PutUtf8(p, cp);
    }
    if (quoted) *p++ = '"';
    out.resize(static_cast<size_t>(p - out.data()));
}

void AppendCsvField(std::string& out, std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (size_t at = 0;;) {
        const size_t quote = utf8.find('"', at);
        out.append(utf8.substr(at, quote - at));
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
    }
    out += '"';
}

namespace {

bool StartsAFormula(char16_t c) { return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r'; }
bool IsPictured(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F; }

}  // namespace

bool CsvTextNeedsGuard(std::u16string_view text) {
    return (!text.empty() && StartsAFormula(text.front())) || std::any_of(text.begin(), text.end(), IsPictured);
}

bool CsvTextNeedsGuard(std::string_view utf8) {
    // The characters looked for are ASCII, and no byte of a longer sequence is ASCII.
    return (!utf8.empty() && StartsAFormula(static_cast<unsigned char>(utf8.front()))) ||
           std::any_of(utf8.begin(), utf8.end(), [](char c) { return IsPictured(static_cast<unsigned char>(c)); });
}

void AppendCsvTextField(std::string& out, std::u16string_view text) {
    if (!CsvTextNeedsGuard(text)) return AppendCsvField(out, text);
    std::u16string guarded;
    guarded.reserve(text.size() + 1);
    if (StartsAFormula(text.front())) guarded += u'\'';
    for (const char16_t c : text) guarded += !IsPictured(c) ? c : c == 0x7F ? u'\u2421' : static_cast<char16_t>(0x2400 + c);
    AppendCsvField(out, guarded);
}

QueryResult AppendQueryCsv(std::string& out, std::u16string line, const QueryOptions& options, bool raw,
                           std::string_view rawLine) {
    raw ? AppendCsvField(out, rawLine) : AppendCsvTextField(out, line);
    QueryResult result = RunQuery(std::move(line), options);
    AppendOutcomeFields(out, RecordOutcomeName(result.outcome), result.message, result.birth, result.gender);
    if (result.reading) {
        AppendChartFields(out, *result.reading);
    } else {
        out += CSV_NO_CHART_FIELDS;
    }
    if (options.sheet) {
        const bool sheet = result.reading && result.reading->sheet;
        sheet ? AppendSheetFields(out, *result.reading->sheet) : void(out += CSV_NO_SHEET_FIELDS);
    }
    return result;
}

void AppendUnqueriedCsv(std::string& out, std::string_view outcome, std::u16string_view message,
                        const QueryOptions& options) {
    AppendOutcomeFields(out, outcome, message, DateTimeValue{0.0, DateTimeStatus::Null}, std::nullopt);
    out += CSV_NO_CHART_FIELDS;
    if (options.sheet) out += CSV_NO_SHEET_FIELDS;
}

}  // namespace tavrin
