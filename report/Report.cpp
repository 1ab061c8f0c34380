#include "report/Report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ScratchText.h"
#include "base/Utf.h"
#include "base/Utf8Units.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

// A fixed text of the report in both of its encodings, the UTF-8 bytes worked out when the
// program is compiled: most of a report is such text, and converting it for every record
// cost more than composing the rest. Written u"公历："_r; BMP characters only.
template <size_t N>
struct CReportLiteral {
    char16_t units[N] = {};  // N - 1 units and the terminator
    char bytes[3 * N] = {};
    size_t byteCount = 0;

    consteval CReportLiteral(const char16_t (&text)[N]) {
        for (size_t i = 0; i + 1 < N; ++i) {
            const char16_t c = text[i];
            units[i] = c;
            if (c < 0x80) {
                bytes[byteCount++] = static_cast<char>(c);
            } else if (c < 0x800) {
                bytes[byteCount++] = static_cast<char>(0xC0 | (c >> 6));
                bytes[byteCount++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                if (c >= 0xD800 && c <= 0xDFFF) throw "a report literal holds BMP characters only";
                bytes[byteCount++] = static_cast<char>(0xE0 | (c >> 12));
                bytes[byteCount++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                bytes[byteCount++] = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    constexpr std::u16string_view Units() const { return {units, N - 1}; }
    constexpr std::string_view Bytes() const { return {bytes, byteCount}; }
};

template <CReportLiteral L>
constexpr const auto& operator""_r() {
    return L;
}

// U+3000, the full-width space the report's columns are laid out with.
constexpr auto& REPORT_IDEOGRAPHIC_SPACE = u"\u3000"_r;

// "00" .. "99", the two digits of a number below 100.
constexpr std::array<char, 200> REPORT_TWO_DIGITS = [] {
    std::array<char, 200> digits{};
    for (size_t i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

// The credit web address is a build setting, stored as UTF-8 in the compile definition.
std::u16string_view CreditAddress() {
    static const std::u16string address = Utf8ToUtf16(TAVRIN_CREDIT_URL);
    return address;
}

// Units a report takes at most beside its variable texts (the credit address, the correction
// and warnings lines, the term names): its lines come to less than 400 units even with every
// number at eleven characters, a typical report to some 330.
constexpr size_t REPORT_FIXED_UNITS = 512;
// What a writer may store past its last unit: a literal's whole byte array (some forty bytes)
// and the four bytes of a table entry.
constexpr size_t REPORT_STORE_SLACK = 64;

// The report's text as it is written: a few hundred units in some hundred small pieces. The
// room for the whole report is made once, from a bound on its length (Room below), and the
// pieces go through one cursor with no check: a check per piece, and the reloads of the
// string's fields that every byte stored through a char pointer forces, cost as much as the
// composing itself. Unit: char16_t for the window's UTF-16 text, char for the command line's
// UTF-8 bytes.
template <class Unit>
class CReportText {
public:
    // Writes after what text holds, into room for roomUnits UTF-16 units (each at most three
    // bytes in UTF-8). crlf: line ends CR LF, else LF.
    CReportText(std::basic_string<Unit>& text, size_t roomUnits, bool crlf)
        : room(text, (sizeof(Unit) == 1 ? 3 : 1) * roomUnits + REPORT_STORE_SLACK), crlf(crlf), p(room.First()) {}
    ~CReportText() { room.SetEnd(p); }
    CReportText(const CReportText&) = delete;
    CReportText& operator=(const CReportText&) = delete;

    // One unit below U+D800 or above U+DFFF.
    void Put(char16_t unit) {
        if constexpr (sizeof(Unit) == 1) {
            const uint32_t entry = utf8Units[unit];
            std::memcpy(p, &entry, sizeof entry);
            p += entry >> 28;  // the terminal count: 1..3 for every unit but CR and the surrogates
            if ((entry >> 28) == 0) p = PutUtf8(p, unit);
        } else {
            *p++ = unit;
        }
    }
    void Put(std::u16string_view units) {
        if constexpr (sizeof(Unit) == 1) {
            p = PutUtf8Units<Utf8Special::UTF8_SPECIAL_TERMINAL>(
                p, units, [&](char* at, size_t& i) { return PutUtf8Unit(at, units, i); }, utf8Units);
        } else {
            p = std::copy(units.begin(), units.end(), p);
        }
    }
    // The literal's whole array is copied, a copy of a size known here, and the units after
    // its text are written over next.
    template <size_t N>
    void Put(const CReportLiteral<N>& literal) {
        if constexpr (sizeof(Unit) == 1) {
            std::memcpy(p, literal.bytes, sizeof literal.bytes);
            p += literal.byteCount;
        } else {
            std::memcpy(p, literal.units, sizeof literal.units);
            p += N - 1;
        }
    }
    void PutAscii(char c) { *p++ = static_cast<Unit>(c); }
    void Line() {
        if (crlf) PutAscii('\r');
        PutAscii('\n');
    }
    void PutInt(int64_t value, int width = 0) {
        // Nearly every number of a report (ages, fields, the start of luck) is 0..99, and a
        // year of its moments 1000..9999. The digits go through a local cursor: a store through
        // p may change p itself as far as the compiler knows, which reloads it after each byte.
        if (value >= 0 && value < 100) {
            Unit* q = p;
            if (value >= 10) {
                q = PutDigitPair(q, static_cast<int32_t>(value));
            } else {
                if (width > 1) *q++ = static_cast<Unit>(' ');
                *q++ = static_cast<Unit>('0' + value);
            }
            p = q;
            return;
        }
        if (value >= 1000 && value <= 9999 && width <= 4) {
            p = PutDigitPair(PutDigitPair(p, static_cast<int32_t>(value / 100)), static_cast<int32_t>(value % 100));
            return;
        }
        PutOtherInt(value, width);
    }
    // printf "%02d" for a field 0..99.
    void PutTwoDigits(int32_t value) { p = PutDigitPair(p, value); }
    // Character index of a pillar text (0 the stem, 1 the branch); a text too short for it
    // adds nothing.
    void PutPart(std::u16string_view pillar, size_t index) {
        if (index < pillar.size()) Put(pillar[index]);
    }
    // FormatDateTime(v, "%Y-%m-%d %H:%M") written straight into the text: the report prints
    // two moments, and the general pattern formatter cost as much as the rest of the report.
    void PutMoment(DateTimeValue v) {
        if (v.status == DateTimeStatus::Null) return;
        const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
        if (!fields) {
            for (const char c : "Invalid DateTime"sv) PutAscii(c);
            return;
        }
        PutInt(fields->year);  // 100..9999: "%Y" is the plain decimal year
        Unit* q = p;
        *q++ = static_cast<Unit>('-');
        q = PutDigitPair(q, fields->month);
        *q++ = static_cast<Unit>('-');
        q = PutDigitPair(q, fields->day);
        *q++ = static_cast<Unit>(' ');
        q = PutDigitPair(q, fields->hour);
        *q++ = static_cast<Unit>(':');
        p = PutDigitPair(q, fields->minute);
    }

private:
    // The last two digits of value, 0..99 for a field, at q; returns the end.
    static Unit* PutDigitPair(Unit* q, int32_t value) {
        const char* digits = &REPORT_TWO_DIGITS[static_cast<uint32_t>(value) % 100 * 2];
        q[0] = static_cast<Unit>(digits[0]);
        q[1] = static_cast<Unit>(digits[1]);
        return q + 2;
    }
    // PutInt of a value outside 0..99 and 1000..9999, right-aligned in width characters.
    void PutOtherInt(int64_t value, int width) {
        char digits[24];  // written from the end: 2^63 has nineteen digits, then a sign
        size_t start = std::size(digits);
        // The magnitude in unsigned arithmetic: the most negative value does not overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[--start] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) digits[--start] = '-';
        const size_t length = std::size(digits) - start;
        for (size_t pad = length; pad < static_cast<size_t>(width > 0 ? width : 0); ++pad) PutAscii(' ');
        for (size_t i = start; i < std::size(digits); ++i) PutAscii(digits[i]);
    }

    CScratchText<Unit> room;
    const bool crlf;
    Unit* p;  // where the next unit goes
    const uint32_t* const utf8Units = Utf8UnitTable();
};

// Lines 1 and 2: solar and lunar birth date, and between them the clock's correction when
// there is one.
template <class Unit>
void PutBirthLines(CReportText<Unit>& out, const ChartReading& r, std::u16string_view correction) {
    const DateTimeFieldSet& f = r.birthFields;
    out.Put(u"公历："_r);
    out.PutInt(f.year);
    out.Put(u"年"_r);
    out.PutInt(f.month);
    out.Put(u"月"_r);
    out.PutInt(f.day);
    out.Put(u"日"_r);
    if (!r.hourKnown) {
        out.Put(u"（时辰不详）"_r);
    } else {
        out.PutInt(f.hour);
        out.Put(u"时"_r);
    }
    if (r.hourKnown && f.minute > 0) {
        out.PutInt(f.minute);
        out.Put(u"分"_r);
    }
    if (r.clock.Corrected()) {
        out.Line();
        out.Put(correction);
    }
    out.Line();
    out.Put(u"农历："_r);
    out.Put(r.lunarYearText);
    out.Put(r.lunarMonthText);
    out.Put(r.lunarDayText);
}

// Lines 3 to 6: stems over branches, each branch under its stem, then the credit.
template <class Unit>
void PutPillarLines(CReportText<Unit>& out, const ChartReading& r) {
    out.Line();
    out.Line();
    out.Put(r.gender == Gender::GENDER_MALE ? u"乾造"_r : u"坤造"_r);
    out.Put(REPORT_IDEOGRAPHIC_SPACE);
    for (const PillarReading& pillar : r.pillars) {
        if (pillar.index < 0 && !r.hourKnown) out.Put(u"？"_r);
        out.PutPart(pillar.text, 0);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
    out.Put(u"　（"_r);
    out.Put(r.voidBranches);
    out.Put(u"空）"_r);
    // Three U+3000 stand under "乾造" and the space after it.
    out.Line();
    out.Put(u"　　　"_r);
    for (size_t i = 0; i < r.pillars.size(); ++i) {
        if (i > 0) out.Put(REPORT_IDEOGRAPHIC_SPACE);
        if (r.pillars[i].index < 0 && !r.hourKnown) out.Put(u"？"_r);
        out.PutPart(r.pillars[i].text, 1);
    }
    out.Put(u"　　青禾"_r);
    out.Put(CreditAddress());
    out.Line();
    out.Line();
}

// Lines 7 and 8: the jie terms before and after the birth, each followed by U+3000, and the
// start of luck (its hours are not printed).
template <class Unit>
void PutTermLines(CReportText<Unit>& out, const ChartReading& r) {
    for (const TermSlot& term : r.boundaryTerms) {
        out.Put(term.name);
        out.Put(u"："_r);
        out.PutMoment(term.moment);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
    out.Line();
    out.PutInt(r.luckStart.years);
    out.Put(u"年"_r);
    out.PutInt(r.luckStart.months);
    out.Put(u"月"_r);
    out.PutInt(r.luckStart.days);
    out.Put(u"日上运"_r);
    out.Line();
}

// Lines 10 to 12: ages, luck stems and luck branches, the current period marked. The marks
// take equal widths in every row: " [" and "] " are four half-width characters around a
// two-digit age, "［" and "］" two full-width ones around one Chinese character.
template <class Unit>
void PutLuckTable(CReportText<Unit>& out, const ChartReading& r) {
    out.Line();
    out.Put(u"年龄：　"_r);
    int64_t age = r.luckStart.years;
    for (size_t i = 0; i < r.luckPillars.size(); ++i) {
        const bool marked = static_cast<int64_t>(i) == r.currentLuck;
        if (marked) {
            out.PutAscii(' ');
            out.PutAscii('[');
        }
        out.PutInt(age, 2);
        if (marked) {
            out.PutAscii(']');
            out.PutAscii(' ');
        }
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
        age += 10;
    }
    for (size_t part = 0; part < 2; ++part) {
        out.Line();
        out.Put(part == 0 ? u"大运：　"_r : u"　　　　"_r);
        for (size_t i = 0; i < r.luckPillars.size(); ++i) {
            const bool marked = static_cast<int64_t>(i) == r.currentLuck;
            if (marked) out.Put(u"［"_r);
            out.PutPart(r.luckPillars[i].text, part);
            if (marked) out.Put(u"］"_r);
            out.Put(REPORT_IDEOGRAPHIC_SPACE);
        }
    }
    out.Line();
    out.Line();
}

// The variable texts of a report, worked out before its room is made.
struct ReportTexts {
    std::u16string correction;  // the clock's correction line, when it corrected anything
    std::u16string warnings;    // the warnings' line, when there are any

    ReportTexts(const ChartReading& r, const ReportAdditions& additions)
        : correction(r.clock.Corrected() ? ClockCorrectionLine(r.clock, additions.placeName) : std::u16string()),
          warnings(additions.warnings != nullptr ? WarningsLine(*additions.warnings) : std::u16string()) {}

    // A bound on the report's length in UTF-16 units.
    size_t Room(const ChartReading& r) const {
        size_t units = REPORT_FIXED_UNITS + CreditAddress().size() + correction.size() + warnings.size();
        for (const TermSlot& term : r.boundaryTerms) units += term.name.size();
        return units;
    }
};

template <class Unit>
void PutReport(std::basic_string<Unit>& text, bool crlf, const ChartReading& r, const ReportAdditions& additions) {
    const ReportTexts texts(r, additions);
    CReportText<Unit> out(text, texts.Room(r), crlf);
    PutBirthLines(out, r, texts.correction);
    PutPillarLines(out, r);
    PutTermLines(out, r);
    PutLuckTable(out, r);
    if (!texts.warnings.empty()) {
        out.Put(texts.warnings);
        out.Line();
        out.Line();
    }
}

}  // namespace

std::u16string ComposeReport(const ChartReading& reading, const ReportAdditions& additions) {
    std::u16string text;
    PutReport(text, true, reading, additions);
    return text;
}

void AppendReportUtf8(std::string& out, const ChartReading& reading, const ReportAdditions& additions, bool crlf) {
    PutReport(out, crlf, reading, additions);
}

void AppendReportMoment(std::u16string& text, DateTimeValue v) {
    CReportText<char16_t> out(text, REPORT_FIXED_UNITS, true);
    out.PutMoment(v);
}

namespace {

// UTC+8, UTC−4, UTC+5:30, UTC+6:55:25 (a local mean time's seconds).
void PutUtcOffset(CReportText<char16_t>& out, int32_t offsetSeconds) {
    out.Put(u"UTC"sv);
    out.Put(offsetSeconds < 0 ? u"\u2212"sv : u"+"sv);
    const int32_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;  // 0..86399
    out.PutInt(magnitude / 3600);
    if (magnitude % 3600 != 0) {
        out.PutAscii(':');
        out.PutTwoDigits(magnitude / 60 % 60);
    }
    if (magnitude % 60 != 0) {
        out.PutAscii(':');
        out.PutTwoDigits(magnitude % 60);
    }
}

// 当地时间UTC−4，夏令时 (the zone's clock at the birth).
void PutZoneClock(CReportText<char16_t>& out, const BirthClock& clock) {
    out.Put(u"当地时间"sv);
    PutUtcOffset(out, clock.zoneState.offsetSeconds);
    if (clock.zoneState.summer) out.Put(u"，夏令时"sv);
}

void PutClockCorrection(std::u16string& line, const BirthClock& clock, std::u16string_view placeName) {
    CReportText<char16_t> out(line, REPORT_FIXED_UNITS + placeName.size(), true);
    if (clock.SummerTimeApplied()) out.Put(u"夏令时：已减1小时"sv);
    const std::optional<DateTimeFieldSet> solar =
        clock.solarTime ? DateTimeFields(WholeSecondOf(clock.solar.trueSolarTime)) : std::nullopt;  // as the chart reads it
    if (!solar && clock.zoneShown) {  // a country alone: its clock, no solar time
        out.Put(u"当地时间："sv);
        PutUtcOffset(out, clock.zoneState.offsetSeconds);
        if (clock.zoneState.summer) out.Put(u"，夏令时"sv);
        if (!placeName.empty()) {
            out.Put(u"（"sv);
            out.Put(placeName);
            out.Put(u"）"sv);
        }
    }
    if (solar) {
        if (clock.SummerTimeApplied()) out.Put(REPORT_IDEOGRAPHIC_SPACE);
        out.Put(u"真太阳时："sv);
        out.PutInt(solar->year);
        out.Put(u"年"_r);
        out.PutInt(solar->month);
        out.Put(u"月"_r);
        out.PutInt(solar->day);
        out.Put(u"日"_r);
        out.PutInt(solar->hour);
        out.Put(u"时"_r);
        out.PutTwoDigits(solar->minute);
        out.Put(u"分（"sv);
        if (!placeName.empty()) {
            out.Put(placeName);
            out.Put(u"，"_r);
        }
        // Hundredths of a degree; the sign of what is printed picks the hemisphere.
        const int64_t hundredths = std::llround(clock.solar.longitudeDegrees * 100.0);  // -18000..18000
        out.Put(hundredths < 0 ? u"西经"sv : u"东经"sv);
        const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
        out.PutInt(magnitude / 100);
        out.PutAscii('.');
        out.PutTwoDigits(static_cast<int32_t>(magnitude % 100));
        out.Put(u"°"sv);
        if (clock.zoneShown) {
            out.Put(u"，"_r);
            PutZoneClock(out, clock);
        }
        out.Put(u"）"sv);
    }
}

}  // namespace

std::u16string ClockCorrectionLine(const BirthClock& clock, std::u16string_view placeName) {
    std::u16string line;
    PutClockCorrection(line, clock, placeName);
    return line;
}

std::u16string WarningsLine(const std::vector<ChartWarning>& warnings) {
    if (warnings.empty()) return {};
    std::u16string line(u"提示："sv);
    for (size_t i = 0; i < warnings.size(); ++i) {
        if (i > 0) line += u'；';
        line += warnings[i].text;
    }
    return line;
}

}  // namespace tavrin
