// The result text of one chart: the layout the window's result box and the command line show,
// written from the chart's reading in UTF-16 (the window) or straight in UTF-8 (the command
// line) by one composer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/BirthClock.h"
#include "chart/ChartReading.h"
#include "chart/DateTime.h"
#include "report/ChartWarnings.h"

namespace tavrin {

// What a report adds to the lines of its reading; the defaults add nothing. When the
// reading's clock corrected the line's time, a line after the 公历 line says how
// (ClockCorrectionLine), whatever the additions.
struct ReportAdditions {
    std::u16string_view placeName;  // before the longitude in that line; empty for none
    // When there are any, their line (WarningsLine) and an empty line end the report.
    const std::vector<ChartWarning>* warnings = nullptr;
};

// The report of reading. Lines end with CR LF and the text ends with an empty line.
std::u16string ComposeReport(const ChartReading& reading, const ReportAdditions& additions = {});

// The same report appended to out in UTF-8, its line ends CR LF when crlf, else LF: the bytes
// Utf16ToUtf8 gives of ComposeReport with each CR LF made LF.
void AppendReportUtf8(std::string& out, const ChartReading& reading, const ReportAdditions& additions, bool crlf);

// Appends FormatDateTime(v, "%Y-%m-%d %H:%M"), the form the report prints a term moment in:
// empty for status null, "Invalid DateTime" when v has no fields.
void AppendReportMoment(std::u16string& text, DateTimeValue v);

// "夏令时：已减1小时" for an hour of summer time taken off, "真太阳时：1992年12月3日18时04分（四川成都，
// 东经104.07°）" for a true solar time (the place left out when placeName is empty, 西经 for
// a longitude west of Greenwich), both when both, parted by U+3000; empty when clock corrected
// nothing. The true solar time is cut to its minute, as the hour pillar reads it. A reading in
// a zone's clock adds that clock inside the parentheses ("（纽约，西经74.01°，当地时间UTC−4，
// 夏令时）"; U+2212 for the minus), or without a solar time says it alone: "当地时间：UTC+9（日本）".
std::u16string ClockCorrectionLine(const BirthClock& clock, std::u16string_view placeName);
std::u16string ClockCorrectionLine(const BirthClock& clock, std::u16string_view placeName);

// "提示：" and the texts of the warnings parted by "；"; empty without warnings.
std::u16string WarningsLine(const std::vector<ChartWarning>& warnings);

}  // namespace tavrin
