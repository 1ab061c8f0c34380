#include "chart/NewMoon.h"

#include <cmath>
#include <numbers>

#include "chart/DayCount.h"
#include "chart/SolarTermTable.h"
#include "chart/SolarTerms.h"

namespace tavrin {
namespace {

constexpr double SYNODIC_MONTH_DAYS = 29.530588861;  // mean lunation at J2000 (Meeus 49.1)
constexpr double JULIAN_DAY_OF_EPOCH = 2415018.5;    // 1899-12-30 00:00 UT
constexpr double BEIJING_OFFSET_DAYS = 8.0 / 24.0;
// The Republic's calendars of 1912..1928 were reckoned in the local mean time of the Beijing
// observatory, 116°25′ E, 7 h 45 m 40 s ahead of Greenwich; those from 1929 in the time of
// 120° E, and so are the years before 1912 in the usual modern tables. Three months of 1914,
// 1916 and 1920 begin a day apart under the two; 1906's fourth month would begin a day early.
constexpr int64_t FIRST_DAY_OF_OBSERVATORY_TIME = 4384;  // 1912-01-01, days since 1899-12-30
constexpr int64_t FIRST_DAY_OF_ZONE_TIME = 10594;        // 1929-01-01
constexpr double OBSERVATORY_MINUS_ZONE_DAYS = (7.0 * 3600 + 45 * 60 + 40 - 8.0 * 3600) / 86400.0;
constexpr double DEGREE = std::numbers::pi / 180.0;

double SinDegrees(double degrees) { return std::sin(std::fmod(degrees, 360.0) * DEGREE); }

// Meeus 49.1: the mean new moon of lunation k in Julian Ephemeris Days.
double MeanNewMoonJde(double k, double t) {
    return 2451550.09766 + SYNODIC_MONTH_DAYS * k + 0.00015437 * t * t - 0.000000150 * t * t * t +
           0.00000000073 * t * t * t * t;
}

// The periodic terms of the true new moon (Meeus table 49.A), in days.
double PeriodicTerms(double k, double t) {
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t * t;  // eccentricity of the Earth's orbit
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t * t - 0.00000011 * t * t * t;  // Sun's anomaly, °
    const double mm = 201.5643 + 385.81693528 * k + 0.0107582 * t * t + 0.00001238 * t * t * t -
                      0.000000058 * t * t * t * t;  // Moon's anomaly, °
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t * t - 0.00000227 * t * t * t +
                     0.000000011 * t * t * t * t;  // Moon's argument of latitude, °
    const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t * t + 0.00000215 * t * t * t;  // node, °
    return -0.40720 * SinDegrees(mm) + 0.17241 * e * SinDegrees(m) + 0.01608 * SinDegrees(2 * mm) +
           0.01039 * SinDegrees(2 * f) + 0.00739 * e * SinDegrees(mm - m) - 0.00514 * e * SinDegrees(mm + m) +
           0.00208 * e * e * SinDegrees(2 * m) - 0.00111 * SinDegrees(mm - 2 * f) -
           0.00057 * SinDegrees(mm + 2 * f) + 0.00056 * e * SinDegrees(2 * mm + m) - 0.00042 * SinDegrees(3 * mm) +
           0.00042 * e * SinDegrees(m + 2 * f) + 0.00038 * e * SinDegrees(m - 2 * f) -
           0.00024 * e * SinDegrees(2 * mm - m) - 0.00017 * SinDegrees(omega) - 0.00007 * SinDegrees(mm + 2 * m) +
           0.00004 * SinDegrees(2 * mm - 2 * f) + 0.00004 * SinDegrees(3 * m) +
           0.00003 * SinDegrees(mm + m - 2 * f) + 0.00003 * SinDegrees(2 * mm + 2 * f) -
           0.00003 * SinDegrees(mm + m + 2 * f) + 0.00003 * SinDegrees(mm - m + 2 * f) -
           0.00002 * SinDegrees(mm - m - 2 * f) - 0.00002 * SinDegrees(3 * mm + m) + 0.00002 * SinDegrees(4 * mm);
}

// The planetary terms of the true new moon (Meeus 49, A1..A14), in days.
double PlanetaryTerms(double k, double t) {
    struct Argument {
        double amplitude;  // days
        double base;       // °
        double perLunation;  // ° per lunation
    };
    static constexpr Argument ARGUMENTS[] = {
        {0.000325, 299.77, 0.107408}, {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732},  {0.000056, 154.84, 7.306860},  {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824},  {0.000040, 291.34, 1.844379},  {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518},
    };
    double sum = 0.0;
    for (const Argument& a : ARGUMENTS) {
        double degrees = a.base + a.perLunation * k;
        if (&a == &ARGUMENTS[0]) degrees -= 0.009173 * t * t;
        sum += a.amplitude * SinDegrees(degrees);
    }
    return sum;
}

// The calendar date of a moment in Beijing zone time: in 1912..1928 the date at the observatory.
int64_t CalendarDate(double beijingDays) {
    if (beijingDays >= FIRST_DAY_OF_OBSERVATORY_TIME && beijingDays < FIRST_DAY_OF_ZONE_TIME)
        beijingDays += OBSERVATORY_MINUS_ZONE_DAYS;
    return static_cast<int64_t>(std::floor(beijingDays));
}

int64_t DaysSinceEpoch(int32_t year, int32_t month, int32_t day) {
    return static_cast<int64_t>(DayNumber(year, month, day) - DayNumber(1899, 12, 30));
}

// The Beijing date (days since 1899-12-30) on which principal term n (2, 4, .., 24) of year y
// falls: from the ephemeris table, past its ends from the closed formula (within minutes).
int64_t PrincipalTermDay(int32_t y, int32_t n) {
    const int32_t index = SolarTermTableIndex(y, n);
    if (index < 0) return CalendarDate(static_cast<double>(DaysSinceEpoch(y, 1, 1)) + SolarTermDay(y, n) - 1.0);
    const SolarTermTableEntry& e = SolarTermTableAt(index);
    const double seconds = ((e.hour * 60.0 + e.minute) * 60.0 + e.second + e.millisecond / 1000.0);
    return CalendarDate(static_cast<double>(DaysSinceEpoch(e.year, e.month, e.day)) + seconds / 86400.0);
}

int64_t NewMoonDate(int64_t k) { return CalendarDate(NewMoonBeijingDays(k)); }

// The lunation whose month holds the Beijing date `day`.
int64_t LunationHolding(int64_t day) {
    int64_t k = static_cast<int64_t>(std::floor((static_cast<double>(day) - NewMoonBeijingDays(0)) / SYNODIC_MONTH_DAYS));
    while (NewMoonDate(k) > day) --k;
    while (NewMoonDate(k + 1) <= day) ++k;
    return k;
}

// The numbered months from the one holding 冬至 of y - 1 up to (not including) the one
// holding 冬至 of y.
std::vector<ComputedLunarMonth> MonthsBetweenSolstices(int32_t y) {
    const int64_t first = PrincipalTermDay(y - 1, 24);
    const int64_t last = PrincipalTermDay(y, 24);
    const int64_t a = LunationHolding(first);
    const int64_t b = LunationHolding(last);
    std::vector<int64_t> principal;  // the principal term days of the span
    for (int32_t n = 2; n <= 24; n += 2) principal.push_back(PrincipalTermDay(y, n));
    std::vector<ComputedLunarMonth> months;
    bool leapFound = b - a != 13;  // only a span of thirteen months has a leap month
    int32_t number = 10;           // the month before the first: the first is the eleventh
    for (int64_t k = a; k < b; ++k) {
        ComputedLunarMonth m;
        m.firstDay = NewMoonDate(k);
        m.length = static_cast<int32_t>(NewMoonDate(k + 1) - m.firstDay);
        bool holdsPrincipalTerm = k == a;  // the first holds 冬至 of y - 1
        for (const int64_t d : principal) holdsPrincipalTerm |= d >= m.firstDay && d < m.firstDay + m.length;
        m.leap = !leapFound && !holdsPrincipalTerm;
        leapFound |= m.leap;
        if (!m.leap) number = number % 12 + 1;
        m.month = number;
        months.push_back(m);
    }
    return months;
}

}  // namespace

double DeltaTSeconds(double y) {
    if (y < 1860.0) y = 1860.0;
    if (y > 2150.0) y = 2150.0;
    if (y < 1900.0) {
        const double t = y - 1860.0;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * t * t * t * t +
               t * t * t * t * t / 233174.0;
    }
    if (y < 1920.0) {
        const double t = y - 1900.0;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (y < 1941.0) {
        const double t = y - 1920.0;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    if (y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050.0) {
        const double t = y - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}

double NewMoonBeijingDays(int64_t k) {
    const double kk = static_cast<double>(k);
    const double t = kk / 1236.85;  // Julian centuries from J2000
    const double jde = MeanNewMoonJde(kk, t) + PeriodicTerms(kk, t) + PlanetaryTerms(kk, t);
    const double year = 2000.0 + (jde - 2451545.0) / 365.25;
    const double jdUniversal = jde - DeltaTSeconds(year) / 86400.0;
    return jdUniversal - JULIAN_DAY_OF_EPOCH + BEIJING_OFFSET_DAYS;
}

std::vector<ComputedLunarMonth> ComputeLunarYear(int32_t y) {
    std::vector<ComputedLunarMonth> span = MonthsBetweenSolstices(y);
    const std::vector<ComputedLunarMonth> next = MonthsBetweenSolstices(y + 1);
    span.insert(span.end(), next.begin(), next.end());
    std::vector<ComputedLunarMonth> year;
    bool inYear = false;
    for (const ComputedLunarMonth& m : span) {
        if (m.month == 1 && !m.leap) {
            if (inYear) break;
            inYear = true;
        }
        if (inYear) year.push_back(m);
    }
    return year;
}

void PrintTo(const ComputedLunarMonth& m, std::ostream* os) {
    *os << (m.leap ? "leap " : "") << "month " << m.month << " from day " << m.firstDay << ", " << m.length
        << " days";
}

}  // namespace tavrin
