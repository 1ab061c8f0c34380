// China's summer times: clocks ran one hour ahead of Beijing standard time in 1919, 1940–1949
// and 1986–1991, as the time-zone database records them for Asia/Shanghai.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

#include "chart/DateTime.h"

namespace tavrin {

// One summer: from 02:00 standard time on the first day (clocks jump to 03:00) to 02:00 summer
// time on the last day (clocks fall back to 01:00). Month 1..12, day 1..31.
struct SummerTimePeriod {
    int32_t year;
    int32_t firstMonth;
    int32_t firstDay;
    int32_t lastMonth;
    int32_t lastDay;
};

// The six summers of 1986–1991, 1986 first, as a table to read them by.
std::span<const SummerTimePeriod> ChinaSummerTimePeriods();

enum class SummerTimeKind : int32_t {
    Outside = 0,       // standard time: the clock reading is Beijing standard time
    Inside = 1,        // summer time: one hour ahead
    SkippedHour = 2,   // 02:00–02:59 of a first day: no clock showed it
    RepeatedHour = 3,  // 01:00–01:59 of a last day: shown twice, first in summer time
};

struct SummerTimeReading {
    SummerTimeKind kind = SummerTimeKind::Outside;
    // Beijing standard time of the clock reading: one hour earlier inside and in the repeated
    // hour (taken as its first pass), the reading itself outside; invalid in the skipped hour.
    DateTimeValue standardTime;
    // For the skipped hour: its first minute and the one after it on the clock (2:00 and 3:00).
    DateTimeValue gapStart{0.0, DateTimeStatus::Null};
    DateTimeValue gapEnd{0.0, DateTimeStatus::Null};
};

// Reads a clock reading of mainland China by the whole record of Asia/Shanghai; before its first
// change (1901, from Shanghai's local mean time) the reading is Beijing standard time. A moment
// whose status is not valid is Outside and comes back as it was.
SummerTimeReading ReadChinaSummerTime(DateTimeValue civil);

void PrintTo(SummerTimeKind kind, std::ostream* os);

}  // namespace tavrin
