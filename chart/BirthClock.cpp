#include "chart/BirthClock.h"

namespace tavrin {

DateTimeValue WholeMinuteOf(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return {v.value, DateTimeStatus::Invalid};
    return DateTimeFromFields(f->year, f->month, f->day, f->hour, f->minute, 0);
}

namespace {

constexpr int32_t BEIJING_OFFSET_SECONDS = 8 * 3600;

// The zone's reading of clock.civil into the clock; false for a reading the zone skipped, whose
// instant is left invalid.
bool ReadZone(BirthClock& clock, const ZoneRecord& zone, bool quietAtBeijingTime) {
    clock.zone = &zone;
    clock.summerTimeRule = true;
    const std::optional<int64_t> local = SecondsOfMoment(clock.civil);
    if (!local) return false;
    const ZoneReading reading = ReadZoneClock(zone, *local);
    clock.summerTime = reading.kind;
    clock.zoneState = reading.state;
    if (reading.kind == SummerTimeKind::SkippedHour) {
        clock.instant.status = DateTimeStatus::Invalid;
        clock.gapStart = MomentOfSeconds(reading.gapStartLocal);
        clock.gapEnd = MomentOfSeconds(reading.gapEndLocal);
        clock.gapOpensSummerTime = ZoneStateAt(zone, reading.gapStartLocal - reading.state.offsetSeconds).summer;
        return false;
    }
    const bool beijingTime = reading.state.offsetSeconds == BEIJING_OFFSET_SECONDS && !reading.state.summer;
    if (reading.kind == SummerTimeKind::RepeatedHour) clock.secondPassAfterSeconds = reading.secondPassUtcSeconds - reading.utcSeconds;
    // Summer time is an hour ahead in all but a few zones' records (Lord Howe's half hour, the
    // double summer times of the 1940s), which this reads an hour ahead too.
    clock.zoneStandardTime =
        reading.state.summer ? AddSpan(clock.civil, SpanFromParts(0.0, -1.0, 0.0, 0.0)) : clock.civil;
    clock.zoneShown = !(quietAtBeijingTime && beijingTime);
    // The same instant on Beijing's standard clock, the reading's fraction of a second kept.
    clock.instant = beijingTime ? clock.civil
                                : AddSpan(clock.civil, SpanFromParts(0.0, 0.0, 0.0,
                                                                     static_cast<double>(BEIJING_OFFSET_SECONDS -
                                                                                         reading.state.offsetSeconds)));
    if (reading.kind == SummerTimeKind::RepeatedHour) {
        clock.secondPass = AddSpan(clock.instant, SpanFromParts(0.0, 0.0, 0.0, static_cast<double>(clock.secondPassAfterSeconds)));
    }
    return true;
}

}  // namespace

BirthClock ReadBirthClock(DateTimeValue civil, const BirthClockChoice& choice) {
    BirthClock clock;
    clock.civil = civil;
    clock.instant = civil;
    if (!civil.IsValid()) return clock;
    if (choice.zone != nullptr) {
        if (!ReadZone(clock, *choice.zone, choice.zoneQuietAtBeijingTime)) return clock;
    } else if (choice.chinaSummerTime) {
        const SummerTimeReading reading = ReadChinaSummerTime(civil);
        clock.summerTimeRule = true;
        clock.summerTime = reading.kind;
        clock.instant = reading.standardTime;
        clock.gapStart = reading.gapStart;
        clock.gapEnd = reading.gapEnd;
        clock.gapOpensSummerTime = reading.kind == SummerTimeKind::SkippedHour;  // China's gaps all open one
        if (reading.kind == SummerTimeKind::RepeatedHour) {  // the second pass is the reading in standard time
            clock.secondPass = civil;
            clock.secondPassAfterSeconds = 3600;
        }
        if (reading.kind == SummerTimeKind::SkippedHour) return clock;
    }
    const std::optional<double> longitude = choice.longitudeDegrees;
    if (longitude && *longitude >= -180.0 && *longitude <= 180.0) {
        clock.solarTime = true;
        clock.solar = CorrectToSolarTime(WholeMinuteOf(clock.instant), *longitude);
    }
    return clock;
}

void PrintTo(const BirthClock& clock, std::ostream* os) {
    *os << "civil ";
    PrintTo(clock.civil, os);
    if (clock.zone != nullptr) {
        *os << ", zone " << clock.zone->id << " UTC" << (clock.zoneState.offsetSeconds >= 0 ? "+" : "")
            << clock.zoneState.offsetSeconds << " s" << (clock.zoneState.summer ? " summer" : "");
    }
    if (clock.summerTimeRule) {
        *os << ", summer time ";
        PrintTo(clock.summerTime, os);
    }
    *os << ", instant ";
    PrintTo(clock.instant, os);
    if (clock.solarTime) {
        *os << ", longitude " << clock.solar.longitudeDegrees << ", mean offset " << clock.solar.meanOffsetMinutes
            << " min, equation of time " << clock.solar.equationOfTimeMinutes << " min, true solar time ";
        PrintTo(clock.solar.trueSolarTime, os);
    }
}

}  // namespace tavrin
