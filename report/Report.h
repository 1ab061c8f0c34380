// The result text of one chart: the layout the window's result box and the command line show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/BaziChart.h"
#include "chart/BirthClock.h"
#include "chart/DateTime.h"
#include "report/ChartWarnings.h"

namespace tavrin {

// Number of luck pillars ComputeLuckCycles yields and the report prints.
constexpr int32_t REPORT_LUCK_COUNT = 8;
// Length of one luck period in days, as the current-period mark counts it.
constexpr double REPORT_LUCK_PERIOD_DAYS = 3652.49;

// The index of the luck period that contains now, counted from 0 for the period that starts
// at the start of luck. Before the start of luck this is 0 for the first 3652.49 days and
// negative further back; 8 or more after the eighth period. Ages count 360-day years and
// 30-day months here. A value outside 0..7 marks no pillar.
int64_t CurrentLuckIndex(DateTimeValue birth, const LuckStart& start, DateTimeValue now);

// Appends FormatDateTime(v, "%Y-%m-%d %H:%M"), the form the report prints a term moment in:
// empty for status null, "Invalid DateTime" when v has no fields.
void AppendReportMoment(std::u16string& text, DateTimeValue v);

// The report of chart as the clock reads now; reads no clock itself.
std::u16string ComposeReportAt(const CBaziChart& chart, DateTimeValue now);

// What a report may add to the lines of its chart; the defaults add nothing.
struct ReportAdditions {
    // The clock the chart was cast on. When it corrected the reading, a line after the 公历
    // line says how (ClockCorrectionLine); the 公历 line shows the chart's birth, the instant.
    const BirthClock* clock = nullptr;
    std::u16string_view placeName;  // before the longitude in that line; empty for none
    // When there are any, their line (WarningsLine) and an empty line end the report.
    const std::vector<ChartWarning>* warnings = nullptr;
};

// ComposeReportAt with additions.
std::u16string ComposeReportAt(const CBaziChart& chart, DateTimeValue now, const ReportAdditions& additions);

// "夏令时：已减1小时" for an hour of summer time taken off, "真太阳时：1992年12月3日18时04分（四川成都，
// 东经104.07°）" for a true solar time (the place left out when placeName is empty, 西经 for
// a longitude west of Greenwich), both when both, parted by U+3000; empty when clock corrected
// nothing. The true solar time is cut to its minute, as the hour pillar reads it.
std::u16string ClockCorrectionLine(const BirthClock& clock, std::u16string_view placeName);

// "提示：" and the texts of the warnings parted by "；"; empty without warnings.
std::u16string WarningsLine(const std::vector<ChartWarning>& warnings);

// The report of chart, reading the clock once through CurrentDateTime(). Lines end with
// CR LF and the text ends with an empty line. A chart whose birth cannot be broken into
// fields prints -1 for its date and hour and counts as female; nothing is refused.
std::u16string ComposeReport(const CBaziChart& chart);

}  // namespace tavrin
