#include "chart/ChartReading.h"

#include <cmath>
#include <optional>

#include "base/Utf.h"
#include "chart/Sexagenary.h"

namespace tavrin {
namespace {

PillarReading PillarOf(int32_t index) {
    // The chart may name 甲子 as 60 for the year and month; the reading says 0.
    if (index < 0) return {};
    const int32_t i = index % SEXAGENARY_CYCLE;
    return {i, TwoUnitText(STEM_NAMES[static_cast<size_t>(i % 10)], BRANCH_NAMES[static_cast<size_t>(i % 12)])};
}

}  // namespace

int64_t CurrentLuckIndex(DateTimeValue luckFrom, const LuckStart& start, DateTimeValue now) {
    const DateSpanValue toStart =
        SpanFromParts(360.0 * start.years + 30.0 * start.months + start.days, start.hours, 0, 0);
    const DateTimeValue startMoment = AddSpan(luckFrom, toStart);
    const int64_t days = SpanWholeDays(DateDifference(now, startMoment));
    const double periods = static_cast<double>(days) / LUCK_PERIOD_DAYS;
    // A moment far outside the calendar marks no period rather than overflowing the
    // conversion below.
    if (!(std::fabs(periods) < 1e9)) return -1;
    return static_cast<int64_t>(periods);  // truncated toward zero
}

ChartReading ReadChart(const CBaziChart& chart, Gender gender, const BirthClock& clock, DateTimeValue now) {
    ChartReading r;
    r.birth = chart.birth;
    if (const std::optional<DateTimeFieldSet> f = DateTimeFields(chart.birth)) r.birthFields = *f;
    r.gender = gender;
    r.terms = chart.TermSourceUsed();
    r.clock = clock;
    r.now = now;

    r.lunarYear = chart.lunarYear;
    r.lunarMonth = chart.lunarMonth;
    r.leapMonth = chart.isLeapMonth == 1;
    r.leapMonthOfYear = chart.leapMonthOfYear;
    r.lunarDay = chart.lunarDay;
    r.lunarYearText = chart.LunarYearText();
    r.lunarMonthText = chart.LunarMonthText();
    r.lunarDayText = chart.LunarDayText();

    r.pillars[PILLAR_YEAR] = PillarOf(YearPillarIndex(chart));
    r.pillars[PILLAR_MONTH] = PillarOf(MonthPillarIndex(chart));
    r.pillars[PILLAR_DAY] = PillarOf(DayPillarIndex(chart));
    r.pillars[PILLAR_HOUR] = PillarOf(HourPillarIndex(chart));
    r.voidBranches = chart.VoidBranchesText();
    r.boundaryTerms = chart.boundaryTerms;
    r.monthTerms = chart.monthTerms;

    const LuckCycles cycles = ComputeLuckCycles(chart, gender);
    r.luckStart = cycles.start;
    for (size_t i = 0; i < cycles.pillars.size(); ++i) r.luckPillars[i] = PillarOf(cycles.pillars[i]);
    r.currentLuck = CurrentLuckIndex(LuckCountingMoment(chart.birth, gender), cycles.start, now);
    return r;
}

void PrintTo(const PillarReading& pillar, std::ostream* os) {
    *os << pillar.index << " \"" << Utf16ToUtf8(pillar.text) << '"';
}

void PrintTo(const ChartReading& r, std::ostream* os) {
    *os << "birth ";
    PrintTo(r.birth, os);
    *os << ' ';
    PrintTo(r.gender, os);
    *os << ", lunar " << r.lunarYear << '-' << r.lunarMonth << (r.leapMonth ? " leap" : "") << '-' << r.lunarDay
        << ", pillars";
    for (const PillarReading& p : r.pillars) {
        *os << ' ';
        PrintTo(p, os);
    }
    *os << ", void \"" << Utf16ToUtf8(r.voidBranches) << "\", terms ";
    PrintTo(r.boundaryTerms[0], os);
    *os << " / ";
    PrintTo(r.boundaryTerms[1], os);
    *os << ", luck ";
    PrintTo(r.luckStart, os);
    for (const PillarReading& p : r.luckPillars) *os << ' ' << Utf16ToUtf8(p.text);
    *os << ", current " << r.currentLuck << ", now ";
    PrintTo(r.now, os);
}

}  // namespace tavrin
