#include "chart/ChartReading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/Utf.h"
#include "chart/DayCount.h"
#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"

namespace tavrin {
namespace {

// The pillar texts, 甲子 .. 癸亥 and 甲子年 .. 癸亥年, in tables made when the program is compiled:
// a reading takes twelve pillar texts, and a guard on first use cost more than the look-ups.
struct CPillarNames {
    std::array<std::array<char16_t, 2>, SEXAGENARY_CYCLE> pillars{};
    std::array<std::array<char16_t, 3>, SEXAGENARY_CYCLE> lunarYears{};

    constexpr CPillarNames() {
        for (size_t i = 0; i < pillars.size(); ++i) {
            pillars[i] = {STEM_NAMES[i % 10], BRANCH_NAMES[i % 12]};
            lunarYears[i] = {STEM_NAMES[i % 10], BRANCH_NAMES[i % 12], u'年'};
        }
    }
};

constexpr CPillarNames PILLAR_NAMES;

// The lunar texts written from the calendar's names, once, into tables that live as long as
// the program.
struct CLunarNames {
    std::array<std::array<char16_t, 3>, 12> leapMonths{};  // 闰正月 .. 闰腊月
    std::array<std::u16string, 31> lunarDays;              // [1] 初一 .. [30] 三十

    CLunarNames() {
        for (size_t m = 0; m < leapMonths.size(); ++m) {
            leapMonths[m] = {u'闰', LUNAR_MONTH_NAMES[m][0], LUNAR_MONTH_NAMES[m][1]};
        }
        for (int32_t day = 1; day <= 30; ++day) lunarDays[static_cast<size_t>(day)] = LunarDayName(day);
    }
};

const CLunarNames& LunarNames() {
    static const CLunarNames names;
    return names;
}

template <size_t N>
std::u16string_view View(const std::array<char16_t, N>& units) {
    return {units.data(), N};
}

PillarReading PillarOf(int32_t index) {
    // The chart may name 甲子 as 60 for the year and month; the reading says 0.
    if (index < 0) return {};
    const auto i = static_cast<size_t>(index % SEXAGENARY_CYCLE);
    return {static_cast<int32_t>(i), View(PILLAR_NAMES.pillars[i])};
}

void ReadLunarDate(ChartReading& r, const CBaziChart& chart) {
    r.lunarYear = chart.lunarYear;
    r.lunarMonth = chart.lunarMonth;
    r.leapMonth = chart.isLeapMonth == 1;
    r.leapMonthOfYear = chart.leapMonthOfYear;
    r.lunarDay = chart.lunarDay;
    const CLunarNames& names = LunarNames();
    if (IsLunarTableYear(r.lunarYear)) {
        r.lunarYearText = View(PILLAR_NAMES.lunarYears[static_cast<size_t>((r.lunarYear - 4) % SEXAGENARY_CYCLE)]);
    }  // 4 CE was a 甲子 year
    if (r.lunarMonth >= 1 && r.lunarMonth <= 12) {
        const auto m = static_cast<size_t>(r.lunarMonth - 1);
        r.lunarMonthText = r.leapMonth ? View(names.leapMonths[m]) : LUNAR_MONTH_NAMES[m];
    }
    if (r.lunarDay >= 1 && r.lunarDay <= 30) r.lunarDayText = names.lunarDays[static_cast<size_t>(r.lunarDay)];
}

// The two branches the day's decade leaves over, as they stand side by side in the branch table.
std::u16string_view VoidBranchesOf(int32_t dayIndex) {
    if (dayIndex < 0) return {};
    const auto first = static_cast<size_t>(10 - 2 * (dayIndex / 10));  // 0..10
    return {BRANCH_NAMES.data() + first, 2};
}

}  // namespace

DateTimeValue LuckStartMoment(DateTimeValue luckFrom, const LuckStart& start) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(luckFrom);
    if (!f) return AddSpan(luckFrom, SpanFromParts(start.days, start.hours, 0, 0));
    // Years and months move the date in the calendar; a day the month lacks is its last day.
    // Days and hours then count as days and hours. A start counted from terms set by hand
    // may be negative: the months carry by floor division.
    const int64_t months = int64_t{f->month} - 1 + start.months;
    const int64_t carry = months >= 0 ? months / 12 : -((11 - months) / 12);
    const auto year = static_cast<int32_t>(f->year + int64_t{start.years} + carry);
    const auto month = static_cast<int32_t>(months - 12 * carry + 1);
    const int32_t day = std::min(f->day, GregorianMonthLength(year, month));
    const double calendarDays = DayNumber(year, month, day) - DayNumber(f->year, f->month, f->day);
    return AddSpan(luckFrom, SpanFromParts(calendarDays + start.days, start.hours, 0, 0));
}

namespace {

// True when now lies at or after moment, to the second.
bool AtOrAfter(DateTimeValue now, DateTimeValue moment) {
    return std::llround(DateDifference(now, moment).value * static_cast<double>(SECONDS_PER_DAY)) >= 0;
}

// CurrentLuckIndex with the moment the first period begins (LuckStartMoment) given.
int64_t CurrentLuckIndexFrom(DateTimeValue startMoment, DateTimeValue now) {
    const std::optional<DateTimeFieldSet> start = DateTimeFields(startMoment);
    const std::optional<DateTimeFieldSet> at = DateTimeFields(now);
    if (!start || !at || !AtOrAfter(now, startMoment)) return -1;
    // A hand-over keeps the start's month and day, and step k's falls in the start's year and
    // k steps of years: one in a year before now's has come, one in a later year has not. Only
    // a hand-over in now's own year is worked out.
    const int32_t step = (at->year - start->year) / SHEET_YEARS_PER_STEP;
    if (step == 0 || start->year + step * SHEET_YEARS_PER_STEP < at->year) return step;
    return AtOrAfter(now, LuckHandOver(startMoment, step)) ? step : step - 1;
}

}  // namespace

int64_t CurrentLuckIndex(DateTimeValue luckFrom, const LuckStart& start, DateTimeValue now) {
    return CurrentLuckIndexFrom(LuckStartMoment(luckFrom, start), now);
}

ChartReading ReadChart(const CBaziChart& chart, Gender gender, const BirthClock& clock, DateTimeValue now) {
    ChartReading r;
    r.birth = chart.birth;
    // The chart's own reading of its birth, when it covers it.
    if (const std::optional<DateTimeFieldSet> f = chart.IsInRange() ? chart.CoveredBirthFields() : DateTimeFields(chart.birth))
        r.birthFields = *f;
    r.gender = gender;
    r.terms = chart.TermSourceUsed();
    r.clock = clock;
    r.now = now;

    if (clock.zoneShown && clock.civil.IsValid()) {
        // Abroad the 公历 and 农历 lines keep the local date as written; the pillars and the
        // terms follow the instant.
        const CBaziChart local(clock.civil, chart.TermSourceUsed());
        if (const std::optional<DateTimeFieldSet> f = DateTimeFields(clock.civil)) r.birthFields = *f;
        ReadLunarDate(r, local);
    } else {
        ReadLunarDate(r, chart);
    }

    r.pillars[PILLAR_YEAR] = PillarOf(YearPillarIndex(chart));
    r.pillars[PILLAR_MONTH] = PillarOf(MonthPillarIndex(chart));
    r.pillars[PILLAR_DAY] = PillarOf(DayPillarIndex(chart));
    r.pillars[PILLAR_HOUR] = PillarOf(HourPillarIndex(chart));
    r.voidBranches = VoidBranchesOf(r.pillars[PILLAR_DAY].index);
    r.boundaryTerms = chart.boundaryTerms;
    r.monthTerms = chart.monthTerms;

    const LuckCycles cycles = ComputeLuckCycles(chart, gender);
    r.luckStart = cycles.start;
    r.luckStartMoment = LuckStartMoment(chart.birth, cycles.start);
    r.luckForward = cycles.forward;
    for (size_t i = 0; i < cycles.pillars.size(); ++i) r.luckPillars[i] = PillarOf(cycles.pillars[i]);
    r.currentLuck = CurrentLuckIndexFrom(r.luckStartMoment, now);
    return r;
}

ChartSheet ReadSheet(const ChartReading& reading) {
    SheetBasis basis;
    for (size_t i = 0; i < PILLAR_COUNT; ++i) basis.pillars[i] = reading.pillars[i].index;
    for (size_t i = 0; i < LUCK_PILLAR_COUNT; ++i) basis.luckPillars[i] = reading.luckPillars[i].index;
    basis.luckForward = reading.luckForward;
    basis.luckStart = reading.luckStartMoment;
    basis.birthYear = reading.birthFields.year;
    basis.birth = reading.birth;
    basis.now = reading.now;
    basis.terms = reading.terms;
    basis.gender = reading.gender;
    return ReadChartSheet(basis);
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
    if (r.sheet) *os << ", with its sheet";
}

}  // namespace tavrin
