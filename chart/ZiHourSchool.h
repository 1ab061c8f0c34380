// How a chart reads a birth between 23:00 and 24:00, the first half of the 子 double hour,
// which the schools place differently.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace tavrin {

enum class ZiHourSchool : int32_t {
    // The day turns at 23:00: day pillar of the next day, hour pillar that day's 子 hour.
    ZI_NEXT_DAY = 0,
    // Day and hour both stay with the calendar day: its day pillar, and the 子 hour of its
    // own hour cycle (the one that began it at midnight).
    ZI_SAME_DAY = 1,
    // The day turns at midnight but the hour at 23:00: the calendar day's pillar with the
    // next day's 子 hour (早子时 and 晚子时 split at midnight).
    ZI_SPLIT = 2,
};

// "next-day", "same-day", "split": the school's name on the command line, in records and in
// the settings file.
std::string_view ZiHourSchoolName(ZiHourSchool school);

// The school a name from ZiHourSchoolName denotes; nothing for any other text.
std::optional<ZiHourSchool> ZiHourSchoolFromName(std::string_view name);

void PrintTo(ZiHourSchool school, std::ostream* os);

}  // namespace tavrin
