// From the clock reading of a birth to the moments its chart is cast on.
//
// The reading is Beijing civil time as typed, or the local time of a zone. China's summer times,
// when asked for, come off first: the reading becomes the instant in Beijing standard time, which
// the terms, the year and month pillars, the lunar date and the start of luck are read against.
// A zone's reading becomes its UTC instant and so the same moment in Beijing standard time. A
// birthplace's longitude then gives the true solar time of that instant, which the day and hour
// pillars are read from.
#pragma once

#include <optional>
#include <ostream>

#include "chart/ChinaSummerTime.h"
#include "chart/DateTime.h"
#include "chart/SolarTime.h"
#include "chart/ZoneClock.h"

namespace tavrin {

struct BirthClockChoice {
    bool chinaSummerTime = false;            // read the reading as China's clock, summer times and all
    std::optional<double> longitudeDegrees;  // east positive, -180..180; outside (NaN too): none
    // The reading is this zone's local time (summer time as it records it); it stands in for
    // chinaSummerTime. nullptr: Beijing time.
    const ZoneRecord* zone = nullptr;
    // The zone's clock is named in the report only where it differs from Beijing standard time
    // (香港's, 台北's): set for China's own zones.
    bool zoneQuietAtBeijingTime = false;
};

struct BirthClock {
    DateTimeValue civil;  // the reading as typed
    bool summerTimeRule = false;  // the reading was taken as China's clock or a zone's
    // What that rule made of the reading; Outside when it was not applied.
    SummerTimeKind summerTime = SummerTimeKind::Outside;
    // The zone the reading was taken in, nullptr for Beijing time, with its clock at the birth.
    const ZoneRecord* zone = nullptr;
    ZoneState zoneState;
    bool zoneShown = false;  // the report names the zone's clock (UTC−4，夏令时)
    // The zone's standard time at the birth (the reading less its summer hour), which the day
    // and hour pillars read without a longitude; status null without a zone.
    DateTimeValue zoneStandardTime{0.0, DateTimeStatus::Null};
    // For a skipped reading, the gap on the clock: its first moment and the one after it.
    DateTimeValue gapStart{0.0, DateTimeStatus::Null};
    DateTimeValue gapEnd{0.0, DateTimeStatus::Null};
    bool gapOpensSummerTime = false;  // the clocks went forward into summer time
    // For a repeated reading, the instant of its second pass in Beijing standard time and how
    // far it lies after the first, in seconds (3600 for an hour of summer time).
    DateTimeValue secondPass{0.0, DateTimeStatus::Null};
    int64_t secondPassAfterSeconds = 0;
    // Beijing standard time, seconds kept: the reading, or an hour earlier in
    // summer time. Invalid for the skipped hour, which no chart is cast on.
    DateTimeValue instant;
    bool solarTime = false;  // a longitude within -180..180 was given
    // Of the instant cut to the minute, as the chart reads the instant's own pillars;
    // zeros and invalid moments without a longitude.
    SolarTimeCorrection solar;

    bool SummerTimeApplied() const {
        return zone == nullptr && (summerTime == SummerTimeKind::Inside || summerTime == SummerTimeKind::RepeatedHour);
    }
    // True when a chart on this clock differs from one on the reading as typed.
    bool Corrected() const { return SummerTimeApplied() || solarTime || zoneShown; }
    // The moment of the day and hour pillars: the true solar time, else a zone's standard time
    // (日本 alone: Tokyo's clock, not Beijing's), or status null for the instant itself.
    DateTimeValue DayHourMoment() const {
        if (solarTime) return solar.trueSolarTime;
        return zoneShown ? zoneStandardTime : DateTimeValue{0.0, DateTimeStatus::Null};
    }
};

// Every step for a reading. Without a choice the instant is the reading and nothing else is
// set; a reading whose status is not valid passes through unchanged.
BirthClock ReadBirthClock(DateTimeValue civil, const BirthClockChoice& choice);

// The moment with its seconds set to 0 (whole minutes), invalid when it has no fields.
DateTimeValue WholeMinuteOf(DateTimeValue v);

void PrintTo(const BirthClock& clock, std::ostream* os);

}  // namespace tavrin
