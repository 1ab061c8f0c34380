#include "report/Report.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "input/Utf.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

constexpr char16_t REPORT_IDEOGRAPHIC_SPACE = u'\u3000';

// The credit web address is a build setting, stored as UTF-8 in the compile definition.
std::u16string_view CreditAddress() {
    static const std::u16string address = Utf8ToUtf16(TAVRIN_CREDIT_URL);
    return address;
}

// Writes code units through a raw cursor into room the caller has made: the report is a few
// hundred units written in some hundred small pieces, and a string's per-append bookkeeping
// would cost more than the rest of the composition. Every Put must fit the room reserved
// (see ReportUnitBound).
class CTextBuilder {
public:
    explicit CTextBuilder(char16_t* room) : cursor(room) {}

    void Put(char16_t unit) { *cursor++ = unit; }
    void Put(std::u16string_view units) {
        if (units.empty()) return;  // an empty view may hold no address, which memcpy may not get
        std::memcpy(cursor, units.data(), units.size() * sizeof(char16_t));
        cursor += units.size();
    }
    // printf "%d", or "%2d" with width 2: decimal, right-aligned with ASCII spaces.
    void PutInt(int64_t value, int width = 0) {
        // Nearly every number of a report (ages, fields, the start of luck) is below 100.
        if (value >= 0 && value < 100) {
            if (value >= 10) {
                PutTwoDigits(static_cast<int32_t>(value));
            } else {
                if (width > 1) Put(u' ');
                Put(static_cast<char16_t>(u'0' + value));
            }
            return;
        }
        char16_t digits[24];
        int count = 0;
        // The magnitude in unsigned arithmetic: the most negative value does not overflow.
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        do {
            digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) digits[count++] = u'-';
        for (int pad = count; pad < width; ++pad) Put(u' ');
        while (count > 0) Put(digits[--count]);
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
    char16_t* Cursor() const { return cursor; }

private:
    char16_t* cursor;
};

// Units of one PutInt of a report number: every one is a 32-bit field or an age (a 32-bit
// start plus at most 70), so ten digits and a sign suffice. Keeping the room small keeps
// the text's allocation in the allocator's fast size classes.
constexpr size_t REPORT_INT_UNITS = 11;
// Units of one PutMoment: "Invalid DateTime" or YYYY-MM-DD HH:MM with a year up to 9999.
constexpr size_t REPORT_MOMENT_UNITS = 16;

void PutMoment(CTextBuilder& out, DateTimeValue v) {
    if (v.status == DateTimeStatus::Null) return;
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
    if (!fields) {
        out.Put(u"Invalid DateTime"sv);
        return;
    }
    // Years are 100..9999, so "%Y" is the plain decimal year.
    out.PutInt(fields->year);
    out.Put(u'-');
    out.PutTwoDigits(fields->month);
    out.Put(u'-');
    out.PutTwoDigits(fields->day);
    out.Put(u' ');
    out.PutTwoDigits(fields->hour);
    out.Put(u':');
    out.PutTwoDigits(fields->minute);
}

// What the report prints of one chart, read before writing so that the room for the text
// can be made once. The members are read from the chart in the order the report prints them,
// each straight into place; the clock is not read here.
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

// The most units the report of parts can take. Lines 1 to 9 hold fewer than 128 units of
// their own besides the numbers, texts and moments counted here; each luck column adds at
// most 16 units besides its age.
size_t ReportUnitBound(const ReportParts& parts, const CBaziChart& chart) {
    constexpr size_t FIXED_UNITS = 128;
    constexpr size_t COLUMN_UNITS = 16;
    size_t bound = FIXED_UNITS + 8 * REPORT_INT_UNITS + 2 * REPORT_MOMENT_UNITS;
    bound += parts.lunarYear.size() + parts.lunarMonth.size() + parts.lunarDay.size();
    bound += parts.voidBranches.size() + CreditAddress().size();
    for (const TermSlot& term : chart.boundaryTerms) bound += term.name.size();
    bound += parts.luckPillars.size() * (COLUMN_UNITS + REPORT_INT_UNITS);
    return bound;
}

// Lines 1 and 2: solar and lunar birth date.
void PutBirthLines(CTextBuilder& out, const ReportParts& parts) {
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
    out.Put(u"\r\n农历："sv);
    out.Put(parts.lunarYear);
    out.Put(parts.lunarMonth);
    out.Put(parts.lunarDay);
}

// Lines 3 to 6: stems over branches, each branch under its stem, then the credit.
void PutPillarLines(CTextBuilder& out, const ReportParts& parts) {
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
void PutTermLines(CTextBuilder& out, const ReportParts& parts, const CBaziChart& chart) {
    for (const TermSlot& term : chart.boundaryTerms) {
        out.Put(term.name);
        out.Put(u'：');
        PutMoment(out, term.moment);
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
void PutLuckTable(CTextBuilder& out, const ReportParts& parts) {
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
    const size_t size = text.size();
    text.resize(size + REPORT_MOMENT_UNITS);
    CTextBuilder out(text.data() + size);
    PutMoment(out, v);
    text.resize(static_cast<size_t>(out.Cursor() - text.data()));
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

std::u16string ComposeReportAt(const CBaziChart& chart, DateTimeValue now) {
    const ReportParts parts(chart, now);
    const size_t bound = ReportUnitBound(parts, chart);
    std::u16string text(bound, u'\0');
    CTextBuilder out(text.data());
    PutBirthLines(out, parts);
    PutPillarLines(out, parts);
    PutTermLines(out, parts, chart);
    PutLuckTable(out, parts);
    const size_t used = static_cast<size_t>(out.Cursor() - text.data());
    assert(used <= bound && "ReportUnitBound undercounts a line of the layout");
    text.resize(used);
    return text;
}

std::u16string ComposeReport(const CBaziChart& chart) {
    return ComposeReportAt(chart, CurrentDateTime());
}

}  // namespace tavrin
