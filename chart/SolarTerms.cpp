// The 24 solar terms from a closed trigonometric series of the year and term number.
#include "chart/SolarTerms.h"

#include <cmath>

#include "chart/LunarCalendar.h"

namespace tavrin {

const std::array<std::u16string_view, 24> TERM_NAMES = {
    u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
    u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
    u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至"};

std::u16string_view TermName(int32_t n) {
    return n >= 1 && n <= 24 ? TERM_NAMES[static_cast<size_t>(n - 1)] : std::u16string_view{};
}

namespace {

// The order of operations is part of the formula: term moments near a minute or a day
// boundary depend on it in the last bits.
double EvaluateTermFormula(int32_t y, int32_t n) {
    const double Y = y;
    const double N = n;
    const double k = static_cast<double>(static_cast<int64_t>(y) - 100);
    const double yearDays = (365.2423112 - (k * 6.4e-14) * k) - k * 3.047e-08;  // days per year
    const double mean = (yearDays * Y + N * 15.218427) + 1721050.71301;         // day count
    const double theta = (Y * 0.0003 - 0.372781384) - N * 0.2617913325;         // radians
    const double wobble = std::sin(theta) * 1.945 - std::sin(theta + theta) * 0.01206;  // days
    const double scale = 1.048994 - 2.583e-05 * Y;
    const double corrected = wobble * scale + mean;
    const double psi = (Y * 2.313908653 - 0.439822951) - N * 3.0443;  // radians
    const double moment = std::sin(psi) * -0.0018 + corrected;
    return (moment - DayNumber(y, 1, 0)) - 1721425;  // 1-based day of year y, fraction the time
}

// The years a chart of 1900-01-31 .. 2050-12-31 asks terms of, and terms 1..25 (25 is the
// next year's 小寒 as the month search counts it). Each entry is the formula's own result and
// its moment, kept because the three sines of a term cost more than the rest of a chart.
constexpr int32_t TERM_CACHE_FIRST_YEAR = 1899;
constexpr int32_t TERM_CACHE_LAST_YEAR = 2051;
constexpr int32_t TERM_CACHE_TERMS = 25;
constexpr size_t TERM_CACHE_SIZE =
    static_cast<size_t>(TERM_CACHE_LAST_YEAR - TERM_CACHE_FIRST_YEAR + 1) * TERM_CACHE_TERMS;

struct TermEntry {
    double day;  // SolarTermDay
    DateTimeValue moment;
};
using TermCache = std::array<TermEntry, TERM_CACHE_SIZE>;

// Position of (y, n) in the cache, or TERM_CACHE_SIZE when it is not kept.
size_t TermCacheIndex(int32_t y, int32_t n) {
    if (y < TERM_CACHE_FIRST_YEAR || y > TERM_CACHE_LAST_YEAR || n < 1 || n > TERM_CACHE_TERMS) {
        return TERM_CACHE_SIZE;
    }
    return static_cast<size_t>((y - TERM_CACHE_FIRST_YEAR) * TERM_CACHE_TERMS + n - 1);
}

const TermCache& CachedTerms() {
    static const TermCache cache = [] {
        TermCache terms{};
        for (int32_t y = TERM_CACHE_FIRST_YEAR; y <= TERM_CACHE_LAST_YEAR; ++y) {
            for (int32_t n = 1; n <= TERM_CACHE_TERMS; ++n) {
                const size_t i = TermCacheIndex(y, n);
                terms[i].day = EvaluateTermFormula(y, n);
                terms[i].moment = TermMoment(terms[i].day, y);
            }
        }
        return terms;
    }();
    return cache;
}

}  // namespace

double SolarTermDay(int32_t y, int32_t n) {
    const size_t i = TermCacheIndex(y, n);
    return i < TERM_CACHE_SIZE ? CachedTerms()[i].day : EvaluateTermFormula(y, n);
}

DateTimeValue SolarTermMoment(int32_t y, int32_t n) {
    const size_t i = TermCacheIndex(y, n);
    return i < TERM_CACHE_SIZE ? CachedTerms()[i].moment : TermMoment(EvaluateTermFormula(y, n), y);
}

TermInstant FormulaTermInstant(int32_t y, int32_t n) {
    const size_t i = TermCacheIndex(y, n);
    if (i < TERM_CACHE_SIZE) {
        const TermEntry& entry = CachedTerms()[i];
        return {entry.day, entry.moment};
    }
    const double day = EvaluateTermFormula(y, n);
    return {day, TermMoment(day, y)};
}

DateTimeValue TermMoment(double x, int32_t y) {
    // Outside 1..367 no day of a year is meant; the guard also keeps the casts defined.
    if (!(x >= 1.0 && x < 368.0)) return {0.0, DateTimeStatus::Invalid};
    const double d = std::floor(x);                     // 1..367
    const double md = MonthDayFromDayOfYear(d, y);      // 101..1236
    const double hours = (x - d) * 24;                  // 0..24
    const auto hour = static_cast<int32_t>(std::floor(hours));                         // 0..23
    const auto minute = static_cast<int32_t>(std::floor((hours - hour) * 60));         // 0..59
    const auto month = static_cast<int32_t>(std::floor(md / 100));                     // 1..12
    const auto day = static_cast<int32_t>(md) % 100;    // 1..36; above the month's end invalid
    return DateTimeFromFields(y, month, day, hour, minute, 0);
}

}  // namespace tavrin
