#include "chart/ChinaSummerTime.h"

#include <optional>
#include <string_view>

#include "chart/ZoneClock.h"

namespace tavrin {
namespace {

// As the IANA time-zone database records them for Asia/Shanghai (rule "Shang"; checked against
// `zdump -v Asia/Shanghai` of tzdata 2025b): 1986 May 4 to Sep 14, then from the Sunday on or
// after Apr 11 to the Sunday on or after Sep 11. Both ends at 02:00 on the clock then running.
// The readings themselves follow the compiled zone (ZoneClock.h), which holds these too.
constexpr SummerTimePeriod PERIODS[] = {
    {1986, 5, 4, 9, 14},
    {1987, 4, 12, 9, 13},
    {1988, 4, 17, 9, 11},
    {1989, 4, 16, 9, 17},
    {1990, 4, 15, 9, 16},
    {1991, 4, 14, 9, 15},
};
constexpr std::string_view CHINA_ZONE = "Asia/Shanghai";
constexpr int32_t BEIJING_OFFSET_SECONDS = 8 * 3600;

}  // namespace

std::span<const SummerTimePeriod> ChinaSummerTimePeriods() { return PERIODS; }

SummerTimeReading ReadChinaSummerTime(DateTimeValue civil) {
    SummerTimeReading reading{SummerTimeKind::Outside, civil};
    const std::optional<int64_t> local = SecondsOfMoment(civil);
    const ZoneRecord* zone = FindZone(CHINA_ZONE);
    if (!local || zone == nullptr) return reading;
    const ZoneReading read = ReadZoneClock(*zone, *local);
    // Shanghai's local mean time before 1901 was no clock of China's: standard time then.
    if (read.kind != SummerTimeKind::SkippedHour && read.state.offsetSeconds != BEIJING_OFFSET_SECONDS &&
        !read.state.summer) {
        return reading;
    }
    reading.kind = read.kind;
    switch (reading.kind) {
        case SummerTimeKind::Outside:
            break;
        case SummerTimeKind::Inside:
        case SummerTimeKind::RepeatedHour:
            reading.standardTime = AddSpan(
                civil, SpanFromParts(0.0, 0.0, 0.0, static_cast<double>(BEIJING_OFFSET_SECONDS - read.state.offsetSeconds)));
            break;
        case SummerTimeKind::SkippedHour:
            reading.standardTime.status = DateTimeStatus::Invalid;
            reading.gapStart = MomentOfSeconds(read.gapStartLocal);
            reading.gapEnd = MomentOfSeconds(read.gapEndLocal);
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
