// Calendar moments and spans as fractional day counts.
//
// A DateTimeValue counts days since 1899-12-30 00:00 (day 0); the fraction is the
// time of day. Below zero the integer part counts days back while the fraction
// still counts forward from that day's midnight (-1.25 is 1899-12-29 06:00), so
// arithmetic goes through a linear day count. Proleptic Gregorian calendar,
// representable from 0100-01-01 00:00:00 to 9999-12-31 23:59:59.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tavrin {

enum class DateTimeStatus : int32_t { Valid = 0, Invalid = 1, Null = 2 };
enum class DateSpanStatus : int32_t { Valid = 0, Invalid = 1 };

struct DateTimeValue {
    double value = 0.0;  // days since 1899-12-30 00:00
    DateTimeStatus status = DateTimeStatus::Valid;

    bool IsValid() const { return status == DateTimeStatus::Valid; }
};

struct DateSpanValue {
    double value = 0.0;  // signed length in days
    DateSpanStatus status = DateSpanStatus::Valid;

    bool IsValid() const { return status == DateSpanStatus::Valid; }
};

// Broken-down fields of a moment; month 1..12, day 1..31, hour 0..23, minute and second 0..59.
struct DateTimeFieldSet {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// Day 0, 1899-12-30 00:00: the origin of the day count.
constexpr DateTimeValue EPOCH_DATE_TIME{};
// A span is valid only within this many days either side of zero.
constexpr double SPAN_LIMIT_DAYS = 3615897.0;

// Valid exactly when the six fields name a real moment of the representable range;
// nothing is normalised (day 31 of a 30-day month, hour 24, year 99 are invalid).
DateTimeValue DateTimeFromFields(int32_t year, int32_t month, int32_t day,
                                 int32_t hour, int32_t minute, int32_t second);

// Fields rounded to the nearest second; empty when the status is not valid or the
// value lies outside the representable range.
std::optional<DateTimeFieldSet> DateTimeFields(DateTimeValue v);

// The moment cut to its whole second, where DateTimeFields rounds: 04:59:59.8 stays in
// 04:59:59. A moment less than 0.1 ms short of a whole second counts as that second, since
// whole seconds are held only nearly. Anything DateTimeFields refuses is returned unchanged.
DateTimeValue WholeSecondOf(DateTimeValue v);

// The current local time to the second, read through the replaceable clock (Clock.h).
DateTimeValue CurrentDateTime();

// linear(v) + s.value converted back; keeps the status of v; no range check.
DateTimeValue AddSpan(DateTimeValue v, DateSpanValue s);

// linear(a) - linear(b); statuses of a and b are not consulted.
DateSpanValue DateDifference(DateTimeValue a, DateTimeValue b);

// days + hours / 24 + minutes / 1440 + seconds / 86400, invalid beyond SPAN_LIMIT_DAYS.
DateSpanValue SpanFromParts(double days, double hours, double minutes, double seconds);

// The span moved half a second away from zero, then truncated toward zero.
int64_t SpanWholeDays(DateSpanValue s);

// strftime conversions over DateTimeFields; status null gives "", invalid or
// unavailable fields give "Invalid DateTime"; at most 255 characters.
std::u16string FormatDateTime(DateTimeValue v, std::string_view pattern);

// Locale-independent reading of "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (ASCII digits).
// A text that is no date: invalid with value 0; fields that name no moment
// (1992-13-03, hour 24): invalid with value -1.
DateTimeValue ParseDateTimeText(std::u16string_view text);

void PrintTo(const DateTimeValue& v, std::ostream* os);
void PrintTo(const DateSpanValue& s, std::ostream* os);
void PrintTo(const DateTimeFieldSet& f, std::ostream* os);

}  // namespace tavrin
