// Lunar dates and pillar sets back to Gregorian moments.
#pragma once

#include <cstdint>

#include "chart/DateTime.h"
#include "chart/TermSource.h"

namespace tavrin {

// The Gregorian date at 00:00 of lunar year/month/day (leap: the leap month after month;
// day 0 counts as day 1), or EPOCH_DATE_TIME when it cannot be placed: a year outside the
// table, a leap month the year does not have, or a day beyond the month's 29 or 30.
DateTimeValue LunarToSolar(int32_t year, int32_t month, int32_t day, bool leap);

// The latest moment, searching back from the pillar year in the current Gregorian year,
// whose chart shows exactly these four sexagenary indices (0..59), or EPOCH_DATE_TIME. The
// search windows come from the terms of source terms, and every candidate is checked with
// a chart on that source.
DateTimeValue PillarsToSolar(int32_t yearIndex, int32_t monthIndex, int32_t dayIndex, int32_t hourIndex,
                             TermSource terms = TermSource::TERMS_FORMULA);

}  // namespace tavrin
