#include "chart/BirthClock.h"

namespace tavrin {

DateTimeValue WholeMinuteOf(DateTimeValue v) {
    const std::optional<DateTimeFieldSet> f = DateTimeFields(v);
    if (!f) return {v.value, DateTimeStatus::Invalid};
    return DateTimeFromFields(f->year, f->month, f->day, f->hour, f->minute, 0);
}

BirthClock ReadBirthClock(DateTimeValue civil, const BirthClockChoice& choice) {
    BirthClock clock;
    clock.civil = civil;
    clock.instant = civil;
    if (!civil.IsValid()) return clock;
    if (choice.chinaSummerTime) {
        const SummerTimeReading reading = ReadChinaSummerTime(civil);
        clock.summerTimeRule = true;
        clock.summerTime = reading.kind;
        clock.instant = reading.standardTime;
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
