// Date-time values on our own proleptic Gregorian day count.
//
// Every operation goes through two steps: the stored value <-> a linear day count (where
// the fraction always runs forward in time), and the linear day count <-> civil fields over
// 400-year eras (days-from-civil one way, Neri and Schneider's affine functions back).
#include "chart/DateTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/Utf.h"
#include "chart/DayCount.h"

namespace tavrin {
namespace {

// Days from 1970-01-01 (the origin of the civil algorithm) back to 1899-12-30 (day 0).
constexpr int64_t EPOCH_OFFSET_DAYS = 25569;
constexpr int32_t DATE_FIRST_YEAR = 100;
constexpr int32_t DATE_LAST_YEAR = 9999;
// Linear day numbers of 0100-01-01 00:00 and of 10000-01-01 00:00.
constexpr double LINEAR_FIRST_DAY = -657434.0;
constexpr double LINEAR_END_DAY = 2958466.0;
constexpr size_t FORMAT_MAX_UNITS = 255;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date; month 1..12, day 1..31.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                                    // 0..399
    const int64_t mp = (m + 9) % 12;                                      // 0..11, March first
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;                       // 0..365
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // 0..146096
    return era * 146097 + doe - 719468;
}

// The civil date of day z since 1970-01-01 by Neri and Schneider's Euclidean affine functions:
// the same 400-year eras with multiplications for divisions. z from -12699422 (eras shifted
// up so that all is unsigned) to 10^9; years 100..9999 use -680000..2940000.
DateTimeFieldSet CivilFromDays(int64_t z) {
    constexpr uint32_t ERA_SHIFT = 82;                             // eras moved up: all positive
    constexpr uint32_t DAY_SHIFT = 719468 + 146097 * ERA_SHIFT;    // to days from 0000-03-01
    const uint32_t n = static_cast<uint32_t>(z + DAY_SHIFT);
    const uint32_t n1 = 4 * n + 3;
    const uint32_t century = n1 / 146097;
    const uint32_t dayOfCentury = n1 % 146097 / 4;                 // 0..36524
    const uint64_t p2 = uint64_t{2939745} * (4 * dayOfCentury + 3);
    const auto yearOfCentury = static_cast<uint32_t>(p2 >> 32);    // 0..99
    const uint32_t dayOfYear = static_cast<uint32_t>(p2) / 2939745 / 4;  // 0..365, March first
    const uint32_t n3 = 2141 * dayOfYear + 197913;
    const uint32_t month = n3 >> 16;                               // 3..14
    const bool january = dayOfYear >= 306;                         // January or February
    DateTimeFieldSet f;
    f.year = static_cast<int32_t>(100 * century + yearOfCentury) - static_cast<int32_t>(400 * ERA_SHIFT) +
             (january ? 1 : 0);
    f.month = static_cast<int32_t>(january ? month - 12 : month);  // 1..12
    f.day = static_cast<int32_t>((n3 & 0xFFFF) / 2141 + 1);        // 1..31
    return f;
}

// floor(x) for |x| < 2^62 without a library call; exact, since the truncation is.
double FloorOf(double x) {
    const auto t = static_cast<double>(static_cast<int64_t>(x));
    return t > x ? t - 1.0 : t;
}

// The stored value below zero counts whole days back but its fraction forward. Values too
// large for FloorOf name no date; std::floor keeps their arithmetic defined all the same.
constexpr double FAST_FLOOR_LIMIT = 4e18;
double Linear(double v) {
    if (v >= 0.0) return v;
    return 2.0 * (v > -FAST_FLOOR_LIMIT ? -FloorOf(-v) : std::ceil(v)) - v;
}
double FromLinear(double l) {
    if (l >= 0.0) return l;
    return 2.0 * (l > -FAST_FLOOR_LIMIT ? FloorOf(l) : std::floor(l)) - l;
}

DateSpanValue MakeSpan(double days) {
    const bool inLimit = days >= -SPAN_LIMIT_DAYS && days <= SPAN_LIMIT_DAYS;  // false for NaN
    return {days, inLimit ? DateSpanStatus::Valid : DateSpanStatus::Invalid};
}

const char* const WEEKDAY_NAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const MONTH_NAMES[12] = {"January", "February", "March", "April", "May", "June",
                                     "July", "August", "September", "October", "November",
                                     "December"};

// The units of a format as they are written: the first FORMAT_MAX_UNITS + 1 kept (one more
// than a result holds, so the cut below knows there was more), the rest dropped. A fixed room
// with a checked store: a string's per-append bookkeeping cost more than the conversions.
class CFormatUnits {
public:
    static constexpr size_t ROOM = FORMAT_MAX_UNITS + 1;

    void Put(char16_t unit) {
        if (count < ROOM) units[count] = unit;
        count += count < ROOM ? 1 : 0;
    }
    bool Full() const { return count == ROOM; }
    std::u16string_view Text() const { return {units, count}; }

private:
    char16_t units[ROOM];
    size_t count = 0;
};

// printf "%0*d" (pad '0') or "%*d" (pad ' ') of n: the sign before the zeros, after the spaces.
void AppendNumber(CFormatUnits& out, int32_t n, int width, char16_t pad = u'0') {
    char16_t digits[10];  // 2^31 has ten digits
    int count = 0;
    // The magnitude in unsigned arithmetic: the most negative value does not overflow.
    uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int length = count + (n < 0 ? 1 : 0);
    if (pad != u'0') for (int i = length; i < width; ++i) out.Put(pad);
    if (n < 0) out.Put(u'-');
    if (pad == u'0') for (int i = length; i < width; ++i) out.Put(u'0');
    while (count > 0) out.Put(digits[--count]);
}

void AppendAscii(CFormatUnits& out, const char* text, size_t count) {
    for (size_t i = 0; i < count; ++i) out.Put(static_cast<char16_t>(text[i]));
}
void AppendAscii(CFormatUnits& out, const char* text) { AppendAscii(out, text, std::strlen(text)); }

// Writes one conversion; false when the letter is none we know. Every conversion writes ASCII.
bool AppendConversion(CFormatUnits& out, char c, const DateTimeFieldSet& f, int32_t weekday,
                      int32_t dayOfYear) {
    switch (c) {
    case 'Y': AppendNumber(out, f.year, 1); return true;
    case 'C': AppendNumber(out, f.year / 100, 2); return true;
    case 'y': AppendNumber(out, f.year % 100, 2); return true;
    case 'm': AppendNumber(out, f.month, 2); return true;
    case 'd': AppendNumber(out, f.day, 2); return true;
    case 'e': AppendNumber(out, f.day, 2, u' '); return true;
    case 'j': AppendNumber(out, dayOfYear, 3); return true;
    case 'H': AppendNumber(out, f.hour, 2); return true;
    case 'I': AppendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12, 2); return true;
    case 'M': AppendNumber(out, f.minute, 2); return true;
    case 'S': AppendNumber(out, f.second, 2); return true;
    case 'p': AppendAscii(out, f.hour < 12 ? "AM" : "PM"); return true;
    case 'a': AppendAscii(out, WEEKDAY_NAMES[weekday], 3); return true;
    case 'A': AppendAscii(out, WEEKDAY_NAMES[weekday]); return true;
    case 'b': case 'h': AppendAscii(out, MONTH_NAMES[f.month - 1], 3); return true;
    case 'B': AppendAscii(out, MONTH_NAMES[f.month - 1]); return true;
    case 'w': AppendNumber(out, weekday, 1); return true;
    case 'u': AppendNumber(out, weekday == 0 ? 7 : weekday, 1); return true;
    case 'n': out.Put(u'\n'); return true;
    case 't': out.Put(u'\t'); return true;
    case '%': out.Put(u'%'); return true;
    case 'F':
        AppendConversion(out, 'Y', f, weekday, dayOfYear);
        out.Put(u'-');
        AppendConversion(out, 'm', f, weekday, dayOfYear);
        out.Put(u'-');
        return AppendConversion(out, 'd', f, weekday, dayOfYear);
    case 'T':
        AppendConversion(out, 'R', f, weekday, dayOfYear);
        out.Put(u':');
        return AppendConversion(out, 'S', f, weekday, dayOfYear);
    case 'R':
        AppendConversion(out, 'H', f, weekday, dayOfYear);
        out.Put(u':');
        return AppendConversion(out, 'M', f, weekday, dayOfYear);
    default: return false;
    }
}

// Appends the pattern's bytes from at on up to the next ASCII byte, as UTF-8, and answers
// where it stopped. Conversions write ASCII only, and an ASCII byte ends any UTF-8 sequence,
// so converting each such run alone decodes the same as converting the whole text.
size_t AppendUtf8Run(CFormatUnits& out, std::string_view pattern, size_t at) {
    size_t end = at;
    while (end < pattern.size() && static_cast<unsigned char>(pattern[end]) >= 0x80) ++end;
    for (const char16_t unit : Utf8ToUtf16(pattern.substr(at, end - at))) out.Put(unit);
    return end;
}

// Reads exactly count ASCII digits at text[at..].
bool ReadDigits(std::u16string_view text, size_t at, size_t count, int32_t& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
    }
    return true;
}

}  // namespace

DateTimeValue DateTimeFromFields(int32_t year, int32_t month, int32_t day,
                                 int32_t hour, int32_t minute, int32_t second) {
    const bool valid = year >= DATE_FIRST_YEAR && year <= DATE_LAST_YEAR && month >= 1 &&
                       month <= 12 && day >= 1 && day <= GregorianMonthLength(year, month) &&
                       hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                       second >= 0 && second <= 59;
    if (!valid) return {0.0, DateTimeStatus::Invalid};
    const int64_t days = DaysFromCivil(year, month, day) + EPOCH_OFFSET_DAYS;
    const int64_t seconds = hour * 3600 + minute * 60 + second;  // 0..86399
    return {FromLinear(static_cast<double>(days) +
                       static_cast<double>(seconds) / SECONDS_PER_DAY),
            DateTimeStatus::Valid};
}

std::optional<DateTimeFieldSet> DateTimeFields(DateTimeValue v) {
    if (!v.IsValid()) return std::nullopt;
    const double l = Linear(v.value);
    if (!(l >= LINEAR_FIRST_DAY && l < LINEAR_END_DAY)) return std::nullopt;  // NaN too
    const auto seconds = static_cast<int64_t>(FloorOf(l * SECONDS_PER_DAY + 0.5));
    const int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
    const int64_t secondOfDay = seconds - days * SECONDS_PER_DAY;  // 0..86399
    DateTimeFieldSet f = CivilFromDays(days - EPOCH_OFFSET_DAYS);
    if (f.year > DATE_LAST_YEAR) return std::nullopt;  // rounded past 9999-12-31 23:59:59
    f.hour = static_cast<int32_t>(secondOfDay / 3600);
    f.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    f.second = static_cast<int32_t>(secondOfDay % 60);
    return f;
}

DateTimeValue WholeSecondOf(DateTimeValue v) {
    constexpr double NEARLY_WHOLE_SECONDS = 1e-4;  // far above the 1 µs a day count resolves
    if (!v.IsValid()) return v;
    const double l = Linear(v.value);
    if (!(l >= LINEAR_FIRST_DAY && l < LINEAR_END_DAY)) return v;  // NaN too
    const double seconds = FloorOf(l * SECONDS_PER_DAY + NEARLY_WHOLE_SECONDS);
    return {FromLinear(seconds / SECONDS_PER_DAY), v.status};
}

DateTimeValue AddSpan(DateTimeValue v, DateSpanValue s) {
    return {FromLinear(Linear(v.value) + s.value), v.status};
}

DateSpanValue DateDifference(DateTimeValue a, DateTimeValue b) {
    return MakeSpan(Linear(a.value) - Linear(b.value));
}

DateSpanValue SpanFromParts(double days, double hours, double minutes, double seconds) {
    return MakeSpan(days + hours / 24 + minutes / 1440 + seconds / 86400);
}

int64_t SpanWholeDays(DateSpanValue s) {
    const double moved = s.value >= 0.0 ? s.value + HALF_SECOND_DAYS : s.value - HALF_SECOND_DAYS;
    // Only an invalid span can hold a value that no int64 can; it clamps instead of
    // overflowing, and NaN counts as no days.
    constexpr double INT64_BOUND_DAYS = 9.2e18;
    if (std::isnan(moved)) return 0;
    if (moved >= INT64_BOUND_DAYS) return std::numeric_limits<int64_t>::max();
    if (moved <= -INT64_BOUND_DAYS) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(moved);
}

std::u16string FormatDateTime(DateTimeValue v, std::string_view pattern) {
    if (v.status == DateTimeStatus::Null) return {};
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return u"Invalid DateTime";
    const int64_t days = DaysFromCivil(f->year, f->month, f->day);
    const auto weekday = static_cast<int32_t>(days + 4 - FloorDiv(days + 4, 7) * 7);  // 0 Sunday
    const auto dayOfYear =
        static_cast<int32_t>(days - DaysFromCivil(f->year, 1, 1) + 1);  // 1..366
    CFormatUnits out;
    size_t i = 0;
    while (i < pattern.size() && !out.Full()) {
        const auto byte = static_cast<unsigned char>(pattern[i]);
        if (byte >= 0x80) {
            i = AppendUtf8Run(out, pattern, i);
            continue;
        }
        if (byte != '%' || i + 1 == pattern.size()) {
            out.Put(static_cast<char16_t>(byte));
        } else if (AppendConversion(out, pattern[i + 1], *f, weekday, dayOfYear)) {
            ++i;
        } else {
            out.Put(u'%');  // an unknown conversion is copied as written
        }
        ++i;
    }
    std::u16string_view text = out.Text();
    if (text.size() > FORMAT_MAX_UNITS) {
        size_t cut = FORMAT_MAX_UNITS;
        if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // keep pairs whole
        text = text.substr(0, cut);
    }
    return std::u16string(text);
}

DateTimeValue ParseDateTimeText(std::u16string_view text) {
    constexpr DateTimeValue NO_DATE{0.0, DateTimeStatus::Invalid};
    if (text.size() != 10 && text.size() != 19) return NO_DATE;
    int32_t year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || text[4] != u'-' || !ReadDigits(text, 5, 2, month) ||
        text[7] != u'-' || !ReadDigits(text, 8, 2, day)) {
        return NO_DATE;
    }
    if (text.size() == 19 &&
        (text[10] != u' ' || !ReadDigits(text, 11, 2, hour) || text[13] != u':' ||
         !ReadDigits(text, 14, 2, minute) || text[16] != u':' ||
         !ReadDigits(text, 17, 2, second))) {
        return NO_DATE;
    }
    const DateTimeValue v = DateTimeFromFields(year, month, day, hour, minute, second);
    return v.IsValid() ? v : DateTimeValue{-1.0, DateTimeStatus::Invalid};
}


void PrintTo(const DateTimeValue& v, std::ostream* os) {
    const char* status = v.status == DateTimeStatus::Valid     ? "valid"
                         : v.status == DateTimeStatus::Invalid ? "invalid"
                         : v.status == DateTimeStatus::Null    ? "null"
                                                               : "bad status";
    char number[40];
    std::snprintf(number, sizeof number, "%.9g", v.value);
    *os << status << ' ' << number;
    if (const std::optional<DateTimeFieldSet> f = DateTimeFields(v)) {
        *os << " (";
        PrintTo(*f, os);
        *os << ')';
    }
}

void PrintTo(const DateSpanValue& s, std::ostream* os) {
    char number[40];
    std::snprintf(number, sizeof number, "%.9g", s.value);
    *os << (s.IsValid() ? "valid" : "invalid") << " span " << number << " days";
}

void PrintTo(const DateTimeFieldSet& f, std::ostream* os) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    *os << text;
}

}  // namespace tavrin
