#include "report/Report.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "input/Utf.h"

namespace tavrin {
namespace {

constexpr char16_t REPORT_IDEOGRAPHIC_SPACE = u'\u3000';

// The credit web address is a build setting, stored as UTF-8 in the compile definition.
std::u16string_view CreditAddress() {
    static const std::u16string address = Utf8ToUtf16(TAVRIN_CREDIT_URL);
    return address;
}

// Collects code units in a local block and hands them to the text a block at a time: the
// report is a few hundred units written in some hundred small pieces, and a string's
// per-append bookkeeping would cost more than the rest of the composition.
class CTextBuilder {
public:
    explicit CTextBuilder(std::u16string& text) : text(text) {}
    ~CTextBuilder() { Spill(); }
    CTextBuilder(const CTextBuilder&) = delete;
    CTextBuilder& operator=(const CTextBuilder&) = delete;

    void Put(char16_t unit) {
        if (used == BLOCK_UNITS) Spill();
        block[used++] = unit;
    }
    void Put(std::u16string_view units) {
        if (units.size() > BLOCK_UNITS - used) {
            Spill();
            if (units.size() > BLOCK_UNITS) {
                text.append(units);
                return;
            }
        }
        std::memcpy(block + used, units.data(), units.size() * sizeof(char16_t));
        used += units.size();
    }
    // printf "%d", or "%2d" with width 2: decimal, right-aligned with ASCII spaces.
    void PutInt(int64_t value, int width = 0) {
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
    void Spill() {
        text.append(block, used);
        used = 0;
    }

private:
    static constexpr size_t BLOCK_UNITS = 256;
    std::u16string& text;
    char16_t block[BLOCK_UNITS];
    size_t used = 0;
};

void PutMoment(CTextBuilder& out, DateTimeValue v) {
    if (v.status == DateTimeStatus::Null) return;
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(v);
    if (!fields) {
        out.Put(u"Invalid DateTime");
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

// Lines 1 and 2: solar and lunar birth date.
void PutBirthLines(CTextBuilder& out, const CBaziChart& chart) {
    out.Put(u"公历：");
    out.PutInt(chart.BirthYear());
    out.Put(u'年');
    out.PutInt(chart.BirthMonth());
    out.Put(u'月');
    out.PutInt(chart.BirthDay());
    out.Put(u'日');
    out.PutInt(chart.BirthHour());
    out.Put(u'时');
    const int32_t minute = chart.BirthMinute();
    if (minute > 0) {
        out.PutInt(minute);
        out.Put(u'分');
    }
    out.Put(u"\r\n农历：");
    out.Put(chart.LunarYearText());
    out.Put(chart.LunarMonthText());
    out.Put(chart.LunarDayText());
}

// Lines 3 to 6: stems over branches, each branch under its stem, then the credit.
void PutPillarLines(CTextBuilder& out, const CBaziChart& chart, bool male) {
    const std::u16string pillars[4] = {chart.YearPillarText(), chart.MonthPillarText(),
                                       chart.DayPillarText(), chart.HourPillarText()};
    out.Put(u"\r\n\r\n");
    out.Put(male ? u"乾造" : u"坤造");
    out.Put(REPORT_IDEOGRAPHIC_SPACE);
    for (const std::u16string& pillar : pillars) {
        out.PutPart(pillar, 0);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
    out.Put(u"　（");
    out.Put(chart.VoidBranchesText());
    out.Put(u"空）");
    // Three U+3000 stand under "乾造" and the space after it.
    out.Put(u"\r\n　　　");
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) out.Put(REPORT_IDEOGRAPHIC_SPACE);
        out.PutPart(pillars[i], 1);
    }
    out.Put(u"　　青禾");
    out.Put(CreditAddress());
    out.Put(u"\r\n\r\n");
}

// Line 7: the jie terms before and after the birth, each followed by U+3000.
void PutTermLine(CTextBuilder& out, const CBaziChart& chart) {
    for (const TermSlot& term : chart.boundaryTerms) {
        out.Put(term.name);
        out.Put(u'：');
        PutMoment(out, term.moment);
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
    }
}

// Lines 10 to 12: ages, luck stems and luck branches, the period at index current marked.
// The marks take equal widths in every row: " [" and "] " are four half-width characters
// around a two-digit age, "［" and "］" two full-width ones around one Chinese character.
void PutLuckTable(CTextBuilder& out, const std::vector<std::u16string>& pillars, int32_t firstAge,
                  int64_t current) {
    out.Put(u"\r\n年龄：　");
    int64_t age = firstAge;
    for (size_t i = 0; i < pillars.size(); ++i) {
        const bool marked = static_cast<int64_t>(i) == current;
        if (marked) out.Put(u" [");
        out.PutInt(age, 2);
        if (marked) out.Put(u"] ");
        out.Put(REPORT_IDEOGRAPHIC_SPACE);
        age += 10;
    }
    for (size_t part = 0; part < 2; ++part) {
        out.Put(part == 0 ? u"\r\n大运：　" : u"\r\n　　　　");
        for (size_t i = 0; i < pillars.size(); ++i) {
            const bool marked = static_cast<int64_t>(i) == current;
            if (marked) out.Put(u'［');
            out.PutPart(pillars[i], part);
            if (marked) out.Put(u'］');
            out.Put(REPORT_IDEOGRAPHIC_SPACE);
        }
    }
}

}  // namespace

void AppendReportMoment(std::u16string& text, DateTimeValue v) {
    CTextBuilder out(text);
    PutMoment(out, v);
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
    std::u16string text;
    text.reserve(320);  // a report is about 200 code units
    {
        CTextBuilder out(text);
        // The gender travels in the seconds of the birth; -1 (no fields) counts as female.
        const bool male = chart.BirthSecond() == 0;
        PutBirthLines(out, chart);
        PutPillarLines(out, chart, male);
        PutTermLine(out, chart);

        std::vector<std::u16string> luckPillars;
        luckPillars.reserve(REPORT_LUCK_COUNT);
        const LuckStart start = chart.ComputeLuckCycles(male, luckPillars);
        out.Put(u"\r\n");
        out.PutInt(start.years);
        out.Put(u'年');
        out.PutInt(start.months);
        out.Put(u'月');
        out.PutInt(start.days);
        out.Put(u"日上运\r\n");  // the hours of the start are not printed

        PutLuckTable(out, luckPillars, start.years, CurrentLuckIndex(chart.birth, start, now));
        out.Put(u"\r\n\r\n");
    }
    return text;
}

std::u16string ComposeReport(const CBaziChart& chart) {
    return ComposeReportAt(chart, CurrentDateTime());
}

}  // namespace tavrin
