#include "chart/BirthWindow.h"

#include <algorithm>
#include <cmath>

#include "chart/BaziChart.h"
#include "chart/DayCount.h"
#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "chart/SolarConversion.h"

namespace tavrin {
namespace {

constexpr int32_t LAST_SEARCH_YEAR = 2050;
constexpr int32_t FIRST_SEARCH_YEAR = 1900;

// A moment as whole minutes of the linear day count, so that joins and ends compare exactly.
int64_t MinuteOf(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return 0;
    return static_cast<int64_t>(DayNumber(f->year, f->month, f->day)) * 1440 + f->hour * 60 + f->minute;
}

// The moment of a minute MinuteOf counts, from a moment at a known minute.
struct CMinuteClock {
    DateTimeValue base;
    int64_t baseMinute = 0;

    DateTimeValue At(int64_t minute) const {
        return AddSpan(base, SpanFromParts(0, 0, static_cast<double>(minute - baseMinute), 0));
    }
};

bool InRange(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    return f && IsLunarTableDate(f->year, f->month, f->day);
}

std::array<int32_t, 4> PillarsAt(DateTimeValue moment, TermSource terms, ZiHourSchool ziHour) {
    const CBaziChart chart(moment, terms, {0.0, DateTimeStatus::Null}, ziHour);
    return {YearPillarIndex(chart) % SEXAGENARY_CYCLE, MonthPillarIndex(chart) % SEXAGENARY_CYCLE,
            DayPillarIndex(chart), HourPillarIndex(chart)};
}

}  // namespace

BirthWindow ChartsInWindow(DateTimeValue from, DateTimeValue to, TermSource terms, ZiHourSchool ziHour) {
    BirthWindow window;
    if (!DateTimeFields(from) || !DateTimeFields(to) || DateDifference(to, from).value < 0) return window;
    if (DateDifference(to, from).value > BIRTH_WINDOW_MAX_DAYS) {
        window.status = BirthWindowStatus::WINDOW_TOO_LONG;
        return window;
    }
    if (!InRange(from) || !InRange(to)) {
        window.status = BirthWindowStatus::WINDOW_OUT_OF_RANGE;
        return window;
    }
    const int64_t first = MinuteOf(from);
    const int64_t last = MinuteOf(to);
    const std::optional<DateTimeFieldSet> a = DateTimeFields(from);
    const std::optional<DateTimeFieldSet> b = DateTimeFields(to);
    const CMinuteClock clock{DateTimeFromFields(a->year, a->month, a->day, a->hour, a->minute, 0), first};
    std::vector<int64_t> starts{first};
    for (int64_t m = (first / 60 + 1) * 60; m <= last; m += 60) starts.push_back(m);
    // The jie terms of the years the window touches.
    for (int32_t y = a->year; y <= b->year; ++y) {
        for (int32_t n = 1; n <= 23; n += 2) {
            const int64_t term = MinuteOf(SolarTermInstant(terms, y, n).moment);
            for (const int64_t m : {term, term + 1})
                if (m > first && m <= last) starts.push_back(m);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (const int64_t m : starts) {
        // The window's own start is read to its second, every later point at its minute.
        const DateTimeValue moment = m == first ? from : clock.At(m);
        const std::array<int32_t, 4> pillars = PillarsAt(moment, terms, ziHour);
        if (!window.charts.empty() && window.charts.back().pillars == pillars) continue;
        if (!window.charts.empty()) window.charts.back().to = clock.At(m - 1);
        window.charts.push_back({moment, clock.At(last), pillars});
    }
    window.status = BirthWindowStatus::WINDOW_CHARTS;
    return window;
}

std::vector<DateTimeValue> AllPillarMatches(int32_t yearIndex, int32_t monthIndex, int32_t dayIndex,
                                            int32_t hourIndex, TermSource terms) {
    std::vector<DateTimeValue> matches;
    int32_t upTo = LAST_SEARCH_YEAR;
    while (upTo >= FIRST_SEARCH_YEAR) {
        const std::optional<DateTimeValue> found = PillarsToSolar(yearIndex, monthIndex, dayIndex, hourIndex, upTo, terms);
        if (!found) break;
        const std::optional<DateTimeFieldSet> f = DateTimeFields(*found);
        if (!f || f->year < FIRST_SEARCH_YEAR) break;
        matches.push_back(*found);
        // The year pillar comes back only sixty years on: any year between the match's pillar
        // year (its Gregorian year, or the one before for a January 丑 month) and the next
        // earlier one finds the next match.
        upTo = f->year - 2;
    }
    return matches;
}

}  // namespace tavrin
