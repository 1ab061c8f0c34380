#include "chart/ChinaSummerTime.h"

#include <optional>

namespace tavrin {
namespace {

// As the IANA time-zone database records them for Asia/Shanghai (rule "Shang"; checked against
// `zdump -v Asia/Shanghai` of tzdata 2025b): 1986 May 4 to Sep 14, then from the Sunday on or
// after Apr 11 to the Sunday on or after Sep 11. Both ends at 02:00 on the clock then running.
constexpr SummerTimePeriod PERIODS[] = {
    {1986, 5, 4, 9, 14},
    {1987, 4, 12, 9, 13},
    {1988, 4, 17, 9, 11},
    {1989, 4, 16, 9, 17},
    {1990, 4, 15, 9, 16},
    {1991, 4, 14, 9, 15},
};
constexpr int32_t CHANGE_HOUR = 2;  // clock hour of both changes

const SummerTimePeriod* PeriodOfYear(int32_t year) {
    for (const SummerTimePeriod& p : PERIODS) {
        if (p.year == year) return &p;
    }
    return nullptr;
}

// Month and day as one ordered number: 100 × month + day.
constexpr int32_t MonthDay(int32_t month, int32_t day) { return 100 * month + day; }

SummerTimeKind Classify(const DateTimeFieldSet& f) {
    const SummerTimePeriod* p = PeriodOfYear(f.year);
    if (p == nullptr) return SummerTimeKind::Outside;
    const int32_t day = MonthDay(f.month, f.day);
    const int32_t first = MonthDay(p->firstMonth, p->firstDay);
    const int32_t last = MonthDay(p->lastMonth, p->lastDay);
    if (day < first || day > last) return SummerTimeKind::Outside;
    if (day == first) {
        if (f.hour < CHANGE_HOUR) return SummerTimeKind::Outside;
        if (f.hour == CHANGE_HOUR) return SummerTimeKind::SkippedHour;
    }
    if (day == last) {
        if (f.hour == CHANGE_HOUR - 1) return SummerTimeKind::RepeatedHour;
        if (f.hour >= CHANGE_HOUR) return SummerTimeKind::Outside;
    }
    return SummerTimeKind::Inside;
}

}  // namespace

std::span<const SummerTimePeriod> ChinaSummerTimePeriods() { return PERIODS; }

SummerTimeReading ReadChinaSummerTime(DateTimeValue civil) {
    SummerTimeReading reading{SummerTimeKind::Outside, civil};
    const std::optional<DateTimeFieldSet> fields = DateTimeFields(civil);
    if (!fields) return reading;
    reading.kind = Classify(*fields);
    switch (reading.kind) {
        case SummerTimeKind::Outside:
            break;
        case SummerTimeKind::Inside:
        case SummerTimeKind::RepeatedHour:
            reading.standardTime = AddSpan(civil, SpanFromParts(0.0, -1.0, 0.0, 0.0));
            break;
        case SummerTimeKind::SkippedHour:
            reading.standardTime.status = DateTimeStatus::Invalid;
            break;
    }
    return reading;
}

void PrintTo(SummerTimeKind kind, std::ostream* os) {
    switch (kind) {
        case SummerTimeKind::Outside: *os << "outside"; return;
        case SummerTimeKind::Inside: *os << "inside"; return;
        case SummerTimeKind::SkippedHour: *os << "skipped hour"; return;
        case SummerTimeKind::RepeatedHour: *os << "repeated hour"; return;
    }
    *os << "SummerTimeKind(" << static_cast<int32_t>(kind) << ")";
}

}  // namespace tavrin
