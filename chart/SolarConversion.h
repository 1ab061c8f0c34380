// Lunar dates and pillar sets back to Gregorian moments.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/DateTime.h"
#include "chart/TermSource.h"

namespace tavrin {

// The Gregorian date at 00:00 of lunar year/month/day (leap: the leap month after month;
// day 0 counts as day 1); empty when it cannot be placed: a year outside the table, a leap
// month the year does not have, or a day beyond the month's 29 or 30.
std::optional<DateTimeValue> LunarToSolar(int32_t year, int32_t month, int32_t day, bool leap);

// The latest moment, searching back from the pillar year in currentYear (the Gregorian year
// of the query's clock; -1 when it has none), whose chart shows exactly these four
// sexagenary indices (0..59); empty when there is none from 1900 on. The search windows come
// from the terms of source terms, and every candidate is checked with a chart on that source.
std::optional<DateTimeValue> PillarsToSolar(int32_t yearIndex, int32_t monthIndex, int32_t dayIndex,
                                            int32_t hourIndex, int32_t currentYear,
                                            TermSource terms = TermSource::TERMS_FORMULA);

}  // namespace tavrin
