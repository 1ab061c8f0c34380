#include "report/Report.h"

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Utf.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

constexpr char16_t REPORT_IDEOGRAPHIC_SPACE = u'\u3000';

// The credit web address is a build setting, stored as UTF-8 in the compile definition.
std::u16string_view CreditAddress() {
    static const std::u16string address = Utf8ToUtf16(TAVRIN_CREDIT_URL);
    return address;
}


// The report's text as it is written: a few hundred units in some hundred small pieces.
// Appending each piece to a std::u16string costs a third of the composition in length and
// terminator bookkeeping, so the units go by index into room made ahead, and a piece that
// does not fit makes more room first: no bound is computed, none can be wrong.
class CReportText {
public:
    // A report of a chart in range takes about 330 units (the credit address adds its own
    // length), so the first room serves nearly every report.
    static constexpr size_t FIRST_ROOM_UNITS = 512;

    CReportText() : text(FIRST_ROOM_UNITS, u'\0') {}

    void Put(char16_t unit) {
        if (used == text.size()) Grow(1);
        text[used++] = unit;
    }
    void Put(std::u16string_view units) {
        if (text.size() - used < units.size()) Grow(units.size());
        for (const char16_t unit : units) text[used++] = unit;
    }
    void PutInt(int64_t value, int width = 0) {
        // Nearly every number of a report (ages, fields, the start of luck) is 0..99.
        if (value >= 0 && value < 100) {
            if (value >= 10) Put(static_cast<char16_t>(u'0' + value / 10));
            else if (width > 1) Put(u' ');
            Put(static_cast<char16_t>(u'0' + value % 10));
            return;
        }
        char16_t units[24];  // written from the end: 2^63 has nineteen digits, then a sign
        size_t first = std::size(units);
        // The magnitude in unsigned arithmetic: the most negative value does not overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            units[--first] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) units[--first] = u'-';
        const size_t length = std::size(units) - first;
        for (size_t pad = length; pad < static_cast<size_t>(width > 0 ? width : 0); ++pad) Put(u' ');
        Put(std::u16string_view(units + first, length));
    }
    // printf "%02d" for a field 0..99.
    void PutTwoDigits(int32_t value) {
        Put(static_cast<char16_t>(u'0' + value / 10 % 10));
        Put(static_cast<char16_t>(u'0' + value % 10));
    }
    // Character index of a pillar text (0 the stem, 1 the branch); a text too short for it,
    // as a chart outside the table gives, adds nothing.
    void PutPart(std::u16string_view pillar, size_t index) {
        if (index < pillar.size()) Put(pillar[index]);
    }
    // FormatDateTime(v, "%Y-%m-%d %H:%M") written straight into the text: the report prints
    // two moments, and the general pattern formatter cost as much as the rest of the report.
    void PutMoment(DateTimeValue v) {
        if (v.status == DateTimeStatus::Null) return;
        const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
        if (!fields) {
            Put(u"Invalid DateTime"sv);
            return;
        }
        PutInt(fields->year);  // 100..9999: "%Y" is the plain decimal year
        Put(u'-');
        PutTwoDigits(fields->month);
        Put(u'-');
        PutTwoDigits(fields->day);
        Put(u' ');
        PutTwoDigits(fields->hour);
        Put(u':');
        PutTwoDigits(fields->minute);
    }
    // The text written, its room cut off.
    std::u16string Take() && {
        text.resize(used);
        return std::move(text);
    }

private:
    // Room for units more at least, twice the room so far: a rare report (a long credit
    // address) grows once. Out of line, so that every Put stays a compare and a store.
    [[gnu::noinline]] void Grow(size_t units) { text.resize(std::max(2 * text.size(), used + units)); }

    std::u16string text;  // used units, then room
    size_t used = 0;
};

// What the report prints of one chart, read from the chart in the order the report prints
// them, each straight into place; the clock is not read here.
struct ReportParts {
    ReportParts(const CBaziChart& chart, DateTimeValue now)
        // The gender travels in the seconds of the birth; -1 (no fields) counts as female.
        : male(chart.BirthSecond() == 0),
          year(chart.BirthYear()),
          month(chart.BirthMonth()),
          day(chart.BirthDay()),
          hour(chart.BirthHour()),
          minute(chart.BirthMinute()),
          lunarYear(chart.LunarYearText()),
          lunarMonth(chart.LunarMonthText()),
          lunarDay(chart.LunarDayText()),
          pillars{chart.YearPillarText(), chart.MonthPillarText(), chart.DayPillarText(),
                  chart.HourPillarText()},
          voidBranches(chart.VoidBranchesText()),
          luckPillars(EmptyLuckList()),
          start(chart.ComputeLuckCycles(male, luckPillars)),
          current(CurrentLuckIndex(chart.birth, start, now)) {}

    static std::vector<std::u16string> EmptyLuckList() {
        std::vector<std::u16string> list;
        list.reserve(REPORT_LUCK_COUNT);
        return list;
    }

    const bool male;
    const int32_t year, month, day, hour, minute;  // -1 when the birth has no fields
    const std::u16string lunarYear, lunarMonth, lunarDay;
    const std::u16string pillars[4];  // year, month, day, hour
    const std::u16string voidBranches;
    std::vector<std::u16string> luckPillars;
    const LuckStart start;
    const int64_t current;  // the luck index marked when 0..7
};

// Lines 1 and 2: solar and lunar birth date, and between them the clock's correction when
// there is one.
void PutBirthLines(CReportText& out, const ReportParts& parts, const ReportAdditions& additions) {
    out.Put(u"公历："sv);
    out.PutInt(parts.year);
    out.Put(u'年');
    out.PutInt(parts.month);
    out.Put(u'月');
    out.PutInt(parts.day);
    out.Put(u'日');
    out.PutInt(parts.hour);
    out.Put(u'时');
    if (parts.minute > 0) {
        out.PutInt(parts.minute);
        out.Put(u'分');
    }
    if (additions.clock != nullptr && additions.clock->Corrected()) {
        out.Put(u"\r\n"sv);
        out.Put(ClockCorrectionLine(*additions.clock, additions.placeName));
    }
    out.Put(u"\r\n农历："sv);
    out.Put(parts.lunarYear);
    out.Put(parts.lunarMonth);
    out.Put(parts.lunarDay);
}

// Lines 3 to 6: stems over branches, each branch under its stem, then the credit.
void PutPillarLines(CReportText& out, const ReportParts& parts) {
    out.Put(u"\r\n\r\n"sv);
    out.Put(parts.male ? u"乾造"sv : u"坤造"sv);
    out.Put(REPORT_IDEOGRAPHIC_SPACE);
    for (const std::u16string& pillar : parts.pillars) {
        out.PutPart(pillar, 0);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
    out.Put(u"　（"sv);
    out.Put(parts.voidBranches);
    out.Put(u"空）"sv);
    // Three U+3000 stand under "乾造" and the space after it.
    out.Put(u"\r\n　　　"sv);
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) out.Put(REPORT_IDEOGRAPHIC_SPACE);
        out.PutPart(parts.pillars[i], 1);
    }
    out.Put(u"　　青禾"sv);
    out.Put(CreditAddress());
    out.Put(u"\r\n\r\n"sv);
}

// Lines 7 and 8: the jie terms before and after the birth, each followed by U+3000, and the
// start of luck (its hours are not printed).
void PutTermLines(CReportText& out, const ReportParts& parts, const CBaziChart& chart) {
    for (const TermSlot& term : chart.boundaryTerms) {
        out.Put(term.name);
        out.Put(u'：');
        out.PutMoment(term.moment);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
    out.Put(u"\r\n"sv);
    out.PutInt(parts.start.years);
    out.Put(u'年');
    out.PutInt(parts.start.months);
    out.Put(u'月');
    out.PutInt(parts.start.days);
    out.Put(u"日上运\r\n"sv);
}

// Lines 10 to 12: ages, luck stems and luck branches, the current period marked. The marks
// take equal widths in every row: " [" and "] " are four half-width characters around a
// two-digit age, "［" and "］" two full-width ones around one Chinese character.
void PutLuckTable(CReportText& out, const ReportParts& parts) {
    const std::vector<std::u16string>& pillars = parts.luckPillars;
    out.Put(u"\r\n年龄：　"sv);
    int64_t age = parts.start.years;
    for (size_t i = 0; i < pillars.size(); ++i) {
        const bool marked = static_cast<int64_t>(i) == parts.current;
        if (marked) out.Put(u" ["sv);
        out.PutInt(age, 2);
        if (marked) out.Put(u"] "sv);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
        age += 10;
    }
    for (size_t part = 0; part < 2; ++part) {
        out.Put(part == 0 ? u"\r\n大运：　"sv : u"\r\n　　　　"sv);
        for (size_t i = 0; i < pillars.size(); ++i) {
            const bool marked = static_cast<int64_t>(i) == parts.current;
            if (marked) out.Put(u'［');
            out.PutPart(pillars[i], part);
            if (marked) out.Put(u'］');
            out.Put(REPORT_IDEOGRAPHIC_SPACE);
        }
    }
    out.Put(u"\r\n\r\n"sv);
}

}  // namespace

void AppendReportMoment(std::u16string& text, DateTimeValue v) {
    CReportText moment;
    moment.PutMoment(v);
    text += std::move(moment).Take();
}

int64_t CurrentLuckIndex(DateTimeValue birth, const LuckStart& start, DateTimeValue now) {
    const DateSpanValue toStart =
        SpanFromParts(360.0 * start.years + 30.0 * start.months + start.days, start.hours, 0, 0);
    const DateTimeValue startMoment = AddSpan(birth, toStart);
    const int64_t days = SpanWholeDays(DateDifference(now, startMoment));
    const double periods = static_cast<double>(days) / REPORT_LUCK_PERIOD_DAYS;
    // A moment far outside the calendar marks no period rather than overflowing the
    // conversion below.
    if (!(std::fabs(periods) < 1e9)) return -1;
    return static_cast<int64_t>(periods);  // truncated toward zero
}

std::u16string ComposeReportAt(const CBaziChart& chart, DateTimeValue now, const ReportAdditions& additions) {
    const ReportParts parts(chart, now);
    CReportText text;
    PutBirthLines(text, parts, additions);
    PutPillarLines(text, parts);
    PutTermLines(text, parts, chart);
    PutLuckTable(text, parts);
    if (additions.warnings != nullptr && !additions.warnings->empty()) {
        text.Put(WarningsLine(*additions.warnings));
        text.Put(u"\r\n\r\n"sv);
    }
    return std::move(text).Take();
}

std::u16string ComposeReportAt(const CBaziChart& chart, DateTimeValue now) {
    return ComposeReportAt(chart, now, ReportAdditions{});
}

std::u16string ClockCorrectionLine(const BirthClock& clock, std::u16string_view placeName) {
    CReportText out;
    if (clock.SummerTimeApplied()) out.Put(u"夏令时：已减1小时"sv);
    const std::optional<DateTimeFieldSet> solar =
        clock.solarTime ? DateTimeFields(clock.solar.trueSolarTime) : std::nullopt;
    if (solar) {
        if (clock.SummerTimeApplied()) out.Put(REPORT_IDEOGRAPHIC_SPACE);
        out.Put(u"真太阳时："sv);
        out.PutInt(solar->year);
        out.Put(u'年');
        out.PutInt(solar->month);
        out.Put(u'月');
        out.PutInt(solar->day);
        out.Put(u'日');
        out.PutInt(solar->hour);
        out.Put(u'时');
        out.PutTwoDigits(solar->minute);
        out.Put(u"分（"sv);
        if (!placeName.empty()) {
            out.Put(placeName);
            out.Put(u'，');
        }
        // Hundredths of a degree; the sign of what is printed picks the hemisphere.
        const int64_t hundredths = std::llround(clock.solar.longitudeDegrees * 100.0);  // -18000..18000
        out.Put(hundredths < 0 ? u"西经"sv : u"东经"sv);
        const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
        out.PutInt(magnitude / 100);
        out.Put(u'.');
        out.PutTwoDigits(static_cast<int32_t>(magnitude % 100));
        out.Put(u"°）"sv);
    }
    return std::move(out).Take();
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

std::u16string ComposeReport(const CBaziChart& chart) {
    return ComposeReportAt(chart, CurrentDateTime());
}

}  // namespace tavrin
