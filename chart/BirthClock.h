// From the clock reading of a birth to the moments its chart is cast on.
//
// The reading is Beijing civil time as typed. China's summer time of 1986–1991, when asked
// for, comes off first: the reading becomes the instant in Beijing standard time, which the
// terms, the year and month pillars, the lunar date and the start of luck are read against.
// A birthplace's longitude then gives the true solar time of that instant, which the day and
// hour pillars are read from.
#pragma once

#include <optional>
#include <ostream>

#include "chart/ChinaSummerTime.h"
#include "chart/DateTime.h"
#include "chart/SolarTime.h"

namespace tavrin {

struct BirthClockChoice {
    bool chinaSummerTime = false;            // read the reading as China's clock of 1986–1991
    std::optional<double> longitudeDegrees;  // east positive, -180..180; outside (NaN too): none
};

struct BirthClock {
    DateTimeValue civil;  // the reading as typed
    bool summerTimeRule = false;  // the reading was taken as China's clock of 1986–1991
    // What that rule made of the reading; Outside when it was not applied.
    SummerTimeKind summerTime = SummerTimeKind::Outside;
    // Beijing standard time, seconds kept: the reading, or an hour earlier in
    // summer time. Invalid for the skipped hour, which no chart is cast on.
    DateTimeValue instant;
    bool solarTime = false;  // a longitude within -180..180 was given
    // Of the instant cut to the minute, as the chart reads the instant's own pillars;
    // zeros and invalid moments without a longitude.
    SolarTimeCorrection solar;

    bool SummerTimeApplied() const {
        return summerTime == SummerTimeKind::Inside || summerTime == SummerTimeKind::RepeatedHour;
    }
    // True when a chart on this clock differs from one on the reading as typed.
    bool Corrected() const { return SummerTimeApplied() || solarTime; }
    // The moment of the day and hour pillars: the true solar time, or status null for the
    // instant itself.
    DateTimeValue DayHourMoment() const {
        return solarTime ? solar.trueSolarTime : DateTimeValue{0.0, DateTimeStatus::Null};
    }
};

// Every step for a reading. Without a choice the instant is the reading and nothing else is
// set; a reading whose status is not valid passes through unchanged.
BirthClock ReadBirthClock(DateTimeValue civil, const BirthClockChoice& choice);

// The moment with its seconds set to 0 (whole minutes), invalid when it has no fields.
DateTimeValue WholeMinuteOf(DateTimeValue v);

void PrintTo(const BirthClock& clock, std::ostream* os);

}  // namespace tavrin
