// Arbitrary UTF-16 text (the input bytes read as char16_t units, little-endian on the
// machines we fuzz on) through the birth-input grammar, then whatever moment comes out
// through the chart and the report. An odd last byte, left over from the units, chooses the
// term source: its low bit set, the precise table; otherwise the formula. The moment is also
// read on China's summer time and at a longitude the first two bytes choose, and that chart
// goes through the warnings and the report with its correction line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chart/BaziChart.h"
#include "chart/ChartReading.h"
#include "chart/BirthClock.h"
#include "input/BirthInput.h"
#include "report/ChartWarnings.h"
#include "report/Report.h"

namespace {

// A fixed clock keeps every finding reproducible; the grammar and the pillar search read the
// current year.
const tavrin::DateTimeValue FUZZ_NOW = tavrin::DateTimeFromFields(2024, 6, 1, 12, 0, 0);

// Reads every text and term of the chart, the luck cycles and the whole report, so that
// the sanitizers see each table access a real query makes.
size_t ExerciseChart(tavrin::DateTimeValue birth, tavrin::Gender gender, tavrin::TermSource terms) {
    const tavrin::CBaziChart chart(birth, terms);
    size_t total = chart.LunarYearText().size() + chart.LunarMonthText().size() + chart.LunarDayText().size() +
                   chart.YearPillarText().size() + chart.MonthPillarText().size() + chart.DayPillarText().size() +
                   chart.HourPillarText().size() + chart.VoidBranchesText().size();
    for (const tavrin::TermSlot& slot : chart.boundaryTerms) total += slot.name.size();
    for (const tavrin::TermSlot& slot : chart.monthTerms) total += slot.name.size();
    std::vector<std::u16string> luck;
    chart.ComputeLuckCycles(gender, luck);
    for (const std::u16string& pillar : luck) total += pillar.size();
    const tavrin::ChartReading reading = tavrin::ReadChart(chart, gender, tavrin::BirthClock{}, FUZZ_NOW);
    total += tavrin::ComposeReport(reading).size();
    return total;
}

// The chart on the corrected clock: its warnings and the report with every addition.
size_t ExerciseCorrectedChart(tavrin::DateTimeValue birth, tavrin::Gender gender, double longitude,
                              tavrin::TermSource terms) {
    const tavrin::BirthClock clock = tavrin::ReadBirthClock(birth, {true, longitude});
    if (clock.summerTime == tavrin::SummerTimeKind::SkippedHour) return 0;
    const tavrin::CBaziChart chart(clock.instant, terms, clock.DayHourMoment());
    const std::vector<tavrin::ChartWarning> warnings = tavrin::FindChartWarnings(chart, clock);
    const tavrin::ReportAdditions additions{u"某地", &warnings};
    const tavrin::ChartReading reading = tavrin::ReadChart(chart, gender, clock, FUZZ_NOW);
    std::string utf8;
    tavrin::AppendReportUtf8(utf8, reading, additions, false);
    return tavrin::ComposeReport(reading, additions).size() + utf8.size() + warnings.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    const tavrin::TermSource terms = size % 2 == 1 && (data[size - 1] & 1) != 0 ? tavrin::TermSource::TERMS_PRECISE
                                                                                 : tavrin::TermSource::TERMS_FORMULA;

    const tavrin::BirthLine line = tavrin::ParseBirthInput(std::move(text), FUZZ_NOW, terms);
    if (line.moment.has_value() != (line.status == tavrin::BirthLineStatus::BIRTH_FOUND)) __builtin_trap();

    volatile size_t sink = 0;
    // Hundredths of a degree from -180.00; past +180.00 (about half the values) no longitude.
    const double longitude = size >= 2 ? (data[0] | data[1] << 8) / 100.0 - 180.0 : 120.0;
    if (line.moment) {
        sink = sink + ExerciseChart(*line.moment, line.gender, terms);
        sink = sink + ExerciseCorrectedChart(*line.moment, line.gender, longitude, terms);
    }
    (void)sink;
    return 0;
}
