// The text of the charts a window of time holds, and of the dates of a chart's four pillars.
#pragma once

#include <string>
#include <vector>

#include "chart/BirthWindow.h"

namespace tavrin {

// One line a chart, "1992-12-03 19:00–20:59 戌时：壬申 辛亥 癸丑 壬戌" (the end's date written
// too when it differs), after a line naming the window and how many charts it holds; or the
// one line that says why the window gives none. Lines end with CR LF, as the report's do.
std::u16string ComposeWindowText(DateTimeValue from, DateTimeValue to, const BirthWindow& window);

// The dates of a chart's pillars: a heading line, then one "YYYY-MM-DD HH:MM" a line, the
// latest first; CR LF line ends.
std::u16string ComposeAllMatchesText(const std::vector<DateTimeValue>& matches);

// "戌时" for the hour pillar's branch; empty outside 0..59.
std::u16string HourName(int32_t hourPillar);

}  // namespace tavrin
