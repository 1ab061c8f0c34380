// The clocks of the world's time zones from 1900 to 2050: each zone's UTC offset and summer
// time as the time-zone database records them, compiled in (ZoneClockData.inc, written by
// place/tools/make-world-table.sh), so no zoneinfo folder is read at run time.
//
// Seconds here count from 1970-01-01 00:00 without leap seconds: UTC seconds for an instant,
// "local seconds" for a clock reading taken as if it were UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "chart/ChinaSummerTime.h"
#include "chart/DateTime.h"

namespace tavrin {

// From utcSeconds on the zone's clock runs offsetSeconds ahead of UTC, packed in one number as
// the table stores it: utcSeconds × 2^19 + (offsetSeconds + 2^17) × 2 + summer (1: summer time,
// a clock ahead of standard time). The packed numbers sort as their instants do.
struct ZoneTransition {
    int64_t packed;

    static constexpr int64_t LOW_BITS = 19;
    static constexpr int64_t OFFSET_BIAS = int64_t{1} << 17;  // offsets lie within ±26 h < 2^17 s
    static constexpr ZoneTransition Of(int64_t utcSeconds, int32_t offsetSeconds, bool summer) {
        return {utcSeconds * (int64_t{1} << LOW_BITS) + (offsetSeconds + OFFSET_BIAS) * 2 + (summer ? 1 : 0)};
    }
    constexpr int64_t UtcSeconds() const { return packed >> LOW_BITS; }  // arithmetic shift (C++20)
    constexpr int32_t OffsetSeconds() const {
        return static_cast<int32_t>(((packed & ((int64_t{1} << LOW_BITS) - 1)) >> 1) - OFFSET_BIAS);
    }
    constexpr bool Summer() const { return (packed & 1) != 0; }
};

// A day of a recurring rule: the weekday (0 Sunday .. 6) of the week-th week (1..4, 5 the
// last) of month (1..12), seconds after that day's local midnight on the clock before the
// change (may be negative or past a day).
struct ZoneRuleDate {
    int32_t month;
    int32_t week;
    int32_t weekday;
    int32_t seconds;
};

// Summer time every year from start to end.
struct ZoneRule {
    int32_t standardOffset;  // seconds east of UTC
    int32_t summerOffset;
    ZoneRuleDate start;
    ZoneRuleDate end;
};

struct ZoneRecord {
    std::string_view id;         // America/New_York
    int32_t offsetBefore;        // before the first transition (local mean time, mostly)
    int32_t summerBefore;
    int32_t firstTransition;     // row of the table's transitions
    int32_t transitionCount;
    int32_t rule;                // row of the recurring rule, -1 for none
    int64_t ruleFromUtcSeconds;  // from this instant the rule alone gives the clock
};

struct ZoneState {
    int32_t offsetSeconds = 0;  // east of UTC
    bool summer = false;
    bool operator==(const ZoneState&) const = default;
};

// Every zone, sorted by id.
std::span<const ZoneRecord> ZoneRecords();
// The zone of an id of the database (America/New_York) or of another name it links to it
// (Asia/Calcutta for Asia/Kolkata, US/Eastern); nullptr for any other text.
const ZoneRecord* FindZone(std::string_view id);
// The clock of the zone at an instant.
ZoneState ZoneStateAt(const ZoneRecord& zone, int64_t utcSeconds);

// A clock reading of a zone.
struct ZoneReading {
    // Outside or Inside summer time; SkippedHour for a reading no clock of the zone showed (the
    // clocks went forward over it), RepeatedHour for one shown twice, taken as its first pass.
    SummerTimeKind kind = SummerTimeKind::Outside;
    int64_t utcSeconds = 0;  // the instant; 0 when skipped
    int64_t secondPassUtcSeconds = 0;  // for a repeated reading, the instant of its second pass
    ZoneState state;         // the clock then; for skipped, the one before the gap
    // For a skipped reading: the gap's first local second and the local second after it.
    int64_t gapStartLocal = 0;
    int64_t gapEndLocal = 0;
};

ZoneReading ReadZoneClock(const ZoneRecord& zone, int64_t localSeconds);

// Seconds of a moment's fields (seconds kept) taken as UTC, and back; nullopt and invalid for a
// moment without fields or out of range.
std::optional<int64_t> SecondsOfMoment(DateTimeValue v);
DateTimeValue MomentOfSeconds(int64_t seconds);

}  // namespace tavrin
