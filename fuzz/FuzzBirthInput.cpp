// Arbitrary UTF-16 text (the input bytes read as char16_t units, little-endian on the
// machines we fuzz on) through the birth-input grammar, then whatever moment comes out
// through the chart and the report. An odd last byte, left over from the units, chooses the
// term source: its low bit set, the precise table; otherwise the formula.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chart/BaziChart.h"
#include "chart/Clock.h"
#include "input/BirthInput.h"
#include "report/Report.h"

namespace {

// Reads every text and term of the chart, the luck cycles and the whole report, so that
// the sanitizers see each table access a real query makes.
size_t ExerciseChart(tavrin::DateTimeValue birth, uint8_t maleFlag, tavrin::TermSource terms) {
    const tavrin::CBaziChart chart(birth, terms);
    size_t total = chart.LunarYearText().size() + chart.LunarMonthText().size() + chart.LunarDayText().size() +
                   chart.YearPillarText().size() + chart.MonthPillarText().size() + chart.DayPillarText().size() +
                   chart.HourPillarText().size() + chart.VoidBranchesText().size();
    for (const tavrin::TermSlot& slot : chart.boundaryTerms) total += slot.name.size();
    for (const tavrin::TermSlot& slot : chart.monthTerms) total += slot.name.size();
    std::vector<std::u16string> luck;
    chart.ComputeLuckCycles(maleFlag == 1, luck);
    for (const std::u16string& pillar : luck) total += pillar.size();
    total += tavrin::ComposeReport(chart).size();
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed clock keeps every finding reproducible; the grammar and the pillar search
    // read the current year.
    tavrin::SetClock([] { return tavrin::DateTimeFromFields(2024, 6, 1, 12, 0, 0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    const tavrin::TermSource terms = size % 2 == 1 && (data[size - 1] & 1) != 0 ? tavrin::TermSource::TERMS_PRECISE
                                                                                 : tavrin::TermSource::TERMS_FORMULA;

    tavrin::CDateTimeParser parser;
    uint8_t maleFlag = 0;
    std::u16string name;
    std::vector<tavrin::DateTimeValue> results;
    const int32_t count = tavrin::ParseBirthInput(parser, std::move(text), maleFlag, name, results, terms);
    if (count != static_cast<int32_t>(results.size()) || results.size() > 1) __builtin_trap();

    volatile size_t sink = 0;
    for (const tavrin::DateTimeValue& birth : results) sink = sink + ExerciseChart(birth, maleFlag, terms);
    (void)sink;
    return 0;
}
