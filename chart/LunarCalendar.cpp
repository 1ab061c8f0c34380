// The lunar year table, the solar-to-lunar conversion and the lunar month and day names.
#include "chart/LunarCalendar.h"

#include <cassert>

#include "chart/ChineseNumerals.h"
#include "chart/Sexagenary.h"

namespace tavrin {

// Entry y - 1900. Three words follow the official Chinese calendar where older published
// tables differ: 1933 (0x336A95), 1996 (0x625AC0: 五月 has 30 days, 六月初一 is 1996-07-16)
// and 2033 (0x3C4AFB: the leap month follows month 11, not month 7).
constexpr std::array<uint32_t, LUNAR_YEAR_COUNT> LUNAR_YEAR_TABLE = {
    0x3C4BD8, 0x624AE0, 0x4CA570, 0x3854D5, 0x5CD260, 0x44D950, 0x316554, 0x5656A0, 0x409AD0, 0x2A55D2,  // 1900
    0x504AE0, 0x3AA5B6, 0x60A4D0, 0x48D250, 0x33D255, 0x58B540, 0x42D6A0, 0x2CADA2, 0x5295B0, 0x3F4977,  // 1910
    0x644970, 0x4CA4B0, 0x36B4B5, 0x5C6A50, 0x466D40, 0x2FAB54, 0x562B60, 0x409570, 0x2C52F2, 0x504970,  // 1920
    0x3A6566, 0x5ED4A0, 0x48EA50, 0x336A95, 0x585AD0, 0x442B60, 0x2F86E3, 0x5292E0, 0x3DC8D7, 0x62C950,  // 1930
    0x4CD4A0, 0x35D8A6, 0x5AB550, 0x4656A0, 0x31A5B4, 0x5625D0, 0x4092D0, 0x2AD2B2, 0x50A950, 0x38B557,  // 1940
    0x5E6CA0, 0x48B550, 0x355355, 0x584DA0, 0x42A5B0, 0x2F4573, 0x5452B0, 0x3CA9A8, 0x60E950, 0x4C6AA0,  // 1950
    0x36AEA6, 0x5AAB50, 0x464B60, 0x30AAE4, 0x56A570, 0x405260, 0x28F263, 0x4ED950, 0x3A5B57, 0x5E56A0,  // 1960
    0x4896D0, 0x344DD5, 0x5A4AD0, 0x42A4D0, 0x2CD4D4, 0x52D250, 0x3CD558, 0x60B540, 0x4AB6A0, 0x3795A6,  // 1970
    0x5C95B0, 0x4649B0, 0x30A974, 0x56A4B0, 0x40B27A, 0x646A50, 0x4E6D40, 0x38AF46, 0x5EAB60, 0x489570,  // 1980
    0x344AF5, 0x5A4970, 0x4464B0, 0x2C74A3, 0x50EA50, 0x3C6B58, 0x625AC0, 0x4AAB60, 0x3696D5, 0x5C92E0,  // 1990
    0x46C960, 0x2ED954, 0x54D4A0, 0x3EDA50, 0x2A7552, 0x4E56A0, 0x38ABB7, 0x6025D0, 0x4A92D0, 0x32CAB5,  // 2000
    0x58A950, 0x42B4A0, 0x2CBAA4, 0x50AD50, 0x3C55D9, 0x624BA0, 0x4CA5B0, 0x375176, 0x5C52B0, 0x46A930,  // 2010
    0x307954, 0x546AA0, 0x3EAD50, 0x2A5B52, 0x504B60, 0x38A6E6, 0x5EA4E0, 0x48D260, 0x32EA65, 0x56D530,  // 2020
    0x425AA0, 0x2C76A3, 0x5296D0, 0x3C4AFB, 0x624AD0, 0x4CA4D0, 0x37D0B6, 0x5AD250, 0x44D520, 0x2EDD45,  // 2030
    0x54B5A0, 0x3E56D0, 0x2A55B2, 0x5049B0, 0x3AA577, 0x5EA4B0, 0x48AA50, 0x33B255, 0x586D20, 0x40ADA0,  // 2040
    0x2D4B63,                                                                                            // 2050
};

namespace {

constexpr uint32_t WORD_LEAP_MONTH_MASK = 0xF;  // bits 0-3
constexpr uint32_t WORD_LEAP_LONG_BIT = 16;
constexpr uint32_t WORD_NEW_YEAR_SHIFT = 17;     // bits 17-31
constexpr int32_t LUNAR_MONTH_SHORT_DAYS = 29;

constexpr uint32_t WordOf(int32_t y) { return LUNAR_YEAR_TABLE[static_cast<size_t>(y - LUNAR_FIRST_YEAR)]; }

constexpr int32_t WordYearLength(uint32_t word) {
    int32_t days = 0;
    for (int32_t m = 1; m <= 12; ++m) days += LUNAR_MONTH_SHORT_DAYS + ((word >> (16 - m)) & 1);
    if ((word & WORD_LEAP_MONTH_MASK) != 0) {
        days += LUNAR_MONTH_SHORT_DAYS + ((word >> WORD_LEAP_LONG_BIT) & 1);
    }
    return days;
}

// Each lunar year ends the day before the next New Year: the table's own consistency check.
constexpr bool TableYearsJoin() {
    for (int32_t y = LUNAR_FIRST_YEAR; y < LUNAR_LAST_YEAR; ++y) {
        const int32_t gregorianDays = IsGregorianLeapYear(y) ? 366 : 365;
        const auto thisNewYear = static_cast<int32_t>(WordOf(y) >> WORD_NEW_YEAR_SHIFT);
        const auto nextNewYear = static_cast<int32_t>(WordOf(y + 1) >> WORD_NEW_YEAR_SHIFT);
        if (gregorianDays - thisNewYear + nextNewYear != WordYearLength(WordOf(y))) return false;
    }
    return true;
}
static_assert(TableYearsJoin(), "a lunar year word's month lengths disagree with the next New Year");

constexpr bool NewYearsInJanuaryOrFebruary() {
    for (uint32_t word : LUNAR_YEAR_TABLE) {
        const uint32_t offset = word >> WORD_NEW_YEAR_SHIFT;
        if (offset < 20 || offset > 50) return false;
    }
    return true;
}
static_assert(NewYearsInJanuaryOrFebruary(), "a New Year offset lies outside 20..50");

// First 0-based day of each month of a lunar year in calendar order (the leap month after the
// month it follows), then the year's length; unused places hold MONTH_START_NONE.
constexpr size_t MONTH_SLOTS = 13;
constexpr uint16_t MONTH_START_NONE = 0xFFFF;
using MonthStarts = std::array<uint16_t, MONTH_SLOTS + 1>;

constexpr std::array<MonthStarts, LUNAR_YEAR_COUNT> LUNAR_MONTH_STARTS = [] {
    std::array<MonthStarts, LUNAR_YEAR_COUNT> table{};
    for (size_t y = 0; y < LUNAR_YEAR_COUNT; ++y) {
        const uint32_t word = LUNAR_YEAR_TABLE[y];
        const uint32_t leapMonth = word & WORD_LEAP_MONTH_MASK;
        MonthStarts& starts = table[y];
        starts.fill(MONTH_START_NONE);
        size_t slot = 0;
        uint16_t day = 0;  // 0..384
        for (uint32_t m = 1; m <= 12; ++m) {
            starts[slot++] = day;
            day = static_cast<uint16_t>(day + LUNAR_MONTH_SHORT_DAYS + ((word >> (16 - m)) & 1));
            if (m == leapMonth) {
                starts[slot++] = day;
                day = static_cast<uint16_t>(day + LUNAR_MONTH_SHORT_DAYS + ((word >> WORD_LEAP_LONG_BIT) & 1));
            }
        }
        starts[slot] = day;
    }
    return table;
}();

constexpr std::array<char16_t, 3> DAY_TENS_PREFIXES = {u'初', u'十', u'廿'};

}  // namespace

const std::array<std::u16string_view, 12> LUNAR_MONTH_NAMES = {
    u"正月", u"二月", u"三月", u"四月", u"五月", u"六月",
    u"七月", u"八月", u"九月", u"十月", u"十一", u"腊月"};

bool IsLunarTableYear(int32_t y) { return y >= LUNAR_FIRST_YEAR && y <= LUNAR_LAST_YEAR; }

int32_t NewYearOffset(int32_t y) {
    return IsLunarTableYear(y) ? static_cast<int32_t>(WordOf(y) >> WORD_NEW_YEAR_SHIFT) : -1;
}

int32_t LeapMonthOf(int32_t y) {
    return IsLunarTableYear(y) ? static_cast<int32_t>(WordOf(y) & WORD_LEAP_MONTH_MASK) : 0;
}

int32_t LunarMonthLength(int32_t y, int32_t m) {
    assert(IsLunarTableYear(y) && m >= 1 && m <= 12 && "caller passed a month outside the table");
    if (!IsLunarTableYear(y) || m < 1 || m > 12) return 0;  // release builds: read nothing
    return LUNAR_MONTH_SHORT_DAYS + static_cast<int32_t>((WordOf(y) >> (16 - m)) & 1);
}

int32_t LeapMonthLength(int32_t y) {
    assert(IsLunarTableYear(y) && "caller passed a year outside the table");
    if (LeapMonthOf(y) == 0) return 0;
    return LUNAR_MONTH_SHORT_DAYS + static_cast<int32_t>((WordOf(y) >> WORD_LEAP_LONG_BIT) & 1);
}

int32_t LunarYearLength(int32_t y) { return IsLunarTableYear(y) ? WordYearLength(WordOf(y)) : 0; }

std::u16string LunarDayName(int32_t day) {
    if (day < 1 || day > 30) return {};
    // 初十, 二十, 三十: the tens digit before 十; the other days a prefix before the units digit.
    if (day == 10) return TwoUnitText(u'初', CHINESE_TEN);
    if (day % 10 == 0) return TwoUnitText(CHINESE_DIGITS[static_cast<size_t>(day / 10 - 1)], CHINESE_TEN);
    return TwoUnitText(DAY_TENS_PREFIXES[static_cast<size_t>(day / 10)],
                       CHINESE_DIGITS[static_cast<size_t>(day % 10 - 1)]);
}

bool IsLunarTableDate(int32_t year, int32_t month, int32_t day) {
    if (!IsLunarTableYear(year) || month < 1 || month > 12 || day < 1) return false;
    if (day > GregorianMonthLength(year, month)) return false;
    return !(year == LUNAR_FIRST_YEAR && month == 1 && day < 31);  // New Year 1900 is 01-31
}

std::optional<LunarDate> SolarToLunar(int32_t year, int32_t month, int32_t day) {
    if (!IsLunarTableDate(year, month, day)) return std::nullopt;
    LunarDate date;
    date.year = year;
    const int32_t k = DayOfYear(month, year, day) - 1;  // 0-based day of the year: 0..365
    int32_t d;                                          // 0-based day of the lunar year: 0..384
    if (k < NewYearOffset(year)) {
        date.year = year - 1;  // 1899 never: 1900 dates start at New Year
        d = DayOfYear(12, year - 1, 31) + k - NewYearOffset(year - 1);
    } else {
        d = k - NewYearOffset(year);
    }
    // The month holding day d: how many month starts after the first lie at or before it,
    // counted without branches (a birth's month is unpredictable).
    const MonthStarts& starts = LUNAR_MONTH_STARTS[static_cast<size_t>(date.year - LUNAR_FIRST_YEAR)];
    int32_t slot = 0;  // 0..12, the leap month counted in its place
    for (size_t i = 1; i <= MONTH_SLOTS; ++i) slot += d >= starts[i] ? 1 : 0;
    date.leapMonthOfYear = LeapMonthOf(date.year);
    const int32_t leapMonth = date.leapMonthOfYear;
    date.leap = leapMonth != 0 && slot == leapMonth;
    date.month = leapMonth != 0 && slot >= leapMonth ? slot : slot + 1;  // 1..12
    d -= starts[static_cast<size_t>(slot)];
    assert(date.month <= 12 && "the table's year lengths and New Years disagree");
    date.day = d + 1;  // 1..30
    return date;
}

void PrintTo(const LunarDate& d, std::ostream* os) {
    *os << "lunar " << d.year << (d.leap ? " leap " : " ") << d.month << '/' << d.day << " (leap month "
        << d.leapMonthOfYear << ')';
}

}  // namespace tavrin
