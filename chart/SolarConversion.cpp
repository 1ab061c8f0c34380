#include "chart/SolarConversion.h"

#include <cmath>
#include <optional>

#include "chart/BaziChart.h"
#include "chart/DayCount.h"
#include "chart/LunarCalendar.h"
#include "chart/Sexagenary.h"
#include "chart/SolarTermTable.h"
#include "chart/SolarTerms.h"
#include "chart/TermSource.h"

namespace tavrin {

namespace {

constexpr int32_t MINUTES_PER_DAY = 1440;
constexpr int32_t PILLAR_SEARCH_ATTEMPTS = 11;  // 11 x 60 years back from the current year
constexpr int32_t PILLAR_SEARCH_FIRST_YEAR = 1900;
// The years a DateTimeValue holds, and so the years a clock can read.
constexpr int32_t CLOCK_FIRST_YEAR = 100;
constexpr int32_t CLOCK_LAST_YEAR = 9999;

// Midnight of the 0-based day `offset` of Gregorian year y, plus `minutes`.
DateTimeValue DayOfYearMoment(int32_t y, int64_t offset, int64_t minutes) {
    const DateTimeValue newYear = DateTimeFromFields(y, 1, 1, 0, 0, 0);
    return AddSpan(newYear, SpanFromParts(static_cast<double>(offset), 0, static_cast<double>(minutes), 0));
}

// Day pillar index of the day on which a term of year y (1-based day of year x) falls.
int32_t TermDayPillar(double x, double dayNumberBeforeYear) {
    const auto dayNumber = static_cast<int64_t>(dayNumberBeforeYear) + static_cast<int64_t>(x);
    return DayPillarOfDayNumber(dayNumber);  // 0..59
}

// True when day index d lies in the cycle from d1 up to and including d2. The next jie
// term's own day still belongs to this solar month until the term's moment: the chart check
// of the candidate decides whether the requested hour lies before it. The two jie days are
// 29 to 32 days apart, so no index stands twice in the window.
bool InDayCycle(int32_t d, int32_t d1, int32_t d2) {
    if (d1 < d2) return d1 <= d && d <= d2;
    if (d2 < d1) return d <= d2 || d >= d1;
    return false;
}

bool ChartShows(DateTimeValue moment, TermSource terms, int32_t yearIndex, int32_t monthIndex,
                int32_t dayIndex, int32_t hourIndex) {
    const CBaziChart chart(moment, terms);
    return chart.IsInRange() && YearPillarIndex(chart) % SEXAGENARY_CYCLE == yearIndex &&
           MonthPillarIndex(chart) % SEXAGENARY_CYCLE == monthIndex && DayPillarIndex(chart) == dayIndex &&
           HourPillarIndex(chart) == hourIndex;
}

// The first whole minute of the jie term's day, 0..1440, at or after term n of year y.
int64_t FirstMinuteAtOrAfter(TermSource terms, int32_t y, int32_t n, const TermInstant& jie) {
    const int32_t index = terms == TermSource::TERMS_PRECISE ? SolarTermTableIndex(y, n) : -1;
    if (index >= 0) {
        // The table's moments are whole milliseconds, which its day value holds only nearly.
        const SolarTermTableEntry& e = SolarTermTableAt(index);
        return e.hour * 60 + e.minute + (e.second > 0 || e.millisecond > 0 ? 1 : 0);
    }
    const double termMinute = (jie.day - std::floor(jie.day)) * MINUTES_PER_DAY;  // 0..1440
    return static_cast<int64_t>(std::ceil(termMinute));
}

// One attempt of the pillar search in Gregorian year y: the first day on or after the jie
// term of solar month gm with day pillar dayIndex, at the start of double hour hb. On the
// jie term's own day, before the term's moment, the month (and for 立春 the year) has not
// yet turned: the moment moves to the first whole minute at or after the term when that
// minute still lies in the double hour, else the attempt fails.
std::optional<DateTimeValue> SearchYear(TermSource terms, int32_t y, int32_t gm, int32_t dayIndex, int32_t hb) {
    const double before = DayNumber(y, 1, 0);
    const TermInstant jie = SolarTermInstant(terms, y, 2 * gm - 1);  // day: 1-based in year y
    const double nextJie = SolarTermInstant(terms, y, 2 * gm + 1).day;  // term 25 is next year's 小寒
    const int32_t d1 = TermDayPillar(jie.day, before);
    const int32_t d2 = TermDayPillar(nextJie, before);
    if (!InDayCycle(dayIndex, d1, d2)) return std::nullopt;

    const int32_t daysAfterJie = (dayIndex - d1 + SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE;  // 0..59
    const auto jieDay = static_cast<int64_t>(jie.day);                               // 1..366
    // 子 is 00:00 of the day found (never 23:00 of the day before); 丑 01:00 .. 亥 21:00.
    int64_t minute = hb > 0 ? (2 * hb - 1) * 60 : 0;
    const int64_t hourEnd = (2 * hb + 1) * 60;  // first minute after the double hour
    if (daysAfterJie == 0) {
        const int64_t termMinute = FirstMinuteAtOrAfter(terms, y, 2 * gm - 1, jie);
        if (minute < termMinute) {
            minute = termMinute;
            if (minute >= hourEnd) return std::nullopt;
        }
    }
    return DayOfYearMoment(y, jieDay - 1 + daysAfterJie, minute);
}

bool IsSexagenaryIndex(int32_t i) {
    return i >= 0 && i < SEXAGENARY_CYCLE;
}

}  // namespace

std::optional<DateTimeValue> LunarToSolar(int32_t year, int32_t month, int32_t day, bool leap) {
    if (!IsLunarTableYear(year)) return std::nullopt;
    // Month 13 on would read the leap-month bits; negative days and days past the month's
    // length name no date.
    if (month < 1 || month > 12 || day < 0 || day > 30) return std::nullopt;
    if (day == 0) day = 1;
    const int32_t leapMonth = LeapMonthOf(year);  // 0 none, else the month it follows
    int32_t offset = NewYearOffset(year);         // 0-based day of Gregorian year: 0..383
    int32_t i = 1;
    for (; i < month; ++i) {
        offset += LunarMonthLength(year, i);
        if (i == leapMonth) offset += LeapMonthLength(year);  // the leap month follows month i
    }
    if (leap) {
        if (i != leapMonth) return std::nullopt;
        offset += LunarMonthLength(year, i);  // the ordinary month comes before its leap month
    }
    // Day 30 of a 29-day month names no day (it is not the next month's first).
    if (day > (leap ? LeapMonthLength(year) : LunarMonthLength(year, month))) return std::nullopt;
    const DateTimeValue newYear = DateTimeFromFields(year, 1, 1, 0, 0, 0);
    return AddSpan(newYear, SpanFromParts(offset + day - 1, 0, 0, 0));
}

std::optional<DateTimeValue> PillarsToSolar(int32_t yearIndex, int32_t monthIndex, int32_t dayIndex,
                                            int32_t hourIndex, int32_t currentYear, TermSource terms) {
    if (!IsSexagenaryIndex(yearIndex) || !IsSexagenaryIndex(monthIndex) || !IsSexagenaryIndex(dayIndex) ||
        !IsSexagenaryIndex(hourIndex)) {
        return std::nullopt;
    }
    // A year stem fixes the stems of its months (甲 and 己 years begin with 丙寅), a day stem
    // those of its hours (甲 and 己 days begin with 甲子).
    if ((monthIndex + 58) / 12 % 5 != yearIndex % 5) return std::nullopt;
    if ((hourIndex + 60) / 12 % 5 != dayIndex % 5) return std::nullopt;

    // A clock that cannot be read (-1) finds nothing, as a year before the search's first.
    if (currentYear < CLOCK_FIRST_YEAR || currentYear > CLOCK_LAST_YEAR) return std::nullopt;
    const int32_t cy = currentYear;
    // The latest year up to cy with this year pillar; 甲子 years have year - 4 divisible by 60.
    int32_t y = cy + (yearIndex - (cy - 4) % SEXAGENARY_CYCLE - SEXAGENARY_CYCLE) % SEXAGENARY_CYCLE;
    // Gregorian month of the solar month's jie term: 寅 2 .. 亥 11, 子 12; 丑 opens in
    // January of the next year.
    int32_t gm = monthIndex % 12;
    if (gm == 0) gm = 12;
    if (gm == 1) ++y;
    const int32_t hb = hourIndex % 12;

    for (int32_t attempt = 0; attempt < PILLAR_SEARCH_ATTEMPTS && y >= PILLAR_SEARCH_FIRST_YEAR; ++attempt) {
        const std::optional<DateTimeValue> found = SearchYear(terms, y, gm, dayIndex, hb);
        // The chart is the judge: a moment it charts with other pillars is no answer.
        if (found && ChartShows(*found, terms, yearIndex, monthIndex, dayIndex, hourIndex)) return *found;
        y -= SEXAGENARY_CYCLE;
    }
    return std::nullopt;
}

}  // namespace tavrin
