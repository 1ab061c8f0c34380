// Day of year and continuous day counts over the Julian calendar before 1582-10-15 and the
// Gregorian calendar from then on.
#include "chart/DayCount.h"

namespace tavrin {
namespace {

// Days of a common year before month m + 1 (index m); index 12 is the whole year.
constexpr std::array<int32_t, 13> DAYS_BEFORE_MONTH = {0, 31, 59, 90, 120, 151, 181, 212, 243,
                                                       273, 304, 334, 365};

enum class CalendarKind { Julian, Gap, Gregorian };

CalendarKind KindOf(int32_t year, int32_t month, int32_t day) {
    if (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day > 14)))) {
        return CalendarKind::Gregorian;
    }
    if (year == 1582 && month == 10 && day >= 5) return CalendarKind::Gap;
    return CalendarKind::Julian;
}

}  // namespace

int32_t DayOfYear(int32_t month, int32_t year, int32_t day) {
    const CalendarKind kind = KindOf(year, month, day);
    if (kind == CalendarKind::Gap) return 0;
    const bool leap = kind == CalendarKind::Gregorian ? IsGregorianLeapYear(year) : year % 4 == 0;
    int32_t before = 0;  // days of the months before month: 0..366
    if (month > 1) {
        const int32_t m = month > 13 ? 13 : month;
        before = DAYS_BEFORE_MONTH[static_cast<std::size_t>(m - 1)] + (leap && m > 2 ? 1 : 0);
    }
    if (year == 1582 && kind == CalendarKind::Gregorian) before -= 10;
    // Any day is counted as given; wrapping for absurd days happens in unsigned arithmetic.
    return static_cast<int32_t>(static_cast<uint32_t>(before) + static_cast<uint32_t>(day));
}

double DayNumber(int32_t year, int32_t month, int32_t day) {
    const int64_t y1 = static_cast<int64_t>(year) - 1;
    int64_t v = y1 / 4 + 365 * y1 + DayOfYear(month, year, day) - 2;
    if (year > 1582) v += y1 / 400 - y1 / 100 + 2;
    return static_cast<double>(v);
}

double MonthDayFromDayOfYear(double x, int32_t year) {
    // Outside 1582 every day of a year is of one calendar kind, so the months have their
    // plain lengths; 1582 asks DayOfYear, which knows the gap.
    const bool leap = year > 1582 ? IsGregorianLeapYear(year) : year % 4 == 0;
    for (int32_t m = 1; m < 12; ++m) {
        const int32_t length = year == 1582 ? DayOfYear(m + 1, year, 1) - DayOfYear(m, year, 1)
                                            : COMMON_MONTH_DAYS[static_cast<std::size_t>(m - 1)] +
                                                  (m == 2 && leap ? 1 : 0);  // 21..31
        if (x <= length) return 100.0 * m + x;
        x -= length;
    }
    return 1200.0 + x;
}

}  // namespace tavrin
