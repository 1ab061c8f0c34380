// Births whose moment is known only within a window of time: every distinct chart the window
// holds, each with the span of minutes it covers; and every date of a set of four pillars.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/DateTime.h"
#include "chart/TermSource.h"
#include "chart/ZiHourSchool.h"

namespace tavrin {

// The longest window ChartsInWindow reads, in days: a window is a birth's uncertain hours or
// days, and a longer one would list hundreds of charts.
constexpr double BIRTH_WINDOW_MAX_DAYS = 31.0;

// One chart of a window: from its first moment to its last whole minute, the same pillars.
struct WindowChart {
    DateTimeValue from;                  // the first moment (the window's start or a change)
    DateTimeValue to;                    // the last whole minute before the next change, or the window's end
    std::array<int32_t, 4> pillars{};    // year, month, day, hour: sexagenary indices 0..59
};

enum class BirthWindowStatus {
    WINDOW_CHARTS,        // charts holds at least one chart
    WINDOW_NOT_A_WINDOW,  // a moment is invalid or the end lies before the start
    WINDOW_TOO_LONG,      // longer than BIRTH_WINDOW_MAX_DAYS
    WINDOW_OUT_OF_RANGE,  // a moment outside the charts' range (1900-01-31 .. 2050-12-31)
};

struct BirthWindow {
    BirthWindowStatus status = BirthWindowStatus::WINDOW_NOT_A_WINDOW;
    std::vector<WindowChart> charts;  // in time order; neighbours always differ
};

// Every distinct chart between from and to (both included, Beijing time as the chart reads
// it): the pillars change only at whole hours (the double hours, the day's change at 23:00
// or midnight by the school) and at the jie terms (month, and at 立春 year), so the window is
// read at its start, at every whole hour inside it and at each jie term inside it (its
// printed moment and the minute after, since a chart on the term's own minute may lie before
// it), and neighbours with the same pillars are joined.
BirthWindow ChartsInWindow(DateTimeValue from, DateTimeValue to, TermSource terms,
                           ZiHourSchool ziHour = ZiHourSchool::ZI_NEXT_DAY);

// Every moment from 1900 to 2050 whose chart shows these four sexagenary indices (0..59), the
// latest first: each is the search's answer (PillarsToSolar) for the years up to it, so the
// first is the one a pillar line gives with a clock in 2050 or later. Empty for a set no
// chart shows.
std::vector<DateTimeValue> AllPillarMatches(int32_t yearIndex, int32_t monthIndex, int32_t dayIndex,
                                            int32_t hourIndex, TermSource terms);

}  // namespace tavrin
